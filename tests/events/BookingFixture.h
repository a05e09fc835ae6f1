// A test game with a hand-made heavyweight roster whose ranks are known, for the booking desk's tests.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Fight.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "rankings/RankFixture.h"

namespace ringcraft::testing {

// Heavyweights, IDs by position:
//   0           a retired filler (0 reads as "nobody at this rank")
//   1..30       National computer boxers, points 100, 98, ... 42 (ID 5 injured, ID 13 booked)
//   31          a Middle National computer boxer
//   32 kPlayer  the player's National boxer, ranked 10 (points 83) unless a test moves it
//   33 kOther   the player's other National boxer, unranked
//   34..61      Continental computer boxers, points 100, 98, ... 46 (ranks 1..28)
//   62..91      Domestic computer boxers, points 100, 98, ... 42 (ranks 1..30)
//   92, 93      Domestic computer boxers without points (unranked)
//   94 kDomestic the player's Domestic boxer, unranked
//   95 kOtherDomestic another Domestic boxer of the player, unranked
class BookingFixture : public RankFixture {
  protected:
    static constexpr int kNationalFirst = 1;
    static constexpr int kInjured = 5;
    static constexpr int kBooked = 13;
    static constexpr int kMiddle = 31;
    static constexpr int kPlayer = 32;
    static constexpr int kOther = 33;
    static constexpr int kContinentalFirst = 34;
    static constexpr int kDomesticFirst = 62;
    static constexpr int kDomesticUnranked1 = 92;
    static constexpr int kDomesticUnranked2 = 93;
    static constexpr int kDomestic = 94;
    static constexpr int kOtherDomestic = 95;

    void SetUp() override {
        RankFixture::SetUp();
        const auto H = WeightDivision::Heavy;
        std::vector<RosterEntry> roster;
        roster.push_back({WeightDivision::Cruiser, BoxingLevel::World, 0, false, true});
        for (int i = 0; i < 30; ++i) roster.push_back({H, BoxingLevel::National, 100 - 2 * i, false, false});
        roster.push_back({WeightDivision::Middle, BoxingLevel::National, 90, false, false});
        roster.push_back({H, BoxingLevel::National, 0, true, false});
        roster.push_back({H, BoxingLevel::National, 0, true, false});
        for (int i = 0; i < 28; ++i)
            roster.push_back({H, BoxingLevel::Continental, 100 - 2 * i, false, false});
        for (int i = 0; i < 30; ++i) roster.push_back({H, BoxingLevel::Domestic, 100 - 2 * i, false, false});
        roster.push_back({H, BoxingLevel::Domestic, 0, false, false});
        roster.push_back({H, BoxingLevel::Domestic, 0, false, false});
        roster.push_back({H, BoxingLevel::Domestic, 0, true, false});
        roster.push_back({H, BoxingLevel::Domestic, 0, true, false});
        UseRoster(roster);
        if (HasFatalFailure()) return;

        for (int id = 0; id < static_cast<int>(roster.size()); ++id) {
            Boxer& b = BoxerAt(id);
            b.FirstName = "First" + std::to_string(id);
            b.LastName = "Last" + std::to_string(id);
            b.NickName = "Nick" + std::to_string(id);
            b.StartingPay = 100 + id;
            b.CurrentPay = 100 + id;
            b.overallStat = 700.0f;
        }
        BoxerAt(kInjured)._lastInjuryTime = DateTime::Now().AddHours(6).ToBinary();
        for (int id : {kPlayer, kOther, kDomestic, kOtherDomestic}) Sign(id);
        RankHandler::AddPoints(kPlayer, 83);
        // Someone else's fight keeps kBooked busy.
        Fight busy;
        busy.BoxerOneID = kMiddle;
        busy.BoxerTwoID = kBooked;
        busy._timeToHappen = DateTime::Now().AddHours(1).ToBinary();
        gh().PlayerData()._upcomingFights.push_back(busy);
    }

    GameHandler& gh() { return *GameHandler::Instance(); }
    // The player's own record of one of its boxers.
    Boxer& Own(int id) { return *gh().PlayerData().BoxersDictionary().at(id); }
    void Sign(int id) { gh().PlayerData()._boxers.push_back(BoxerAt(id)); }
    void Fund(std::int32_t amount) {
        BankHandler::Current().Transaction(BankTransactionIncoming::Investments, amount);
    }
    static std::vector<int> Range(int first, int last) {
        std::vector<int> ids;
        for (int id = first; id <= last; ++id) ids.push_back(id);
        return ids;
    }
};

}  // namespace ringcraft::testing
