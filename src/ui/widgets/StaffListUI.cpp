// The staff lists' entries (pay order, current member first) and the engagement of a picked member.
#include "ui/widgets/StaffListUI.h"

#include <algorithm>
#include <string>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/NegotiateHandler.h"
#include "economy/UnloackCardList.h"
#include "platform/Log.h"
#include "ui/shell/EnumText.h"

namespace ringcraft {

namespace {

// Builds the staff lists and routes a picked member to negotiation, each entry point switching on
// the kind of staff. Entries takes the unlocked members and the current one from the card
// collection, and Ordered sorts them and turns each into a PersonEntry through EntryOf. Hire and
// Values work from the GameData record found by ID instead. EntryOf takes the picture from that
// record when there is one and from the collection's member otherwise.
template <typename T>
PersonEntry EntryOf(const T& person, T* authored) {
    PersonEntry e;
    e.ID = person.ID;
    e.LastName = person.LastName;
    e.picture = authored ? authored->ProfilePicture() : person.ProfilePicture();
    return e;
}

// Sorts its own copy, since unlocked is taken by value, so the caller's list keeps its order. With
// pays of 100, 300 and 200 and the 200 member current, the sort gives 300, 200, 100 and the result
// is 200, 300, 100.
template <typename T>
std::vector<PersonEntry> Ordered(std::vector<T> unlocked, const T& current,
                                 T* (GameData::*lookup)(std::int32_t)) {
    GameData* db = GameData::Instance();
    // Stable, so members of equal pay keep their collection order.
    std::stable_sort(unlocked.begin(), unlocked.end(),
                     [](const T& a, const T& b) { return a.StartingPay > b.StartingPay; });
    // Erasing before the insert keeps the current member from being listed twice. When nothing
    // matches, std::remove returns end() and the erase does nothing.
    unlocked.erase(std::remove(unlocked.begin(), unlocked.end(), current), unlocked.end());
    unlocked.insert(unlocked.begin(), current);
    std::vector<PersonEntry> out;
    for (const T& p : unlocked) {
        // lookup is the GameData getter for this kind, called through a member pointer, which lets
        // one template serve coaches, physios, matchmakers and PR managers. It may return null,
        // which EntryOf accepts.
        PersonEntry e = EntryOf(p, (db->*lookup)(p.ID));
        // Equal members were erased above, so only the front entry can be outlined.
        e.outlined = p == current;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

std::vector<PersonEntry> StaffListUI::Entries(PersonType type) {
    UnloackCardList* cards = &GameHandler::Instance()->Cards();
    switch (type) {
        case PersonType::COACH:
            return Ordered(cards->UnlockedCoachList(), cards->CurrentSelectedCoach(), &GameData::GetCoach);
        case PersonType::PHYSIO:
            return Ordered(cards->UnlockedPhysioList(), cards->CurrentSelectedPhysio(), &GameData::GetPhysio);
        case PersonType::MATCHMAKER:
            return Ordered(cards->UnlockedMatchMakerList(), cards->CurrentSelectedMatchMaker(),
                           &GameData::GetMatchMaker);
        case PersonType::PRMANAGER:
            return Ordered(cards->UnlockedPrmanagerList(), cards->CurrentSelectedPRManager(),
                           &GameData::GetPRManager);
        case PersonType::BOXER:
            break;
    }
    return {};
}

// Compares IDs only, whereas Ordered finds the current member with the type's own operator==.
// BOXER has no current member here and gives false.
bool StaffListUI::IsCurrent(PersonType type, std::int32_t id) {
    UnloackCardList* cards = &GameHandler::Instance()->Cards();
    switch (type) {
        case PersonType::COACH:
            return cards->CurrentSelectedCoach().ID == id;
        case PersonType::PHYSIO:
            return cards->CurrentSelectedPhysio().ID == id;
        case PersonType::MATCHMAKER:
            return cards->CurrentSelectedMatchMaker().ID == id;
        case PersonType::PRMANAGER:
            return cards->CurrentSelectedPRManager().ID == id;
        case PersonType::BOXER:
            break;
    }
    return false;
}

void StaffListUI::Hire(PersonType type, std::int32_t id) {
    GameData* db = GameData::Instance();
    NegotiateHandler* negotiate = NegotiateHandler::Instance();
    // Shared by the staff cases below: when the lookup gives null, the ID goes to the log and no
    // talk is started. BOXER is passed over without a log entry.
    auto missing = [id] { Log::Error("no member of staff with ID " + std::to_string(id) + " to engage"); };
    switch (type) {
        case PersonType::COACH:
            if (Coach* c = db->GetCoach(id))
                negotiate->TalkToCoach(*c);
            else
                missing();
            break;
        case PersonType::PHYSIO:
            if (Physio* p = db->GetPhysio(id))
                negotiate->TalkToPhysio(*p);
            else
                missing();
            break;
        case PersonType::MATCHMAKER:
            if (MatchMaker* m = db->GetMatchMaker(id))
                negotiate->TalkToMatchMaker(*m);
            else
                missing();
            break;
        case PersonType::PRMANAGER:
            if (PRManager* r = db->GetPRManager(id))
                negotiate->TalkToPRManager(*r);
            else
                missing();
            break;
        case PersonType::BOXER:
            break;
    }
}

// The keys depend on the kind and are set only when the record is found, so an unknown ID or BOXER
// gives an empty object rather than a null value.
Json StaffListUI::Values(PersonType type, std::int32_t id) {
    GameData* db = GameData::Instance();
    Json v = Json::object();

    switch (type) {
        case PersonType::COACH:
            if (Coach* c = db->GetCoach(id)) {
                // Keys are spelled exactly like the fields, Specilization included, and whoever
                // reads the object has to use the same spelling.
                v["Knowledge"] = FloatToJson(c->Knowledge);
                v["Ability"] = FloatToJson(c->Ability);
                v["Communication"] = FloatToJson(c->Communication);
                v["Discipline"] = FloatToJson(c->Discipline);
                v["Specilization"] = EnumText(c->Specilization);
            }
            break;
        case PersonType::PHYSIO:
            if (Physio* p = db->GetPhysio(id)) {
                v["injuryRecovery"] = p->injuryRecovery;
                v["injuryPrevention"] = p->injuryPrevention;
            }
            break;
        case PersonType::MATCHMAKER:
            if (MatchMaker* m = db->GetMatchMaker(id)) {
                v["fightNegotiation"] = m->fightNegotiation;
                v["fightScheduling"] = m->fightScheduling;
            }
            break;
        case PersonType::PRMANAGER:
            if (PRManager* r = db->GetPRManager(id)) {
                v["boxingFollowers"] = r->boxingFollowers;
                v["promoterFollowers"] = r->promoterFollowers;
            }
            break;
        case PersonType::BOXER:
            break;
    }
    return v;
}

}  // namespace ringcraft
