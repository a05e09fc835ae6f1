// The event record: its starting values, its file form, and IDs taken from the main fight's time.
#include <gtest/gtest.h>

#include "events/UpcomingEvents.h"

namespace ringcraft {
namespace {

// The eight whole-number figures start at -1 and not at 0, because 0 can be a real result, such as
// an event that gained no followers.
TEST(UpcomingEventsTest, ANewEventHasNoReviewFiguresYet) {
    UpcomingEvents e;
    for (std::int32_t v :
         {e.EventSumOfAllFighters(), e.EventTicketSellVIP(), e.EventTicketSellGenerel(), e.EventGrade(),
          e.EventExpense(), e.EventIncome(), e.EventTVaudience(), e.EventFollowers()})
        EXPECT_EQ(v, -1);
    // The level is a float, so it can't join the integer list above without narrowing.
    EXPECT_FLOAT_EQ(e.EventLevel(), -1.0f);
    EXPECT_FALSE(e.IsPopUpShow());
    EXPECT_FALSE(e.IsFightTimeSkiped());
    EXPECT_TRUE(e.UndercardsFight().empty());
}

// Takes one filled record from object to JSON to text and back. The whole numbers set here differ
// from each other and from the starting -1, so a figure read back from another's key, or not read
// at all, changes the second JSON.
TEST(UpcomingEventsTest, TheRecordIsWrittenInDeclaredOrderAndReadsBackWhole) {
    UpcomingEvents e;
    e.SetMainEventId(-5);
    e.SetUpEventsName("Friday Night");
    e.SetIsPopUpShow(true);
    e.mainFight().BoxerOneID = 2;
    e.mainFight().BoxerTwoID = 60;
    // Negative and far outside 32 bits, so the time has to survive as a signed 64-bit number.
    e.mainFight()._timeToHappen = -8586000000000000000LL;
    Fight under;
    under.BoxerOneID = 3;
    under.BoxerTwoID = 61;
    // Two equal undercards must stay two entries; the size check at the end catches a list that
    // drops one.
    e.UndercardsFight() = {under, under};
    e.SetBeforeEventPromoterfollowers(1000);
    e.SetAfterEventPromoterFollowers(1300);
    e.SetBeforeEventPromoterLevel(1.5f);
    e.SetAfterEventPromoterLevel(1.75f);
    e.SetEventSumOfAllFighters(9);
    e.SetEventTicketSellVIP(120);
    e.SetEventTicketSellGenerel(4000);
    e.SetEventGrade(101);
    e.SetEventExpense(5000);
    e.SetEventIncome(9000);
    e.SetEventTVaudience(70000);
    e.SetEventFollowers(300);
    e.SetEventLevel(2.4f);
    e.SetIsFightTimeSkiped(true);

    Json j;
    to_json(j, e);
    // The order of the keys is compared, not just their presence: a Json type that sorted them
    // would begin with _afterEventPromoterFollowers and fail.
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {"_mainEventId",
                                               "_upEventsName",
                                               "_isPopUpShow",
                                               "_mainFight",
                                               "_undercardsFight",
                                               "_beforeEventPromoterFollowers",
                                               "_afterEventPromoterFollowers",
                                               "_beforeEventPromoterLevel",
                                               "_afterEventPromoterLevel",
                                               "_eventSumOfAllFighters",
                                               "_eventTicketSellVIP",
                                               "_eventTicketSellGenerel",
                                               "_eventGrade",
                                               "_eventExpense",
                                               "_eventIncome",
                                               "_eventTVaudience",
                                               "_eventFollowers",
                                               "_eventLevel",
                                               "_isFightTimeSkiped"};
    EXPECT_EQ(keys, expected);
    // Widened to double, 2.4f would print as 2.4000000953674316; the record must hold the short
    // decimal form.
    EXPECT_EQ(j["_eventLevel"].dump(), "2.4");

    UpcomingEvents back;
    // Going through text also tests how the values are printed and parsed.
    from_json(Json::parse(DumpCompact(j)), back);
    Json again;
    to_json(again, back);
    EXPECT_EQ(again, j);
    EXPECT_EQ(back.mainFight(), e.mainFight());
    EXPECT_EQ(back.UndercardsFight().size(), 2u);
}

// A string in place of the grade, or an object in place of the undercard array, must throw instead
// of leaving the starting value in place.
TEST(UpcomingEventsTest, AWronglyTypedFieldMakesTheRecordUnreadable) {
    UpcomingEvents e;
    EXPECT_THROW(from_json(Json::parse(R"({"_eventGrade":"A"})"), e), nlohmann::json::exception);
    EXPECT_THROW(from_json(Json::parse(R"({"_undercardsFight":{}})"), e), nlohmann::json::exception);
}

TEST(UpcomingEventsTest, TheIdIsTheLowHalfOfTheTimeAndLookupsAlsoCompareTheFullTime) {
    struct Case {
        std::uint64_t time;
        std::int32_t id;
    };
    // The upper 32 bits are dropped and the rest is read as signed: a low half of FFFFFFFE gives
    // -2, and 80000000 gives INT32_MIN.
    for (const Case& c : {Case{0x8000000000000001ULL, 1}, Case{0x8D0000007FFFFFFFULL, 0x7FFFFFFF},
                          Case{0x88000000FFFFFFFEULL, -2}, Case{0x8000000180000000ULL, INT32_MIN}}) {
        EXPECT_EQ(EventIdFromTime(static_cast<std::int64_t>(c.time)), c.id) << std::hex << c.time;
    }
    UpcomingEvents e;
    e.mainFight()._timeToHappen = static_cast<std::int64_t>(0x8D0000007FFFFFFFULL);
    e.SetMainEventId(EventIdFromTime(e.mainFight()._timeToHappen));
    EXPECT_TRUE(e.Matches(0x7FFFFFFF, e.mainFight()._timeToHappen));
    // Adding 2^32 leaves the low half alone, so both times have the same ID and only the full time
    // tells them apart. The next line is the reverse: right time, wrong ID.
    EXPECT_FALSE(e.Matches(0x7FFFFFFF, e.mainFight()._timeToHappen + (std::int64_t{1} << 32)));
    EXPECT_FALSE(e.Matches(0x7FFFFFFE, e.mainFight()._timeToHappen));
}

}  // namespace
}  // namespace ringcraft
