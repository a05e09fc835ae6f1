// The loader's wait, its load steps and the progress text.
#include "ui/screens/LoadNextScene.h"

#include <cmath>

#include "core/Format.h"
#include "platform/Log.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// Begin shows the loader and starts the Load coroutine, which waits, runs the given steps in order
// and hides the loader. load_ holds the running routine's id, so a new Begin or the destructor can
// stop it.
LoadNextScene::LoadNextScene(UIHandler& nav, Scheduler& scheduler) : UI(nav), scheduler_(scheduler) {
    LoadingText.text = LoadingTextFor(0.0f, Nav().language());
    Nav().RegisterScreen(this);
}

LoadNextScene::~LoadNextScene() {
    if (load_) scheduler_.Stop(load_);
}

// A step share of 1/8 is 12.5 and shows 12, while 3/8 is 37.5 and shows 38. Without a
// "loading.scene" text the English wording is used.
std::string LoadNextScene::LoadingTextFor(float progress, const LanguageHandler& language) {
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    const int percent = static_cast<int>(std::nearbyint(static_cast<double>(progress) * 100.0));
    if (language.HasText("loading.scene"))
        return FormatComposite(language.GetText("loading.scene"), {percent});
    return "LOADING " + std::to_string(percent) + "%";
}

void LoadNextScene::Begin(const std::string& dataFolder, std::vector<std::function<void()>> loadSteps) {
    Log::Debug("Path " + dataFolder);
    LoadingText.text = LoadingTextFor(0.0f, Nav().language());
    Show();
    if (load_) scheduler_.Stop(load_);
    load_ = scheduler_.Start(Load(std::move(loadSteps)));
}

bool LoadNextScene::Loading() const { return load_ && scheduler_.IsRunning(load_); }

Routine LoadNextScene::Load(std::vector<std::function<void()>> steps) {
    co_await WaitRealSeconds{kWaitSeconds};
    const std::size_t total = steps.size();
    // The text is set and a frame passes before each step, so progress is visible while the step
    // blocks. Four steps show 0, 25, 50 and 75, then 100 after the loop. No steps means no
    // division by zero.
    for (std::size_t done = 0; done < total; ++done) {
        LoadingText.text =
            LoadingTextFor(static_cast<float>(done) / static_cast<float>(total), Nav().language());
        co_await NextFrame{};
        // Calling an empty std::function would throw, so such a step only takes up its frame.
        if (steps[done]) steps[done]();
    }
    LoadingText.text = LoadingTextFor(1.0f, Nav().language());
    Hide();
    load_ = 0;
}

}  // namespace ringcraft
