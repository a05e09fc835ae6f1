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
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/TutorialIndicatorUI.h"

namespace ringcraft {

namespace {

TutorialHandler* g_instance = nullptr;

bool Running() { return g_instance && g_instance->IsTutorial; }

void GoTo(int step) {
    if (g_instance) g_instance->SetNextTutorialScreen(step);
}

void Hide() {
    if (UIHandler* ui = UIHandler::Instance()) ui->HideDialog();
}

void Shown(UI* screen, bool shown) {
    if (!screen) return;
    if (shown)
        screen->Show();
    else
        screen->Hide();
}

}  // namespace

TutorialHandler::TutorialHandler(Preferences& prefs, FireBaseHandler& cloud, UnloackCardList& cards)
    : prefs_(prefs), cloud_(cloud), cards_(cards) {
    if (!g_instance) g_instance = this;
    if (UIHandler* ui = UIHandler::Instance()) {
        ui->isTutorialRunning = [] { return Running(); };
        ui->setTutorialStep = [](int step) { GoTo(step); };
        ui->DialogBox.LanguageSelected = [](const std::string& code) {
            if (g_instance) g_instance->currentSelectedLanguage = code;
        };
    }
    if (LoadingHandler* loading = LoadingHandler::Instance())
        loading->StartUpDecision = [] {
            if (g_instance) g_instance->StartWithDelay();
        };
}

TutorialHandler::~TutorialHandler() {
    if (g_instance == this) g_instance = nullptr;
}

void TutorialHandler::ConnectHooks() {
    NegotiateHandler* n = NegotiateHandler::Instance();
    n->hooks.isTutorial = [] { return Running(); };
    n->hooks.setNextTutorialScreen = [](int step) { GoTo(step); };
    UIHandler* ui = UIHandler::Instance();
    if (auto* desk = ui ? ui->ScreenAs<BookFightMenuUI>("bookFightMenu") : nullptr) {
        desk->hooks.tutorial = [](BookingMoment moment) {
            // Naming the first main event: the mentor explains what a main event is.
            if (moment == BookingMoment::EventNaming && g_instance) g_instance->Say("dialog.tutorial20");
        };
    }
}

int TutorialHandler::CurrentStep() const { return prefs_.GetInt(PrefKeys::TutorialStep, 0); }

bool TutorialHandler::CheckCompletionOfTutorial() const { return CurrentStep() > 12; }

void TutorialHandler::StartWithDelay() {
    UIHandler* ui = UIHandler::Instance();
    if (CurrentStep() < MaxTutorialStep) {
        StartNewGame();
    } else {
        if (ui) ui->GoToMainMenu();
        StartGameOnce();
    }
    cards_.ResetUnlockedCardList();
}

void TutorialHandler::StartNewGame() {
    // An unfinished tutorial is never resumed: everything is wiped and it starts from the beginning.
    IsTutorial = true;
    SerializationHandler::DeleteAll();
    // The bank's records in memory went with their files.
    BankHandler::Current().ResetCache();
    GameData::Reset();
    UIHandler* ui = UIHandler::Instance();
    if (ui) ui->HideEverything();
    cloud_.SignOutFunction();
    if (TimeController* clock = TimeController::instance_TC()) clock->Start();
    if (!ui) return;
    ui->ShowLanguageDialog([&lang = ui->language()] {
        Hide();
        if (!g_instance) return;
        g_instance->prefs_.SetString(PrefKeys::Language, g_instance->currentSelectedLanguage);
        lang.LocalizedFunction();
        g_instance->SetNextTutorialScreen(0);
    });
}

void TutorialHandler::StartGameOnce() {
    // The periodic checks run once per game, however often the last step is reached.
    if (gameStarted_) return;
    gameStarted_ = true;
    GameHandler::Instance()->SetGame();
}

void TutorialHandler::Say(const std::string& key, std::function<void()> then) {
    UIHandler* ui = UIHandler::Instance();
    if (!ui) return;
    ui->ShowDialog(key, [then = std::move(then)] {
        Hide();
        if (then) then();
    });
}

void TutorialHandler::Mentor(const std::string& key, std::function<void()> then) {
    UIHandler* ui = UIHandler::Instance();
    if (!ui) return;
    Action action = [then = std::move(then)] {
        Hide();
        if (then) then();
    };
    const Promoter* mentor = GameData::Instance()->GetPromoter(PromoterPersonality::Friendly);
    if (!mentor) {
        ui->ShowDialog(key, std::move(action));
        return;
    }
    ui->ShowDialog(key, std::move(action), mentor->ProfilePicture,
                   FormatComposite("{0} {1}", {mentor->FirstName, mentor->LastName}));
}

void TutorialHandler::PointAt(const std::string& target, float x, float y, float rotation) {
    UIHandler* ui = UIHandler::Instance();
    if (!ui) return;
    if (auto* hand = ui->ScreenAs<TutorialIndicatorUI>("tutorialHand")) {
        hand->PlaceAt(target, x, y, rotation);
        hand->Show();
    } else {
        Shown(ui->Screen("tutorialHand"), true);
    }
}

void TutorialHandler::SetNextTutorialScreen(int screen) {
    Log::DebugF("Tutorial step {}", screen);
    prefs_.SetInt(PrefKeys::TutorialStep, screen);
    UIHandler* ui = UIHandler::Instance();
    if (!ui) return;
    switch (screen) {
        case 0:
            ui->HideEverything();
            ui->ShowLoginPopup(
                "dialog.tutorial0",
                [] {
                    Hide();
                    Log::Debug("LogIn clicked");
                    if (UIHandler* u = UIHandler::Instance()) u->OpenSettingsMenu();
                },
                [] {
                    Hide();
                    GoTo(1);
                });
            break;
        case 1:
            ui->HideEverything();
            // Shown first, so read second: the mentor's welcome under the money dialog.
            Mentor("dialog.tutorial2", [] { GoTo(2); });
            Say("dialog.tutorial1", [] {
                BankHandler::Current().Transaction(BankTransactionIncoming::Investments,
                                                   GameData::Instance()->StartingCash);
            });
            break;
        case 2:
            Mentor("dialog.tutorial2.no", [] { GoTo(3); });
            break;
        case 3:
            Say("dialog.tutorial3", [] { GoTo(4); });
            Shown(ui->Screen("cashBox"), true);
            break;
        case 4:
            ui->ShowQuestionDialog(
                "dialog.tutorial4",
                [] {
                    Hide();
                    if (UIHandler* u = UIHandler::Instance()) u->OpenPackScreen();
                },
                [] {
                    Hide();
                    if (g_instance)
                        g_instance->Say("dialog.tutorial4.no", [] {
                            if (UIHandler* u = UIHandler::Instance()) u->OpenPackScreen();
                        });
                });
            break;
        case 5:
            ui->GoToMainMenu();
            Next(5);
            break;
        case 6:
            PointAt("mainMenu", -378.0f, 200.0f, 0.0f);
            Next(6);
            break;
        case 7:
            Say("dialog.tutorial7", [] {
                if (UIHandler* u = UIHandler::Instance()) Shown(u->Screen("mainMenuButton"), true);
                GoTo(8);
            });
            break;
        case 8:
            Shown(ui->Screen("tutorialHand"), false);
            Mentor("dialog.tutorial7.no", [] {
                UIHandler* u = UIHandler::Instance();
                if (!u) return;
                Shown(u->Screen("boxers"), false);
                u->OpenStaffScreen();
            });
            break;
        case 9:
            // Read from 9 to 14: the last shown lies on top.
            for (int k = 14; k >= 9; --k) Say("dialog.tutorial" + std::to_string(k));
            break;
        case 10:
            Mentor("dialog.tutorial15", [] {
                UIHandler* u = UIHandler::Instance();
                if (auto* info = u ? dynamic_cast<FightInfoViewUI*>(u->Screen("fightInfo")) : nullptr)
                    info->ShowTutorial();
            });
            break;
        case 11:
            ui->OpenFightInfoView();
            Say("dialog.tutorial16", [] {
                if (g_instance) g_instance->PointAt("events", -161.0f, 180.0f, 180.0f);
            });
            Say("dialog.tutorial17");
            break;
        case 12:
            Say("dialog.tutorial27", [] {
                if (g_instance) g_instance->PointAt("settings.register.submit", -350.0f, 0.0f, 90.0f);
            });
            Mentor("dialog.tutorial28", [] {
                if (UIHandler* u = UIHandler::Instance()) u->OpenSettingsMenu();
            });
            Say("dialog.tutorial29");
            break;
        case 13:
            Mentor("dialog.tutorial30", [] {
                if (g_instance) g_instance->IsTutorial = false;
                UIHandler* u = UIHandler::Instance();
                if (auto* menu = u ? dynamic_cast<MainMenuUI*>(u->Screen("mainMenu")) : nullptr)
                    menu->AutoScrollMainMenu();
            });
            StartGameOnce();
            break;
        default:
            break;
    }
}

}  // namespace ringcraft
