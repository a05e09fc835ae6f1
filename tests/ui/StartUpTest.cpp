// The loader, the start screen and the tutorial's start-up decision, and the tutorial's steps one by one.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "platform/Preferences.h"
#include "scenario/StartUpFixture.h"
#include "support/InstalledLanguage.h"
#include "ui/screens/MainMenuUI.h"
#include "ui/shell/TutorialHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/TutorialIndicatorUI.h"

namespace ringcraft {
namespace {

namespace fs = std::filesystem;
using testing::InstalledLanguage;
using testing::StartUpGame;
using testing::TestGame;

// Drives a game through its opening screens by advancing time and pressing controls by id, then
// checks the screens, dialogs, preferences and save folders that result. Restart begins another
// session on what the previous one stored, which is how an abandoned or finished tutorial is
// replayed. The Tutorial_Step preference links the sessions: it decides whether Start leads to the
// main menu or wipes the saves and asks for a language. The second fixture bypasses that decision,
// switches the tutorial on by hand and enters single steps. Confirming a dialog can itself enter
// the next step, so the order of presses matters.
class StartUpTest : public StartUpGame {
  protected:
    bool Saved(const std::string& folder) { return fs::exists(fs::path(dir_->path()) / folder); }
};

// The sample values are exact in binary, so 12.5 and 37.5 are true ties: the first goes down to 12
// and the second up to 38. Rounding halves upward would give 13 for the first.
TEST(LoaderText, RoundsThePercentHalfToEven) {
    InstalledLanguage english;
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0.0f, "LOADING 0%"},
                 {0.125f, "LOADING 12%"},
                 {0.375f, "LOADING 38%"},
                 {0.5f, "LOADING 50%"},
                 {1.0f, "LOADING 100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(LoadNextScene::LoadingTextFor(c.progress, english.language()), c.text) << c.progress;
}

TEST_F(StartUpTest, LoaderThenSplashThenTheStartButtonOnlyAfterSixSeconds) {
    ASSERT_TRUE(On("loader"));
    EXPECT_FALSE(On("startScreen"));
    // The waits overshoot their limits slightly, so a check does not depend on which frame crosses
    // the limit.
    Advance(LoadNextScene::kWaitSeconds + 0.2);
    EXPECT_FALSE(On("loader"));
    ASSERT_TRUE(On("startScreen"));
    StartScreenUI* start = dynamic_cast<StartScreenUI*>(game().ui().Screen("startScreen"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->SplashScreen.visible);
    EXPECT_FALSE(start->startButton.visible);
    EXPECT_FALSE(Saved("PlayerData"));  // the player state is loaded (and written) behind the splash only

    Advance(StartScreenUI::kSplashSeconds + 0.3);
    EXPECT_TRUE(Saved("PlayerData"));
    EXPECT_FALSE(start->SplashScreen.visible);
    EXPECT_TRUE(start->startButton.visible);
    EXPECT_TRUE(start->fillRunning);
    Advance(0.4);  // 5.7 s since the start screen opened
    const float fill = JsonToFloat(start->fillImg.value);
    EXPECT_GT(fill, 0.5f);
    EXPECT_LT(fill, 1.0f);
    // The button is already visible while its fill runs, but a press in this phase is refused: the
    // reply carries ok false, the screen stays and no dialog opens.
    Json refused = Press("startScreen.start");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_TRUE(On("startScreen"));
    EXPECT_TRUE(Dialogs().empty());

    // Brings the total to 6.1 s, past the six-second mark, so the fill rests at exactly 1 and the
    // same press is now accepted.
    Advance(0.4);
    EXPECT_FALSE(start->fillRunning);
    EXPECT_EQ(JsonToFloat(start->fillImg.value), 1.0f);
    MustPress("startScreen.start");
    EXPECT_FALSE(On("startScreen"));
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs().back()["kind"], "language");
}

TEST_F(StartUpTest, ATutorialQuitAtStepNineStartsOverWithEverythingWiped) {
    StartTutorial();
    MustPress("dialog.close");     // no log-in: step 1
    MustPress("dialog.continue");  // the starting cash
    // Without cash and a bank folder to lose, the wipe checks after the restart would prove
    // nothing.
    ASSERT_GT(GameHandler::Instance()->PlayerData().Cash(), 0);
    ASSERT_TRUE(Saved("BankData"));
    // Quit somewhere in the middle of the tutorial.
    game().prefs().SetInt("Tutorial_Step", 9);
    // Volume and language are settings rather than progress; storing them shows that the wipe
    // clears these as well.
    game().prefs().SetFloat("VolumeMaster", -12.0f);
    game().prefs().SetString("language", "de");
    Restart();

    PressStart();
    for (const char* folder : {"PlayerData", "BankData", "RankData", "ObjectiveData", "OpponentBoxers"})
        EXPECT_FALSE(Saved(folder)) << folder;
    for (const char* key : {"Tutorial_Step", "VolumeMaster", "language", "AppRating"})
        EXPECT_FALSE(game().prefs().HasKey(key)) << key;
    // The balance in memory has to be reset too, not just the folders on disk.
    EXPECT_EQ(GameHandler::Instance()->PlayerData().Cash(), 0);
    EXPECT_TRUE(game().tutorial().IsTutorial);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs().back()["kind"], "language");

