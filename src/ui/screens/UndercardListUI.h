// The undercard list of an event's page: one row per undercard, still to be fought on an upcoming event's
// page ("undercards"), fought with its result on a past event's page ("pastUndercards").
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Fight.h"
#include "events/UpcomingEvents.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class UndercardListUI : public UI {
  public:
    enum class Kind { Upcoming, Past };
    UndercardListUI(UIHandler& nav, Kind kind) : UI(nav), kind_(kind) {}

    std::string Name() const override { return kind_ == Kind::Upcoming ? "undercards" : "pastUndercards"; }
    // Rebuilds the rows from the player's events of its kind (an upcoming list scrolls back to the top).
    void Show() override;
    // Drops the rows.
    void Hide() override;
    std::vector<Control*> Controls() override;

    void Refresh();
    // Rows for the event named by tempEventName and tempEventId, in the order its undercards were added,
    // leaving out those not among the player's fights of its kind (upcoming, or fought).
    void CreateFightList(std::vector<UpcomingEvents>& events);
    // A row was tapped: the page of the player's boxer of that fight.
    void OnFightBoxClicked(std::int32_t boxerId);

    // The event shown, handed over by the event page.
    std::string tempEventName;
    std::int32_t tempEventId = -1;

    // One row: the holder of the undercard fight it shows and its labels and pictures; `result` only on a
    // past event's list.
    struct Row {
        Fight thisFight;
        std::int32_t boxerId = 0;  // the player's boxer
        Control row, playerNick, playerPicture, opponentNick, opponentPicture, result;
        Control card;  // a past fight's: opens its card
    };
    const std::vector<std::unique_ptr<Row>>& Rows() const { return rows_; }
    // The scroll offset from the top of an upcoming list; 0 is the top.
    float ScrollOffset() const { return list_.value.is_number() ? list_.value.get<float>() : 0.0f; }

  private:
    Kind kind_;
    // Only the upcoming list has a scroll control.
    Control list_{"undercards.list", ControlKind::List};
    std::vector<std::unique_ptr<Row>> rows_;
};

}  // namespace ringcraft
