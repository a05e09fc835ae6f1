// The gym upgrade flow with its dialogs, the top level, and the gym screen's popularity and sponsors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "economy/Gym.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "support/TestGame.h"
#include "ui/screens/GymViewUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

using testing::TestGame;

// Runs the gym upgrade from the button on the gym screen through the question dialog to the
// charge, the new level and the redrawn screen. The fixture fixes the cost and fight tables, so
// expected prices and messages can be written as literals. Tests set past fights, cash and level
// on the player's data, open the gym, press the button and answer whichever dialog is on top.
// Dialogs stack, so the order in which they are answered matters.
class GymTest : public TestGame {
  protected:
    // Nine entries join ten levels: entry level - 1 holds the price and the fights needed to leave
    // that level. Level 1 needs 3 fights and 5000, level 9 needs 130 fights and 380000. The tables
    // are set after the base set-up, since the handler belongs to the game it creates.
    void SetUp() override {
        TestGame::SetUp();
        gym().gymCosts = {5000, 12000, 25000, 45000, 75000, 120000, 180000, 260000, 380000};
        gym().fightReq = {3, 8, 15, 25, 38, 55, 75, 100, 130};
    }
    PlayerData& pd() { return GameHandler::Instance()->PlayerData(); }
    GymRoomHandler& gym() { return *GymRoomHandler::Instance(); }
    GymViewUI& view() { return *static_cast<GymViewUI*>(game().ui().Screen("gymView")); }
    DialogBoxUI& dialogs() { return game().ui().DialogBox; }
    // With no dialog open this gives an empty string, so a comparison fails with a readable
    // message instead of dereferencing null.
    std::string TopMessage() { return dialogs().Top() ? dialogs().Top()->Message.text : std::string(); }
    // The fights are default records, as the upgrade tests depend on how many there are and not on
    // what they contain.
    void SetPastFights(std::size_t n) { pd().SetPastFights(std::vector<Fight>(n)); }
    // Opens the gym before pressing, so the button reflects the level just set. A failed ASSERT_EQ
    // leaves this helper and not the test that called it.
    void PressUpgrade() {
        game().ui().OpenGym();
        ASSERT_EQ(view().UpgradeGymButton.Press(), ControlResult::Done);
    }
};

// Level 1 requires 3 fights, so 1 past fight leaves 2 missing and 2 leave 1 missing, which also
// switches the noun to the singular.
TEST_F(GymTest, MissingFightsAreNamedAndNothingIsCharged) {
    struct Case {
        std::size_t pastFights;
        const char* message;
    };
    // One fight short still names the number (the sentence would otherwise read "another  fight").
    for (const Case& c : {
             Case{1,
                  "Walk before you can run... You still need another 2 fights before you can even think of "
                  "upscaling!"},
             Case{2,
                  "Walk before you can run... You still need another 1 fight before you can even think of "
                  "upscaling!"},
         }) {
        SCOPED_TRACE(c.pastFights);
        SetPastFights(c.pastFights);
        // Far more than the 5000 price, so the missing fights are the reason for the refusal.
        pd().SetCash(1'000'000);

        PressUpgrade();

        EXPECT_EQ(TopMessage(), c.message);
        EXPECT_EQ(dialogs().Top()->Kind(), DialogKind::Normal);
        dialogs().Top()->ContinueButton.Press();
        EXPECT_EQ(dialogs().Top(), nullptr);
        EXPECT_EQ(pd().GymLevel(), 1);
        EXPECT_EQ(pd().Cash(), 1'000'000);
    }
}

// Three fights and 5000 are exactly what level 1 asks for, so this fixes both limits as inclusive:
// equal is enough.
TEST_F(GymTest, ExactCashIsAskedAndYesChargesOnceAndRaisesTheLevel) {
    SetPastFights(3);
    pd().SetCash(5000);
    // Earlier sound calls are dropped so that the count below covers this upgrade alone.
    game().sound().ClearCalls();

    PressUpgrade();
    ASSERT_NE(dialogs().Top(), nullptr);
    EXPECT_EQ(TopMessage(), "Upgrade your gym for $5000?");
    EXPECT_EQ(dialogs().Top()->Kind(), DialogKind::Question);
    dialogs().Top()->ContinueButton.Press();

    EXPECT_EQ(pd().Cash(), 0);
    EXPECT_EQ(pd().GymLevel(), 2);
    EXPECT_EQ(BankHandler::Current().BankData().Outgoing(BankTransactionOutgoing::GymCosts),
              -5000);  // charges are kept negative
    const auto sounds = game().sound().CallNames();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "PlayPurchaseSound"), 1);
    // The answered question has left the list and the success message has taken its place, so one
    // popup remains and not two.
    ASSERT_EQ(dialogs().createdPopups.size(), 1u);
    EXPECT_EQ(TopMessage(), "Gym upgraded!");
    EXPECT_TRUE(view().UpgradeGymButton.visible);
    // The screen below says the new level at once, not only when it is opened again.
    EXPECT_TRUE(view().IsShown());
    // The expected text is formatted from the same language entry, so rewording that entry does
    // not break the test.
    EXPECT_EQ(view().levelText.text, FormatComposite(game().language().GetText("text.gymlevel"), {2}));
}