    MustPress("dialog.flag.es");
    MustPress("dialog.continue");
    EXPECT_EQ(game().prefs().GetString("language"), "es");
    // Presence is tested apart from the value: the wipe removed the key, so choosing a language
    // has to write step 0 rather than leave it absent.
    EXPECT_TRUE(game().prefs().HasKey("Tutorial_Step"));
    EXPECT_EQ(Step(), 0);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs().back()["kind"], "login");
    EXPECT_EQ(TopMessage(), Text("dialog.tutorial0"));
}

// Declining the question adds one more dialog, and confirming that one opens the pack screen, so
// No lengthens the path without ending it.
TEST_F(StartUpTest, NoAtStepFourStillReachesThePackScreen) {
    StartTutorial();
    MustPress("dialog.close");
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(GameHandler::Instance()->PlayerData().Cash(), 0);
    MustPress("dialog.continue");  // "dialog.tutorial1" pays the starting cash
    EXPECT_EQ(GameHandler::Instance()->PlayerData().Cash(), GameData::Instance()->StartingCash);
    // Step 1 stacks two dialogs, so confirming the first pays the cash but leaves the step alone.
    // The three presses below confirm the second dialog and then those of steps 2 and 3, which
    // ends on step 4.
    EXPECT_EQ(Step(), 1);
    for (int step = 2; step <= 4; ++step) {
        MustPress("dialog.continue");
        ASSERT_EQ(Step(), step);
    }
    EXPECT_EQ(Dialogs().back()["kind"], "question");
    MustPress("dialog.close");
    EXPECT_FALSE(On("packList"));
    EXPECT_EQ(TopMessage(), Text("dialog.tutorial4.no"));
    MustPress("dialog.continue");
    EXPECT_TRUE(On("packList"));
    EXPECT_TRUE(Dialogs().empty());
}

// Tries both sides of the limit: 13 counts as finished, while 12, one below it, still starts over.
TEST_F(StartUpTest, SavedGamesAreReadOnlyOnceTheTutorialWasFinished) {
    for (int stored : {13, 12}) {
        SCOPED_TRACE(stored);
        // Both rounds open as a finished game so that the deposit lands in a loaded save. The
        // value under test is stored just before Restart and so acts on the next start alone.
        game().prefs().SetInt("Tutorial_Step", 13);
        PressStart();
        ASSERT_TRUE(On("mainMenu"));
        EXPECT_FALSE(game().tutorial().IsTutorial);
        BankHandler::Current().Transaction(BankTransactionIncoming::Investments, 4321);
        game().prefs().SetInt("Tutorial_Step", stored);
        Restart();

        PressStart();
        if (stored == 13) {
            EXPECT_TRUE(On("mainMenu"));
            EXPECT_TRUE(Dialogs().empty());
            // The first round begins with no money, so the reloaded balance is the single deposit
            // of 4321. That save also gives the round with 12 something to discard.
            EXPECT_EQ(GameHandler::Instance()->PlayerData().Cash(), 4321);
        } else {
            EXPECT_FALSE(On("mainMenu"));
            EXPECT_EQ(Dialogs().back()["kind"], "language");
            EXPECT_EQ(GameHandler::Instance()->PlayerData().Cash(), 0);
        }
        Restart();
    }
}

// The steps entered directly, on a game started without the start screen.
class TutorialStepsTest : public TestGame {
  protected:
    // The base set-up comes first because tutorial() reaches through the game. The flag is set by
    // hand since no start screen runs here to decide it.
    void SetUp() override {
        TestGame::SetUp();
        tutorial().IsTutorial = true;
    }
    TutorialHandler& tutorial() { return game().tutorial(); }
    UIHandler& ui() { return game().ui(); }
    std::string Text(const std::string& key) { return game().language().GetText(key); }
    // The shown dialogs' messages, top first.
    std::vector<std::string> TopDown() {
        std::vector<std::string> out;
        // The popup on top is the last element, so the list is walked backwards.
        for (auto it = ui().DialogBox.createdPopups.rbegin(); it != ui().DialogBox.createdPopups.rend(); ++it)
            out.push_back((*it)->Message.text);
        return out;
    }
    int Step() { return game().prefs().GetInt("Tutorial_Step", 0); }
};

