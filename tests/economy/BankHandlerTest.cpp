// Transactions, the ledger per date, saturation, lazy loading and the save-failure paths of the bank: the
// rules on the bank alone, what needs the screens and restarts in a whole game.
#include <gtest/gtest.h>

#include <limits>

#include "core/DateTime.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/BankHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "support/MemoryStore.h"
#include "support/RecordingShell.h"
#include "support/TestGame.h"
#include "ui/widgets/CashBoxUI.h"

namespace ringcraft {
namespace {

using testing::TestGame;
using I = BankTransactionIncoming;
using O = BankTransactionOutgoing;

// Follows each booking through the player's cash, the running totals, the entry for the local date
// and the saved files. Rules that need no screens run on BankHandlerTest's small set of parts,
// while BankInGameTest starts a whole game for the cash counter, restarts and the disk. Tests
// reach the bank through BankHandler::Current(), and the logger and clock are installed
// process-wide as well, so only one set of parts may be live at a time. Saved records are read
// back only once the tutorial step has been moved on, which is why some tests set it to 13.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Asking for the ledger loads it when nothing is cached, so after ResetCache() this call is also
// what triggers the read.
std::vector<std::string> LedgerKeys() {
    std::vector<std::string> keys;
    for (const auto& [k, v] : BankHandler::Current().FilterBankData().FilterBankTransactions)
        keys.push_back(k);
    return keys;
}
std::string BankFile() { return SerializationHandler::bankDataLocation() + "BankData.json"; }
std::string LedgerFile() { return SerializationHandler::bankDataLocation() + "FilterBankData.json"; }

// The bank as every rule can be tested: on a bare player state, an in-memory store, a manual clock at the
// tests' start and a shell that records; no Game.
class BankHandlerTest : public ::testing::Test {
  protected:
    // The members, the bank included, are built before this body installs the logger and the
    // clock, so constructing the bank must not depend on either.
    BankHandlerTest() {
        logger_.SetEchoToStderr(false);
        Logger::SetCurrent(&logger_);
        DateTime::SetClock(&clock_);
    }
    // This body runs before the members are destroyed, so the global pointers are cleared while
    // the clock and logger still exist and are never left dangling.
    ~BankHandlerTest() override {
        DateTime::SetClock(nullptr);
        Logger::SetCurrent(nullptr);
    }
    PlayerData& player() { return player_; }
    FileStore& files() { return store_.files(); }
    ManualClock& clock() { return clock_; }
    Logger& logger() { return logger_; }
    void NextDay() { clock_.Advance(kTicksPerDay); }

    // Declared ahead of the private members, so the shell is attached before the bank is built and
    // outlives it.
    testing::RecordingShell shell;

