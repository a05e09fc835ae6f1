// The event history: the player's past events, newest first, for every boxer or for one.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Fight.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class Boxer;
class UpcomingEvents;

class MainEventHistoryUI : public UI {
  public:
    explicit MainEventHistoryUI(UIHandler& nav);
    ~MainEventHistoryUI() override;
    MainEventHistoryUI(const MainEventHistoryUI&) = delete;
    MainEventHistoryUI& operator=(const MainEventHistoryUI&) = delete;

    std::string Name() const override { return "eventHistory"; }
    // Every past event, or only the chosen boxer's when one was handed over.
    void Show() override;
    void ShowBoxerEvent(const Boxer& boxer);
    // Drops the rows.
    void Hide() override;
    // The boxer whose events to show; null for all. Only the ID is kept.
    void SetBoxer(const Boxer* boxer);
    std::vector<Control*> Controls() override;

    void Refresh();
    void CreatePastEvenList(std::vector<UpcomingEvents>& events);
    void CreatePastEvenList(std::vector<UpcomingEvents>& events, const Boxer& boxer);

    // One row: the holder of the past event's main fight it shows and its labels and pictures.
    struct MainEventHistoryBoxUI {
        Fight thisFight;
        std::int32_t eventId = 0;
        std::string eventName;
        Control row, name, playerPicture, opponentPicture, date, review;
    };
    using Row = MainEventHistoryBoxUI;
    const std::vector<std::unique_ptr<Row>>& Rows() const { return rows_; }

  private:
    void Build(std::vector<UpcomingEvents>& events, std::optional<std::int32_t> boxerId);

    std::optional<std::int32_t> boxerId_;
    std::vector<std::unique_ptr<Row>> rows_;
    Control title_{"eventHistory.title", ControlKind::Text};
    Control empty_{"eventHistory.empty", ControlKind::Text};  // while there is no row
    Control back_{"eventHistory.back", ControlKind::Button};
};

}  // namespace ringcraft
