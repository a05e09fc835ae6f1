// The start screen's splash, the load of the player state behind it, and the countdown to the start button.
#include "ui/screens/StartScreenUI.h"

#include <algorithm>

#include "core/GameHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/CashBoxUI.h"

namespace ringcraft {

StartScreenUI::StartScreenUI(UIHandler& nav, Scheduler& scheduler) : UI(nav), scheduler_(scheduler) {
    fillImg.value = FloatToJson(0.0f);
    startButton.interactable = false;
    ShowStartPart(false);
    SplashScreen.visible = false;
    startButton.AddListener([this] { OnStartClicked(); });
    Nav().RegisterScreen(this);
}

StartScreenUI::~StartScreenUI() {
    if (timeline_) scheduler_.Stop(timeline_);
}

std::vector<Control*> StartScreenUI::Controls() {
    return {&SplashScreen, &startScreen, &fillImg, &startButton};
}

void StartScreenUI::ShowStartPart(bool shown) {
    startScreen.visible = shown;
    startButton.visible = shown;
    fillImg.visible = shown;
}

void StartScreenUI::Show() {
    UI::Show();
    SplashScreen.visible = true;
    ShowStartPart(false);
    startButton.interactable = false;
    fillRunning = false;
    fillImg.value = FloatToJson(0.0f);
    startButton.text = Nav().language().GetText("button.start");
    // A second Show starts over from the splash; the earlier timeline has to end first, or two
    // countdowns would write the same bar.
    if (timeline_) scheduler_.Stop(timeline_);
    timeline_ = scheduler_.Start(Timeline());
}

void StartScreenUI::Hide() { UI::Hide(); }

void StartScreenUI::LoadGame() {
    GameHandler* game = GameHandler::Instance();
    game->LoadPlayerData();
    LanguageHandler& lang = Nav().language();
    lang.LocalizedFunction();
    // Show set this label before the player data was loaded, so it is read again after the
    // language step.
    startButton.text = lang.GetText("button.start");
    // After the language: the counter writes the number as the player's language does.
    for (CashBoxUI* counter : CashBoxUI::LiveCounters()) counter->Show(game->PlayerData().Cash());
}

Routine StartScreenUI::Timeline() {
    co_await WaitRealSeconds{kSplashSeconds};
    // The panel is made visible while the splash is still up; the splash goes only after LoadGame
    // has returned.
    ShowStartPart(true);
    startButton.interactable = false;
    LoadGame();
    SplashScreen.visible = false;

    fillRunning = true;
    // Taken after LoadGame, so a slow load does not use up the countdown.
    const double start = scheduler_.RealTime();
    for (;;) {
        // A quarter of a second in, t is 0.25; a late frame at 1.3 s is capped to 1. The bar is
        // written before the loop is left, so it ends full.
        const double t = std::min(1.0, (scheduler_.RealTime() - start) / kCountdownSeconds);
        fillImg.value = FloatToJson(static_cast<float>(t));
        if (t >= 1.0) break;
        co_await NextFrame{};
    }
    fillRunning = false;
    startButton.interactable = true;
    // Marks the routine as finished, so a later Show or the destructor does not try to stop it.
    timeline_ = 0;
}

void StartScreenUI::OnStartClicked() {
    Hide();
    Nav().loading().StartFullScreenLoading();
}

}  // namespace ringcraft
