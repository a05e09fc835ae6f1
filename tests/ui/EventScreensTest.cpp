// The event screens: the upcoming-events list with its skip and 2-second checks, the event page with its
// undercard limits, and the undercard list.
#include <gtest/gtest.h>

#include "core/PlayerFixture.h"
#include "events/EventRules.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/screens/BoxerInfoViewUI.h"
#include "ui/screens/EventInfoViewUI.h"
#include "ui/screens/MainEventListUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

class EventScreensTest : public PlayerFixture {
  protected:
    UIHandler& ui() { return game().ui(); }
    MainEventListUI& list() { return *game().ui().ScreenAs<MainEventListUI>("events"); }
    EventInfoViewUI& page() { return *static_cast<EventInfoViewUI*>(ui().Screen("eventInfo")); }
    DialogPopup* TopDialog() { return ui().DialogBox.Top(); }

    // Books a main event named `name` (the player's boxer `first` of the pool) and `undercards` undercards
    // (the next pool boxers); returns the event's ID.
    std::int32_t Book(const std::string& name, std::size_t first, std::size_t undercards = 0) {
        std::vector<Boxer> opp = Opponents();
        EXPECT_TRUE(gh().AddFight(Sign(first), opp.at(first), true, name, 0));
        const std::int32_t id = pd().UpcomingEvents().back().MainEventId();
        for (std::size_t k = 1; k <= undercards; ++k)
            EXPECT_TRUE(gh().AddFight(Sign(first + k), opp.at(first + k), false, name, id));
        // The day's main-event objective may have been reached: its reward dialog is not what is tested here.
        while (game().ui().DialogBox.Top()) game().ui().HideDialog();
        return id;
    }
    UpcomingEvents& Event(std::int32_t id) { return *FindEvent(pd().UpcomingEvents(), id, std::string()); }
    double SecondsLeft(std::int32_t id) { return EventRules::TimeLeft(Event(id)).TotalSeconds(); }
    MainEventListUI::Row& RowOf(std::int32_t id) {
        MainEventListUI::Row* r = list().FindRow(id);
        EXPECT_NE(r, nullptr);
        return *r;
    }
    void SetMinutesAhead(std::int32_t id, double minutes) {
        const Ticks main = Event(id).mainFight().TimeToHappen().ToUniversalTime().Ticks();
        clock().Set(main - static_cast<Ticks>(minutes * 60 * kTicksPerSecond));
    }
};

TEST_F(EventScreensTest, TheListShowsEachEventWhoseMainFightIsStillUpcomingAndOpensItsPage) {
    const std::int32_t one = Book("Night One", 0);
    const std::int32_t two = Book("Night Two", 1);
    list().Show();
    ASSERT_EQ(list().Rows().size(), 2u);
    EXPECT_EQ(list().Rows()[0]->eventId, one);
    const MainEventListUI::Row& r = RowOf(two);
    const Fight& main = Event(two).mainFight();
    EXPECT_EQ(r.row.id, "events.row." + std::to_string(two));
    EXPECT_EQ(r.time.text, "10:30 AM");
    EXPECT_EQ(r.date.text, "04/01/2027");
    EXPECT_EQ(r.playerNick.text, main.PlayerBoxer()->NickName);
    EXPECT_EQ(r.opponentNick.text, main.OtherBoxer()->NickName);
    EXPECT_EQ(r.playerCard.value, Json(main.PlayerBoxer()->CardPicture().id));
    EXPECT_EQ(r.opponentCard.value, Json(main.OtherBoxer()->CardPicture().id));
    ASSERT_NE(list().FindControl("events.row." + std::to_string(two) + ".skip"), nullptr);

    // Once the first event's main fight is no longer upcoming, its row goes.
    pd().UpcomingFights().erase(pd().UpcomingFights().begin());
    list().Refresh();
    ASSERT_EQ(list().Rows().size(), 1u);
    EXPECT_EQ(list().Rows()[0]->eventId, two);

    EXPECT_EQ(list().Rows()[0]->row.Press(), ControlResult::Done);
    EXPECT_TRUE(page().IsShown());
    EXPECT_EQ(page().tempEventId, two);
    EXPECT_EQ(page().EventName().text, "Night Two");
}

