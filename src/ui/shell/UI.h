// The base of every screen model: shown or hidden, a screen id, and its controls described the uniform way.
#pragma once
#include <string>
#include <vector>

#include "ui/widgets/Control.h"

namespace ringcraft {

class UI {
  public:
    virtual ~UI() = default;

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

  protected:
    bool shown_ = false;
};

}  // namespace ringcraft
