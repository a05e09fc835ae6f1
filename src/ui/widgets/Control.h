// The uniform description of one on-screen control, so the CLI can list and press it and the renderer can
// find it.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "persistence/Json.h"

namespace ringcraft {

// A chart carries its series in its value: {"labels": [...], "series": [{"id", "label", "values"}], "marks"}.
enum class ControlKind { Button, Text, Image, Input, Slider, FillBar, Toggle, List, ListRow, Chart };

// "button", "text", "image", "input", "slider", "fillbar", "toggle", "list", "listrow", "chart".
const char* ControlKindName(ControlKind kind);

// Why an action on a control did not happen; the CLI reports the text as its error.
enum class ControlResult { Done, Hidden, NotInteractable, WrongKind };
const char* ControlResultText(ControlResult result);

class Control {
  public:
    Control() = default;
    Control(std::string id, ControlKind kind, std::string text = {});

    std::string id;  // "dialog.continue", "mainMenu.rankings"
    ControlKind kind = ControlKind::Text;
    std::string text;
    bool visible = true;
    bool interactable = true;
    // Slider value, fill amount, picture id, toggle state, ...; null when the kind carries none.
    Json value;
    // Label colour for the renderer ("black", "white", "#4CB848FF"); empty is the default colour.
    std::string textColor;
    // Range of a slider; Set clamps into it.
    float minValue = 0.0f;
    float maxValue = 1.0f;

    // Press listeners of a button (or toggle, list row), run in the order added. A press runs a copy of the
    // list, so a listener may clear the list or even destroy this control.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return listeners_.size(); }
    // Called after typed text replaced the field's text, and after a slider moved, with the new value.
    std::function<void(const std::string&)> onTextChanged;
    std::function<void(float)> onValueChanged;

    // A hidden or non-interactable control does nothing and says so. Press works on buttons, toggles
    // (flipping the boolean value first) and list rows; Type on inputs; Set on sliders. After Press returns
    // Done the control may no longer exist (an action can close its dialog).
    ControlResult Press();
    ControlResult Type(const std::string& newText);
    ControlResult Set(float newValue);

  private:
    ControlResult Usable() const;
    std::vector<std::function<void()>> listeners_;
};

// {"id","kind","text","visible","enabled","value"}.
Json ControlToJson(const Control& control);
Json ControlsToJson(const std::vector<Control*>& controls);

// The control with this id in the list, or null.
Control* FindControlIn(const std::vector<Control*>& controls, const std::string& id);

}  // namespace ringcraft
