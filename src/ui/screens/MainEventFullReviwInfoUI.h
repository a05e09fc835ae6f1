// The event review page: tickets, audience, expense, income, net profit, grade, and the promoter's followers
// and level before and after the event.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/EventReview.h"
#include "events/UpcomingEvents.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class MainEventFullReviwInfoUI : public UI {
  public:
    // Registers with the navigation controller as its MainEventReview; settling books to `review`'s bank and
    // objective rules.
    MainEventFullReviwInfoUI(UIHandler& nav, EventReview review);
    ~MainEventFullReviwInfoUI() override;
    MainEventFullReviwInfoUI(const MainEventFullReviwInfoUI&) = delete;
    MainEventFullReviwInfoUI& operator=(const MainEventFullReviwInfoUI&) = delete;

    std::string Name() const override { return "mainEventReview"; }
    std::vector<Control*> Controls() override;

    // The event to review, handed over before Show().
    void SetEvent(const std::string& eventName, int eventId);

    // Clears the page, then settles and shows the event from the player's past events.
    void Show() override;
    void Hide() override;

    // Finds the event (its main fight among the past fights, its ID and name as handed over), settles it and
    // fills the page; an event not found leaves the page empty.
    void SetupReviewPage(std::vector<UpcomingEvents>& pastEvents);

    // Replaces what the back control does, for its next press only (after a main fight the game clock sends
    // the player to the main menu); otherwise back goes to the previous screen.
    void SetBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    std::string tempEventName;
    std::int32_t tempEventId = 0;
    // 1, 2 or 3 for the last event first graded A, B or C.
    std::int32_t tempGrade = 0;

    Control nameText{"review.name", ControlKind::Text};
    Control expenseText{"review.expense", ControlKind::Text};
    Control incomeText{"review.income", ControlKind::Text};
    Control venueText{"review.tickets", ControlKind::Text};
    Control netProfitText{"review.netProfit", ControlKind::Text};
    Control gradeText{"review.grade", ControlKind::Text};
    Control followersText{"review.followers", ControlKind::Text};
    Control levelText{"review.level", ControlKind::Text};
    // Fill amount 0 .. 1.
    Control levelBar{"review.levelBar", ControlKind::FillBar};
    Control gradeHelp, levelHelp;  // review.grade.help, review.level.help
    // The main fight's card and statistics (the past-fight view), once the event is found.
    Control cardButton{"review.card", ControlKind::Button};
    Control backButton{"review.back", ControlKind::Button};

  private:
    void Clear();
    void Fill(UpcomingEvents& event, const EventReviewFigures& f);
    void OnBack();

    EventReview review_;
    std::function<void()> backAction_;
    std::optional<Fight> fight_;  // the reviewed event's main fight
};

}  // namespace ringcraft