  private:
    Logger logger_;
    ManualClock clock_{testing::TestStartUtc()};
    testing::MemoryStore store_;
    PlayerData player_;
    // Declared last because it keeps working on player_: it is built after the player and
    // destroyed before it.
    BankHandler bank_{player_};
};

// What the bank does with the screens, across a restart and with the game's disk store.
class BankInGameTest : public TestGame {
  protected:
    PlayerData& player() { return game().gameHandler().PlayerData(); }
    void NextDay() { clock().Advance(kTicksPerDay); }
};

TEST_F(BankHandlerTest, IncomeAndChargeMoveCashTotalsLedgerAndTellTheShell) {
    player().SetCash(1000);
    BankHandler::Current().Transaction(I::PrizeMoney, 500);
    BankHandler::Current().Transaction(O::FightCosts, 20);

    EXPECT_EQ(player().Cash(), 1480);
    // The shell is told the new balance, not the amount booked, once per transaction: 1000 + 500 =
    // 1500, then 1500 - 20 = 1480. SetCash alone does not notify it.
    EXPECT_EQ(shell.cash, (std::vector<std::int32_t>{1500, 1480}));
    const BankData& totals = BankHandler::Current().BankData();
    EXPECT_EQ(totals.Incoming(I::PrizeMoney), 500);
    // A charge is booked with a positive amount and recorded as a negative total, which makes
    // Net() 500 - 20 = 480.
    EXPECT_EQ(totals.Outgoing(O::FightCosts), -20);
    EXPECT_EQ(totals.Net(), 480);
    const BankData* today = BankHandler::Current().FilterBankData().Find("04-01-2027");
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->Incoming(I::PrizeMoney), 500);
    EXPECT_EQ(today->Outgoing(O::FightCosts), -20);
    // Both records are in the store before the call returns.
    EXPECT_TRUE(files().FileExists(BankFile()));
    EXPECT_TRUE(files().FileExists(LedgerFile()));
}

TEST_F(BankInGameTest, IncomeAndChargeMoveCashTotalsLedgerAndCounter) {
    struct Case {
        bool income;
        std::int32_t amount;
        std::int32_t cashAfter;
        std::int32_t totalAfter;
        // How long the counter should run: 5 seconds for the change of 500, 2 seconds for the
        // change of 20.
        double countSeconds;
    };
    for (const Case& c : {Case{true, 500, 1500, 500, 5.0}, Case{false, 20, 980, -20, 2.0}}) {
        SCOPED_TRACE(c.income ? "income" : "charge");
        // Both cases share one game, so the cached and the saved records of the first are dropped.
        // With the 500 still booked, the charge case would end at a net of 480 instead of -20.
        BankHandler::Current().ResetCache();
        SerializationHandler::DeleteBankData();
        player().SetCash(1000);
        // Created after SetCash and before the booking, so it starts at 1000 and has a change to
        // count towards.
        CashBoxUI counter;
        ASSERT_EQ(counter.CashText.text, "1000");

        if (c.income)
            BankHandler::Current().Transaction(I::PrizeMoney, c.amount);
        else
            BankHandler::Current().Transaction(O::FightCosts, c.amount);

        EXPECT_EQ(player().Cash(), c.cashAfter);
        const BankData& totals = BankHandler::Current().BankData();
        const BankData* today = BankHandler::Current().FilterBankData().Find("04-01-2027");
        ASSERT_NE(today, nullptr);
        if (c.income) {
            EXPECT_EQ(totals.Incoming(I::PrizeMoney), c.totalAfter);
            EXPECT_EQ(today->Incoming(I::PrizeMoney), c.totalAfter);
        } else {
            EXPECT_EQ(totals.Outgoing(O::FightCosts), c.totalAfter);
            EXPECT_EQ(today->Outgoing(O::FightCosts), c.totalAfter);
        }
        EXPECT_EQ(totals.Net(), c.totalAfter);
        // Both records are on disk before the call returns.
        EXPECT_TRUE(game().files().FileExists(BankFile()));
        EXPECT_TRUE(game().files().FileExists(LedgerFile()));

        // The counter is part-way just before the count's duration and exact at its end.
        game().Advance(c.countSeconds - 0.1, 0.01);
        EXPECT_NE(counter.CashText.text, std::to_string(c.cashAfter));
        EXPECT_TRUE(counter.Counting());
        // The two advances add up to 0.05 seconds past the end, for example 4.9 + 0.15 = 5.05 for
        // the income, so small rounding in the steps cannot leave the count unfinished.
        game().Advance(0.15, 0.01);
        EXPECT_EQ(counter.CashText.text, std::to_string(c.cashAfter));
        EXPECT_FALSE(counter.Counting());
    }
}

TEST_F(BankInGameTest, ACountStartedMidCountGoesOnFromTheShownNumberToTheLatestCash) {
    player().SetCash(1000);
    CashBoxUI counter;
    BankHandler::Current().Transaction(I::PrizeMoney, 500);
    game().Advance(1.0, 0.01);
    const std::int32_t midway = counter.ShownAmount();
    // Both bounds are strict because the comparison below means something only if the first count
    // has started and not yet finished.
    ASSERT_GT(midway, 1000);
    ASSERT_LT(midway, 1500);
    // The charge comes off the real cash of 1500, not off the number on show, so the target is
    // 1500 - 700 = 800.
    BankHandler::Current().Transaction(O::PackCost, 700);  // cash 800
    game().Advance(0.02, 0.01);
    EXPECT_LT(counter.ShownAmount(), midway);  // heading down from where it was, not from 1500
    game().Advance(5.0, 0.01);
    EXPECT_EQ(counter.CashText.text, "800");
    EXPECT_FALSE(counter.Counting());
}

TEST_F(BankHandlerTest, CanAffordIncludesTheExactCash) {
    player().SetCash(1000);
    EXPECT_TRUE(BankHandler::Current().CanAfford(1000));
    EXPECT_FALSE(BankHandler::Current().CanAfford(1001));
    EXPECT_TRUE(BankHandler::Current().CanAfford(0));
}

TEST_F(BankHandlerTest, LedgerAppendsOneEntryPerBookingDayInOrder) {
    // The placeholder is there before any booking, so code that walks the ledger must expect one
    // entry that is not a real date.
    EXPECT_EQ(LedgerKeys(), std::vector<std::string>{"00/00/0000"});
    BankHandler::Current().Transaction(I::Investments, 100);
    BankHandler::Current().Transaction(O::GymCosts, 30);
    EXPECT_EQ(LedgerKeys(), (std::vector<std::string>{"00/00/0000", "04-01-2027"}));
    const BankData* today = BankHandler::Current().FilterBankData().Find("04-01-2027");
    EXPECT_EQ(today->Incoming(I::Investments), 100);
    EXPECT_EQ(today->Outgoing(O::GymCosts), -30);

    NextDay();
    NextDay();  // a day without bookings gets no entry
    BankHandler::Current().Transaction(I::Sponsorship, 7);
    EXPECT_EQ(LedgerKeys(), (std::vector<std::string>{"00/00/0000", "04-01-2027", "06-01-2027"}));
    // The placeholder stays all zero.
    EXPECT_EQ(BankHandler::Current().FilterBankData().Find("00/00/0000")->Net(), 0);
}

TEST_F(BankHandlerTest, TheDateKeyFollowsTheLocalDate) {
    // 23:30 UTC on 4 January is already 5 January two hours east.
    clock().Set(testing::TestStartUtc() + 13 * kTicksPerHour + 30 * kTicksPerMinute);
    // The offset moves 23:30 to 01:30 on the next day; a key taken from UTC would still read
    // 04-01-2027.
    clock().SetOffsetMinutes(120);
    EXPECT_EQ(BankHandler::TodayKey(), "05-01-2027");
}

TEST_F(BankHandlerTest, AdditionsSaturateInsteadOfWrapping) {
    // Ten below the top, so the first booking already overflows the cash while the totals just
    // reach kMax. The second booking of 100 then pushes the totals past the limit too.
    player().SetCash(kMax - 10);
    BankHandler::Current().Transaction(I::PrizeMoney, kMax);
    BankHandler::Current().Transaction(I::PrizeMoney, 100);
    EXPECT_EQ(player().Cash(), kMax);
    EXPECT_EQ(BankHandler::Current().BankData().Incoming(I::PrizeMoney), kMax);
    EXPECT_EQ(BankHandler::Current().FilterBankData().Find("04-01-2027")->Incoming(I::PrizeMoney), kMax);

    player().SetCash(kMin + 5);
    BankHandler::Current().Transaction(O::PackCost, kMax);
    // Two charges are needed to reach the bottom of the totals: the first gives -kMax, which is
    // kMin + 1, and the second would go below kMin and is held there.
    BankHandler::Current().Transaction(O::PackCost, kMax);
    EXPECT_EQ(player().Cash(), kMin);
    EXPECT_EQ(BankHandler::Current().BankData().Outgoing(O::PackCost), kMin);
    // Summing two saturated totals stays in range too.
    EXPECT_EQ(BankHandler::Current().BankData().Net(), -1);
}

TEST_F(BankInGameTest, ARefusedHireLeavesCashTotalsAndLedgerUnchanged) {
    player().SetCash(0);
    // A copy, not a reference: a reference into the bank would follow any change and the
    // comparison at the end would prove nothing.
    const BankData before = BankHandler::Current().BankData();
    const auto keysBefore = LedgerKeys();
    auto coaches = GameData::Instance()->AllCoaches();
    ASSERT_FALSE(coaches.empty());
    Coach pricey = coaches.back();
    // With no cash, a pay above zero makes money the reason for the refusal; a free coach would be
    // affordable.
    ASSERT_GT(pricey.CurrentPay, 0);
    ASSERT_FALSE(BankHandler::Current().CanAfford(pricey.CurrentPay));

    game().gameHandler().AddCoach(pricey);

    EXPECT_EQ(player().Cash(), 0);
    EXPECT_FALSE(game().gameHandler().OwnsCoach(pricey));
    EXPECT_EQ(BankHandler::Current().BankData().TransactionsIncoming, before.TransactionsIncoming);
    EXPECT_EQ(BankHandler::Current().BankData().TransactionsOutgoing, before.TransactionsOutgoing);
    EXPECT_EQ(LedgerKeys(), keysBefore);
}

TEST_F(BankInGameTest, RecordsSurviveARestartInLedgerOrder) {
    BankHandler::Current().Transaction(I::Objectives, 40);
    NextDay();
    BankHandler::Current().Transaction(O::SkipFightTimeCost, 1500);
    // Without this step the restart would ignore the saved records and the ledger would hold only
    // the placeholder.
    game().prefs().SetInt("Tutorial_Step", 13);
    Restart();

    EXPECT_EQ(LedgerKeys(), (std::vector<std::string>{"00/00/0000", "04-01-2027", "05-01-2027"}));
    EXPECT_EQ(BankHandler::Current().FilterBankData().Find("05-01-2027")->Outgoing(O::SkipFightTimeCost),
              -1500);
    EXPECT_EQ(BankHandler::Current().BankData().Incoming(I::Objectives), 40);
    EXPECT_EQ(BankHandler::Current().BankData().Outgoing(O::SkipFightTimeCost), -1500);
}

TEST_F(BankInGameTest, TheTutorialGateIgnoresSavedBankRecords) {
    // Booked and saved before the restart, so the empty bank afterwards comes from the gate and
    // not from a lack of records.
    BankHandler::Current().Transaction(I::Objectives, 40);
    Restart();  // "Tutorial_Step" is still 0
    EXPECT_EQ(BankHandler::Current().BankData().Net(), 0);
    EXPECT_EQ(LedgerKeys(), std::vector<std::string>{"00/00/0000"});
}

TEST_F(BankHandlerTest, ALedgerWithUnequalListsIsSetAsideAndStartsFresh) {
    // Past the tutorial the saved ledger is really read; at step 0 the damaged file would be
    // ignored and nothing reported.
    SerializationHandler::Prefs().SetInt("Tutorial_Step", 13);
    files().WriteFile(LedgerFile(),
                      R"({"_transactionDate":["00/00/0000","04-01-2027"],"_bankData":[{"_investments":0}]})");
    ConsoleLog log(logger());
    // Loading is lazy, so the damaged file is read by the LedgerKeys() call below. The log capture
    // has to be in place before that.
    BankHandler::Current().ResetCache();

    EXPECT_EQ(LedgerKeys(), std::vector<std::string>{"00/00/0000"});
    bool reported = false;
    // The message is looked for inside each line, so the log may put other text around it.
    for (const auto& line : log.Lines())
        if (line.find("there are 2 keys and 1 values after deserialization. Make sure that both key and "
                      "value types "
                      "are serializable.") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
    // The damaged file was moved aside, not read again or overwritten in place.
    EXPECT_FALSE(files().FileExists(LedgerFile()));
    // The fresh ledger is used and saved by the next booking.
    BankHandler::Current().Transaction(I::Investments, 5);
    EXPECT_EQ(LedgerKeys(), (std::vector<std::string>{"00/00/0000", "04-01-2027"}));
    EXPECT_TRUE(files().FileExists(LedgerFile()));
}

// The bank and its ledger are one account: when the bank cannot be written, neither lands, the
// transaction still completes in memory, and both land together with the next save.
TEST_F(BankInGameTest, AFailedBankWriteIsLoggedAndTheTransactionCompletes) {
    player().SetCash(100);
    const std::string bankFile = BankFile();
    // Only the bank file fails, and only while its temporary file is written. The ledger's own
    // write is never made to fail, so its absence from the disk below shows that the two are held
    // back together. The path is captured by value because the store keeps the function after this
    // statement.
    game().files().SetFaultInjector([bankFile](WriteStage stage, const std::string& path) {
        return stage == WriteStage::WriteTemp && path == bankFile;
    });
    ConsoleLog log(*game().platform().logger);

    BankHandler::Current().Transaction(I::Investments, 50);

    EXPECT_EQ(player().Cash(), 150);
    EXPECT_EQ(BankHandler::Current().BankData().Incoming(I::Investments), 50);
    // A second store looks at the disk itself, because the game's store still holds the unsaved
    // records.
    auto disk = MakeDiskFileStore();
    EXPECT_FALSE(disk->FileExists(bankFile));
    EXPECT_FALSE(disk->FileExists(LedgerFile()));
    EXPECT_TRUE(game().files().HasUnsaved());
    bool logged = false;
    // Both pieces must be in the same line, so the report names the file that failed.
    for (const auto& line : log.Lines())
        if (line.find("could not be saved") != std::string::npos && line.find(bankFile) != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);

    // An empty function takes the fault away. Nothing is retried explicitly; the next booking
    // brings the save that also writes what was held back.
    game().files().SetFaultInjector({});
    BankHandler::Current().Transaction(I::Investments, 1);
    EXPECT_TRUE(disk->FileExists(bankFile));
    EXPECT_TRUE(disk->FileExists(LedgerFile()));
}

TEST_F(BankHandlerTest, AFailedLedgerWriteKeepsTheLedgerInMemory) {
    const std::string ledgerFile = LedgerFile();
    BankHandler::Current().FilterBankData();  // loaded (and the fresh file written) before the fault
    // The stage is ignored, so the ledger's write fails at whichever stage it reaches first.
    files().SetFaultInjector(
        [ledgerFile](WriteStage, const std::string& path) { return path == ledgerFile; });
    BankHandler::Current().Transaction(O::GymCosts, 10);
    EXPECT_EQ(BankHandler::Current().FilterBankData().Find("04-01-2027")->Outgoing(O::GymCosts), -10);
    // Cash starts at 0 and goes to -10: Transaction books a charge without checking the balance,
    // so a caller that must refuse has to ask CanAfford first.
    EXPECT_EQ(player().Cash(), -10);
}

TEST_F(BankHandlerTest, SettingTheLedgerSavesItAndLogs) {
    FilterBankData ledger;
    ledger.Entry("01-01-2027").Add(I::Sponsorship, 9);
    ConsoleLog log(logger());
    BankHandler::Current().SetFilterBankData(ledger);
    EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(), "Save filter bank data"), log.Lines().end());
    // Read from the file rather than from the bank, so the check covers the save and not just the
    // copy in memory.
    auto j = SerializationHandler::ReadJson(LedgerFile());
    ASSERT_TRUE(j);
    // The placeholder was never added here; a ledger built from nothing brings its own.
    EXPECT_EQ((*j)["_transactionDate"], (Json{"00/00/0000", "01-01-2027"}));
}

// A part that was never connected stops the program with a message, rather than doing nothing (as three
// unconnected objective hooks once did): a rule asking for a shell none attached, a booking with no bank.
TEST(UnconnectedPartDeathTest, ARuleWithoutAShellOrABankStopsLoudly) {
    // A shell left attached by another test would hide the failure expected next. GoogleTest runs
    // suites whose names end in DeathTest before the others.
    ASSERT_FALSE(Shell::Attached());
    // The block runs in a child process, so the bank it builds never exists in this one. That is
    // why the checks further down still find no bank.
    EXPECT_DEATH(
        {
            testing::MemoryStore store;
            PlayerData player;
            BankHandler bank(player);
            BankHandler::Current().Transaction(I::PrizeMoney, 1);
        },
        "before one was attached");
    // With a shell attached, the missing bank is the only reason left to stop, and the expected
    // message changes accordingly.
    testing::RecordingShell shell;
    EXPECT_DEATH(BankHandler::Current().Transaction(I::PrizeMoney, 1), "before the Game built one");
    EXPECT_DEATH(BankHandler::Current().CanAfford(1), "before the Game built one");
}

}  // namespace
}  // namespace ringcraft
