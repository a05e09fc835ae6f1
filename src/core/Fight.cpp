// Fights: construction, the player's and the other boxer, hype, cost, purses and the scheduled moment.
#include "core/Fight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/UnloackCardList.h"
#include "events/UpcomingEvents.h"
#include "rankings/RankHandler.h"

namespace ringcraft {

namespace {

// The limit is applied while the value is still 64 bits wide: 3,000,000,000 becomes 2,147,483,647
// instead of wrapping.
std::int32_t SaturateToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Halves to even, then held to the int32 range.
std::int32_t RoundToInt(float v) {
    // NaN would pass through the clamp, and converting it to an integer is undefined, so it is
    // turned into 0 first.
    if (std::isnan(v)) return 0;
    // The bounds of 9.0e18 lie just inside the int64 range, which keeps the cast defined for huge
    // or infinite input. Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return SaturateToInt32(
        static_cast<std::int64_t>(std::clamp(std::nearbyint(static_cast<double>(v)), -9.0e18, 9.0e18)));
}

// Drops the fraction toward zero, so 37.5 gives 37. Unlike RoundToInt it has no clamp, so the
// input must fit in int64.
std::int64_t Trunc(float v) { return std::isnan(v) ? 0 : static_cast<std::int64_t>(std::trunc(v)); }

}  // namespace

// The order of steps matters. The IDs must be set before PlayerBoxer, which uses them to find the
// player's side, and _hype must hold its unset mark before Purse, which works out the hype on the
// way.
Fight::Fight(std::int32_t boxerOneID, std::int32_t boxerTwoID, bool isMainEvent,
             const std::string& eventName) {
    Result = FightResult::Waiting;
    _hype = kUnsetHype;
    BoxerOneID = boxerOneID;
    BoxerTwoID = boxerTwoID;
    const Boxer* player = PlayerBoxer();
    _timeToHappen = WaitTime(isMainEvent, player, eventName).ToBinary();
    // Popularity and followers are recorded as they stand when the fight is made, and are 0 when
    // the boxer is not found.
    _startPopularity = player ? player->Popularity() : 0.0f;
    _startFollowers = player ? static_cast<float>(player->followers) : 0.0f;
    _purse = Purse();
    _losingPurse = LosingPurse();
    isMainFight = isMainEvent;
}

// The moment is kept in DateTime's binary form. A local time is stored as UTC ticks and comes back
// through the current offset.
DateTime Fight::TimeToHappen() const { return DateTime::FromBinary(_timeToHappen); }
void Fight::SetTimeToHappen(const DateTime& t) { _timeToHappen = t.ToBinary(); }

// Zero means not decided yet. The answer is 1 if the player owns boxer one and otherwise 2,
// without looking at boxer two. It is then remembered, and since it is not among the stored fields
// it is not written to the save.
int Fight::PlayerSide() const {
    if (playerSide_ != 0) return playerSide_;
    playerSide_ = GameHandler::Instance()->OwnsBoxer(BoxerOneID) ? 1 : 2;
    return playerSide_;
}

// The result can be null, and the calculations below test for that.
Boxer* Fight::PlayerBoxer() const {
    return GameData::Instance()->GetBoxer(PlayerSide() == 1 ? BoxerOneID : BoxerTwoID, true);
}

Boxer* Fight::OtherBoxer() const {
    return GameData::Instance()->GetBoxer(PlayerSide() == 1 ? BoxerTwoID : BoxerOneID, true);
}

// Worked out once and then kept until _hype is back at its unset mark. With 20,000 and 10,000
// followers and 100 rank points for the other boxer, the sum is 0.3 + 0.1 = 0.4. A rank gap of 5
// then takes off 0.05, leaving 0.35.
float Fight::Hype() {
    if (_hype != kUnsetHype) return _hype;
    const Boxer* player = PlayerBoxer();
    const Boxer* other = OtherBoxer();
    // A boxer the database does not know counts as one without followers or points.
    const float pf = player ? static_cast<float>(player->followers) : 0.0f;
    const float of = other ? static_cast<float>(other->followers) : 0.0f;
    const float points = other ? static_cast<float>(other->RankPoints) : 0.0f;
    float h = 0.1f * (0.0001f * pf + 0.0001f * of);
    h = std::clamp(h + 0.001f * points, 0.01f, 1.0f);
    // NaN fails each comparison inside clamp and comes through it, so it needs this separate test.
    if (std::isnan(h)) h = 0.0f;
    _hype = h;
    // The rank gap counts only above 0.3 and only when both boxers are known, because both ranks
    // are needed.
    if (_hype > 0.3f && player && other) {
        const int gap =
            std::abs(RankHandler::GetRankFromBoxer(*player) - RankHandler::GetRankFromBoxer(*other));
        _hype -= 0.01f * static_cast<float>(gap);
    }
    return _hype;
}

