// The information page of a coach the player holds: name, picture, the four coach bars, specialization and
// style, and a chat button that engages the coach again.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class CoachInfoViewUI : public UI {
  public:
    // Registers itself as the navigation controller's CoachInfoView.
    explicit CoachInfoViewUI(UIHandler& nav);
    ~CoachInfoViewUI() override;
    CoachInfoViewUI(const CoachInfoViewUI&) = delete;
    CoachInfoViewUI& operator=(const CoachInfoViewUI&) = delete;

    std::string Name() const override { return "coachInfo"; }
    std::vector<Control*> Controls() override;

    // From OpenCoachInfoView, before Show: the coach to show by its ID.
    void SetPersonId(int coachID);
    void Show() override;
    // The chat button: the coach's engagement.
    void TalkToCoach();

    std::optional<std::int32_t> coachId() const { return coachId_; }

    Control name{"coachInfo.name", ControlKind::Text};         // "First Last"
    Control picture{"coachInfo.picture", ControlKind::Image};  // value the picture id
    // coachInfo.bar.Knowledge, .Ability, .Communication, .Discipline: text the value, value the fill 0..1.
    std::vector<Control> bars;
    // What each value does: coachInfo.bar.<value>.help.
    std::vector<Control> barHelps;
    Control specialization{"coachInfo.specialization", ControlKind::Text};  // the Specialization name
    Control style{"coachInfo.style", ControlKind::Text};                    // the CoachingStyle name
    Control chat{"coachInfo.chat", ControlKind::Button};
    Control back{"coachInfo.back", ControlKind::Button};

  private:
    void Fill();

    std::optional<std::int32_t> coachId_;
};

}  // namespace ringcraft
