// The main menu: a scrolling list of buttons that open the game's screens, and its demonstration scroll.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scheduler.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class CareerHistory;

class UIHandler;

class MainMenuUI : public UI {
  public:
    // Registers as a screen and as the navigation controller's main menu. Without a scheduler the menu does
    // not scroll by itself; without a career history it shows no news count.
    MainMenuUI(UIHandler& nav, Scheduler* scheduler, const CareerHistory* history);
    ~MainMenuUI() override;
    MainMenuUI(const MainMenuUI&) = delete;
    MainMenuUI& operator=(const MainMenuUI&) = delete;

    std::string Name() const override { return "mainMenu"; }
    // Buttons whose screen does not exist are hidden; looked at afresh on every call, since screens come
    // and go after the menu.
    std::vector<Control*> Controls() override;
    void Show() override;
    void ScrollToTop() override;

    // Scroll position, 0 the top and 1 the bottom.
    Control Scroll{"mainMenu.scroll", ControlKind::Slider};

    Control Boxers{"mainMenu.boxers", ControlKind::Button};
    Control Staff{"mainMenu.staff", ControlKind::Button};
    Control Stable{"mainMenu.stable", ControlKind::Button};
    Control Fights{"mainMenu.fights", ControlKind::Button};
    Control Events{"mainMenu.events", ControlKind::Button};
    Control Rankings{"mainMenu.rankings", ControlKind::Button};
    Control Promoters{"mainMenu.promoters", ControlKind::Button};
    Control Finances{"mainMenu.finances", ControlKind::Button};
    Control Bank{"mainMenu.bank", ControlKind::Button};
    Control StoreButton{"mainMenu.store", ControlKind::Button};
    Control Packs{"mainMenu.packs", ControlKind::Button};
    Control Gym{"mainMenu.gym", ControlKind::Button};
    Control ObjectivesButton{"mainMenu.objectives", ControlKind::Button};
    // The news, with the number not yet read ("News (3)").
    Control News{"mainMenu.news", ControlKind::Button};
    // At the start of a returning player's session, while what happened since the last visit is unread: how
    // much there is; pressing it opens the news.
    Control NewsBanner{"mainMenu.newsBanner", ControlKind::Button};
    Control Settings{"mainMenu.settings", ControlKind::Button};
    // Books a new main event; with no main event left today it opens the fight-info screen instead,
    // which offers the wait for another one.
    Control Book{"mainMenu.book", ControlKind::Button};

    // The end-of-tutorial demonstration: to the bottom over 2 seconds, 1 second still, back to the top
    // over 2 seconds. A demonstration still running starts over.
    void AutoScrollMainMenu();
    bool AutoScrolling() const;
    float ScrollPosition() const;

  private:
    struct Entry {
        Control* button;
        // The id of the screen the button opens.
        std::string_view screen;
        std::function<void(UIHandler&)> open;
    };
    // Button labels from the current language: on every showing, so a language change reaches them.
    void Relabel();
    void RefreshButtons();
    void SetScroll(float position);
    Routine ScrollRoutine();

    std::vector<Entry> entries_;
    Scheduler* scheduler_ = nullptr;
    const CareerHistory* history_ = nullptr;
    Scheduler::Id scroll_ = 0;
};

}  // namespace ringcraft