TEST_F(EventScreensTest, SkippingFromFortyMinutesGoesToTwentySixTwelveThenThreeSecondsWithAWarning) {
    const std::int32_t id = Book("Night One", 0);
    SetMinutesAhead(id, 40);
    pd().SetCash(5000);
    list().Show();

    // Cancelling the confirmation changes nothing.
    ASSERT_EQ(RowOf(id).skip.Press(), ControlResult::Done);
    ASSERT_TRUE(list().ConfirmationShown());
    ASSERT_EQ(list().FindControl("events.confirm.no")->Press(), ControlResult::Done);
    EXPECT_FALSE(list().ConfirmationShown());
    EXPECT_EQ(pd().Cash(), 5000);
    EXPECT_DOUBLE_EQ(SecondsLeft(id), 40 * 60);

    const double expected[] = {26 * 60, 12 * 60, 3};
    for (double left : expected) {
        ASSERT_EQ(RowOf(id).skip.Press(), ControlResult::Done);
        ASSERT_EQ(list().FindControl("events.confirm.yes")->Press(), ControlResult::Done);
        EXPECT_FALSE(list().ConfirmationShown());
        EXPECT_DOUBLE_EQ(SecondsLeft(id), left);
        if (left > 60) {
            EXPECT_EQ(TopDialog(), nullptr) << left;
        }
    }
    EXPECT_EQ(pd().Cash(), 500);
    ASSERT_NE(TopDialog(), nullptr);
    EXPECT_EQ(TopDialog()->Message.text, LanguageHandler::Current().GetText("popup.skipearly"));
    EXPECT_NE(TopDialog()->Message.text, LanguageHandler::kUnknownText);
    EXPECT_EQ(TopDialog()->ContinueButton.Press(), ControlResult::Done);
    EXPECT_EQ(TopDialog(), nullptr);

    // The rebuilt row is for the moved event, which is now too close (and the bank too low) to skip again.
    EXPECT_FALSE(RowOf(id).skip.interactable);
    EXPECT_EQ(list().RunningChecks(), 1u);
}

TEST_F(EventScreensTest, TheSkipControlIsReCheckedEveryTwoSecondsWhileTheListIsShown) {
    const std::int32_t id = Book("Night One", 0);
    SetMinutesAhead(id, 30);
    list().Show();
    EXPECT_FALSE(RowOf(id).skip.interactable);  // no money
    EXPECT_EQ(RowOf(id).skip.Press(), ControlResult::NotInteractable);

    Fund(1500);
    game().Advance(1.9);
    EXPECT_FALSE(RowOf(id).skip.interactable);
    game().Advance(0.2);
    EXPECT_TRUE(RowOf(id).skip.interactable);
    // Enabled by the check, the control works at once.
    ASSERT_EQ(RowOf(id).skip.Press(), ControlResult::Done);
    EXPECT_TRUE(list().ConfirmationShown());

    // The box asks again when confirmed: with the money gone meanwhile, nothing is charged.
    pd().SetCash(1000);
    ASSERT_EQ(list().FindControl("events.confirm.yes")->Press(), ControlResult::Done);
    EXPECT_EQ(pd().Cash(), 1000);
    EXPECT_FALSE(Event(id).IsFightTimeSkiped());

    // The tutorial closes it too.
    Fund(1000);
    ui().isTutorialRunning = [] { return true; };
    game().Advance(2.0);
    EXPECT_FALSE(RowOf(id).skip.interactable);
    ui().isTutorialRunning = {};
    game().Advance(2.0);
    EXPECT_TRUE(RowOf(id).skip.interactable);

    list().Hide();
    EXPECT_TRUE(list().Rows().empty());
    EXPECT_EQ(list().RunningChecks(), 0u);
    game().Advance(4.0);  // no check touches the dropped rows
}

