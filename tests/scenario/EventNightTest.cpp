// A whole event night driven through the automation driver, as a script would play it: book a main event and
// two undercards from the menus, let the clock bring the night, watch every fight, read the review.
#include <gtest/gtest.h>

#include "cli/CliDriver.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "support/DriverGame.h"

namespace ringcraft {
namespace {

using testing::DriverGame;

using EventNight = DriverGame;

TEST_F(EventNight, BookedFromTheMenusFoughtOnTimeAndReviewed) {
    // A returning player with three pool boxers and money in the bank.
    game().prefs().SetInt("Tutorial_Step", 13);
    BankHandler::Current().Transaction(BankTransactionIncoming::Investments, 300000);
    std::vector<std::int32_t> mine;
    for (const auto& [id, b] : GameData::Instance()->boxers)
        if (b.Buyable && b.LevelOfBoxer == BoxingLevel::Domestic && mine.size() < 3) {
            GameHandler::Instance()->AddBoxer(b);
            mine.push_back(id);
        }
    ASSERT_EQ(mine.size(), 3u);
    Restart();
    driver_ = std::make_unique<CliDriver>(host());
    ASSERT_TRUE(On("mainMenu"));

    // The main event.
    Press("mainMenu.book");
    BookFrom(mine[0]);
    Press("dialog.continue");  // "book this as your main event?"
    ASSERT_EQ(Send({{"cmd", "type"}, {"id", "eventName.input"}, {"text", "Friday Night Fights"}})["ok"],
              true);
    Press("eventName.confirm");
    // The booking's own dialog, then the reward of the day's main-event objective, claimed.
    while (DialogShown()) Press("dialog.continue");
    // Two undercards from the event's page.
    for (int k = 1; k <= 2; ++k) {
        Press("mainMenu.fights");
        std::string row = FirstRow("events.row.");
        ASSERT_FALSE(row.empty());
        Press(row);
        ASSERT_TRUE(On("eventInfo"));
        Press("eventInfo.addUndercard");
        BookFrom(mine[static_cast<std::size_t>(k)]);
        Press("dialog.continue");
    }
    const auto& events = GameHandler::Instance()->PlayerData().UpcomingEvents();
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].UndercardsFight().size(), 2u);
    ASSERT_EQ(GameHandler::Instance()->PlayerData().UpcomingFights().size(), 3u);

    // The night: every announcement confirmed, every fight watched to its end.
    Advance(15 * 60);
    int fights = 0;
    for (int guard = 0; guard < 40 && !On("mainEventReview"); ++guard) {
        if (DialogShown()) {
            Press("dialog.continue");
        } else if (On("fightSequence")) {
            Json r = Send({{"cmd", "press"}, {"id", "fight.auto"}});
            if (r["ok"] == true) ++fights;
            Advance(40);
            Press("fight.finish");
        } else {
            Advance(3);
        }
    }
    ASSERT_TRUE(On("mainEventReview"));
    EXPECT_EQ(fights, 3);

    const PlayerData& p = GameHandler::Instance()->PlayerData();
    EXPECT_TRUE(p.UpcomingFights().empty());
    ASSERT_EQ(p.PastEvents().size(), 1u);
    ASSERT_EQ(p.PastFights().size(), 3u);
    const UpcomingEvents& night = p.PastEvents().back();
    for (const Fight& f : night.UndercardsFight()) EXPECT_NE(f.Result, FightResult::Waiting);
    // The review's figures are the bank's: income is all prize money, and the cash is the bank's net.
    const BankData& bank = BankHandler::Current().BankData();
    EXPECT_EQ(bank.Incoming(BankTransactionIncoming::PrizeMoney), night.EventIncome());
    EXPECT_EQ(p.Cash(), bank.Net());
    Json review = Look();
    bool incomeShown = false;
    for (const auto& c : review["controls"])
        if (c["id"] == "review.income")
            incomeShown =
                c["text"].get<std::string>().find(std::to_string(night.EventIncome())) != std::string::npos;
    EXPECT_TRUE(incomeShown);
}

}  // namespace
}  // namespace ringcraft