TEST_F(GymTest, RefusalsAndNoLeaveLevelAndCash) {
    SetPastFights(3);
    // One below the price, with the fights already sufficient, so the cash check is the one that
    // refuses.
    pd().SetCash(4999);
    PressUpgrade();
    EXPECT_EQ(TopMessage(), "You cannot afford this!");
    dialogs().Top()->ContinueButton.Press();

    pd().SetCash(5000);
    PressUpgrade();
    ASSERT_EQ(dialogs().Top()->Kind(), DialogKind::Question);
    // CloseButton is the "no" of a question. It must close the dialog without charging or booking
    // anything.
    dialogs().Top()->CloseButton.Press();

    EXPECT_EQ(dialogs().Top(), nullptr);
    EXPECT_EQ(pd().GymLevel(), 1);
    EXPECT_EQ(pd().Cash(), 5000);
    EXPECT_EQ(BankHandler::Current().BankData().Outgoing(BankTransactionOutgoing::GymCosts), 0);
}

// Both questions are asked at level 1 and offer the same step. After the first yes the cash is
// 20000 - 5000 = 15000, which would still cover another 5000, so the unchanged balance at the end
// shows that the second yes did not charge.
TEST_F(GymTest, TwoQuestionsAnsweredYesChargeOnlyOnce) {
    SetPastFights(3);
    pd().SetCash(20000);
    PressUpgrade();
    PressUpgrade();
    ASSERT_EQ(dialogs().createdPopups.size(), 2u);

    dialogs().Top()->ContinueButton.Press();  // upgrades, and shows "Gym upgraded!" on top
    dialogs().Top()->ContinueButton.Press();  // closes it
    ASSERT_EQ(TopMessage(), "Upgrade your gym for $5000?");
    dialogs().Top()->ContinueButton.Press();  // the stale question only closes

    EXPECT_EQ(dialogs().Top(), nullptr);
    EXPECT_EQ(pd().GymLevel(), 2);
    EXPECT_EQ(pd().Cash(), 15000);
}

TEST_F(GymTest, TheTopLevelHidesTheButtonAndUpgradesNoFurther) {
    // Level 9 reads the last entry of both tables, 130 fights and 380000, which the next two lines
    // match exactly.
    pd().SetGymLevel(9);
    SetPastFights(130);
    pd().SetCash(380000);
    PressUpgrade();
    dialogs().Top()->ContinueButton.Press();
    EXPECT_EQ(pd().GymLevel(), 10);
    // The button is already hidden while the success dialog is still open, before the gym is
    // opened again.
    EXPECT_FALSE(view().UpgradeGymButton.visible);
    dialogs().Top()->ContinueButton.Press();

    game().ui().OpenGym();
    EXPECT_FALSE(view().UpgradeGymButton.visible);
    // Called directly, because the hidden button is no longer a way in. At level 10 there is no
    // table entry left, so no dialog appears, not even a refusal.
    gym().UpgradeGym();
    EXPECT_EQ(dialogs().Top(), nullptr);
    EXPECT_EQ(pd().GymLevel(), 10);
    EXPECT_EQ(pd().Cash(), 0);
}

// Level 1 uses the first table entry, so level 0 has none. Fights and cash are plentiful, which
// means a missing dialog cannot be put down to either requirement.
TEST_F(GymTest, ALevelOutsideTheTablesAsksNothing) {
    pd().SetGymLevel(0);
    SetPastFights(500);
    pd().SetCash(1'000'000);
    gym().UpgradeGym();
    EXPECT_EQ(dialogs().Top(), nullptr);
    EXPECT_EQ(pd().GymLevel(), 0);
}

