// The pop-up in which the player names a new main event: the input field, the label that echoes it, confirm.
#pragma once
#include <string>
#include <vector>

#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class MainEventNamePopupUI : public UI {
  public:
    // Registers with the navigation controller as its event-naming pop-up.
    explicit MainEventNamePopupUI(UIHandler& nav);
    ~MainEventNamePopupUI() override;
    MainEventNamePopupUI(const MainEventNamePopupUI&) = delete;
    MainEventNamePopupUI& operator=(const MainEventNamePopupUI&) = delete;

    std::string Name() const override { return "mainEventNamePopup"; }
    // An empty label shows the prompt ("popup.setname"); the confirm button is relabelled in the current
    // language.
    void Show() override;
    std::vector<Control*> Controls() override;

    // Both carry the player's own words: value {"plainText": true} tells the renderer never to read markup
    // (colour tags) in them.
    Control input{"eventName.input", ControlKind::Input};
    Control label{"eventName.label", ControlKind::Text};
    // Confirms the name on the booking desk.
    Control confirm{"eventName.confirm", ControlKind::Button};

    // Empties the field and the label.
    void Clear();
};

}  // namespace ringcraft
