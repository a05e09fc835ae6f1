// The loader shown first: it waits 3 seconds, then loads the game scene step by step with "LOADING n%".
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class LanguageHandler;

class LoadNextScene : public UI {
  public:
    static constexpr double kWaitSeconds = 3.0;

    // Registers as a screen (id "loader"); nothing happens until Begin.
    LoadNextScene(UIHandler& nav, Scheduler& scheduler);
    ~LoadNextScene() override;
    LoadNextScene(const LoadNextScene&) = delete;
    LoadNextScene& operator=(const LoadNextScene&) = delete;

    std::string Name() const override { return "loader"; }
    std::vector<Control*> Controls() override { return {&LoadingText}; }

    // Logs the data folder, shows the loader and, after the wait, runs the scene's load steps one a frame;
    // when the last has run the loader hides. The last step is expected to show the scene's first screen.
    void Begin(const std::string& dataFolder, std::vector<std::function<void()>> loadSteps);
    bool Loading() const;

    // "LOADING <percent>%" in `language`, percent the share of steps done, rounded half to even.
    static std::string LoadingTextFor(float progress, const LanguageHandler& language);

    Control LoadingText{"loader.text", ControlKind::Text};

  private:
    Routine Load(std::vector<std::function<void()>> steps);

    Scheduler& scheduler_;
    Scheduler::Id load_ = 0;
};

}  // namespace ringcraft
