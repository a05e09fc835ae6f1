// Every screen reached from the main menu through the driver, as a player would press their way there: what
// it shows, the cash counter and menu button beside it, and where its back control and the menu button lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliDriver.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "economy/UnloackCardList.h"
#include "rankings/RankHandler.h"
#include "scenario/StartUpFixture.h"
#include "support/DriverGame.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

using testing::DriverGame;
using Texts = std::vector<std::pair<std::string, std::string>>;

// A returning player with four boxers, a second member of each staff kind, two pieces of equipment, a night
// already fought (main event and undercard, reviewed) and the next night booked (main event and undercard).
class ScreenWalk : public DriverGame {
  protected:
    void SetUp() override {
        TestGame::SetUp();
        game().prefs().SetInt("Tutorial_Step", 13);
        // A player who has rated the game: no rating prompt comes between the screens.
        game().prefs().SetInt("AppRating", 1);
        BankHandler::Current().Transaction(BankTransactionIncoming::Investments, 500000);
        UnloackCardList& cards = GameHandler::Instance()->Cards();
        GameData& data = *GameData::Instance();
        for (const auto& [id, b] : data.boxers)
            if (b.Buyable && b.LevelOfBoxer == BoxingLevel::Domestic && mine.size() < 4) {
                cards.AddUnlockedBoxerCard(b);
                mine.push_back(id);
            }
        ASSERT_EQ(mine.size(), 4u);
        cards.AddUnlockedCoachCard(*data.coaches.Find(1));
        cards.AddUnlockedPhysioCard(*data.physios.Find(1));
        cards.AddUnlockedMatchMakerCard(*data.matchMakers.Find(1));
        cards.AddUnlockedPRManagerCard(*data.prManagers.Find(1));
        cards.AddUnlockedEquipmentCard(*data.equipments.Find(0));
        cards.AddUnlockedEquipmentCard(*data.equipments.Find(1));
        Restart();
        driver_ = std::make_unique<CliDriver>(host());
        ASSERT_TRUE(On("mainMenu"));

        ASSERT_NO_FATAL_FAILURE(BookMainEvent(mine[0], "Past Glory"));
        ASSERT_NO_FATAL_FAILURE(BookUndercard(mine[1]));
        Advance(15 * 60);
        for (int guard = 0; guard < 40 && !On("mainEventReview"); ++guard) {
            if (!Look()["dialogs"].empty()) {
                Press("dialog.continue");
            } else if (On("fightSequence")) {
                if (fightShown.is_null()) fightShown = Look();
                TryPress("fight.auto");
                Advance(40);
                Press("fight.finish");
            } else {
                Advance(3);
            }
        }
        ASSERT_TRUE(On("mainEventReview"));
        // Collect the objective, take the offer of the advert and watch it to its end.
        for (int guard = 0; guard < 5 && !Look()["dialogs"].empty() && !On("houseAd"); ++guard)
            Press("dialog.continue");
        ASSERT_TRUE(On("houseAd"));
        advertShown = Look();
        Advance(6);
        advertEnded = Look();
        Press("houseAd.close");
        for (int guard = 0; guard < 5 && !Look()["dialogs"].empty(); ++guard) Press("dialog.continue");
        afterAdvert = Look();
        Press("review.back");

        ASSERT_NO_FATAL_FAILURE(BookMainEvent(mine[2], "Next Glory"));
        ASSERT_NO_FATAL_FAILURE(BookUndercard(mine[3]));
        game().ui().GoToMainMenu();
        Advance(1);
        const PlayerData& p = GameHandler::Instance()->PlayerData();
        ASSERT_EQ(p.PastEvents().size(), 1u);
        ASSERT_EQ(p.PastFights().size(), 2u);
        ASSERT_EQ(p.UpcomingEvents().size(), 1u);
        ASSERT_EQ(p.UpcomingFights().size(), 2u);
    }