TEST_F(GymTest, ScreenShowsPopularitySponsorsAndSwitchesScreens) {
    pd().SetSponsorLevel(2);
    const std::vector<Sponsor> sponsors = GameHandler::Instance()->CurrentSponsors();
    ASSERT_EQ(sponsors.size(), 2u);

    game().ui().OpenGym();

    EXPECT_TRUE(gym().IsOpen());
    // A new player's popularity is its 0.2 base.
    EXPECT_FLOAT_EQ(view().popularitySlider.value.get<float>(), 20.0f);
    EXPECT_EQ(view().popularityText.text, "20%");
    ASSERT_EQ(view().sponsorItems.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(view().sponsorItems[i].name.text, sponsors[i].Name);
        EXPECT_EQ(view().sponsorItems[i].payout.text,
                  "Fight payout:\n" + std::to_string(sponsors[i].fightPayout) + " wods");
    }
    EXPECT_EQ(view().sponsorItems[0].firstChildRotation, 0.0f);
    EXPECT_EQ(view().sponsorItems[1].firstChildRotation, 180.0f);
    EXPECT_TRUE(view().FirstScreenShown());

    // The cash box and the menu button are separate screens that the gym screen hides while the
    // sponsors are shown and brings back afterwards. The pointers are checked first because they
    // are dereferenced below.
    UI* cash = game().ui().Screen("cashBox");
    UI* menu = game().ui().Screen("mainMenuButton");
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(menu, nullptr);
    view().sponsorsButton.Press();
    EXPECT_TRUE(view().SecondScreenShown());
    EXPECT_FALSE(view().FirstScreenShown());
    EXPECT_FALSE(cash->IsShown());
    EXPECT_FALSE(menu->IsShown());
    // The control id is built from the sponsor's ID, not from its position in the list.
    EXPECT_NE(view().FindControl("gym.sponsor." + std::to_string(sponsors[1].ID) + ".payout"), nullptr);
    view().backButton.Press();
    EXPECT_TRUE(view().FirstScreenShown());
    EXPECT_TRUE(cash->IsShown());
    EXPECT_TRUE(menu->IsShown());

    game().ui().HideEverything();
    EXPECT_FALSE(gym().IsOpen());
}

// Which rooms the screen reports lit: the player's level's share, in order, and the upgrade's new room at
// once.
TEST_F(GymTest, TheRoomsOfThePlayersLevelAreLitAndAnUpgradeLightsTheNext) {
    // Reads the rooms anew at each call, so it can be compared before and after an upgrade. A room
    // without a "lit" value counts as dark.
    auto litRooms = [this] {
        std::vector<std::string> lit;
        for (const Control& room : view().rooms)
            if (room.value.value("lit", false)) lit.push_back(room.id);
        return lit;
    };
    // The lowest level, one in between and the top one, where all ten rooms are lit.
    for (const std::int32_t level : {1, 4, 10}) {
        SCOPED_TRACE(level);
        pd().SetGymLevel(level);
        game().ui().OpenGym();
        ASSERT_EQ(view().rooms.size(), 10u);
        EXPECT_EQ(static_cast<std::int32_t>(litRooms().size()), level);
        EXPECT_EQ(GymRoomHandler::LitRoomCount(level), level);
        for (const Control& room : view().rooms) {
            // Every room is named for the player and says the level that opens it.
            EXPECT_FALSE(room.text.empty()) << room.id;
            // A room is lit exactly when its own level is not above the player's. At level 4 the
            // rooms of levels 1 to 4 are lit and that of level 5 is not.
            EXPECT_EQ(room.value.value("lit", false), room.value.value("level", 0) <= level) << room.id;
            EXPECT_NE(view().FindControl(room.id), nullptr) << room.id;
        }
    }
    EXPECT_EQ(litRooms().back(), "gym.room.hallOfFame");

    // Going back from level 10 shows that opening the screen also turns rooms off, and does not
    // just add lit ones.
    pd().SetGymLevel(1);
    game().ui().OpenGym();
    EXPECT_EQ(litRooms(), std::vector<std::string>{"gym.room.ring"});
    SetPastFights(3);
    pd().SetCash(5000);
    view().UpgradeGymButton.Press();
    dialogs().Top()->ContinueButton.Press();
    ASSERT_EQ(pd().GymLevel(), 2);
    // Lit before the player closes "Gym upgraded!", without the screen shown again.
    EXPECT_EQ(litRooms(), (std::vector<std::string>{"gym.room.ring", "gym.room.heavyBags"}));
    EXPECT_NE(view().levelText.text.find('2'), std::string::npos);
}

}  // namespace
}  // namespace ringcraft
