// The main-menu button and the registered cash counter.
#include "ui/widgets/MainMenuButtonUI.h"

#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

MainMenuButtonUI::MainMenuButtonUI() {
    Relabel();
    Button.AddListener([] {
        if (UIHandler* u = UIHandler::Instance()) u->GoToMainMenu();
    });
    if (UIHandler* u = UIHandler::Instance()) u->RegisterScreen(this);
}

void MainMenuButtonUI::Relabel() {
    if (LanguageHandler* l = LanguageHandler::Instance()) Button.text = l->GetText(Button.id);
}

void MainMenuButtonUI::Show() {
    Relabel();
    UI::Show();
}

MainMenuButtonUI::~MainMenuButtonUI() {
    if (UIHandler* u = UIHandler::Instance()) u->UnregisterScreen(this);
}

NavigationCashBoxUI::NavigationCashBoxUI() {
    if (UIHandler* u = UIHandler::Instance()) u->RegisterScreen(this);
}

NavigationCashBoxUI::~NavigationCashBoxUI() {
    if (UIHandler* u = UIHandler::Instance()) u->UnregisterScreen(this);
}

}  // namespace ringcraft
