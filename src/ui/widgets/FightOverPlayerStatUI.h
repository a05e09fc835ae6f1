// The panel of the player's boxer's statistics before and after a fight, shown on the fight-over screen.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Boxer.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class FightOverPlayerStatUI {
  public:
    // One statistic: its value now and the change since the fight started (-1 when reset).
    struct SkillBar {
        std::string label;
        float value = 0.0f;
        float difference = -1.0f;
    };

    FightOverPlayerStatUI();

    float beforeFightChin = 0.0f;
    float beforeFightPower = 0.0f;
    float beforeFightSpeed = 0.0f;
    float beforeFightTechnique = 0.0f;
    float beforeFightDefense = 0.0f;
    float beforeFightStamina = 0.0f;

    // The boxer after the fight (a copy taken when the panel opened).
    std::optional<Boxer> boxer;
    bool visible = false;
    std::string nameLabel;
    // Chin, power, speed, technique, defense, stamina.
    std::array<SkillBar, 6> bars;

    // Runs after the panel closes (the champion's offer).
    std::function<void()> onHidden;

    // Takes the six base statistics as the values before the fight.
    void CaptureBeforeFight(const Boxer& b);
    void ShowPlayerStat(const Boxer& b);
    void HidePlayerStat();

    // "fight.stat.name", "fight.stat.chin" .. "fight.stat.stamina" (value {"value","difference"}),
    // "fight.stat.close".
    std::vector<Control*> Controls();

  private:
    void Refresh();
    Control name_;
    std::array<Control, 6> barControls_;
    Control close_;
};

}  // namespace ringcraft
