// The base of every screen model: shown or hidden, a screen id, and its controls described the uniform way.
#pragma once
#include <string>
#include <vector>

#include "ui/widgets/Control.h"

namespace ringcraft {

class Boxer;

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

    // Setup hooks: the navigation controller hands a screen its arguments through these, always before
    // Show(). A screen overrides the ones it needs; the rest ignore them.
    // An event by name and id (undercard, past undercard, event review).
    virtual void SetEvent(const std::string& /*eventName*/, int /*eventId*/) {}
    // A boxer (boxer info, add-equipment, event history for a boxer); `check` is the info view's own flag.
    virtual void SetBoxer(const Boxer* /*boxer*/, bool /*check*/) {}
    // A person by ID (boxer info, coach info); `check` as above.
    virtual void SetPersonId(int /*id*/, bool /*check*/) {}
    // The booking screen: the boxer chosen beforehand (null when none) and the booking context.
    virtual void SetBooking(const Boxer* /*selectedBoxer*/, bool /*isMainEvent*/,
                            const std::string& /*eventName*/, int /*eventId*/) {}
    // The pack screen: turned to the equipment pack or not, and whether its own back button is usable.
    virtual void SetPackMode(bool /*equipmentPack*/, bool /*backUsable*/) {}
    // The gym: the player's gym level, whose rooms are switched on.
    virtual void SetGymLevel(int /*gymLevel*/) {}
    // Scrolling screens (the main menu) go back to their top.
    virtual void ScrollToTop() {}

  protected:
    bool shown_ = false;
};

}  // namespace ringcraft
