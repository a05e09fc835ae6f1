// The undercard list on an event's page: one row per undercard still to be fought.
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

class UnderCardEventListUI : public UI {
  public:
    UnderCardEventListUI() = default;

    std::string Name() const override { return "undercards"; }
    // Rebuilds the rows from the player's upcoming events and scrolls to the top.
    void Show() override;
    // Drops the rows.
    void Hide() override;
    std::vector<Control*> Controls() override;

    void Refresh();
    // Rows for the event named by tempEventName and tempEventId, in the order its undercards were added,
    // leaving out those no longer among the upcoming fights.
    void CreateFightList(std::vector<UpcomingEvents>& events);
    // A row was tapped: the page of the player's boxer of that fight.
    void OnFightBoxClicked(std::int32_t boxerId);

    // The event shown, handed over by the event page.
    std::string tempEventName;
    std::int32_t tempEventId = -1;

    // One row: the holder of the undercard fight it shows and its labels and pictures.
    struct UnderCardEventFightBoxUI {
        Fight thisFight;
        std::int32_t boxerId = 0;  // the player's boxer
        Control row, playerNick, playerPicture, opponentNick, opponentPicture;
    };
    using Row = UnderCardEventFightBoxUI;
    const std::vector<std::unique_ptr<Row>>& Rows() const { return rows_; }
    // The scroll offset from the top of the list; 0 is the top.
    float ScrollOffset() const { return list_.value.is_number() ? list_.value.get<float>() : 0.0f; }

  private:
    Control list_{"undercards.list", ControlKind::List};
    std::vector<std::unique_ptr<Row>> rows_;
};

}  // namespace ringcraft