// Not cached, unlike the purses, so the result follows the staff currently selected on the cards.
std::int32_t Fight::Cost() const {
    const UnloackCardList& cards = GameHandler::Instance()->Cards();
    const MatchMaker& m = cards.CurrentSelectedMatchMaker();
    // Widening the first term makes the whole sum run in 64 bits, so large salaries cannot
    // overflow before the final limit.
    std::int64_t cost = static_cast<std::int64_t>(cards.CurrentSelectedCoach().StartingPay) +
                        cards.CurrentSelectedPhysio().StartingPay +
                        cards.CurrentSelectedPRManager().StartingPay + m.StartingPay;
    const std::int64_t scheduling = m.fightScheduling;
    if (const Boxer* player = PlayerBoxer()) {
        // The player's own starting pay counts twice. Half the overall statistic is added without
        // its fraction, so 75 adds 37.
        cost += 2 * static_cast<std::int64_t>(player->StartingPay) + Trunc(0.5f * player->overallStat);
    }
    if (const Boxer* other = OtherBoxer()) {
        cost += static_cast<std::int64_t>(other->StartingPay) + other->CurrentPay +
                Trunc(0.5f * other->overallStat);
    }
    // Each ten points of scheduling, rounded to the nearest ten, take 40 off: 24 gives 80 and 26
    // gives 120.
    cost -= 40 * static_cast<std::int64_t>(RoundToInt(0.1f * static_cast<float>(scheduling)));
    return SaturateToInt32(cost);
}

// Zero stands for "not worked out yet", so later changes of staff or rank do not alter a purse
// that is already set.
std::int32_t Fight::Purse() {
    if (_purse != 0) return _purse;
    const std::int64_t scheduling =
        GameHandler::Instance()->Cards().CurrentSelectedMatchMaker().fightScheduling;
    int gapTerm = 0;
    if (const Boxer* player = PlayerBoxer()) {
        const int k = RankHandler::GetRankFromBoxer(*player);
        const int n = RankHandler::AmountOfRanksInDivision(player->Weight, player->LevelOfBoxer);
        // In a division of 20 ranks, rank 5 gives 16 and rank 20 gives 1, so a better rank raises
        // the purse.
        gapTerm = std::abs(n - k + 1);
    }
    // Hype 0.35, a term of 16 and a cost of 5,000 make 350 + 1,600 + 5,000 = 6,950. Scheduling of
    // 26 then adds 260, for 7,210.
    const float base = 1000.0f * Hype() + 100.0f * static_cast<float>(gapTerm) + static_cast<float>(Cost());
    _purse = SaturateToInt32(static_cast<std::int64_t>(RoundToInt(base)) + 10 * scheduling);
    return _purse;
}

// Half the purse scaled by the player's popularity: 0.6 with a purse of 7,210 gives 2,163. It
// calls Purse, which fills in the winning purse first if that is still 0.
std::int32_t Fight::LosingPurse() {
    if (_losingPurse != 0) return _losingPurse;
    const Boxer* player = PlayerBoxer();
    const float popularity = player ? player->Popularity() : 0.0f;
    _losingPurse = RoundToInt(0.5f * popularity * static_cast<float>(Purse()));
    return _losingPurse;
}

DateTime Fight::WaitTime(bool isMainEvent, const Boxer* /*playerBoxer*/, const std::string& eventName) {
    const DateTime now = DateTime::Now();
    GameHandler* gh = GameHandler::Instance();
    if (isMainEvent) {
        const std::size_t events = gh->PlayerData().UpcomingEvents().size();
        // Each upcoming event pushes a new main fight back by 15 minutes, so with two already
        // planned it takes place in 45.
        return now.AddMinutes(15.0 * static_cast<double>(events + 1));
    }
    // Stays in force for an undercard fight when no upcoming event has the given name.
    DateTime moment = now.AddMinutes(15.0);
    // The last event bearing the name decides.
    for (const auto& event : gh->PlayerData().UpcomingEvents()) {
        if (event.upEventsName() != eventName) continue;
        const double already = static_cast<double>(event.UndercardsFight().size());
        // Undercards are stacked backwards from the main fight, three seconds apart. With two
        // already there, the new one is set 9 seconds before it.
        moment = event.mainFight().TimeToHappen().AddSeconds(-3.0 * (already + 1.0));
    }

    return moment;
}

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kFightFields{
    JsonField{"isMainFight", &Fight::isMainFight},
    JsonField{"BoxerOneID", &Fight::BoxerOneID},
    JsonField{"BoxerTwoID", &Fight::BoxerTwoID},
    JsonField{"Result", &Fight::Result},
    JsonField{"_timeToHappen", &Fight::_timeToHappen},
    JsonField{"_purse", &Fight::_purse},
    JsonField{"_losingPurse", &Fight::_losingPurse},
    JsonField{"_startPopularity", &Fight::_startPopularity},
    JsonField{"_startFollowers", &Fight::_startFollowers},
    JsonField{"_hype", &Fight::_hype},
};
}  // namespace

// Writes the cached hype and purses too, so a reloaded fight keeps its figures instead of working
// them out from the current boxers and staff.
void to_json(Json& j, const Fight& f) {
    j = Json::object();
    WriteFields(j, f, kFightFields);
}

void from_json(const Json& j, Fight& f) {
    // Refuses other JSON types before any field of f is changed.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object for a fight", &j);
    ReadFields(j, f, kFightFields);
}

}  // namespace ringcraft
