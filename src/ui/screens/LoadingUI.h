// The loading overlays: the full-screen loading screen with its percent text, and the network indicator.
#pragma once
#include <string>
#include <vector>

#include "ui/shell/UI.h"

namespace ringcraft {

class LanguageHandler;

class LoadingUI : public UI {
  public:
    // The percent text is in `language`.
    explicit LoadingUI(const LanguageHandler& language);

    Control FullScreenLoadingScreen;  // loading.fullScreen
    Control LoadingText;              // loading.text
    Control NetworkLoadingScreen;     // loading.network

    std::string Name() const override { return "loading"; }
    // Showing the overlays' screen hides both overlays first.
    void Show() override;
    std::vector<Control*> Controls() override;

    // "Loading: <percent>%".
    void LoadingStatus(int percent);

  private:
    const LanguageHandler& language_;
};

}  // namespace ringcraft
