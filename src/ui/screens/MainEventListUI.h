// The list of upcoming events on the fight-info screen, with the paid skip of an event's waiting time.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Fight.h"
#include "platform/Scheduler.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class BankHandler;
class TimeController;
class UpcomingEvents;

class MainEventListUI : public UI {
  public:
    static constexpr double kCheckInterval = 2.0;

    // Skips are charged to `bank`; the countdown and the events left come from `allowance`.
    MainEventListUI(UIHandler& nav, Scheduler& scheduler, BankHandler& bank, const TimeController& allowance);
    ~MainEventListUI() override;
    MainEventListUI(const MainEventListUI&) = delete;
    MainEventListUI& operator=(const MainEventListUI&) = delete;

    // The list the fight-info screen shows and hides with itself.

    std::string Name() const override { return "events"; }
    // Rebuilds the rows and starts their periodic checks.
    void Show() override;
    // Stops the checks, removes the confirmation box and the rows.
    void Hide() override;
    std::vector<Control*> Controls() override;

    void Refresh();
    // One row per event whose main fight is still upcoming, in list order, each with its periodic check.
    void CreateFightList(std::vector<UpcomingEvents>& events);
    // More than 6 minutes away, 1500 affordable, no tutorial running.
    bool IsSkipFightTime(const UpcomingEvents& event) const;
    // Places the confirmation box over the list, only while the event is more than 6 minutes away.
    void CreateConfirmationDialouge(const UpcomingEvents& event);
    // The paid skip of `event` (an entry of the player's upcoming events), the warning when it is now less
    // than a minute away, then the list is rebuilt.
    void SkipFightForMinutes(UpcomingEvents& event);
    // Every 2 s of real time: the skip control is usable exactly while skipping the event is allowed.
    Routine TwoSeconedCheck(std::int32_t eventId, std::int64_t mainFightTime, Control* control);
    void StopChecks();

    // One row: the holder of the event's main fight it shows and its labels and pictures.
    struct MainEventFightBoxUI {
        Fight thisFight;
        // The event by ID and its main fight's stored time, which together find it even when IDs are shared.
        std::int32_t eventId = 0;
        std::int64_t mainFightTime = 0;
        std::string eventName;
        Control row, playerNick, playerCard, opponentCard, opponentNick, time, date, skip;
        Scheduler::Id check = 0;
    };
    using Row = MainEventFightBoxUI;
    const std::vector<std::unique_ptr<Row>>& Rows() const { return rows_; }
    // The row of the first event with this ID, or null.
    Row* FindRow(std::int32_t eventId);
    bool ConfirmationShown() const { return pending_.has_value(); }
    // The periodic checks running now.
    std::size_t RunningChecks() const;

  private:
    struct EventKey {
        std::int32_t id;
        std::int64_t time;
    };
    UpcomingEvents* Find(const EventKey& key) const;
    void ConfirmSkip();
    void CloseConfirmation();

    Scheduler& scheduler_;
    BankHandler& bank_;
    const TimeController& allowance_;
    std::vector<std::unique_ptr<Row>> rows_;
    std::optional<EventKey> pending_;  // the event the confirmation box asks about

    Control countdown_{"events.countdown", ControlKind::Text};
    Control remaining_{"events.remaining", ControlKind::Text};
    Control confirmText_{"events.confirm.text", ControlKind::Text};
    Control confirmYes_{"events.confirm.yes", ControlKind::Button};
    Control confirmNo_{"events.confirm.no", ControlKind::Button};
};

}  // namespace ringcraft
