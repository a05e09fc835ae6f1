// The fight-info screen: the upcoming fights, the upcoming events list, and the ways to book and to history;
// also the time-span and result texts every fight list shares.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class TimeController;

class Fight;

// "2 days, " when the span holds at least a day, then "3 hours " / "1 minute " / "less than a minute ".
// A span under a day (or negative) leaves the day part empty.
std::string FightDaysText(TimeSpan span);
std::string FightHoursText(TimeSpan span);
// The result as the past-event screens write it: "Win KO" / "Lose KO" for the knock-outs, else the name.
std::string PastEventResultText(FightResult result);

// The rows of the player's upcoming fights, in list order.
class FightListUI : public UI {
  public:
    explicit FightListUI(UIHandler& nav) : UI(nav) {}
    std::string Name() const override { return "fights"; }
    void Show() override;
    // Drops the rows.
    void Hide() override;
    std::vector<Control*> Controls() override;

    void Refresh();
    void CreateFightList(std::vector<Fight>& fights);
    // A row was tapped: the page of the player's boxer.
    void OnFightBoxClicked(std::int32_t boxerId);

    struct Row {
        std::int32_t boxerId = 0;  // the player's boxer
        Control row, playerNick, playerPicture, opponentPicture, info, add;
    };
    const std::vector<std::unique_ptr<Row>>& Rows() const { return rows_; }

  private:
    std::vector<std::unique_ptr<Row>> rows_;
};

class FightInfoViewUI : public UI {
  public:
    // More events for today are bought from `allowance`.
    FightInfoViewUI(UIHandler& nav, TimeController& allowance);
    ~FightInfoViewUI() override;
    FightInfoViewUI(const FightInfoViewUI&) = delete;
    FightInfoViewUI& operator=(const FightInfoViewUI&) = delete;

    std::string Name() const override { return "fightInfo"; }
    // Shows the event list and the fights; while the tutorial runs both the history and book controls are
    // closed.
    void Show() override;
    // The tutorial's way in: history closed, the book control straight to the desk, the pointer shown.
    void ShowTutorial();
    // Hides the event list and the fights with the screen.
    void Hide() override;
    std::vector<Control*> Controls() override;
    void SetupPage();

    FightListUI FightList{Nav()};

    Control& BookButton() { return book_; }
    Control& HistoryButton() { return history_; }
    Control& BackButton() { return back_; }
    const Control& Pointer() const { return pointer_; }

  private:
    // No event left today: offer more (the wait dialog); otherwise the desk for a new main event.
    void Book();

    Control title_{"fightInfo.title", ControlKind::Text};
    Control book_{"fightInfo.addEvent", ControlKind::Button};
    Control history_{"fightInfo.history", ControlKind::Button};
    Control back_{"fightInfo.back", ControlKind::Button};
    Control pointer_{"fightInfo.pointer", ControlKind::Image};
    TimeController& allowance_;
};

}  // namespace ringcraft