    void BookMainEvent(std::int32_t boxer, const std::string& name) {
        game().ui().GoToMainMenu();
        Press("mainMenu.book");
        ASSERT_NO_FATAL_FAILURE(BookFrom(boxer));
        Press("dialog.continue");
        Type("eventName.input", name);
        Press("eventName.confirm");
        // The booking's own dialog, then the reward of the day's main-event objective once it is reached.
        while (!Look()["dialogs"].empty()) Press("dialog.continue");
    }
    // An undercard for the one upcoming event, from its page.
    void BookUndercard(std::int32_t boxer) {
        game().ui().GoToMainMenu();
        Press("mainMenu.fights");
        std::string row = FirstRow("events.row.");
        ASSERT_FALSE(row.empty());
        Press(row);
        Press("eventInfo.addUndercard");
        ASSERT_NO_FATAL_FAILURE(BookFrom(boxer));
        Press("dialog.continue");
    }

    std::vector<std::int32_t> mine;
    // The first fight as it opened; the advert over the review while it counts down, once it has ended, and
    // once it was closed.
    Json fightShown, advertShown, advertEnded, afterAdvert;
};

// One screen: the presses from the main menu that reach it ("prefix*" presses the first row of that prefix,
// "+N" lets N seconds pass, "type:id=text" types, "dialog?" confirms a dialog when one is up), the screens
// then shown beside the cash counter and menu button, texts it shows (control id, a part of its text), its
// back control (none: the menu button leaves) and the screens and texts it leads back to. Ids and texts name
// the fixture's things through {tokens}.
struct ScreenRow {
    const char* screen;
    std::vector<std::string> path;
    std::vector<std::string> shown;
    bool cash = true;
    bool menu = true;
    Texts texts{};
    std::string back{};
    std::vector<std::string> backTo{};
    bool backCash = true;
    bool backMenu = true;
    Texts backTexts{};
};

const std::vector<std::string> kMenu{"mainMenu"};

