// The four kinds of staff: text form and save-file fields.
#include "core/Staff.h"

#include <fmt/format.h>

namespace ringcraft {

namespace {
// Gives the four staff kinds their text and JSON forms on top of the Person they share. Each
// kind's JSON functions pass its own field table to WriteStaff or ReadStaff, which handle the
// Person part first and the kind's keys second. The text comes from Person fields alone, so skills
// and card level never show in it.
std::string PersonText(const Person& p) {
    return fmt::format("ID: {} - {} {}", p.ID, p.FirstName, p.LastName);
}
}  // namespace

std::string Coach::ToString() const { return PersonText(*this); }
std::string Physio::ToString() const { return PersonText(*this); }
std::string MatchMaker::ToString() const { return PersonText(*this); }
std::string PRManager::ToString() const { return PersonText(*this); }

namespace {

// The stored keys of each kind in the order they are written, after the person's own.
constexpr std::tuple kCoachFields{
    JsonField{"_profilePicture", &Coach::_profilePicture},
    JsonField{"_cardPicture", &Coach::_cardPicture},
    JsonField{"Specilization", &Coach::Specilization},
    JsonField{"Knowledge", &Coach::Knowledge},
    JsonField{"Ability", &Coach::Ability},
    JsonField{"Communication", &Coach::Communication},
    JsonField{"Discipline", &Coach::Discipline},
    JsonField{"Style", &Coach::Style},
    JsonField{"cardLevel", &Coach::cardLevel},
};

// The picture and cardLevel keys are repeated in each table because the member pointers belong to
// the kind; renaming a key in one table leaves the others as they were.
constexpr std::tuple kPhysioFields{
    JsonField{"_profilePicture", &Physio::_profilePicture},
    JsonField{"_cardPicture", &Physio::_cardPicture},
    JsonField{"injuryRecovery", &Physio::injuryRecovery},
    JsonField{"injuryPrevention", &Physio::injuryPrevention},
    JsonField{"cardLevel", &Physio::cardLevel},
};

constexpr std::tuple kMatchMakerFields{
    JsonField{"_profilePicture", &MatchMaker::_profilePicture},
    JsonField{"_cardPicture", &MatchMaker::_cardPicture},
    JsonField{"fightNegotiation", &MatchMaker::fightNegotiation},
    JsonField{"fightScheduling", &MatchMaker::fightScheduling},
    JsonField{"scouting", &MatchMaker::scouting},
    JsonField{"cardLevel", &MatchMaker::cardLevel},
};

constexpr std::tuple kPRManagerFields{
    JsonField{"_profilePicture", &PRManager::_profilePicture},
    JsonField{"_cardPicture", &PRManager::_cardPicture},
    JsonField{"boxingFollowers", &PRManager::boxingFollowers},
    JsonField{"promoterFollowers", &PRManager::promoterFollowers},
    JsonField{"cardLevel", &PRManager::cardLevel},
};

template <typename S, typename Fields>
void WriteStaff(Json& j, const S& staff, const Fields& fields) {
    // The cast selects Person's to_json. Without it the call would pick the overload for S, which
    // calls WriteStaff again without end. It also has to run first, since nothing here makes j an
    // object.
    to_json(j, static_cast<const Person&>(staff));
    WriteFields(j, staff, fields);
}

template <typename S, typename Fields>
void ReadStaff(const Json& j, S& staff, const Fields& fields) {
    // A reference cast, so Person's fields are filled in place inside staff; as in WriteStaff, it
    // also prevents endless recursion.
    from_json(j, static_cast<Person&>(staff));
    ReadFields(j, staff, fields);
}

}  // namespace

// These overloads stay outside the unnamed namespace so that they define the functions other files
// link to and the JSON library finds by argument type.
void to_json(Json& j, const Coach& c) { WriteStaff(j, c, kCoachFields); }
void from_json(const Json& j, Coach& c) { ReadStaff(j, c, kCoachFields); }
void to_json(Json& j, const Physio& p) { WriteStaff(j, p, kPhysioFields); }
void from_json(const Json& j, Physio& p) { ReadStaff(j, p, kPhysioFields); }
void to_json(Json& j, const MatchMaker& m) { WriteStaff(j, m, kMatchMakerFields); }
void from_json(const Json& j, MatchMaker& m) { ReadStaff(j, m, kMatchMakerFields); }
void to_json(Json& j, const PRManager& r) { WriteStaff(j, r, kPRManagerFields); }
void from_json(const Json& j, PRManager& r) { ReadStaff(j, r, kPRManagerFields); }

}  // namespace ringcraft
