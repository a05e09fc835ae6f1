// The value bar: its fill over time and its text.
#include "ui/widgets/BoxerSkillBoxUI.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "persistence/Json.h"

namespace ringcraft {

// Fills a value bar over time. SetValue stores the figures and starts Fill, which passes the
// elapsed fraction to Apply on each frame; Apply sets the slider positions and text, and control()
// copies them into the control when asked. Hide skips to the end.
BoxerSkillBoxUI::BoxerSkillBoxUI(Scheduler& scheduler, std::string id, float totalSkillAmount,
                                 bool hasEquipmentSlider)
    : TotalSkillAmount(totalSkillAmount),
      hasEquipmentSlider(hasEquipmentSlider),
      scheduler_(scheduler),
      control_(std::move(id), ControlKind::FillBar) {
    Apply(0.0f);
}

BoxerSkillBoxUI::~BoxerSkillBoxUI() {
    if (routine_) scheduler_.Stop(routine_);
}

void BoxerSkillBoxUI::SetValue(float newSkill, float newEqSkill, float newDiff) {
    if (newEqSkill == 0.0f) newEqSkill = newSkill;
    skill = newSkill;
    eqSkill = newEqSkill;
    diff = newDiff;
    // An earlier fill would otherwise go on writing the same sliders beside the new one.
    if (routine_) scheduler_.Stop(routine_);
    routine_ = 0;
    // Start runs the first step at once; a routine that ends there returns 0.
    routine_ = scheduler_.Start(Fill());
}

void BoxerSkillBoxUI::Hide() {
    if (routine_) scheduler_.Stop(routine_);
    routine_ = 0;
    Apply(1.0f);
}

std::string BoxerSkillBoxUI::ValueText(float t) const {
    // nearbyint does the rounding, so 2.5 gives 2 and 3.5 gives 4; llround then only converts to
    // an integer.
    const long long shown = std::llround(std::nearbyint(static_cast<double>(t) * eqSkill));
    std::string number = FormatComposite("{0:N0}", {shown});
    // The gain is not scaled by t: a diff of 3 reads (+3) from the first frame while the number
    // counts up.
    if (diff > -1.0f) return "<color=green>(+" + FormatComposite("{0}", {diff}) + ")</color>  " + number;
    return number;
}

void BoxerSkillBoxUI::Apply(float t) {
    // A bar without an authored maximum stays empty rather than dividing by nothing.
    const float scale = TotalSkillAmount > 0.0f ? t / TotalSkillAmount : 0.0f;
    // A skill of 60 with a maximum of 120 stands at 0.25 when t is 0.5.
    mainSlider = skill * scale;
    equipmentSlider = hasEquipmentSlider ? eqSkill * scale : 0.0f;
    text = ValueText(t);
}

Routine BoxerSkillBoxUI::Fill() {
    const double start = scheduler_.RealTime();
    for (;;) {
        const float t = static_cast<float>(std::min(1.0, (scheduler_.RealTime() - start) / kFillSeconds));
        Apply(t);
        if (t >= 1.0f) break;
        co_await NextFrame{};
    }
    routine_ = 0;
}

Control& BoxerSkillBoxUI::control() {
    control_.text = text;
    Json value = Json::object();
    value["value"] = FloatToJson(mainSlider);
    if (hasEquipmentSlider) value["equipment"] = FloatToJson(equipmentSlider);
    control_.value = std::move(value);
    return control_;
}

}  // namespace ringcraft
