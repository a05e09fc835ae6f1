// The bank records on their own: flat fields mirror the maps, file order, and the ledger's list hooks.
#include <gtest/gtest.h>

#include <limits>

#include "economy/BankData.h"

namespace ringcraft {
namespace {

using I = BankTransactionIncoming;
using O = BankTransactionOutgoing;

// Checks the bank records by themselves: bookings go in through Add or Entry, to_json turns the
// record into JSON, and from_json fills a second record that is compared with the first. Charges
// are passed as positive amounts but held as negative ones, so a plain sum gives the net. For the
// ledger, order matters as much as content, because its JSON is two parallel lists matched by
// position. Keys returns an object's names in iteration order, which lets a test pin the field
// order of the file.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(BankDataTest, WritesEveryKindUnderItsFieldInFileOrderAndReadsItBack) {
    // Each kind gets a different amount, 1 to 11, so two fields swapped on the way out or back
    // would show.
    BankData d;
    d.Add(I::Sponsorship, 1);
    d.Add(I::PrizeMoney, 2);
    d.Add(I::Objectives, 3);
    d.Add(I::Investments, 4);
    d.Add(O::BoxerSalaries, 5);
    d.Add(O::staffSalaries, 6);
    d.Add(O::FightCosts, 7);
    d.Add(O::GymCosts, 8);
    d.Add(O::EquipmentCosts, 9);
    d.Add(O::PackCost, 10);
    d.Add(O::SkipFightTimeCost, 11);
    Json j;
    to_json(j, d);
    // The charges come first although the income was booked first, so the writer sets the field
    // order, not the bookings.
    EXPECT_EQ(Keys(j),
              (std::vector<std::string>{"_boxerSalaries", "_staffSalaries", "_fightCosts", "_gymCosts",
                                        "_equipmentCosts", "_packCosts", "_skipFightTimeCost", "_sponsorship",
                                        "_prizeMoney", "_objectives", "_investments"}));
    EXPECT_EQ(j, Json::parse(R"({"_boxerSalaries":-5,"_staffSalaries":-6,"_fightCosts":-7,"_gymCosts":-8,
        "_equipmentCosts":-9,"_packCosts":-10,"_skipFightTimeCost":-11,"_sponsorship":1,"_prizeMoney":2,
        "_objectives":3,"_investments":4})"));

    BankData back;
    from_json(j, back);
    EXPECT_EQ(back.TransactionsIncoming, d.TransactionsIncoming);
    EXPECT_EQ(back.TransactionsOutgoing, d.TransactionsOutgoing);
    // Worked through: 10 of income less 56 of charges gives -46.
    EXPECT_EQ(back.Net(), (1 + 2 + 3 + 4) - (5 + 6 + 7 + 8 + 9 + 10 + 11));
}

TEST(BankDataTest, AMissingFieldReadsAsZeroAndEveryKindIsPresent) {
    BankData back;
    from_json(Json::parse(R"({"_prizeMoney":70})"), back);
    EXPECT_EQ(back.TransactionsIncoming.size(), 4u);
    EXPECT_EQ(back.TransactionsOutgoing.size(), 7u);
    EXPECT_EQ(back.Incoming(I::PrizeMoney), 70);
    EXPECT_EQ(back.Outgoing(O::GymCosts), 0);
    // Only an absent field falls back to zero; text where a number belongs throws.
    EXPECT_THROW(from_json(Json::parse(R"({"_prizeMoney":"lots"})"), back), std::exception);
}

TEST(BankDataTest, SaturatingArithmeticStopsAtTheEnds) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(SaturatingSub(kMin, 1), kMin);
    // 0 - kMin would be 2147483648, one more than the type can hold, so the result stops at kMax.
    EXPECT_EQ(SaturatingSub(0, kMin), kMax);
    EXPECT_EQ(SaturatingAdd(kMax, kMin), -1);
}

TEST(FilterBankDataTest, KeepsInsertionOrderThroughTheLists) {
    FilterBankData ledger;
    ledger.Entry("09-01-2027").Add(I::Investments, 9);
    ledger.Entry("02-01-2027").Add(O::PackCost, 2);  // an earlier date added later stays after it
    ledger.Entry("09-01-2027").Add(I::Investments, 1);
    Json j;
    to_json(j, ledger);
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"_transactionDate", "_bankData"}));
    // A new ledger already holds the zero-date placeholder, so the first real booking sits at
    // index 1.
    EXPECT_EQ(j["_transactionDate"], (Json{"00/00/0000", "09-01-2027", "02-01-2027"}));
    // 9 and 1 were booked under the same date and share one entry.
    EXPECT_EQ(j["_bankData"][1]["_investments"], 10);
    EXPECT_EQ(j["_bankData"][2]["_packCosts"], -2);

    FilterBankData back;
    // The target has a placeholder of its own before reading, yet the date must appear just once
    // afterwards.
    from_json(j, back);
    std::vector<std::string> keys;
    for (const auto& [k, v] : back.FilterBankTransactions) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"00/00/0000", "09-01-2027", "02-01-2027"}));
    EXPECT_EQ(back.Find("02-01-2027")->Outgoing(O::PackCost), -2);
}

TEST(FilterBankDataTest, UnequalListsAreRejectedWithTheirCounts) {
    FilterBankData back;
    try {
        from_json(Json::parse(R"({"_transactionDate":["a","b","c"],"_bankData":[{}]})"), back);
        FAIL() << "unequal lists were accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(
            e.what(),
            "there are 3 keys and 1 values after deserialization. Make sure that both key and value types "
            "are serializable.");
    }
    EXPECT_THROW(from_json(Json::parse(R"({"_transactionDate":["a"]})"), back), std::runtime_error);
}

TEST(FilterBankDataTest, SumOfLastTakesTheTailInLedgerOrder) {
    FilterBankData ledger;
    for (int i = 1; i <= 4; ++i) ledger.Entry("day" + std::to_string(i)).Add(I::Objectives, i);
    // The tail is day3 and day4, giving 7.
    EXPECT_EQ(ledger.SumOfLast(2).Incoming(I::Objectives), 3 + 4);
    EXPECT_EQ(ledger.SumOfLast(7).Incoming(I::Objectives), 10);  // fewer entries than asked: all of them
}

}  // namespace
}  // namespace ringcraft
