// Controls: what each kind accepts, refusals when hidden or disabled, and the CLI description.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/widgets/Control.h"

namespace ringcraft {
namespace {

// These tests drive single controls directly, without a screen or a handler around them. Press(),
// Type() and Set() answer with a ControlResult, and a refused call leaves the control's state and
// its listeners untouched. An accepted call changes the control first and then reports the new
// value through its callback, which the tests catch in local variables captured by reference. The
// last tests cover the lookup and JSON helpers and a listener list that changes while it is being
// run.
TEST(ControlTest, ActionsAreRefusedWhenHiddenDisabledOrOfTheWrongKind) {
    int presses = 0;
    Control button("x.ok", ControlKind::Button, "OK");
    button.AddListener([&] { ++presses; });
    Control input("x.name", ControlKind::Input);
    Control slider("x.vol", ControlKind::Slider);

    button.visible = false;
    EXPECT_EQ(button.Press(), ControlResult::Hidden);
    button.visible = true;
    button.interactable = false;
    EXPECT_EQ(button.Press(), ControlResult::NotInteractable);
    // Neither the hidden nor the disabled press reached the listener.
    EXPECT_EQ(presses, 0);
    button.interactable = true;
    EXPECT_EQ(button.Press(), ControlResult::Done);
    EXPECT_EQ(presses, 1);

    EXPECT_EQ(button.Type("a"), ControlResult::WrongKind);
    EXPECT_EQ(input.Press(), ControlResult::WrongKind);
    EXPECT_EQ(input.Set(0.5f), ControlResult::WrongKind);
    EXPECT_EQ(slider.Type("a"), ControlResult::WrongKind);
    input.interactable = false;
    // The kind is right here, so the refusal comes from the disabled state alone.
    EXPECT_EQ(input.Type("a"), ControlResult::NotInteractable);
    EXPECT_EQ(input.text, "");
}

TEST(ControlTest, TypingAndSlidingReportTheNewValue) {
    Control input("x.name", ControlKind::Input, "old");
    std::string typed;
    input.onTextChanged = [&](const std::string& t) { typed = t; };
    input.Type("new text");
    EXPECT_EQ(input.text, "new text");
    EXPECT_EQ(typed, "new text");

    Control slider("x.vol", ControlKind::Slider);
    slider.minValue = -80.0f;
    slider.maxValue = 0.0f;
    // 1.0 lies outside the slider's range, so a callback that never ran would show up in the first
    // case.
    float seen = 1.0f;
    slider.onValueChanged = [&](float v) { seen = v; };
    struct Case {
        float in, out;
    };
    // The range is -80 to 0: 5 is cut to 0 and -100 to -80. NaN compares false with everything, so
    // a plain clamp would let it through; it has to end at the minimum.
    for (Case c : {Case{-20.0f, -20.0f}, Case{5.0f, 0.0f}, Case{-100.0f, -80.0f}, Case{NAN, -80.0f}}) {
        slider.Set(c.in);
        EXPECT_EQ(seen, c.out) << c.in;
        EXPECT_EQ(slider.value.get<float>(), c.out) << c.in;
    }
}

TEST(ControlTest, ToggleFlipsAndJsonHasTheCliFields) {
    Control toggle("x.music", ControlKind::Toggle, "Music");
    toggle.Press();
    EXPECT_EQ(toggle.value, true);
    toggle.Press();
    EXPECT_EQ(toggle.value, false);

    toggle.interactable = false;
    Json j = ControlToJson(toggle);
    // Comparing the dumped string fixes the order of the fields as well as their values; "enabled"
    // reflects interactable.
    EXPECT_EQ(
        j.dump(),
        R"({"id":"x.music","kind":"toggle","text":"Music","visible":true,"enabled":false,"value":false})");

    Control a("a", ControlKind::Text), b("b", ControlKind::Image);
    std::vector<Control*> list{&a, &b};
    EXPECT_EQ(FindControlIn(list, "b"), &b);
    EXPECT_EQ(FindControlIn(list, "c"), nullptr);
    EXPECT_EQ(ControlsToJson(list).size(), 2u);
}

// Press() must not walk the live list: the first listener empties it while it is itself still
// running, and the second is still due.
TEST(ControlTest, AListenerMayClearTheListDuringAPress) {
    Control button("x.ok", ControlKind::Button);
    int first = 0, second = 0;
    button.AddListener([&] {
        ++first;
        button.RemoveAllListeners();
    });
    button.AddListener([&] { ++second; });
    button.Press();
    button.Press();
    // The press that cleared the list still ran every listener it started with; the next ran none.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace ringcraft
