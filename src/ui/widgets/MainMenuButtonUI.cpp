// The main-menu button and the registered cash counter.
#include "ui/widgets/MainMenuButtonUI.h"

#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// Registers the menu button and the cash counter as screens; the button uses its own id as its
// text key and is relabelled on each Show, so a language change appears the next time it is shown.
MainMenuButtonUI::MainMenuButtonUI(UIHandler& nav) : UI(nav) {
    Relabel();
    Button.AddListener([this] { Nav().GoToMainMenu(); });
    Nav().RegisterScreen(this);
}

void MainMenuButtonUI::Relabel() { Button.text = Nav().language().GetText(Button.id); }

void MainMenuButtonUI::Show() {
    Relabel();
    UI::Show();
}

MainMenuButtonUI::~MainMenuButtonUI() {}

NavigationCashBoxUI::NavigationCashBoxUI(UIHandler& nav) : CashBoxUI(nav) { Nav().RegisterScreen(this); }

NavigationCashBoxUI::~NavigationCashBoxUI() {}

}  // namespace ringcraft
