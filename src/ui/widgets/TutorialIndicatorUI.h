// The tutorial's pointing hand: shown over the screens, placed relative to a target control or screen.
#pragma once
#include <string>
#include <vector>

#include "ui/shell/UI.h"

namespace ringcraft {

class TutorialIndicatorUI : public UI {
  public:
    // Registers as a screen and as the navigation controller's Indicator.
    explicit TutorialIndicatorUI(UIHandler& nav);
    ~TutorialIndicatorUI() override;
    TutorialIndicatorUI(const TutorialIndicatorUI&) = delete;
    TutorialIndicatorUI& operator=(const TutorialIndicatorUI&) = delete;

    // The parent the hand returns to after each placement (the renderer's overlay layer).
    static constexpr const char* kDefaultParent = "default";

    std::string Name() const override { return "tutorialHand"; }
    std::vector<Control*> Controls() override { return {&Hand}; }
    void Show() override;
    void Hide() override;

    // Places the hand at (x, y) in the local space of `target` (a screen or control id), turned by
    // `rotation` degrees, then keeps it under the default parent. The hand's visibility is not changed.
    void PlaceAt(const std::string& target, float x, float y, float rotation = 0.0f);
    // Moves only the vertical position in the space of a new target (the horizontal one stays).
    void PlaceAbove(const std::string& target, float y);

    const std::string& Target() const { return target_; }
    float X() const { return x_; }
    float Y() const { return y_; }
    float Rotation() const { return rotation_; }

    // tutorial.hand; value {"target","x","y","rotation","parent"}.
    Control Hand{"tutorial.hand", ControlKind::Image};

  private:
    void Publish();

    std::string target_;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float rotation_ = 0.0f;
};

}  // namespace ringcraft
