// The gym screen: the gym's popularity and upgrade button on the first screen, the paying sponsors on the
// second.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Sponsor.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class GymViewUI : public UI {
  public:
    // One row of the sponsor list.
    struct SponsorItem {
        std::int32_t sponsorId = 0;
        Control picture;
        Control name;
        Control payout;
        // The row's first child is turned by this many degrees (the second row faces the other way).
        float firstChildRotation = 0.0f;
    };

    // Registers with the navigation controller as its gym screen and hands the upgrade button to the gym.
    explicit GymViewUI(UIHandler& nav);
    ~GymViewUI() override;
    GymViewUI(const GymViewUI&) = delete;
    GymViewUI& operator=(const GymViewUI&) = delete;

    std::string Name() const override { return "gymView"; }
    // The controls of the sub-screen shown now.
    std::vector<Control*> Controls() override;

    // Opens the gym room, fills popularity and sponsors, then shows the first screen.
    void Show() override;
    // Closes the gym room.
    void Hide() override;
    // The rooms of this gym level are switched on (and the level's text follows).
    void SetGymLevel(int gymLevel);

    void ShowFirstScreen();
    void ShowSecondScreen();
    bool FirstScreenShown() const { return firstScreen_; }
    bool SecondScreenShown() const { return secondScreen_; }

    int roomsLevel = 1;
    Control levelText{"gym.level", ControlKind::Text};
    // One per room of the gym, in order: "gym.room.<id>" with the room's name, its value {"level": the level
    // that switches it on, "lit": whether this gym has it}.
    std::vector<Control> rooms;
    Control UpgradeGymButton{"gym.upgrade", ControlKind::Button};
    // Popularity in percent, 20 to 100; shown only.
    Control popularitySlider{"gym.popularity", ControlKind::Slider};
    Control popularityText{"gym.popularity.text", ControlKind::Text};
    Control popularityHelp;  // gym.popularity.help: what the popularity is made of and what it does
    Control sponsorsButton{"gym.sponsors", ControlKind::Button};
    Control backButton{"gym.back", ControlKind::Button};
    std::vector<Sponsor> allSponsors;
    std::vector<SponsorItem> sponsorItems;

  private:
    void RebuildSponsors();
    void RefreshRooms();

    bool firstScreen_ = false;
    bool secondScreen_ = false;
};

}  // namespace ringcraft
