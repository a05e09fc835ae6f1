// The statistics panel of the fight-over screen: each statistic now and its change over the fight.
#include "ui/widgets/FightOverPlayerStatUI.h"

#include <fmt/format.h>

namespace ringcraft {

namespace {
// Shows six statistics of a boxer with their change over a fight. CaptureBeforeFight stores the
// starting values, ShowPlayerStat later subtracts them from the current ones, and Controls copies
// the outcome into the on-screen controls. The capture has to come first, or the differences are
// taken from the initial zeros or an earlier capture. The order of these names is also the order
// of the bars, their controls and both arrays in ShowPlayerStat.
const char* const kStatNames[6] = {"chin", "power", "speed", "technique", "defense", "stamina"};
}

FightOverPlayerStatUI::FightOverPlayerStatUI()
    : name_("fight.stat.name", ControlKind::Text), close_("fight.stat.close", ControlKind::Button) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
        bars[i].label = kStatNames[i];
        barControls_[i] = Control(fmt::format("fight.stat.{}", kStatNames[i]), ControlKind::FillBar);
    }
    // The listener holds this object's address, so the panel must stay where it was constructed.
    close_.AddListener([this] { HidePlayerStat(); });
}

void FightOverPlayerStatUI::CaptureBeforeFight(const Boxer& b) {
    beforeFightChin = b.Chin();
    beforeFightPower = b.Power();
    beforeFightSpeed = b.Speed();
    beforeFightTechnique = b.Technique();
    beforeFightDefense = b.Defense();
    beforeFightStamina = b.Stamina();
}

void FightOverPlayerStatUI::ShowPlayerStat(const Boxer& b) {
    boxer = b;
    visible = true;
    nameLabel = b.FirstName + " " + b.LastName;
    const float now[6] = {b.Chin(), b.Power(), b.Speed(), b.Technique(), b.Defense(), b.Stamina()};
    const float before[6] = {beforeFightChin,      beforeFightPower,   beforeFightSpeed,
                             beforeFightTechnique, beforeFightDefense, beforeFightStamina};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        bars[i].value = now[i];
        // Chin going from 52 to 54 gives 2; a drop gives a negative number.
        bars[i].difference = now[i] - before[i];
    }
}

void FightOverPlayerStatUI::HidePlayerStat() {
    for (SkillBar& bar : bars) {
        bar.value = 0.0f;
        bar.difference = -1.0f;
    }
    // Cleared before onHidden runs, so the callback already finds the panel closed.
    visible = false;
    if (onHidden) onHidden();
}

void FightOverPlayerStatUI::Refresh() {
    name_.text = nameLabel;
    name_.visible = visible;
    close_.visible = visible;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        barControls_[i].visible = visible;
        barControls_[i].value =
            Json{{"value", FloatToJson(bars[i].value)}, {"difference", FloatToJson(bars[i].difference)}};
    }
}

std::vector<Control*> FightOverPlayerStatUI::Controls() {
    // The controls follow the public fields only through this call, so a later change to the
    // fields shows at the next Controls call.
    Refresh();
    std::vector<Control*> out{&name_};
    for (Control& c : barControls_) out.push_back(&c);
    out.push_back(&close_);
    return out;
}

}  // namespace ringcraft
