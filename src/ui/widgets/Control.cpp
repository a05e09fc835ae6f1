// Control actions and their JSON description.
#include "ui/widgets/Control.h"

#include <algorithm>

namespace ringcraft {

// Carries out press, type and set actions on a control and describes controls as JSON. Press, Type
// and Set check the kind first, then Usable, and change state only when both pass, so a refused
// action leaves the control as it was. The new value or text is stored before callbacks run, so a
// callback that reads the control sees the new state.
const char* ControlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return "button";
        case ControlKind::Text:
            return "text";
        case ControlKind::Image:
            return "image";
        case ControlKind::Input:
            return "input";
        case ControlKind::Slider:
            return "slider";
        case ControlKind::FillBar:
            return "fillbar";
        case ControlKind::Toggle:
            return "toggle";
        case ControlKind::List:
            return "list";
        case ControlKind::ListRow:
            return "listrow";
        case ControlKind::Chart:
            return "chart";
    }
    return "text";
}

const char* ControlResultText(ControlResult result) {
    switch (result) {
        case ControlResult::Done:
            return "done";
        case ControlResult::Hidden:
            return "control is hidden";
        case ControlResult::NotInteractable:
            return "control is not interactable";
        case ControlResult::WrongKind:
            return "control does not take that action";
    }
    return "";
}

Control::Control(std::string id_, ControlKind kind_, std::string text_)
    : id(std::move(id_)), kind(kind_), text(std::move(text_)) {}

void Control::AddListener(std::function<void()> listener) {
    // Calling an empty std::function throws, so empty listeners are dropped here and Press can run
    // its list unchecked.
    if (listener) listeners_.push_back(std::move(listener));
}

void Control::RemoveAllListeners() { listeners_.clear(); }

// Visibility is tested first, so a control that is both hidden and disabled reports Hidden.
ControlResult Control::Usable() const {
    if (!visible) return ControlResult::Hidden;
    if (!interactable) return ControlResult::NotInteractable;
    return ControlResult::Done;
}

ControlResult Control::Press() {
    if (kind != ControlKind::Button && kind != ControlKind::Toggle && kind != ControlKind::ListRow)
        return ControlResult::WrongKind;
    if (auto r = Usable(); r != ControlResult::Done) return r;
    // A value that is not a boolean counts as off: a toggle starting with null becomes true on its
    // first press and false on the second.
    if (kind == ControlKind::Toggle) value = !(value.is_boolean() && value.get<bool>());
    // A listener may destroy this control: run a copy and touch no member afterwards.
    auto run = listeners_;
    // A listener added during this loop goes into the member list, not the copy, so it first runs
    // on the next press.
    for (auto& listener : run) listener();
    return ControlResult::Done;
}

ControlResult Control::Type(const std::string& newText) {
    if (kind != ControlKind::Input) return ControlResult::WrongKind;
    if (auto r = Usable(); r != ControlResult::Done) return r;
    text = newText;
    if (onTextChanged) {
        // The copy keeps the running function alive if it assigns a new onTextChanged.
        auto callback = onTextChanged;
        callback(text);
    }
    return ControlResult::Done;
}

ControlResult Control::Set(float newValue) {
    if (kind != ControlKind::Slider) return ControlResult::WrongKind;
    if (auto r = Usable(); r != ControlResult::Done) return r;
    // std::clamp needs its lower bound first, so a reversed range is put in order: with minValue
    // 10 and maxValue 0, setting 12 stores 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would stick in the slider forever; treat it as the bottom of the range.
    float v = newValue != newValue ? lo : std::clamp(newValue, lo, hi);
    value = FloatToJson(v);
    // The callback receives the clamped number rather than the requested one, and runs even when
    // the value did not change.
    if (onValueChanged) {
        auto callback = onValueChanged;
        callback(v);
    }
    return ControlResult::Done;
}

Json ControlToJson(const Control& control) {
    Json j = Json::object();
    j["id"] = control.id;
    j["kind"] = ControlKindName(control.kind);
    j["text"] = control.text;
    j["visible"] = control.visible;
    j["enabled"] = control.interactable;
    j["value"] = control.value;
    return j;
}

Json ControlsToJson(const std::vector<Control*>& controls) {
    Json a = Json::array();
    // Null entries are skipped, so the array can be shorter than the list.
    for (const Control* c : controls)
        if (c) a.push_back(ControlToJson(*c));
    return a;
}

Control* FindControlIn(const std::vector<Control*>& controls, const std::string& id) {
    // With duplicate ids the first in list order wins.
    for (Control* c : controls)
        if (c && c->id == id) return c;
    return nullptr;
}

}  // namespace ringcraft
