// The base record of a boxer and of every kind of staff.
#pragma once
#include <cstdint>
#include <string>

#include "core/Enums.h"
#include "core/Picture.h"
#include "persistence/Json.h"

namespace ringcraft {

class Person {
  public:
    Person() = default;
    virtual ~Person() = default;
    Person(const Person&) = default;
    Person& operator=(const Person&) = default;
    Person(Person&&) = default;
    Person& operator=(Person&&) = default;

    std::int32_t ID = 0;
    std::string FirstName;
    std::string LastName;
    std::string NickName;
    std::int32_t StartingPay = 0;
    std::int32_t CurrentPay = 0;
    std::int32_t MinimumGymLevel = 0;
    std::string socialTag;
    std::int32_t followers = 0;
    Gender gender = Gender::Male;
    std::int32_t age = 0;
    std::int32_t height = 0;
    std::int32_t reach = 0;
    Nationality nationality = Nationality::American;

    // The base form keeps the pictures in memory only; records with picture fields override these.
    virtual Picture ProfilePicture() const { return profilePicture_; }
    virtual void SetProfilePicture(const Picture& p) { profilePicture_ = p; }
    virtual Picture CardPicture() const { return cardPicture_; }
    virtual void SetCardPicture(const Picture& p) { cardPicture_ = p; }

  protected:
    Picture profilePicture_;  // not persisted
    Picture cardPicture_;     // not persisted
};

// The Person fields in declared order; derived records call these first.
void to_json(Json& j, const Person& p);
void from_json(const Json& j, Person& p);

}  // namespace ringcraft
