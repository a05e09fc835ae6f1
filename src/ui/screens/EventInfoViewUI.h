// An event's page, of two kinds: an upcoming event ("eventInfo": its main fight, the way to add undercards
// while the event may take them, the undercard list) and a past one ("pastEvent": its main fight and
// result, the way to its review, its fought undercards).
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

class EventInfoViewUI : public UI {
  public:
    enum class Kind { Upcoming, Past };
    // Seconds of real time between two checks of an upcoming event's add-undercard control.
    static constexpr double kCheckInterval = 2.0;

    EventInfoViewUI(UIHandler& nav, Kind kind, Scheduler& scheduler);
    ~EventInfoViewUI() override;
    EventInfoViewUI(const EventInfoViewUI&) = delete;
    EventInfoViewUI& operator=(const EventInfoViewUI&) = delete;

    std::string Name() const override { return kind_ == Kind::Upcoming ? "eventInfo" : "pastEvent"; }
    Kind kind() const { return kind_; }
    // Sets the page up. On an upcoming event's page the way back is closed and the pointer shown while the
    // tutorial runs.
    void Show() override;
    // As Show, with the way back closed and the pointer shown.
    void ShowTutorial();
    // Stops the periodic check and hides the undercard list.
    void Hide() override;
    void SetEvent(const std::string& eventName, int eventId);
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

    // The event's undercards, of the page's kind.
    UndercardListUI Undercards;

    Control& AddUndercardButton() { return addUndercard_; }
    Control& BackButton() { return back_; }
    const Control& EventName() const { return eventName_; }
    const Control& PlayerNick() const { return playerNick_; }
    const Control& OpponentNick() const { return opponentNick_; }
    const Control& Pointer() const { return pointer_; }
    const Control& Result() const { return result_; }

  private:
    // The shown event among the player's events of the page's kind; null when it is not (or no longer) there.
    UpcomingEvents* CurrentEvent() const;
    void AddUndercard();
    void StopCheck();
    // The control id under the page's prefix ("eventInfo.name", "pastEvent.name").
    std::string Id(const char* part) const;

    Kind kind_;
    Scheduler& scheduler_;
    Scheduler::Id check_ = 0;

    Control eventName_{Id("name"), ControlKind::Text};
    Control playerPicture_{Id("player.picture"), ControlKind::Image};
    Control playerNick_{Id("player.nick"), ControlKind::Text};
    Control opponentPicture_{Id("opponent.picture"), ControlKind::Image};
    Control opponentNick_{Id("opponent.nick"), ControlKind::Text};
    Control addUndercard_{Id("addUndercard"), ControlKind::Button};  // upcoming only
    Control result_{Id("result"), ControlKind::Text};                // past only
    Control review_{Id("review"), ControlKind::Button};              // past only
    Control card_{Id("card"), ControlKind::Button};                  // past only: the main fight's card
    Control back_{Id("back"), ControlKind::Button};
    Control pointer_{Id("pointer"), ControlKind::Image};
};

}  // namespace ringcraft