std::vector<ScreenRow> Rows() {
    const std::vector<std::string> toBoxer{"mainMenu.boxers", "boxers.row.{b1}"};
    auto boxerAnd = [&](std::vector<std::string> more) {
        std::vector<std::string> p = toBoxer;
        p.insert(p.end(), more.begin(), more.end());
        return p;
    };
    const std::vector<std::string> toNext{"mainMenu.fights", "events.row.{next}"};
    const std::vector<std::string> toPast{"mainMenu.events", "eventHistory.row.{past}"};
    const std::vector<std::string> toTiers{"mainMenu.rankings", "rankings.division.{w1}"};
    const Texts pageOne{{"boxerInfo.pay.title", "per fight"}};
    // One row a screen reads better than one field a line.
    // clang-format off
    auto staffRow = [](const char* prefix, const char* button, const std::string& token) {
        const std::string p = prefix;
        return ScreenRow{prefix, {"mainMenu.staff", button}, {p}, true, true,
                         {{p + ".row.{" + token + "}", "{" + token + "Last}"}, {p + ".back", "Back"}},
                         p + ".back", kMenu, true, false, {}};
    };
    auto viewRow = [](const char* list, const char* view, const char* button, Texts more) {
        const std::string l = list, v = view;
        Texts texts{{v + ".hire", "Hire"}, {v + ".cancel", "Cancel"}};
        texts.insert(texts.end(), more.begin(), more.end());
        return ScreenRow{view, {"mainMenu.staff", button, l + ".row.1"}, {v, l}, true, true, texts, v + ".cancel",
                         {l}, true, true, {{l + ".info", ""}}};
    };
    return {
        {"mainMenu", {}, kMenu, true, false, {{"mainMenu.boxers", "Boxers"}, {"mainMenu.book", "main event"}}},
        {"boxers", {"mainMenu.boxers"}, {"boxers"}, true, true, {{"boxers.row.{b1}", "{last1}"}},
         "boxers.back", kMenu, true, false},
        // The boxer page shows the menu button itself; its page buttons step between its pages, and back
        // returns to the list from any page.
        {"boxerInfo", toBoxer, {"boxerInfo"}, true, true, {{"boxerInfo.name", "\"{nick1}\""},
         {"boxerInfo.card.nickname", "{nick1}"}}, "boxerInfo.page.back", {"boxers"}, true, true,
         {{"boxers.row.{b1}", "{last1}"}}},
        {"boxerInfo page 1", boxerAnd({"boxerInfo.page.next"}), {"boxerInfo"}, true, true,
         {{"boxerInfo.pay.title", "per fight"}, {"boxerInfo.rank", "Rank - Domestic - {rank1}"}},
         "boxerInfo.page.back", {"boxers"}, true, true, {{"boxers.row.{b1}", "{last1}"}}},
        {"fightHistory", boxerAnd({"boxerInfo.page.next", "boxerInfo.fightHistory"}), {"fightHistory"}, false,
         false, {{"fightHistory.title", "FIGHT HISTORY"}, {"fightHistory.row.0.playerNick", "{nick1}"}},
         "fightHistory.back", {"boxerInfo"}, true, true, pageOne},
        {"eventHistory of a boxer", boxerAnd({"boxerInfo.page.next", "boxerInfo.eventHistory"}), {"eventHistory"},
         true, true, {{"eventHistory.title", "EVENT HISTORY"}}, "eventHistory.back", {"boxerInfo"}, true, true,
         {{"boxerInfo.info.age", "{age1}"}}},
        {"addEquipment", boxerAnd({"boxerInfo.page.2"}), {"boxerInfo", "addEquipment"}, true, true,
         {{"addEquipment.item.{eq0}.name", "{eq0Name}"}, {"addEquipment.close", "Close"}}, "addEquipment.close",
         {"boxerInfo"}, true, true, {{"boxerInfo.equip.0", "Empty"}}},
        // Fitting a piece goes back to the main page with the piece worn.
        {"addEquipment fitting", boxerAnd({"boxerInfo.page.2"}), {"boxerInfo", "addEquipment"}, true, true, {},
         "addEquipment.item.{eq0}", {"boxerInfo"}, true, true,
         {{"boxerInfo.equip.0", "{eq0Name}"}, {"boxerInfo.pay.title", "per fight"}}},
        // The tier screen's back opens the boxers list.
        {"boxerLevel", boxerAnd({"boxerInfo.page.next", "boxerInfo.addFight"}), {"boxerLevel"}, true, false,
         {{"boxerLevel.tier.Domestic", "Domestic"}}, "boxerLevel.back", {"boxers"}},
        {"bookFightMenu for a boxer", boxerAnd({"boxerInfo.page.next", "boxerInfo.addFight", "boxerLevel.tier.Domestic"}),
         {"bookFightMenu"}, true, true, {{"bookFight.title", "MAIN EVENT"}}, "bookFight.back", {"boxerLevel"}, true,
         false},
        // The stable: the player's boxers in signing order; a box opens the boxer's page, whose back returns.
        {"boxerInventory", {"mainMenu.stable"}, {"boxerInventory"}, true, true,
         {{"boxerInventory.box.{b0}", "{first0}"}, {"boxerInventory.box.{b3}", "{first3}"}}, "boxerInventory.close",
         kMenu, true, false},
        {"boxerInfo from the stable", {"mainMenu.stable", "boxerInventory.box.{b2}"}, {"boxerInfo"}, true, true,
         {{"boxerInfo.name", "\"{nick2}\""}}, "boxerInfo.page.back", {"boxerInventory"}, true, true,
         {{"boxerInventory.box.{b2}", "{first2}"}}},
        // The coaches engaged so far, from the staff screen (whose history entry is the main menu).
        {"coachInventory", {"mainMenu.staff", "staff.confirm", "mainMenu.staff", "staff.coaches"}, {"coachInventory"},
         true, true, {{"coachInventory.box.{coach}", "{coachFirst}"}}, "coachInventory.close", kMenu, true, false},
        {"coachInfo", {"mainMenu.staff", "staff.confirm", "mainMenu.staff", "staff.coaches", "coachInventory.box.{coach}"},
         {"coachInfo"}, false, false, {{"coachInfo.name", "{coachFirst} {coachLast}"}}, "coachInfo.back",
         {"coachInventory"}, true, true, {{"coachInventory.box.{coach}", "{coachFirst}"}}},
        {"staff", {"mainMenu.staff"}, {"staff"}, true, true, {{"staff.coach", "{coachFirst}"},
         {"staff.prManager", "{prManagerFirst}"}}, "staff.back", kMenu, true, false},
        // The staff screen's history entry opens the main menu, so its lists' back lands there.
        staffRow("coaches", "staff.coach", "coach"),
        staffRow("physios", "staff.physio", "physio"),
        staffRow("matchMakers", "staff.matchMaker", "matchMaker"),
        staffRow("prManagers", "staff.prManager", "prManager"),
        // A pressed member of staff opens its view beside the list; cancel puts the list back.
        viewRow("coaches", "coachView", "staff.coach", {{"coachView.specialization", "Specialization"}}),
        viewRow("physios", "physioView", "staff.physio", {}),
        viewRow("matchMakers", "matchMakerView", "staff.matchMaker", {}),
        viewRow("prManagers", "prManagerView", "staff.prManager", {}),
        {"fightInfo", {"mainMenu.fights"}, {"fightInfo", "events"}, true, true,
         {{"fightInfo.title", "FIGHTS"}, {"fightInfo.row.0.info", "Purse - $"}, {"events.row.{next}", "Next Glory"},
          {"events.remaining", "{remaining}"}},
         "fightInfo.back", kMenu, true, false},
        {"eventInfo", toNext, {"eventInfo"}, true, true,
         {{"eventInfo.name", "Next Glory"}, {"eventInfo.player.nick", "{nick2}"},
          {"undercards.row.{b3}.playerNick", "{nick3}"}},
         "eventInfo.back", {"fightInfo", "events"}},
        {"boxerInfo from the fights", {"mainMenu.fights", "fightInfo.row.0"}, {"boxerInfo"}, true, true,
         {{"boxerInfo.name", "{firstFightNick}"}}},
        {"boxerInfo from the undercards", {"mainMenu.fights", "events.row.{next}", "undercards.row.{b3}"},
         {"boxerInfo"}, true, true, {{"boxerInfo.name", "{nick3}"}}},
        {"bookFightMenu for an undercard", {"mainMenu.fights", "events.row.{next}", "eventInfo.addUndercard"},
         {"bookFightMenu"}, true, true, {{"bookFight.title", "UNDERCARD"}, {"bookFight.boxer.{b1}", "{nick1}"}},
         "bookFight.back", {"eventInfo"}},
        {"bookFightMenu for a main event", {"mainMenu.book"}, {"bookFightMenu"}, true, true,
         {{"bookFight.title", "MAIN EVENT"}, {"bookFight.boxer.{b0}", "{nick0}"}}, "bookFight.back", kMenu, true,
         false},
        {"eventHistory", {"mainMenu.events"}, {"eventHistory"}, true, true,
         {{"eventHistory.row.{past}.name", "Past Glory"}, {"eventHistory.row.{past}.date", "04/01/2027"}},
         "eventHistory.back", kMenu, true, false},
        {"pastEvent", toPast, {"pastEvent"}, true, true,
         {{"pastEvent.name", "Past Glory"}, {"pastEvent.player.nick", "{nick0}"},
          {"pastEvent.row.0.playerNick", "{nick1}"}},
         "pastEvent.back", {"eventHistory"}},
        {"boxerInfo from a past event", {"mainMenu.events", "eventHistory.row.{past}", "pastEvent.row.0"},
         {"boxerInfo"}, true, true, {{"boxerInfo.name", "{nick1}"}}},
        {"mainEventReview", {"mainMenu.events", "eventHistory.row.{past}.review"}, {"mainEventReview"}, false, false,
         {{"review.name", "Past Glory"}, {"review.income", "Ticket sales"}}, "review.back", {"eventHistory"}},
        {"mainEventReview from a past event", {"mainMenu.events", "eventHistory.row.{past}", "pastEvent.review"},
         {"mainEventReview"}, false, false, {{"review.name", "Past Glory"}}, "review.back", {"pastEvent"}},
        {"rankings", {"mainMenu.rankings"}, {"rankings"}, true, true, {{"rankings.division.Heavy", "Heavyweight"}},
         "rankings.back", kMenu, true, false},
        {"rankings tiers", toTiers, {"rankings"}, true, true, {{"rankings.tier.World", "World"}}, "rankings.back",
         {"rankings"}, true, true, {{"rankings.division.Light", "Lightweight"}}},
        // Only the division pane brings the counters back.
        {"rankings table", {"mainMenu.rankings", "rankings.division.{w1}", "rankings.tier.Domestic"}, {"rankings"},
         false, false, {{"rankings.row.{rank1}", "\"{nick1}\""}}, "rankings.back", {"rankings"}, false, false,
         {{"rankings.tier.Domestic", "Domestic"}}},
        {"promoters", {"mainMenu.promoters"}, {"promoters"}, true, false,
         {{"promoters.row.{promoterRows}.value", "{cash}"}}, "promoters.back", kMenu, true, false},
        {"financeMenu", {"mainMenu.finances"}, {"financeMenu"}, true, true,
         {{"finance.incoming.Investments", "${investedToday}"}, {"finance.ribbon.text", "+ $"}}},
        {"bank", {"mainMenu.bank"}, {"bank"}, true, false, {{"bank.getCode", "Get code"}}, "bank.back", kMenu, true,
         false},
        {"store", {"mainMenu.store"}, {"store"}, true, true,
         {{"store.item.{eq0}.name", "{eq0Name}"}, {"store.item.{eq0}.price", "$"}}},
        {"packList", {"mainMenu.packs"}, {"packList"}, true, true,
         {{"packs.buy.1", "Basic boxer pack"}, {"packs.pack.1.price", "$"}}, "packs.back", kMenu, true, false},
        // The menu button pressed on the reveal leaves no cards over the main menu.
        {"packReveal", {"mainMenu.packs", "packs.buy.1", "packs.open", "+10", "dialog?"}, {"packReveal"}, true, true,
         {{"packs.card.0", "boxer"}, {"packs.reveal.back", "Back"}}, "packs.reveal.back", {"packList"}},
        {"gymView", {"mainMenu.gym"}, {"gymView"}, true, true,
         {{"gym.level", "Gym level 1"}, {"gym.popularity.text", "%"}}},
        {"gym sponsors", {"mainMenu.gym", "gym.sponsors"}, {"gymView"}, false, false, {{"gym.back", "Back"}},
         "gym.back", {"gymView"}, true, true, {{"gym.level", "Gym level 1"}}},
        {"objectives", {"mainMenu.objectives"}, {"objectives"}, true, false,
         {{"objectives.row.1.progress", "2/2"}, {"objectives.row.0.reward", "$"}}, "objectives.back", kMenu, true,
         false},
        {"settings", {"mainMenu.settings"}, {"settings"}, false, false, {{"settings.title", "SETTINGS"}},
         "settings.back", kMenu, true, false},
        {"settings sound", {"mainMenu.settings", "settings.sound"}, {"settings"}, false, false,
         {{"settings.title", "SOUND"}}, "settings.sound.back", {"settings"}, false, false,
         {{"settings.newGame", "New game"}}},
        // Hiring from the view makes that coach current and goes back to the staff screen.
        {"coachView hiring", {"mainMenu.staff", "staff.coach", "coaches.row.1"}, {"coachView", "coaches"}, true,
         true, {}, "coachView.hire", {"staff"}, true, true, {{"staff.coach", "{coach1First}"}}},
        // Last: it books a third fight.
        {"mainEventNamePopup",
         {"mainMenu.book", "bookFight.boxer.{b1}", "bookFight.tier.Domestic", "bookFight.opponent.*", "bookFight.offer",
          "dialog.continue", "type:eventName.input=Walk Night"},
         {"bookFightMenu", "mainEventNamePopup"}, false, false, {{"eventName.label", "Walk Night"}},
         "eventName.confirm", kMenu, true, false},
    };
    // clang-format on
}