// The keys stand in reading order, which need not be numeric: step 11 shows dialog 17 above 16,
// and step 12 runs from 29 down to 27.
TEST_F(TutorialStepsTest, StackedDialogsAreReadTopDownInTheirOrder) {
    const struct {
        int step;
        std::vector<std::string> keys;
    } cases[] = {
        {1, {"dialog.tutorial1", "dialog.tutorial2"}},
        {9,
         {"dialog.tutorial9", "dialog.tutorial10", "dialog.tutorial11", "dialog.tutorial12",
          "dialog.tutorial13", "dialog.tutorial14"}},
        {11, {"dialog.tutorial17", "dialog.tutorial16"}},
        {12, {"dialog.tutorial29", "dialog.tutorial28", "dialog.tutorial27"}},
    };
    // Popups are hidden between rounds instead of confirmed, because Continue may enter another
    // step and add dialogs to the next comparison.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        tutorial().SetNextTutorialScreen(c.step);
        std::vector<std::string> expected;
        for (const auto& k : c.keys) expected.push_back(Text(k));
        EXPECT_EQ(TopDown(), expected);
        while (!ui().DialogBox.createdPopups.empty()) ui().HideDialog();
    }
}

TEST_F(TutorialStepsTest, MentorDialogsShowTheFriendlyPromoter) {
    tutorial().SetNextTutorialScreen(1);
    const Promoter* mentor = GameData::Instance()->GetPromoter(PromoterPersonality::Friendly);
    ASSERT_EQ(mentor->Personality, PromoterPersonality::Friendly);
    ASSERT_EQ(ui().DialogBox.createdPopups.size(), 2u);
    // The front of the list is the lower of the two popups, so this inspects the dialog that is
    // read second.
    const DialogPopup& below = *ui().DialogBox.createdPopups.front();
    EXPECT_EQ(below.Kind(), DialogKind::Profile);
    EXPECT_EQ(below.ProfilePicName.text, mentor->FirstName + " " + mentor->LastName);
    EXPECT_EQ(below.ProfilePicImage.value, mentor->ProfilePicture.id);
}

TEST_F(TutorialStepsTest, TheMainMenuFinishesTheTutorialOnlyPastStepEleven) {
    for (int step : {11, 12}) {
        SCOPED_TRACE(step);
        game().prefs().SetInt("Tutorial_Step", step);
        // The same call serves both rounds: at step 11 it changes nothing, at step 12 it stores 13
        // and shows the closing dialog.
        ui().GoToMainMenu();
        if (step == 11) {
            EXPECT_EQ(Step(), 11);
            EXPECT_TRUE(ui().DialogBox.createdPopups.empty());
            continue;
        }
        EXPECT_EQ(Step(), 13);
        EXPECT_EQ(TopDown(), std::vector<std::string>{Text("dialog.tutorial30")});
        EXPECT_TRUE(tutorial().IsTutorial);  // until the last mentor dialog is confirmed
        ASSERT_EQ(ui().DialogBox.Top()->ContinueButton.Press(), ControlResult::Done);
        EXPECT_FALSE(tutorial().IsTutorial);
        auto* menu = dynamic_cast<MainMenuUI*>(ui().Screen("mainMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->AutoScrolling());
        // The scroll goes out and back: near 1 after 2 s, with a tolerance for frame timing, and
        // exactly 0 once it has stopped by 5.1 s.
        game().Advance(2.0);
        EXPECT_NEAR(menu->ScrollPosition(), 1.0f, 0.03f);
        game().Advance(3.1);
        EXPECT_FALSE(menu->AutoScrolling());
        EXPECT_EQ(menu->ScrollPosition(), 0.0f);
    }
}

TEST_F(TutorialStepsTest, TheHandIsPlacedWhereEachStepPointsIt) {
    TutorialIndicatorUI* hand = game().ui().ScreenAs<TutorialIndicatorUI>("tutorialHand");
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(ui().Screen("tutorialHand"), hand);
    tutorial().SetNextTutorialScreen(6);  // chains on to step 7
    EXPECT_EQ(Step(), 7);
    EXPECT_TRUE(hand->Hand.visible);
    EXPECT_EQ(hand->Hand.value["target"], "mainMenu");
    EXPECT_EQ(hand->X(), -378.0f);
    EXPECT_EQ(hand->Y(), 200.0f);
    ui().DialogBox.Top()->ContinueButton.Press();  // "dialog.tutorial7": on to step 8, the hand goes
    EXPECT_EQ(Step(), 8);
    EXPECT_FALSE(hand->Hand.visible);
    ui().HideDialog();

    tutorial().SetNextTutorialScreen(11);
    // Dialog 17 lies above 16 and is hidden rather than confirmed, which shows that the hand waits
    // for Continue on 16.
    ui().HideDialog();  // "dialog.tutorial17"
    EXPECT_FALSE(hand->Hand.visible);
    ui().DialogBox.Top()->ContinueButton.Press();  // "dialog.tutorial16"
    EXPECT_TRUE(hand->Hand.visible);
    EXPECT_EQ(hand->Target(), "events");
    EXPECT_EQ(hand->Rotation(), 180.0f);
    EXPECT_EQ(hand->Hand.value["parent"], TutorialIndicatorUI::kDefaultParent);
}

}  // namespace
}  // namespace ringcraft
