// The tier screen: pick the tier of the next fight for the boxer shown in the boxer information view.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Boxer.h"
#include "core/Enums.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class BoxerLevelViewUI : public UI {
  public:
    // One tier. Control ids: boxerLevel.tier.<Tier> (the button) and boxerLevel.tier.<Tier>.picture.
    struct TierButton {
        BoxingLevel level = BoxingLevel::Domestic;
        Control button;
        Control picture;
    };

    // Registers itself as the navigation controller's boxer-level screen.
    explicit BoxerLevelViewUI(UIHandler& nav);
    ~BoxerLevelViewUI() override;
    BoxerLevelViewUI(const BoxerLevelViewUI&) = delete;
    BoxerLevelViewUI& operator=(const BoxerLevelViewUI&) = delete;

    std::string Name() const override { return "boxerLevel"; }
    std::vector<Control*> Controls() override;

    // The boxer information view hands its boxer here before opening this screen; it is kept while hidden
    // so the back history can reopen the screen.
    void SetBoxer(const Boxer* boxer);
    void Show() override;

    // Whether the boxer may fight at that tier, from its overall statistic and followers.
    static bool TierEnabled(BoxingLevel level, float overallStat, std::int32_t followers);
    // `selectedLevel` is a tier name; an unknown name, a tier not open to the boxer or no boxer does nothing.
    // Otherwise stores it as the player's selected tier and opens the booking screen for the boxer.
    void SelectLevelForBoxer(const std::string& selectedLevel);

    std::optional<Boxer> boxer;
    std::vector<TierButton> tierButtons;  // World, Continental, National, Domestic
    Control backButton;                   // boxerLevel.back: the boxers list
    Control tutorialMarker;               // boxerLevel.marker
    // Authored label colours: open tiers, closed tiers; closed tier pictures take the grey material.
    std::string enabledTextColor = "white";
    std::string disabledTextColor = "grey";
    std::string disabledPictureMaterial = "grey";

  private:
    void Refresh();
};

}  // namespace ringcraft
