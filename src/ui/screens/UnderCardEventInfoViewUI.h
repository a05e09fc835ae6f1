// An upcoming event's page: its main fight, the way to add undercards while the event may take them, and
// the undercard list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "ui/screens/UndercardListUI.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class UpcomingEvents;

class UnderCardEventInfoViewUI : public UI {
  public:
    static constexpr double kCheckInterval = 2.0;

    explicit UnderCardEventInfoViewUI(Scheduler& scheduler);
    ~UnderCardEventInfoViewUI() override;
    UnderCardEventInfoViewUI(const UnderCardEventInfoViewUI&) = delete;
    UnderCardEventInfoViewUI& operator=(const UnderCardEventInfoViewUI&) = delete;

    std::string Name() const override { return "eventInfo"; }
    // Sets the page up; while the tutorial runs the way back is closed and the pointer shown.
    void Show() override;
    void ShowTutorial();
    // Stops the periodic check and hides the undercard list.
    void Hide() override;
    void SetEvent(const std::string& eventName, int eventId) override;
    std::vector<Control*> Controls() override;

    void SetupPage();
    // The main fight is more than 5 minutes away.
    bool IsAddFight(const UpcomingEvents& event) const;
    // Every 2 s of real time: the add-undercard control is usable exactly while the event may take one.
    Routine TwoSeconedCheck();
    bool CheckRunning() const;

    // The event shown, set by the navigation controller before Show.
    std::string tempEventName;
    std::int32_t tempEventId = -1;

    UndercardListUI UnderCardEventList{UndercardListUI::Kind::Upcoming};

    Control& AddUndercardButton() { return addUndercard_; }
    Control& BackButton() { return back_; }
    const Control& EventName() const { return eventName_; }
    const Control& PlayerNick() const { return playerNick_; }
    const Control& OpponentNick() const { return opponentNick_; }
    const Control& Pointer() const { return pointer_; }

  private:
    // The shown event in the player's upcoming events; null when it is not (or no longer) there.
    UpcomingEvents* CurrentEvent() const;
    void AddUndercard();
    void StopCheck();

    Scheduler& scheduler_;
    Scheduler::Id check_ = 0;

    Control eventName_{"eventInfo.name", ControlKind::Text};
    Control playerPicture_{"eventInfo.player.picture", ControlKind::Image};
    Control playerNick_{"eventInfo.player.nick", ControlKind::Text};
    Control opponentPicture_{"eventInfo.opponent.picture", ControlKind::Image};
    Control opponentNick_{"eventInfo.opponent.nick", ControlKind::Text};
    Control addUndercard_{"eventInfo.addUndercard", ControlKind::Button};
    Control back_{"eventInfo.back", ControlKind::Button};
    Control pointer_{"eventInfo.pointer", ControlKind::Image};
};

}  // namespace ringcraft
