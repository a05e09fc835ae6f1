// The start screen: a 5-second splash, then the player state is loaded and a 1-second countdown fills
// before the start button can be pressed.
#pragma once
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class StartScreenUI : public UI {
  public:
    static constexpr double kSplashSeconds = 5.0;
    static constexpr double kCountdownSeconds = 1.0;

    // Registers as a screen and as the navigation controller's StartView.
    StartScreenUI(UIHandler& nav, Scheduler& scheduler);
    ~StartScreenUI() override;
    StartScreenUI(const StartScreenUI&) = delete;
    StartScreenUI& operator=(const StartScreenUI&) = delete;

    std::string Name() const override { return "startScreen"; }
    std::vector<Control*> Controls() override;

    // Shows the splash and starts the timeline (again from the beginning when it was running).
    void Show() override;
    void Hide() override;
    // Hides the screen and hands over to the tutorial's start-up decision.
    void OnStartClicked();

    Control SplashScreen{"startScreen.splash", ControlKind::Image};
    Control startScreen{"startScreen.panel", ControlKind::Image};
    // Unusable until the countdown has filled.
    Control startButton{"startScreen.start", ControlKind::Button};
    // 0 to 1 over the countdown.
    Control fillImg{"startScreen.fill", ControlKind::FillBar};
    bool fillRunning = false;

  private:
    void ShowStartPart(bool shown);
    // The player state and the texts; the cash counters learn the loaded cash at once.
    void LoadGame();
    Routine Timeline();

    Scheduler& scheduler_;
    Scheduler::Id timeline_ = 0;
};

}  // namespace ringcraft
