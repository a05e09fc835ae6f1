// The four kinds of staff: text form and save-file fields.
#include "core/Staff.h"

#include <fmt/format.h>

namespace ringcraft {

namespace {
std::string PersonText(const Person& p) {
    return fmt::format("ID: {} - {} {}", p.ID, p.FirstName, p.LastName);
}
}  // namespace

std::string Coach::ToString() const { return PersonText(*this); }
std::string Physio::ToString() const { return PersonText(*this); }
std::string MatchMaker::ToString() const { return PersonText(*this); }
std::string PRManager::ToString() const { return PersonText(*this); }

void to_json(Json& j, const Coach& c) {
    to_json(j, static_cast<const Person&>(c));
    Put(j, "_profilePicture", c._profilePicture);
    Put(j, "_cardPicture", c._cardPicture);
    Put(j, "Specilization", c.Specilization);
    Put(j, "Knowledge", c.Knowledge);
    Put(j, "Ability", c.Ability);
    Put(j, "Communication", c.Communication);
    Put(j, "Discipline", c.Discipline);
    Put(j, "Style", c.Style);
    Put(j, "cardLevel", c.cardLevel);
}

void from_json(const Json& j, Coach& c) {
    from_json(j, static_cast<Person&>(c));
    Get(j, "_profilePicture", c._profilePicture);
    Get(j, "_cardPicture", c._cardPicture);
    Get(j, "Specilization", c.Specilization);
    Get(j, "Knowledge", c.Knowledge);
    Get(j, "Ability", c.Ability);
    Get(j, "Communication", c.Communication);
    Get(j, "Discipline", c.Discipline);
    Get(j, "Style", c.Style);
    Get(j, "cardLevel", c.cardLevel);
}

void to_json(Json& j, const Physio& p) {
    to_json(j, static_cast<const Person&>(p));
    Put(j, "_profilePicture", p._profilePicture);
    Put(j, "_cardPicture", p._cardPicture);
    Put(j, "injuryRecovery", p.injuryRecovery);
    Put(j, "injuryPrevention", p.injuryPrevention);
    Put(j, "cardLevel", p.cardLevel);
}

void from_json(const Json& j, Physio& p) {
    from_json(j, static_cast<Person&>(p));
    Get(j, "_profilePicture", p._profilePicture);
    Get(j, "_cardPicture", p._cardPicture);
    Get(j, "injuryRecovery", p.injuryRecovery);
    Get(j, "injuryPrevention", p.injuryPrevention);
    Get(j, "cardLevel", p.cardLevel);
}

void to_json(Json& j, const MatchMaker& m) {
    to_json(j, static_cast<const Person&>(m));
    Put(j, "_profilePicture", m._profilePicture);
    Put(j, "_cardPicture", m._cardPicture);
    Put(j, "fightNegotiation", m.fightNegotiation);
    Put(j, "fightScheduling", m.fightScheduling);
    Put(j, "scouting", m.scouting);
    Put(j, "cardLevel", m.cardLevel);
}

void from_json(const Json& j, MatchMaker& m) {
    from_json(j, static_cast<Person&>(m));
    Get(j, "_profilePicture", m._profilePicture);
    Get(j, "_cardPicture", m._cardPicture);
    Get(j, "fightNegotiation", m.fightNegotiation);
    Get(j, "fightScheduling", m.fightScheduling);
    Get(j, "scouting", m.scouting);
    Get(j, "cardLevel", m.cardLevel);
}

void to_json(Json& j, const PRManager& r) {
    to_json(j, static_cast<const Person&>(r));
    Put(j, "_profilePicture", r._profilePicture);
    Put(j, "_cardPicture", r._cardPicture);
    Put(j, "boxingFollowers", r.boxingFollowers);
    Put(j, "promoterFollowers", r.promoterFollowers);
    Put(j, "cardLevel", r.cardLevel);
}

void from_json(const Json& j, PRManager& r) {
    from_json(j, static_cast<Person&>(r));
    Get(j, "_profilePicture", r._profilePicture);
    Get(j, "_cardPicture", r._cardPicture);
    Get(j, "boxingFollowers", r.boxingFollowers);
    Get(j, "promoterFollowers", r.promoterFollowers);
    Get(j, "cardLevel", r.cardLevel);
}

}  // namespace ringcraft
