// The player's state: construction, the save-on-change setters, the boxer index, gym popularity and JSON.
#include "core/PlayerData.h"

#include <algorithm>
#include <functional>

#include "core/DateTime.h"
#include "persistence/SerializationHandler.h"
#include "rankings/RankHandler.h"

namespace ringcraft {

// Keeps the player's state in memory and passes it to SerializationHandler whenever a setter
// replaces a field. The constructor fills its fields directly, so building a player writes no
// file. Setters store first and save second, because Save hands over the object as it stands at
// that moment. BoxersDictionary and GymPopularity are worked out from the boxer list on request.
// JSON reading and writing share one field table, so a member missing from that table is not kept
// between runs.
PlayerData::PlayerData(std::string name, std::int32_t cash, std::int32_t gymLevel, std::int32_t sponsorLevel)
    : _playerName(std::move(name)), _cash(cash), _gymLevel(gymLevel), _sponsorLevel(sponsorLevel) {
    // GymPopularity starts its sum here, so a new player without boxers gets exactly 0.2.
    _reputation = 0.2f;
    _lastDay = DateTime::Now().Date().ToBinary();
    // Picks the four-number overload, which does not save. The promoter's value starts equal to
    // the cash, so NewGame gives rank 7, value 0, 1000 followers and level 0.
    SetOwnPromoter(7, cash, 1000, 0);
}

PlayerData PlayerData::NewGame() { return PlayerData("Player", 0, 1, 0); }

// In-place changes made through Boxers() or UpcomingFights() do not save by themselves; they go
// out with the next call of this, whichever setter makes it.
void PlayerData::Save() const { SerializationHandler::SavePlayerData(*this); }

void PlayerData::SetPlayerName(std::string v) {
    _playerName = std::move(v);
    Save();
}
// Taking v by value lets a caller pass the player's own list back, since the copy is complete
// before the field is replaced.
void PlayerData::SetBoxers(std::vector<Boxer> v) {
    _boxers = std::move(v);
    // The entries point into the old list's storage, which the assignment may have freed. A caller
    // still holding the map from BoxersDictionary sees it turn empty until the next call rebuilds
    // it.
    _boxersDictionary.map.clear();
    Save();
}
void PlayerData::SetOwnedCoaches(std::vector<std::int32_t> v) {
    _ownedCoaches = std::move(v);
    Save();
}
void PlayerData::SetOwnedPhysio(std::vector<std::int32_t> v) {
    _ownedPhysio = std::move(v);
    Save();
}
void PlayerData::SetOwnedMatchMaker(std::vector<std::int32_t> v) {
    _ownedMatchMaker = std::move(v);
    Save();
}
void PlayerData::SetOwnedPRManager(std::vector<std::int32_t> v) {
    _ownedPRmanager = std::move(v);
    Save();
}
void PlayerData::SetOwnedEquipment(std::vector<std::int32_t> v) {
    _ownedEquipment = std::move(v);
    Save();
}
void PlayerData::SetCash(std::int32_t v) {
    _cash = v;
    Save();
}
void PlayerData::SetGymLevel(std::int32_t v) {
    _gymLevel = v;
    Save();
}
void PlayerData::SetSponsorLevel(std::int32_t v) {
    _sponsorLevel = v;
    Save();
}
void PlayerData::SetUpcomingFights(std::vector<Fight> v) {
    _upcomingFights = std::move(v);
    Save();
}
void PlayerData::SetUpcomingEvents(std::vector<ringcraft::UpcomingEvents> v) {
    _upcomingEvents = std::move(v);
    Save();
}
void PlayerData::SetPastEvents(std::vector<ringcraft::UpcomingEvents> v) {
    _pastEvents = std::move(v);
    Save();
}
void PlayerData::SetPastFights(std::vector<Fight> v) {
    _pastFights = std::move(v);
    Save();
}
void PlayerData::SetUnlockedObjectives(std::vector<std::int32_t> v) {
    _unlockedObjectives = std::move(v);
    Save();
}
// Replaces the whole record, owned boxers included, and saves; the four-number overload does
// neither.
void PlayerData::SetOwnPromoter(Promoter v) {
    ownPromoter = std::move(v);
    Save();
}
void PlayerData::SetCurrentSelectedBoxingLevel(BoxingLevel v) {
    _currentSelectedBoxingLevel = v;
    Save();
}
void PlayerData::SetHasBeenRefered(bool v) {
    _refered = v;
    Save();
}
void PlayerData::SetReferAmount(std::int32_t v) {
    _refer = v;
    Save();
}
void PlayerData::SetReferCode(std::string v) {
    _referCode = std::move(v);
    Save();
}

// Changes five fields only; ID, LastName, the pictures and the owned boxers keep their values.
void PlayerData::SetOwnPromoter(std::int32_t rank, std::int32_t promoterValues, std::int32_t followers,
                                std::int32_t level) {
    ownPromoter.FirstName = "Player";
    ownPromoter.rank = rank;
    ownPromoter.promoterValue = promoterValues;
    ownPromoter.followers = followers;
    ownPromoter._promoterLevel = static_cast<float>(level);
}

// The pointers returned hold only until the boxer list next changes, so fetch the map again after
// a push, erase or SetBoxers.
const std::map<std::int32_t, Boxer*>& PlayerData::BoxersDictionary() {
    auto& index = _boxersDictionary.map;
    // Callers may change the list in place (push, erase), which moves records; check every entry still
    // points at the list's own record of its ID.
    bool stale = index.empty() || index.size() != _boxers.size();
    // Equal sizes are not enough. With IDs 3 and 5 listed, erasing 3 and pushing 8 leaves two
    // records, but the entry for 3 now points at the record of 5 and fails the ID test. If all
    // entries pass, distinct IDs and equal counts mean that no boxer is left out.
    if (!stale) {
        const Boxer* first = _boxers.data();
        const Boxer* end = first + _boxers.size();
        // std::less orders any two pointers, while a plain < between pointers into different
        // arrays has no specified result.
        std::less<const Boxer*> before;
        for (const auto& [id, boxer] : index) {
            // The range tests must come before boxer->ID, as a pointer left from an earlier buffer
            // may not be read.
            if (before(boxer, first) || !before(boxer, end) || boxer->ID != id) {
                stale = true;
                break;
            }
        }
    }
    if (stale) {
        index.clear();
        // The loop variable must be a reference, or the map would point at a temporary copy. With
        // duplicate IDs emplace keeps the first; the map is then smaller than the list and is
        // rebuilt on each call.
        for (Boxer& b : _boxers) index.emplace(b.ID, &b);
    }
    return index;
}

// Example: base 0.2 and one boxer with 10 wins, 5 KOs, 2 KO losses and rank 8 gives 0.2 + 0.10 +
// 0.05 - 0.04 + 0.07 = 0.38.
float PlayerData::GymPopularity() const {
    float popularity = _reputation;
    for (const Boxer& b : _boxers) {
        popularity += 0.01f * static_cast<float>(b.Wins) + 0.01f * static_cast<float>(b.KOs) -
                      0.02f * static_cast<float>(b.LoseKOs);
        const int r = RankHandler::GetRankFromBoxer(b);
        // One past the last rank stands for unranked. In a division of 15 ranks that is 16, which
        // would otherwise earn the 0.05 meant for ranks 11 to 20.
        const int unranked = RankHandler::AmountOfRanksInDivision(b.Weight, b.LevelOfBoxer) + 1;
        float bonus = 0.0f;
        if (r != unranked) {
            // The first match wins, so the tests must run from best rank to worst; a rank beyond
            // 40 adds nothing.
            if (r == 1)
                bonus = 0.1f;
            else if (r <= 10)
                bonus = 0.07f;
            else if (r <= 20)
                bonus = 0.05f;
            else if (r <= 30)
                bonus = 0.04f;
            else if (r <= 40)
                bonus = 0.03f;
        }
        popularity += bonus;
    }
    // Clamped once, after the sum, so one boxer's losses can still offset another's gains.
    return std::clamp(popularity, 0.2f, 1.0f);
}

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kPlayerDataFields{
    JsonField{"_playerName", &PlayerData::_playerName},
    JsonField{"_boxers", &PlayerData::_boxers},
    JsonField{"_ownedCoaches", &PlayerData::_ownedCoaches},
    JsonField{"_ownedPhysio", &PlayerData::_ownedPhysio},
    JsonField{"_ownedMatchMaker", &PlayerData::_ownedMatchMaker},
    JsonField{"_ownedPRmanager", &PlayerData::_ownedPRmanager},
    JsonField{"_ownedEquipment", &PlayerData::_ownedEquipment},
    JsonField{"_cash", &PlayerData::_cash},
    JsonField{"_gymLevel", &PlayerData::_gymLevel},
    JsonField{"_sponsorLevel", &PlayerData::_sponsorLevel},
    JsonField{"_upcomingFights", &PlayerData::_upcomingFights},
    JsonField{"ownPromoter", &PlayerData::ownPromoter},
    JsonField{"_upcomingEvents", &PlayerData::_upcomingEvents},
    JsonField{"_pastEvents", &PlayerData::_pastEvents},
    JsonField{"_pastFights", &PlayerData::_pastFights},
    JsonField{"_unlockedObjectives", &PlayerData::_unlockedObjectives},
    JsonField{"_lastDay", &PlayerData::_lastDay},
    JsonField{"_refered", &PlayerData::_refered},
    JsonField{"_refer", &PlayerData::_refer},
    JsonField{"_referCode", &PlayerData::_referCode},
};
}  // namespace

void to_json(Json& j, const PlayerData& p) {
    j = Json::object();
    WriteFields(j, p, kPlayerDataFields);
}

void from_json(const Json& j, PlayerData& p) {
    // Tested before any field is read, so p is unchanged when j is null, a list or a plain value.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected a player state object", &j);
    ReadFields(j, p, kPlayerDataFields);
}

}  // namespace ringcraft
