// The loading overlays and the percent text.
#include "ui/screens/LoadingUI.h"

#include "core/Format.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

LoadingUI::LoadingUI()
    : FullScreenLoadingScreen("loading.fullScreen", ControlKind::Image),
      LoadingText("loading.text", ControlKind::Text),
      NetworkLoadingScreen("loading.network", ControlKind::Image) {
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

void LoadingUI::LoadingStatus(int percent) {
    const LanguageHandler* lang = LanguageHandler::Instance();
    LoadingText.text = lang && lang->HasText("loading.status")
                           ? FormatComposite(lang->GetText("loading.status"), {percent})
                           : "Loading: " + std::to_string(percent) + "%";
}

}  // namespace ringcraft
