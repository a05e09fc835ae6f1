// A test game with ten Heavy National boxers ranked 1..10 (IDs 0..9) and helpers to build finished events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "events/EventReview.h"
#include "objectives/ObjectiveHandler.h"
#include "rankings/RankFixture.h"

namespace ringcraft::testing {

// One finished fight: the player's boxer, the opponent and how it went.
struct FightSpec {
    int mine = 2;
    int theirs = 4;
    FightResult result = FightResult::Win;
    float hype = 0.5f;
};

class ReviewFixture : public RankFixture {
  protected:
    void SetUp() override {
        RankFixture::SetUp();
        // The set whose objective 9 rates events (target grade C).
        game().prefs().SetInt("ObjectiveSet", 2);
        std::vector<RosterEntry> roster;
        for (int i = 0; i < 10; ++i)
            roster.push_back({WeightDivision::Heavy, BoxingLevel::National, 100 - 5 * i});
        UseRoster(roster);
        for (int i = 0; i < 10; ++i) BoxerAt(i).followers = 0;
    }

    PlayerData& pd() { return GameHandler::Instance()->PlayerData(); }
    // The review books to the game's bank and grades for its objective rules.
    EventReview review() { return EventReview(game().bank(), game().objectives()); }

    // The player takes the authored boxer (its rank stays the authored one's).
    void Own(int id, std::int32_t followers) {
        Boxer b = *GameData::Instance()->GetBoxer(id, false);
        b.followers = followers;
        pd()._boxers.push_back(b);
    }
    // Followers of a boxer as the rules read it (the player's record when owned).
    static void SetFollowers(int id, std::int32_t followers) { BoxerAt(id).followers = followers; }

    Fight MakeFight(const FightSpec& s, bool isMain, int secondsAgo) {
        if (!GameHandler::Instance()->OwnsBoxer(s.mine)) Own(s.mine, 0);
        Fight f;
        f.BoxerOneID = s.mine;
        f.BoxerTwoID = s.theirs;
        f.isMainFight = isMain;
        f.Result = s.result;
        f._hype = s.hype;
        f._purse = 1000;
        f._losingPurse = 400;
        f._timeToHappen = DateTime::Now().AddSeconds(-secondsAgo).ToBinary();
        return f;
    }

    // A past event whose fights are among the past fights, as the fight engine leaves it.
    UpcomingEvents& AddPastEvent(const std::string& name, const FightSpec& main,
                                 const std::vector<FightSpec>& undercards = {}) {
        UpcomingEvents ev;
        ev._upEventsName = name;
        ev._mainFight = MakeFight(main, true, 60);
        ev._mainEventId = EventIdFromTime(ev._mainFight._timeToHappen);
        int ago = 63;
        for (const FightSpec& u : undercards) {
            ev._undercardsFight.push_back(MakeFight(u, false, ago));
            ago += 3;
        }
        ev._beforeEventPromoterFollowers = pd().OwnPromoter().Followers();
        ev._beforeEventPromoterLevel = pd().OwnPromoter().PromoterLevel();
        pd()._pastFights.push_back(ev._mainFight);
        for (const Fight& u : ev._undercardsFight) pd()._pastFights.push_back(u);
        pd()._pastEvents.push_back(ev);
        return pd()._pastEvents.back();
    }

    static std::int32_t FightCostsTotal() {
        return BankHandler::Current().BankData().Outgoing(BankTransactionOutgoing::FightCosts);
    }
    static std::int32_t PrizeMoneyTotal() {
        return BankHandler::Current().BankData().Incoming(BankTransactionIncoming::PrizeMoney);
    }

    // The rating objective's counter (objective 9 of set 2).
    std::int32_t RatingCounter() {
        auto rate = std::dynamic_pointer_cast<RateEventObjective>(game().objectives().GetObjective(9));
        EXPECT_NE(rate, nullptr);
        return rate ? rate->rateEventRating : -1;
    }
};

}  // namespace ringcraft::testing
