// The pointing hand's place as model data; the renderer draws it over whatever it points at.
#include "ui/widgets/TutorialIndicatorUI.h"

#include "ui/shell/UIHandler.h"

namespace ringcraft {

// Keeps the hand's target, offset and rotation and writes them as one JSON value into the Hand
// control. The constructor hides the hand, publishes the initial placement and registers the
// screen; each placement call changes the fields and publishes again, while Show and Hide leave
// the placement alone.
TutorialIndicatorUI::TutorialIndicatorUI(UIHandler& nav) : UI(nav) {
    Hand.visible = false;
    Publish();
    Nav().RegisterScreen(this);
}

TutorialIndicatorUI::~TutorialIndicatorUI() {}

void TutorialIndicatorUI::Show() {
    UI::Show();
    Hand.visible = true;
}

void TutorialIndicatorUI::Hide() {
    UI::Hide();
    Hand.visible = false;
}

void TutorialIndicatorUI::PlaceAt(const std::string& target, float x, float y, float rotation) {
    target_ = target;
    x_ = x;
    y_ = y;
    rotation_ = rotation;
    Publish();
}

// The rotation also stays from the last placement: a hand turned by 90 degrees is still turned
// over the new target.
void TutorialIndicatorUI::PlaceAbove(const std::string& target, float y) {
    target_ = target;
    y_ = y;
    Publish();
}

void TutorialIndicatorUI::Publish() {
    Hand.value = Json{{"target", target_},
                      {"x", FloatToJson(x_)},
                      {"y", FloatToJson(y_)},
                      {"rotation", FloatToJson(rotation_)},
                      {"parent", kDefaultParent}};
}

}  // namespace ringcraft