std::string Fill(std::string text, const std::map<std::string, std::string>& tokens) {
    for (const auto& [key, value] : tokens)
        for (std::size_t at; (at = text.find("{" + key + "}")) != std::string::npos;)
            text.replace(at, key.size() + 2, value);
    return text;
}

TEST_F(ScreenWalk, EveryScreenIsReachedShownAndLeft) {
    GameData& data = *GameData::Instance();
    GameHandler& gh = *GameHandler::Instance();
    const UnloackCardList& cards = GameHandler::Instance()->Cards();
    std::map<std::string, std::string> tokens{
        {"next", std::to_string(gh.PlayerData().UpcomingEvents()[0].MainEventId())},
        {"past", std::to_string(gh.PlayerData().PastEvents()[0].MainEventId())},
        {"eq0", "0"},
        {"eq0Name", data.equipments.Find(0)->Name},
        {"coach", std::to_string(cards.CurrentSelectedCoach().ID)},
        {"coachFirst", cards.CurrentSelectedCoach().FirstName},
        {"coachLast", cards.CurrentSelectedCoach().LastName},
        {"physio", std::to_string(cards.CurrentSelectedPhysio().ID)},
        {"physioLast", cards.CurrentSelectedPhysio().LastName},
        {"matchMaker", std::to_string(cards.CurrentSelectedMatchMaker().ID)},
        {"matchMakerLast", cards.CurrentSelectedMatchMaker().LastName},
        {"prManager", std::to_string(cards.CurrentSelectedPRManager().ID)},
        {"prManagerFirst", cards.CurrentSelectedPRManager().FirstName},
        {"prManagerLast", cards.CurrentSelectedPRManager().LastName},
        {"coach1First", data.coaches.Find(1)->FirstName},
        {"promoterRows", std::to_string(data.promoters.Count())},
        {"remaining", std::to_string(game().prefs().GetInt("remainingEvents"))},
        {"investedToday", std::to_string(BankHandler::Current()
                                             .FilterBankData()
                                             .Find(BankHandler::TodayKey())
                                             ->Incoming(BankTransactionIncoming::Investments))},
    };
    // The views are opened on the second member of each kind, never the current one.
    for (std::int32_t current : {cards.CurrentSelectedCoach().ID, cards.CurrentSelectedPhysio().ID,
                                 cards.CurrentSelectedMatchMaker().ID, cards.CurrentSelectedPRManager().ID})
        ASSERT_NE(current, 1);
    for (std::size_t k = 0; k < mine.size(); ++k) {
        const Boxer* b = nullptr;
        for (const Boxer& own : gh.AllOwnedBoxers())
            if (own.ID == mine[k]) b = &own;
        ASSERT_NE(b, nullptr);
        const std::string n = std::to_string(k);
        tokens["b" + n] = std::to_string(b->ID);
        tokens["nick" + n] = b->NickName;
        tokens["last" + n] = b->LastName;
        tokens["first" + n] = b->FirstName;
        tokens["age" + n] = std::to_string(b->age);
        tokens["w" + n] = ToString(b->Weight);
        tokens["rank" + n] = std::to_string(RankHandler::GetRankFromBoxer(*b));
        // The fight list follows the player's upcoming fights, soonest first.
        if (gh.PlayerData().UpcomingFights()[0].BoxerOneID == b->ID) tokens["firstFightNick"] = b->NickName;
    }
    ASSERT_TRUE(tokens.count("firstFightNick"));

    auto expectShown = [&](const std::vector<std::string>& screens, bool cash, bool menu, const Json& look) {
        std::vector<std::string> want = screens;
        if (cash) want.push_back("cashBox");
        if (menu) want.push_back("mainMenuButton");
        std::vector<std::string> got = look["screens"].get<std::vector<std::string>>();
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
    };
    auto expectTexts = [&](const Texts& texts, const Json& look) {
        for (const auto& [id, part] : texts) {
            const std::string control = Fill(id, tokens);
            const Json* c = Find(look, control);
            ASSERT_NE(c, nullptr) << control;
            EXPECT_EQ((*c)["visible"], true) << control;
            EXPECT_NE((*c)["text"].get<std::string>().find(Fill(part, tokens)), std::string::npos)
                << control << " shows " << (*c)["text"] << ", not " << Fill(part, tokens);
        }
    };
    auto walk = [&](const ScreenRow& row) {
        game().ui().GoToMainMenu();
        for (const std::string& step : row.path) {
            if (step == "dialog?") {
                if (!Look()["dialogs"].empty()) Press("dialog.continue");
            } else if (step[0] == '+') {
                Advance(std::stod(step.substr(1)));
            } else if (step.rfind("type:", 0) == 0) {
                const std::size_t eq = step.find('=');
                Type(step.substr(5, eq - 5), step.substr(eq + 1));
            } else if (step.back() == '*') {
                const std::string id = FirstRow(step.substr(0, step.size() - 1));
                ASSERT_FALSE(id.empty()) << step;
                Press(id);
            } else {
                Press(Fill(step, tokens));
            }
        }
        EXPECT_TRUE(Look()["dialogs"].empty());
    };

    for (const ScreenRow& row : Rows()) {
        SCOPED_TRACE(row.screen);
        tokens["cash"] = std::to_string(gh.PlayerData().Cash());
        ASSERT_NO_FATAL_FAILURE(walk(row));
        const Json look = Look();
        expectShown(row.shown, row.cash, row.menu, look);
        expectTexts(row.texts, look);
        if (!row.back.empty()) {
            Press(Fill(row.back, tokens));
            for (int guard = 0; guard < 3 && !Look()["dialogs"].empty(); ++guard) Press("dialog.continue");
            const Json after = Look();
            expectShown(row.backTo, row.backCash, row.backMenu, after);
            expectTexts(row.backTexts, after);
        }
        if (row.menu) {
            ASSERT_NO_FATAL_FAILURE(walk(row));
            Press("mainMenuButton.menu");
            expectShown(kMenu, true, false, Look());
        }
    }
}

