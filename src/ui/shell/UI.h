// The base of every screen model: shown or hidden, a screen id, and its controls described the uniform way.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/Control.h"

namespace ringcraft {

class UIHandler;

class UI {
  public:
    // A piece that never navigates (a bare cash counter, the dialog layer the controller owns).
    UI() = default;
    // A screen and the navigation controller it opens, registers with and leaves through.
    explicit UI(UIHandler& nav) : nav_(&nav) {}
    // Leaves the list of screens of the controller it registered with.
    virtual ~UI();
    UI(const UI&) = delete;
    UI& operator=(const UI&) = delete;

    // In this slot order: screens override them to refresh what they show.
    virtual void Show() { shown_ = true; }
    virtual void Hide() { shown_ = false; }

    bool IsShown() const { return shown_; }
    // The screen id the CLI reports ("mainMenu", "dialogBox").
    virtual std::string Name() const = 0;
    // The controls the screen shows now; pointers stay valid until the screen changes its content.
    virtual std::vector<Control*> Controls() { return {}; }
    Control* FindControl(const std::string& id) { return FindControlIn(Controls(), id); }

    // A screen's own arguments are setters of its class, which the navigation controller calls through
    // UIHandler::OpenAs before Show().
    // Scrolling screens (the main menu) go back to their top.
    virtual void ScrollToTop() {}

    // The navigation controller the screen was built with; a screen built without one that navigates stops
    // the program with a line in the log.
    UIHandler& Nav() const;
    // While the tutorial runs (through Nav()).
    bool TutorialRunning() const;
    // A dialog button's action that closes the top dialog.
    std::function<void()> DialogCloser() const;

  protected:
    bool shown_ = false;

  private:
    friend class UIHandler;  // keeps registeredWith_
    UIHandler* nav_ = nullptr;
    UIHandler* registeredWith_ = nullptr;
};

}  // namespace ringcraft
