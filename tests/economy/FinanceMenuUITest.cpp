// The finance screen's three filters, column totals and profit ribbon over real bank records.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameHandler.h"
#include "core/TimeController.h"
#include "economy/BankHandler.h"
#include "support/TestGame.h"
#include "ui/screens/FinanceMenuUI.h"

namespace ringcraft {
namespace {

using testing::TestGame;
using I = BankTransactionIncoming;
using O = BankTransactionOutgoing;

// Books real transactions in the bank, then compares what the finance screen prints with
// hand-worked sums. The fixture builds a new screen over the running game's ui and bank for each
// test. A test books through BankHandler::Current(), moves the clock when it needs another day,
// and then applies a filter, either by showing the screen, by pressing a button or by calling the
// filter method. Results are read back as control texts by id, so the ids and the "$" formats are
// part of what is fixed here.
class FinanceMenuUITest : public TestGame {
  protected:
    // The base set-up has to run first, because the screen is constructed from the game's ui and
    // bank.
    void SetUp() override {
        TestGame::SetUp();
        screen_ = std::make_unique<FinanceMenuUI>(game().ui(), game().bank());
    }
    FinanceMenuUI& screen() { return *screen_; }
    std::unique_ptr<FinanceMenuUI> screen_;
    // An unknown id comes back as a marker text instead of a null dereference, so a failed
    // comparison names the control that was not found.
    std::string Text(const std::string& id) {
        Control* c = screen().FindControl(id);
        return c ? c->text : "<missing " + id + ">";
    }
    void NextDay() { clock().Advance(kTicksPerDay); }
};

TEST_F(FinanceMenuUITest, ShowingAppliesTheDailyFilterAndMarksItsButton) {
    BankHandler::Current().Transaction(I::PrizeMoney, 300);
    BankHandler::Current().Transaction(O::staffSalaries, 120);
    screen().Show();
    EXPECT_EQ(screen().CurrentFilter(), FinanceMenuUI::kDaily);
    EXPECT_EQ(Text("finance.incoming.PrizeMoney"), "$300");
    EXPECT_EQ(Text("finance.outgoing.staffSalaries"), "$120");  // shown without its sign
    EXPECT_EQ(Text("finance.incoming.total"), "$300");
    EXPECT_EQ(Text("finance.outgoing.total"), "$120");
    // 300 in and 120 out leave 180. The ribbon puts the sign and a space before the amount, unlike
    // the rows.
    EXPECT_EQ(Text("finance.ribbon.text"), "+ $180");
    EXPECT_EQ(screen().ribbon.value, screen().goodColor);
    // The active filter is marked by disabling its own button, which also keeps it from being
    // pressed again.
    EXPECT_FALSE(screen().dailyBtn.interactable);
    EXPECT_TRUE(screen().weeklyBtn.interactable);
    EXPECT_TRUE(screen().allBtn.interactable);

    ASSERT_EQ(screen().allBtn.Press(), ControlResult::Done);
    EXPECT_EQ(screen().CurrentFilter(), FinanceMenuUI::kAll);
    EXPECT_TRUE(screen().dailyBtn.interactable);
    EXPECT_FALSE(screen().allBtn.interactable);
}

// The second extra allowance of the day costs 5000: spending on the daily, weekly and all-time views alike,
// and the cash still equals the sum of the bank's totals.
TEST_F(FinanceMenuUITest, ABoughtExtraEventIsSpendingOnEveryView) {
    BankHandler::Current().Transaction(I::PrizeMoney, 20000);
    // One purchase already made and no events left is the state in which the next allowance costs
    // 5000, so the 20000 booked above falls to 15000.
    game().prefs().SetInt("BuyCount", 1);
    game().prefs().SetInt("remainingEvents", 0);
    game().allowance().AddEventCount();
    GameHandler& gh = *GameHandler::Instance();
    ASSERT_EQ(gh.PlayerData().Cash(), 15000);

    screen().Show();
    for (Control* filter : {&screen().dailyBtn, &screen().weeklyBtn, &screen().allBtn}) {
        // Show() has already applied the daily filter and disabled that button, so pressing it
        // would not return Done. The other two are pressed in turn.
        if (filter != &screen().dailyBtn) {
            ASSERT_EQ(filter->Press(), ControlResult::Done);
        }
        SCOPED_TRACE(filter->id);
        // The purchase must not turn up as income of any size, so the Investments row is checked
        // beside the cost row.
        EXPECT_EQ(Text("finance.incoming.Investments"), "$0");
        EXPECT_EQ(Text("finance.incoming.total"), "$20000");
        EXPECT_EQ(Text("finance.outgoing.FightCosts"), "$5000");
        EXPECT_EQ(Text("finance.outgoing.total"), "$5000");
        EXPECT_EQ(Text("finance.ribbon.text"), "+ $15000");
    }
    const BankData& totals = BankHandler::Current().BankData();
    // Outgoing totals are stored negative, so plain addition gives the balance: 20000 + (-5000) =
    // 15000.
    std::int64_t sum = 0;
    for (I kind : BankData::AllIncoming()) sum += totals.Incoming(kind);
    for (O kind : BankData::AllOutgoing()) sum += totals.Outgoing(kind);
    EXPECT_EQ(sum, gh.PlayerData().Cash());
}

TEST_F(FinanceMenuUITest, ADayWithoutBookingsShowsZeroAndAMinusRibbon) {
    BankHandler::Current().Transaction(I::PrizeMoney, 300);
    // The booking now belongs to yesterday, which leaves the daily view nothing to add up.
    NextDay();
    screen().Show();
    // Counting the matched controls keeps the loop from passing when no id matches.
    int amounts = 0;
    for (Control* c : screen().Controls()) {
        // rfind(prefix, 0) == 0 tests for a prefix. Ids with ".label" are captions and hold no
        // amount.
        bool amount =
            (c->id.rfind("finance.incoming.", 0) == 0 || c->id.rfind("finance.outgoing.", 0) == 0) &&
            c->id.find(".label") == std::string::npos;
        if (!amount) continue;
        ++amounts;
        EXPECT_EQ(c->text, "$0") << c->id;
    }
    EXPECT_EQ(amounts, 4 + 7 + 2);  // every row and both totals
    // A profit of exactly 0 counts as bad.
    EXPECT_EQ(Text("finance.ribbon.text"), "- $0");
    EXPECT_EQ(screen().ribbon.value, screen().badColor);
}

TEST_F(FinanceMenuUITest, WeeklyOverTwoDaysEqualsTheAllTimeTotals) {
    BankHandler::Current().Transaction(I::Sponsorship, 50);
    BankHandler::Current().Transaction(O::GymCosts, 400);
    NextDay();
    BankHandler::Current().Transaction(I::Sponsorship, 25);
    screen().Show();
    // The daily view would have 25 alone; the weekly one adds both days, 50 + 25 = 75, and 75 -
    // 400 gives the ribbon's -325.
    screen().FilterWeeklyShow();
    EXPECT_EQ(Text("finance.incoming.Sponsorship"), "$75");
    EXPECT_EQ(Text("finance.outgoing.GymCosts"), "$400");
    EXPECT_EQ(Text("finance.ribbon.text"), "- $325");
    EXPECT_EQ(screen().ribbon.value, screen().badColor);
    // Profit() follows the current filter, so the weekly figure is kept before switching to
    // all-time.
    const std::int32_t weekly = screen().Profit();
    screen().FilterAllShow();
    EXPECT_EQ(screen().Profit(), weekly);
    EXPECT_EQ(Text("finance.incoming.Sponsorship"), "$75");
    EXPECT_EQ(Text("finance.outgoing.EquipmentCosts"), "$0");
}

TEST_F(FinanceMenuUITest, WeeklySumsOnlyTheLastSevenLedgerEntries) {
    // Ten booking days with 1, 2, ..., 10; days with gaps between them still count as consecutive entries.
    for (int day = 1; day <= 10; ++day) {
        BankHandler::Current().Transaction(I::Objectives, day);
        NextDay();
        if (day % 3 == 0) NextDay();
    }
    // Ten booked days plus the placeholder entry that a new ledger starts with. The skipped days
    // add no entry.
    ASSERT_EQ(BankHandler::Current().FilterBankData().FilterBankTransactions.Count(), 11u);
    screen().FilterWeeklyShow();
    // Entries 4 to 10 sum to 49. Seven calendar days would give another result: the tenth booking
    // falls on day 13 because of the three gaps, and days 7 to 13 hold bookings 6 to 10, which is
    // 40.
    EXPECT_EQ(Text("finance.incoming.Objectives"), "$" + std::to_string(4 + 5 + 6 + 7 + 8 + 9 + 10));
    screen().FilterAllShow();
    EXPECT_EQ(Text("finance.incoming.Objectives"), "$55");
}

TEST_F(FinanceMenuUITest, WeeklyCountsThePlaceholderEntryAmongTheLastSeven) {
    // The placeholder is normally zero; one read back with totals shows that it is summed when among the last
    // seven.
    FilterBankData ledger;
    // Find() can be dereferenced here because a default ledger already contains the placeholder.
    ledger.FilterBankTransactions.Find(FilterBankData::kPlaceholderKey)->Add(I::Investments, 1000);
    ledger.Entry("01-01-2027").Add(I::Investments, 1);
    // The ledger now has two entries, so both are among the last seven and 1000 + 1 is shown.
    BankHandler::Current().SetFilterBankData(ledger);
    screen().FilterWeeklyShow();
    EXPECT_EQ(Text("finance.incoming.Investments"), "$1001");
}

}  // namespace
}  // namespace ringcraft