TEST_F(ScreenWalk, TheNightsScreensComeAndGoOnTheirOwn) {
    // The fight screen stands alone: no cash counter, no menu button.
    ASSERT_FALSE(fightShown.is_null());
    EXPECT_EQ(fightShown["screens"], Json::array({"fightSequence"}));
    // The advert comes over the review, counts down with its skip, then offers its close.
    EXPECT_EQ(advertShown["screens"], Json::array({"houseAd", "mainEventReview"}));
    ASSERT_NE(Find(advertShown, "houseAd.countdown"), nullptr);
    EXPECT_EQ((*Find(advertShown, "houseAd.countdown"))["text"], "Reward in 5 s");
    EXPECT_EQ((*Find(advertShown, "houseAd.skip"))["visible"], true);
    EXPECT_EQ((*Find(advertShown, "houseAd.close"))["visible"], false);
    EXPECT_EQ((*Find(advertEnded, "houseAd.close"))["visible"], true);
    // Closed, it leaves the review as it was.
    EXPECT_EQ(afterAdvert["screens"], Json::array({"mainEventReview"}));
    EXPECT_EQ((*Find(afterAdvert, "review.name"))["text"], "Past Glory");
}

TEST_F(ScreenWalk, WhileAnEventIsNamedTheDeskCanNeitherBeLeftNorPaidAgain) {
    Press("mainMenu.book");
    Press("bookFight.boxer." + std::to_string(mine[1]));
    Press("bookFight.tier.Domestic");
    Press(FirstRow("bookFight.opponent."));
    Press("bookFight.offer");
    Press("dialog.continue");
    ASSERT_TRUE(On("mainEventNamePopup"));
    const std::int32_t paid = GameHandler::Instance()->PlayerData().Cash();
    const int left = game().prefs().GetInt("remainingEvents");
    for (const char* desk : {"bookFight.back", "bookFight.offer"}) {
        Json r = Send({{"cmd", "press"}, {"id", desk}});
        EXPECT_EQ(r["ok"], false) << desk;
    }
    EXPECT_TRUE(On("mainEventNamePopup"));
    EXPECT_TRUE(Look()["dialogs"].empty());
    EXPECT_EQ(GameHandler::Instance()->PlayerData().Cash(), paid);
    EXPECT_EQ(game().prefs().GetInt("remainingEvents"), left);

    // Named, the event is booked once and the desk is usable again next time.
    Type("eventName.input", "Walk Night");
    Press("eventName.confirm");
    Press("dialog.continue");
    EXPECT_EQ(GameHandler::Instance()->PlayerData().UpcomingEvents().size(), 2u);
    EXPECT_FALSE(On("mainEventNamePopup"));
    Press("mainMenu.book");
    Press("bookFight.back");
    EXPECT_TRUE(On("mainMenu"));
}

