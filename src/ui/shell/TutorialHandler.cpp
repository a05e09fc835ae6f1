// The tutorial: who starts fresh, what each step shows, and the hooks through which the screens reach it.
#include "ui/shell/TutorialHandler.h"

#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/TimeController.h"
#include "economy/BankHandler.h"
#include "economy/NegotiateHandler.h"
#include "economy/UnloackCardList.h"
#include "persistence/FireBaseHandler.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/screens/FightInfoViewUI.h"
#include "ui/screens/MainMenuUI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/TutorialIndicatorUI.h"

namespace ringcraft {

namespace {

// A screen that is not there is skipped, so a step carries on without it.
void Shown(UI* screen, bool shown) {
    if (!screen) return;
    if (shown)
        screen->Show();
    else
        screen->Hide();
}

}  // namespace

TutorialHandler::TutorialHandler(Preferences& prefs, UIHandler& ui, FireBaseHandler& cloud,
                                 UnloackCardList& cards, BankHandler& bank)
    : prefs_(prefs), ui_(ui), cloud_(cloud), cards_(cards), bank_(bank) {
    // The hooks capture this and read IsTutorial at each call, so they follow the flag as it
    // changes.
    ui_.isTutorialRunning = [this] { return IsTutorial; };
    ui_.setTutorialStep = [this](int step) { GoTo(step); };
    ui_.DialogBox.LanguageSelected = [this](const std::string& code) { currentSelectedLanguage = code; };
    ui_.loading().StartUpDecision = [this] { StartWithDelay(); };
}

TutorialHandler::~TutorialHandler() {
    // The navigation controller outlives the tutorial: nothing of it may call back in.
    ui_.isTutorialRunning = {};
    ui_.setTutorialStep = {};
    ui_.DialogBox.LanguageSelected = {};
    ui_.loading().StartUpDecision = {};
}

void TutorialHandler::ConnectHooks(TimeController& allowance) {
    // Only the address is kept: the allowance must outlive its use here, and this call must come
    // before StartNewGame can run.
    allowance_ = &allowance;
    NegotiateHandler* n = NegotiateHandler::Instance();
    n->hooks.isTutorial = [this] { return IsTutorial; };
    n->hooks.setNextTutorialScreen = [this](int step) { GoTo(step); };
    if (auto* desk = ui_.ScreenAs<BookFightMenuUI>("bookFightMenu")) {
        desk->hooks.tutorial = [this](BookingMoment moment) {
            // Naming the first main event: the mentor explains what a main event is.
            if (moment == BookingMoment::EventNaming) Say("dialog.tutorial20");
        };
    }
}

int TutorialHandler::CurrentStep() const { return prefs_.GetInt(PrefKeys::TutorialStep, 0); }

// Above 12 means that step 13, MaxTutorialStep, has been stored; the two numbers must change
// together.
bool TutorialHandler::CheckCompletionOfTutorial() const { return CurrentStep() > 12; }

void TutorialHandler::StartWithDelay() {
    // A player with no stored step reads as 0 and starts fresh. A stored 7 also restarts from the
    // beginning, while 13 goes to the main menu.
    if (CurrentStep() < MaxTutorialStep) {
        StartNewGame();
    } else {
        ui_.GoToMainMenu();
        StartGameOnce();
    }
    cards_.ResetUnlockedCardList();
}

void TutorialHandler::StartNewGame() {
    // An unfinished tutorial is never resumed: everything is wiped and it starts from the beginning.
    IsTutorial = true;
    SerializationHandler::DeleteAll();
    // The bank's records in memory went with their files.
    bank_.ResetCache();
    GameData::Reset();
    ui_.HideEverything();
    cloud_.SignOutFunction();
    if (!allowance_) Log::Fatal("The tutorial started a new game before the Game connected its hooks");
    allowance_->Start();
    // The rest waits for the confirm. If no flag was pressed, the language is whatever
    // currentSelectedLanguage already holds, "en" at first. It is stored and applied before step 0
    // opens its dialog.
    ui_.ShowLanguageDialog([this] {
        ui_.HideDialog();
        prefs_.SetString(PrefKeys::Language, currentSelectedLanguage);
        ui_.language().LocalizedFunction();
        SetNextTutorialScreen(0);
    });
}

void TutorialHandler::StartGameOnce() {
    // The periodic checks run once per game, however often the last step is reached.
    if (gameStarted_) return;
    // Set before the call, so a repeated request made from inside SetGame returns at once.
    gameStarted_ = true;
    GameHandler::Instance()->SetGame();
}

void TutorialHandler::Say(const std::string& key, std::function<void()> then) {
    // The dialog is hidden before `then` runs, because `then` often opens the next dialog; in the
    // other order HideDialog could close the new one.
    ui_.ShowDialog(key, [&ui = ui_, then = std::move(then)] {
        ui.HideDialog();
        if (then) then();
    });
}

void TutorialHandler::Mentor(const std::string& key, std::function<void()> then) {
    Action action = [&ui = ui_, then = std::move(then)] {
        ui.HideDialog();
        if (then) then();
    };
    // Without a friendly promoter the same text and action go into a plain dialog, so the step can
    // still be confirmed.
    const Promoter* mentor = GameData::Instance()->GetPromoter(PromoterPersonality::Friendly);
    if (!mentor) {
        ui_.ShowDialog(key, std::move(action));
        return;
    }
    ui_.ShowDialog(key, std::move(action), mentor->ProfilePicture,
                   FormatComposite("{0} {1}", {mentor->FirstName, mentor->LastName}));
}

void TutorialHandler::PointAt(const std::string& target, float x, float y, float rotation) {
    if (auto* hand = ui_.ScreenAs<TutorialIndicatorUI>("tutorialHand")) {
        hand->PlaceAt(target, x, y, rotation);
        hand->Show();
    } else {
        // A hand screen of another type cannot be placed, so it is merely shown.
        Shown(ui_.Screen("tutorialHand"), true);
    }
}

void TutorialHandler::SetNextTutorialScreen(int screen) {
    Log::DebugF("Tutorial step {}", screen);
    // Stored before anything is shown, so leaving the game in the middle of a step still leaves
    // that step's number behind.
    prefs_.SetInt(PrefKeys::TutorialStep, screen);
    UIHandler* ui = &ui_;
    // Some cases move on when a dialog is confirmed, others at once through Next. None of them
    // leads to 5 or to 9 through 13: those steps start when a caller asks for them, for example
    // through the step hooks.
    switch (screen) {
        case 0:
            ui->HideEverything();
            // The first action opens the settings and leaves the stored step at 0; the second goes
            // on to step 1.
            ui->ShowLoginPopup(
                "dialog.tutorial0",
                [ui] {
                    ui->HideDialog();
                    Log::Debug("LogIn clicked");
                    ui->OpenSettingsMenu();
                },
                [this] {
                    ui_.HideDialog();
                    GoTo(1);
                });
            break;
        case 1:
            ui->HideEverything();
            // Shown first, so read second: the mentor's welcome under the money dialog.
            Mentor("dialog.tutorial2", [this] { GoTo(2); });
            Say("dialog.tutorial1", [this] {
                // Booked when the money dialog is confirmed, which uncovers the mentor's welcome
                // that leads to step 2.
                bank_.Transaction(BankTransactionIncoming::Investments, GameData::Instance()->StartingCash);
            });
            break;
        case 2:
            Mentor("dialog.tutorial2.no", [this] { GoTo(3); });
            break;
        case 3:
            Say("dialog.tutorial3", [this] { GoTo(4); });
            // The cash box appears while the dialog is still open, without waiting for its
            // confirm.
            Shown(ui->Screen("cashBox"), true);
            break;
        case 4:
            // Both answers end at the pack screen; the second shows one more dialog first. Neither
            // sets step 5.
            ui->ShowQuestionDialog(
                "dialog.tutorial4",
                [ui] {
                    ui->HideDialog();
                    ui->OpenPackScreen();
                },
                [this, ui] {
                    ui->HideDialog();
                    Say("dialog.tutorial4.no", [ui] { ui->OpenPackScreen(); });
                });
            break;
        case 5:
            ui->GoToMainMenu();
            // Runs step 6 inside this call, and step 6 runs 7 the same way. One request for step 5
            // therefore opens the main menu, places the hand, shows the dialog of step 7 and
            // leaves 7 stored.
            Next(5);
            break;
        case 6:
            PointAt("mainMenu", -378.0f, 200.0f, 0.0f);
            Next(6);
            break;
        case 7:
            Say("dialog.tutorial7", [this, ui] {
                Shown(ui->Screen("mainMenuButton"), true);
                GoTo(8);
            });
            break;
        case 8:
            // Takes away the hand that step 6 placed.
            Shown(ui->Screen("tutorialHand"), false);
            Mentor("dialog.tutorial7.no", [ui] {
                Shown(ui->Screen("boxers"), false);
                ui->OpenStaffScreen();
            });
            break;
        case 9:
            // Read from 9 to 14: the last shown lies on top.
            for (int k = 14; k >= 9; --k) Say("dialog.tutorial" + std::to_string(k));
            break;
        case 10:
            Mentor("dialog.tutorial15", [ui] {
                if (auto* info = ui->ScreenAs<FightInfoViewUI>("fightInfo")) info->ShowTutorial();
            });
            break;
        case 11:
            ui->OpenFightInfoView();
            // Shown before "dialog.tutorial17", so read after it: the player confirms 17, then 16,
            // and only then does the hand point at the events.
            Say("dialog.tutorial16", [this] { PointAt("events", -161.0f, 180.0f, 180.0f); });
            Say("dialog.tutorial17");
            break;
        case 12:
            // The three are read in reverse: 29, then 28, whose confirm opens the settings, then
            // 27, whose confirm points the hand at the submit button there.
            Say("dialog.tutorial27", [this] { PointAt("settings.register.submit", -350.0f, 0.0f, 90.0f); });
            Mentor("dialog.tutorial28", [ui] { ui->OpenSettingsMenu(); });
            Say("dialog.tutorial29");
            break;
        case 13:
            Mentor("dialog.tutorial30", [this, ui] {
                // The flag stays true until the mentor's dialog is confirmed, so hooks asked
                // before that still report a running tutorial.
                IsTutorial = false;
                if (auto* menu = ui->ScreenAs<MainMenuUI>("mainMenu")) menu->AutoScrollMainMenu();
            });
            // Does not wait for that confirm: the game's checks start while the last dialog is
            // open.
            StartGameOnce();
            break;
        default:
            // A step outside 0 to 13 shows nothing but is already stored; 14, for instance, would
            // count as a completed tutorial.
            break;
    }
}

}  // namespace ringcraft