TEST_F(EventScreensTest, TheAddUndercardControlFollowsTheLimitsAndItsTwoSecondCheck) {
    const std::int32_t full = Book("Full House", 0, 5);
    const std::int32_t skipped = Book("Moved Up", 6);
    const std::int32_t open = Book("Open Card", 7);
    Event(skipped).SetIsFightTimeSkiped(true);
    BookFightMenuUI& desk = *ui().ScreenAs<BookFightMenuUI>("bookFightMenu");

    // Five undercards, or a skip, close it whatever the time.
    for (auto [id, name] : {std::pair{full, "Full House"}, std::pair{skipped, "Moved Up"}}) {
        ui().OpenUndercardEventInfoView(name, id);
        ASSERT_TRUE(page().IsShown()) << name;
        EXPECT_FALSE(page().AddUndercardButton().interactable) << name;
        EXPECT_FALSE(page().CheckRunning()) << name;
    }

    ui().OpenUndercardEventInfoView("Open Card", open);
    EXPECT_TRUE(page().AddUndercardButton().interactable);
    EXPECT_TRUE(page().CheckRunning());
    ASSERT_EQ(page().AddUndercardButton().Press(), ControlResult::Done);
    EXPECT_TRUE(desk.IsShown());
    EXPECT_FALSE(desk.IsMainEvent());
    EXPECT_EQ(desk.EventName(), "Open Card");
    EXPECT_EQ(desk.EventId(), open);
    EXPECT_FALSE(page().IsShown());
    EXPECT_FALSE(page().CheckRunning());

    // Within 2 s of the five-minute mark the check closes it.
    SetMinutesAhead(open, 5.0 + 3.0 / 60);
    ui().OpenUndercardEventInfoView("Open Card", open);
    EXPECT_TRUE(page().AddUndercardButton().interactable);
    game().Advance(2.0);
    EXPECT_TRUE(page().AddUndercardButton().interactable);  // 5:01 away
    game().Advance(2.0);
    EXPECT_FALSE(page().AddUndercardButton().interactable);  // 4:59 away
    EXPECT_EQ(page().AddUndercardButton().Press(), ControlResult::NotInteractable);

    // Opened when already too close: disabled, yet the check re-opens it if the clock goes back.
    SetMinutesAhead(open, 5.0);
    ui().OpenUndercardEventInfoView("Open Card", open);
    EXPECT_FALSE(desk.IsShown());
    EXPECT_FALSE(page().AddUndercardButton().interactable);
    SetMinutesAhead(open, 20.0);
    game().Advance(2.0);
    ASSERT_TRUE(page().AddUndercardButton().interactable);
    EXPECT_EQ(page().AddUndercardButton().Press(), ControlResult::Done);
    EXPECT_TRUE(desk.IsShown());

    // Hiding stops the check and the list.
    ui().OpenUndercardEventInfoView("Open Card", open);
    page().Hide();
    EXPECT_FALSE(page().CheckRunning());
    EXPECT_FALSE(page().Undercards.IsShown());
}

TEST_F(EventScreensTest, TheEventPageShowsItsMainFightAndTheUndercardsStillUpcoming) {
    const std::int32_t id = Book("Night One", 0, 3);
    BoxerInfoViewUI& boxerPage = *ui().ScreenAs<BoxerInfoViewUI>("boxerInfo");
    const UpcomingEvents& event = Event(id);
    const Fight first = event.UndercardsFight()[0];
    pd().UpcomingFights().erase(std::find(pd().UpcomingFights().begin(), pd().UpcomingFights().end(), first));

    ui().OpenUndercardEventInfoView("Night One", id);
    EXPECT_EQ(page().EventName().text, "Night One");
    EXPECT_EQ(page().PlayerNick().text, event.mainFight().PlayerBoxer()->NickName);
    EXPECT_EQ(page().OpponentNick().text, event.mainFight().OtherBoxer()->NickName);
    EXPECT_TRUE(page().BackButton().interactable);
    EXPECT_FALSE(page().Pointer().visible);

    const auto& rows = page().Undercards.Rows();
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const Fight& f = event.UndercardsFight()[k + 1];
        EXPECT_EQ(rows[k]->boxerId, f.PlayerBoxer()->ID);
        EXPECT_EQ(rows[k]->row.id, "undercards.row." + std::to_string(f.PlayerBoxer()->ID));
        EXPECT_EQ(rows[k]->playerNick.text, "\"" + f.PlayerBoxer()->NickName + "\"");
        EXPECT_EQ(rows[k]->opponentNick.text, "\"" + f.OtherBoxer()->NickName + "\"");
    }
    EXPECT_EQ(page().Undercards.ScrollOffset(), 0.0f);
    ASSERT_NE(page().FindControl(rows[1]->row.id), nullptr);
    const std::int32_t second = rows[1]->boxerId;
    EXPECT_EQ(page().FindControl(rows[1]->row.id)->Press(), ControlResult::Done);
    EXPECT_TRUE(boxerPage.IsShown());
    EXPECT_EQ(boxerPage.boxerToView.ID, second);

    // An event that is not there shows nothing of itself.
    ui().OpenUndercardEventInfoView("Nobody's Night", id + 1);
    EXPECT_FALSE(page().EventName().visible);
    EXPECT_FALSE(page().AddUndercardButton().visible);
    EXPECT_TRUE(page().Undercards.Rows().empty());

    // During the tutorial the way back is closed and the pointer shown.
    ui().isTutorialRunning = [] { return true; };
    page().SetEvent("Night One", id);
    page().Show();
    EXPECT_FALSE(page().BackButton().interactable);
    EXPECT_TRUE(page().Pointer().visible);
    ui().isTutorialRunning = {};
}

}  // namespace
}  // namespace ringcraft::testing
