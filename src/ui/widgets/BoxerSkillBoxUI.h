// The value bar every view of boxers and staff uses: a main slider, an optional equipment slider and the
// value text, filled over a fifth of a second.
#pragma once
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class BoxerSkillBoxUI {
  public:
    static constexpr double kFillSeconds = 0.2;

    // `id` is the bar's control id ("boxerInfo.stat.chin"); `totalSkillAmount` the authored maximum.
    BoxerSkillBoxUI(Scheduler& scheduler, std::string id, float totalSkillAmount,
                    bool hasEquipmentSlider = true);
    // Stops a running fill.
    ~BoxerSkillBoxUI();
    BoxerSkillBoxUI(const BoxerSkillBoxUI&) = delete;
    BoxerSkillBoxUI& operator=(const BoxerSkillBoxUI&) = delete;

    // Remembers the values (an equipment value of 0 counts as the plain one) and fills the bar from empty
    // over kFillSeconds. `diff` above -1 puts the gain in front of the number in green; others pass -1.
    void SetValue(float skill, float eqSkill, float diff = -1.0f);
    // A hidden bar shows its final values at once.
    void Hide();
    bool Filling() const { return routine_ != 0; }

    // The number as the bar writes it at fill fraction t: t x eqSkill rounded (halves to even), with groups.
    std::string ValueText(float t) const;

    float TotalSkillAmount;
    bool hasEquipmentSlider;
    float skill = 0.0f;
    float eqSkill = 0.0f;
    float diff = -1.0f;
    // What the bar shows now: slider positions 0..1 and the text.
    float mainSlider = 0.0f;
    float equipmentSlider = 0.0f;
    std::string text;

    // One fill bar: text is the value text, value {"value": main slider, "equipment": equipment slider}.
    Control& control();
    std::vector<Control*> Controls() { return {&control()}; }

  private:
    void Apply(float t);
    Routine Fill();

    Scheduler& scheduler_;
    Control control_;
    Scheduler::Id routine_ = 0;
};

}  // namespace ringcraft
