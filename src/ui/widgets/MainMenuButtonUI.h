// The button that returns to the main menu, and the cash counter as the navigation controller shows it.
#pragma once
#include <string>
#include <vector>

#include "ui/shell/UI.h"
#include "ui/widgets/CashBoxUI.h"

namespace ringcraft {

// Shown over most screens (the navigation controller decides); pressing it goes to the main menu.
class MainMenuButtonUI : public UI {
  public:
    // Registers as a screen and as the navigation controller's menu button.
    explicit MainMenuButtonUI(UIHandler& nav);
    ~MainMenuButtonUI() override;
    MainMenuButtonUI(const MainMenuButtonUI&) = delete;
    MainMenuButtonUI& operator=(const MainMenuButtonUI&) = delete;

    std::string Name() const override { return "mainMenuButton"; }
    std::vector<Control*> Controls() override { return {&Button}; }
    // Relabels the button in the current language.
    void Show() override;

    Control Button{"mainMenuButton.menu", ControlKind::Button};

  private:
    void Relabel();
};

// The one cash counter on screen: registered, so the CLI lists it, and set as the controller's CashBox
// for as long as it lives.
class NavigationCashBoxUI : public CashBoxUI {
  public:
    explicit NavigationCashBoxUI(UIHandler& nav);
    ~NavigationCashBoxUI() override;
};

}  // namespace ringcraft
