// The loading overlays and the percent text.
#include "ui/screens/LoadingUI.h"

#include "core/Format.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

// Both overlays start hidden, and Show hides them again before showing the screen, so one left
// visible earlier does not reappear. Code using this class switches them on through their visible
// flags.
LoadingUI::LoadingUI(const LanguageHandler& language)
    : FullScreenLoadingScreen("loading.fullScreen", ControlKind::Image),
      LoadingText("loading.text", ControlKind::Text),
      NetworkLoadingScreen("loading.network", ControlKind::Image),
      language_(language) {
    FullScreenLoadingScreen.visible = false;
    NetworkLoadingScreen.visible = false;
}

void LoadingUI::Show() {
    FullScreenLoadingScreen.visible = false;
    NetworkLoadingScreen.visible = false;
    UI::Show();
}

std::vector<Control*> LoadingUI::Controls() {
    return {&FullScreenLoadingScreen, &LoadingText, &NetworkLoadingScreen};
}

// Changes the text only, never an overlay's visibility. The percent is written as given, without
// clamping, and English wording is used when the language lacks "loading.status".
void LoadingUI::LoadingStatus(int percent) {
    LoadingText.text = language_.HasText("loading.status")
                           ? FormatComposite(language_.GetText("loading.status"), {percent})
                           : "Loading: " + std::to_string(percent) + "%";
}

}  // namespace ringcraft
