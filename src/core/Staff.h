// The four kinds of staff: coach, physio, matchmaker and PR manager.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Person.h"

namespace ringcraft {

// Defines four staff records as plain data on top of Person, together with what lets them be saved
// and kept in hashed containers. Within a kind, identity is ID alone: operator== compares it and
// the std::hash specialization at the end hashes the same field, so the two have to change
// together. The JSON functions are free overloads picked by record type, which is how the
// templated readers and writers of the card collection reach the right one.
class Coach : public Person {
  public:
    Picture _profilePicture;
    Picture _cardPicture;
    // The card collection readers build a record with T{} before from_json fills it, so these
    // defaults are its starting values.
    Specialization Specilization = Specialization::Defense;
    float Knowledge = 0.0f;
    float Ability = 0.0f;
    float Communication = 0.0f;
    float Discipline = 0.0f;
    CoachingStyle Style = CoachingStyle::Dictator;
    CardLevel cardLevel = CardLevel::Journeyman;

    Picture ProfilePicture() const override { return _profilePicture; }
    std::string ToString() const;
    // Skills, pictures and card level take no part: two records with ID 7 are equal even if one
    // has Knowledge 10 and the other 80. Equality therefore can't show that a card has changed.
    bool operator==(const Coach& o) const { return ID == o.ID; }
};

class Physio : public Person {
  public:
    Picture _profilePicture;
    Picture _cardPicture;
    std::int32_t injuryRecovery = 0;
    std::int32_t injuryPrevention = 0;
    CardLevel cardLevel = CardLevel::Journeyman;

    Picture ProfilePicture() const override { return _profilePicture; }
    std::string ToString() const;
    bool operator==(const Physio& o) const { return ID == o.ID; }
};

class MatchMaker : public Person {
  public:
    Picture _profilePicture;
    Picture _cardPicture;
    std::int32_t fightNegotiation = 0;
    std::int32_t fightScheduling = 0;
    std::int32_t scouting = 0;
    CardLevel cardLevel = CardLevel::Journeyman;

    Picture ProfilePicture() const override { return _profilePicture; }
    std::string ToString() const;
    bool operator==(const MatchMaker& o) const { return ID == o.ID; }
};

class PRManager : public Person {
  public:
    Picture _profilePicture;
    Picture _cardPicture;
    std::int32_t boxingFollowers = 0;
    std::int32_t promoterFollowers = 0;
    CardLevel cardLevel = CardLevel::Journeyman;

    Picture ProfilePicture() const override { return _profilePicture; }
    std::string ToString() const;
    bool operator==(const PRManager& o) const { return ID == o.ID; }
};

void to_json(Json& j, const Coach& c);
void from_json(const Json& j, Coach& c);
void to_json(Json& j, const Physio& p);
void from_json(const Json& j, Physio& p);
void to_json(Json& j, const MatchMaker& m);
void from_json(const Json& j, MatchMaker& m);
void to_json(Json& j, const PRManager& r);
void from_json(const Json& j, PRManager& r);

}  // namespace ringcraft

// Has to follow the class, because the body reads c.ID and needs the complete type. Changing the
// ID of an element already in an unordered container would leave it in the wrong bucket.
template <>
struct std::hash<ringcraft::Coach> {
    std::size_t operator()(const ringcraft::Coach& c) const noexcept {
        return std::hash<std::int32_t>{}(c.ID);
    }
};
template <>
struct std::hash<ringcraft::Physio> {
    std::size_t operator()(const ringcraft::Physio& c) const noexcept {
        return std::hash<std::int32_t>{}(c.ID);
    }
};
template <>
struct std::hash<ringcraft::MatchMaker> {
    std::size_t operator()(const ringcraft::MatchMaker& c) const noexcept {
        return std::hash<std::int32_t>{}(c.ID);
    }
};
template <>
struct std::hash<ringcraft::PRManager> {
    std::size_t operator()(const ringcraft::PRManager& c) const noexcept {
        return std::hash<std::int32_t>{}(c.ID);
    }
};
