// The booking rules: opponent windows and order, the title chance, the time text, the cost split, event
// names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/UnloackCardList.h"
#include "events/Booking.h"
#include "events/BookingFixture.h"
#include "shell/LanguageHandler.h"
#include "support/InstalledLanguage.h"

namespace ringcraft::testing {
namespace {

std::vector<int> Ids(const std::vector<Boxer*>& list) {
    std::vector<int> ids;
    for (const Boxer* b : list) ids.push_back(b->ID);
    return ids;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class BookingTest : public BookingFixture {};

TEST_F(BookingTest, OpponentWindowsByTierInRankOrder) {
    ASSERT_EQ(RankHandler::GetRankFromBoxer(Own(kPlayer)), 10);
    ASSERT_EQ(RankHandler::GetRankFromBoxer(Own(kDomestic)), 31);
    struct Case {
        const char* what;
        int player;
        BoxingLevel tier;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        // Ranks 4..16 around rank 10, less the injured (rank 5) and the booked (rank 14) boxer; the player's
        // other National boxer (unranked) last.
        {"own tier", kPlayer, BoxingLevel::National, {4, 6, 7, 8, 9, 10, 11, 12, 14, 15, kOther}},
        // Ranks 14..26 of the Continental table.
        {"higher tier", kPlayer, BoxingLevel::Continental,
         Range(kContinentalFirst + 13, kContinentalFirst + 25)},
        // Every Domestic boxer but that table's champion (rank 1), the unranked after the ranked, the
        // player's
        // own behind equal computer ranks.
        {"lower tier", kPlayer, BoxingLevel::Domestic,
         Concat({Range(kDomesticFirst + 1, kDomesticUnranked2), {kDomestic, kOtherDomestic}})},
        // Unranked in a table of 30: ranks 25..30 and the unranked (reported at 31), database before own.
        {"unranked", kDomestic, BoxingLevel::Domestic,
         Concat({Range(kDomesticFirst + 24, kDomesticUnranked2), {kOtherDomestic}})},
        {"no such tier", kPlayer, BoxingLevel::World, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ids(Booking::OpponentList(Own(c.player), c.tier)), c.expected) << c.what;
    }
}

TEST_F(BookingTest, TitleChanceOnlyForTheTopTwoInTheirOwnTier) {
    const int champ = kNationalFirst;  // rank 1, recorded as champion on first look
    struct Case {
        const char* what;
        int points;  // the player's boxer's points: 99 ranks it 2, 97 ranks it 3
        BoxingLevel tier;
        bool champBooked;
        bool champFirst;
    };
    const Case cases[] = {
        {"rank 2", 99, BoxingLevel::National, false, true},
        {"rank 2, champion booked", 99, BoxingLevel::National, true, false},
        {"rank 3", 97, BoxingLevel::National, false, false},
        {"rank 2, other tier", 99, BoxingLevel::Continental, false, false},
    };
    for (const Case& c : cases) {
        RankHandler::TakePoints(kPlayer, 100);
        RankHandler::AddPoints(kPlayer, c.points - 1);
        auto& fights = gh().PlayerData()._upcomingFights;
        if (c.champBooked) {
            Fight f;
            f.BoxerOneID = kOther;
            f.BoxerTwoID = champ;
            f._timeToHappen = DateTime::Now().AddHours(2).ToBinary();
            fights.push_back(f);
        }
        const std::vector<int> ids = Ids(Booking::OpponentList(Own(kPlayer), c.tier));
        EXPECT_EQ(Booking::CanFightChamp(Own(kPlayer), c.tier),
                  c.tier == BoxingLevel::National && c.points == 99)
            << c.what;
        ASSERT_EQ(RankHandler::GetChampId(WeightDivision::Heavy, BoxingLevel::National), champ);
        EXPECT_EQ(!ids.empty() && ids.front() == champ, c.champFirst) << c.what;
        // The champion is never offered any other way.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), champ), c.champFirst ? 1 : 0) << c.what;
        if (c.champBooked) fights.pop_back();
    }
}

TEST_F(BookingTest, ChampionIsNeverOfferedToItself) {
    RankHandler::AddPoints(kPlayer, 100);
    RankHandler::SetAsChamp(Own(kPlayer));
    ASSERT_LE(RankHandler::GetRankFromBoxer(Own(kPlayer)), 2);
    EXPECT_FALSE(Booking::CanFightChamp(Own(kPlayer), BoxingLevel::National));
    const std::vector<int> ids = Ids(Booking::OpponentList(Own(kPlayer), BoxingLevel::National));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kPlayer), 0);
}

TEST(BookingTimeText, HoursMinutesOrLessThanAMinute) {
    InstalledLanguage english;
    const struct {
        TimeSpan left;
        const char* text;
    } cases[] = {
        {TimeSpan(1, 30, 0), "1 hour "},      {TimeSpan(2, 0, 0), "2 hours "},
        {TimeSpan(0, 45, 0), "45 minutes "},  {TimeSpan(0, 1, 59), "1 minute "},
        {TimeSpan(0, 59, 59), "59 minutes "}, {TimeSpan(0, 0, 30), "less than a minute "},
        {TimeSpan(1, 0, 0, 0), "24 hours "},
    };
    for (const auto& c : cases) EXPECT_EQ(Booking::TimeText(c.left), c.text) << c.left.TotalSeconds();
}

TEST_F(BookingTest, CostSplitRoundsTheSchedulingHalfToEvenAndAddsUp) {
    UnloackCardList& cards = GameHandler::Instance()->Cards();
    // 25 x 0.1 = 2.5 rounds to 2, not 3.
    cards._currentSelectedMatchMaker.fightScheduling = 25;
    const std::int32_t staff =
        cards.CurrentSelectedCoach().StartingPay + cards.CurrentSelectedPhysio().StartingPay +
        cards.CurrentSelectedPRManager().StartingPay + cards.CurrentSelectedMatchMaker().StartingPay;
    Boxer& p = Own(kPlayer);
    p.StartingPay = 500;
    p.overallStat = 801.0f;  // half of it, 400.5, counts as 400
    for (std::int32_t cost : {10000, 0, -50}) {
        const FightCostShares s = Booking::SplitCost(cost, p);
        EXPECT_EQ(s.boxerSalaries, 500 + 400 - 20);
        EXPECT_EQ(s.staffSalaries, staff - 80);
        EXPECT_EQ(s.boxerSalaries + s.staffSalaries + s.fightCosts, cost);
    }
}

TEST(BookingEventName, KeepsWhatWasTypedWithinLimits) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    std::string manyE;
    for (int i = 0; i < 45; ++i) manyE += e;
    std::string fortyE;
    for (int i = 0; i < 40; ++i) fortyE += e;
    const struct {
        std::string typed, typedForm, clean;
    } cases[] = {
        {"  Fight Night  ", "  Fight Night  ", "Fight Night"},
        {"Big\tNight\n\x7F", "BigNight", "BigNight"},
        {"Night\xC2\x85Out", "NightOut", "NightOut"},  // a C1 control character
        {"<color=red>Rumble</color>", "<color=red>Rumble</color>", "<color=red>Rumble</color>"},
        {std::string(41, 'x'), std::string(40, 'x'), std::string(40, 'x')},
        {manyE, fortyE, fortyE},
        {"   ", "   ", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Booking::TypedEventName(c.typed), c.typedForm) << c.typed;
        EXPECT_EQ(Booking::CleanEventName(c.typed), c.clean) << c.typed;
    }
}

// Every text the desk looks up exists in English: each promoter's three quotes, the coach's word on each
// style as the offer names it, and the desk's own dialogs.
class BookingTextsTest : public TestGame {};

TEST_F(BookingTextsTest, ExistInEnglish) {
    const LanguageHandler& lang = game().language();
    std::vector<std::string> keys = {
        "header.mainevent",        "header.undercardevent", "text.rank",
        "var.fightinfo",           "popup.opponentbooked",  "text.eventRemaining",
        "popup.fightconfirmed",    "popup.setname",         "popup.eventconfirmed",
        "pupup.cannotaffordfight", "popup.noeventsleft"};
    for (const Promoter& p : GameData::Instance()->AllPromoters())
        for (int n = 0; n < 3; ++n) keys.push_back(p.FirstName + ".quote" + std::to_string(n));
    for (int s = 0; s <= static_cast<int>(BoxingStyle::Textbook); ++s) {
        std::string style = ToString(static_cast<BoxingStyle>(s));
        std::replace(style.begin(), style.end(), '_', '-');
        keys.push_back("coach." + style);
    }
    for (const std::string& key : keys) EXPECT_NE(lang.GetText(key), "Unknown Text") << key;
}

}  // namespace
}  // namespace ringcraft::testing