// The screens before the main menu, reached from it by starting a new game from the settings.
class ScreenWalkFromTheStart : public testing::StartUpGame {};

TEST_F(ScreenWalkFromTheStart, ANewGameFromTheSettingsComesBackThroughTheLoaderAndTheStartScreen) {
    // A returning player who was counting towards the rating prompt.
    game().prefs().SetInt("Tutorial_Step", 13);
    game().prefs().SetInt("AppRating", 0);
    game().prefs().SetInt("AppRatingCount", 5);
    Restart();
    ASSERT_TRUE(On("loader"));
    EXPECT_EQ(Look()["screens"], Json::array({"loader"}));
    // The start screen takes one off the count, the main menu adds one.
    PressStart();
    EXPECT_EQ(Look()["screens"], Json::array({"cashBox", "mainMenu"}));
    EXPECT_EQ(game().prefs().GetInt("AppRatingCount"), 5);

    MustPress("mainMenu.settings");
    MustPress("settings.newGame");
    EXPECT_EQ(TopMessage(), Text("popup.query01"));
    MustPress("dialog.continue");
    Advance(0.1);
    // The loader alone, then the start screen alone behind its splash, then its start button.
    EXPECT_EQ(Look()["screens"], Json::array({"loader"}));
    EXPECT_NE(Look()["controls"][0]["text"].get<std::string>().find("LOADING"), std::string::npos);
    Advance(LoadNextScene::kWaitSeconds + 0.5);
    EXPECT_EQ(Look()["screens"], Json::array({"startScreen"}));
    EXPECT_EQ(Press("startScreen.start")["ok"], false);
    Advance(StartScreenUI::kSplashSeconds + StartScreenUI::kCountdownSeconds + 0.5);
    MustPress("startScreen.start");
    // Everything was wiped: the tutorial begins with the language dialog.
    ASSERT_FALSE(Dialogs().empty());
    EXPECT_EQ(Dialogs().back()["kind"], "language");
    EXPECT_LT(Step(), 13);
}

}  // namespace
}  // namespace ringcraft
