// The fight lists: span texts, the fight-info screen with its upcoming fights, event list and book control.
#include <gtest/gtest.h>

#include "core/PlayerFixture.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "support/InstalledLanguage.h"
#include "ui/screens/BoxerInfoViewUI.h"
#include "ui/screens/EventInfoViewUI.h"
#include "ui/screens/FightInfoViewUI.h"
#include "ui/screens/MainEventFullReviwInfoUI.h"
#include "ui/screens/MainEventHistoryUI.h"
#include "ui/screens/MainEventListUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

// Checks the text the fight lists build from a span by joining FightDaysText and FightHoursText.
// The day part comes first and is empty under one day. The second part names hours, or minutes
// when the hours are zero, and ends in a space so that a caller can append a word such as "away".
TEST(FightSpanTextTest, DaysThenHoursOrMinutesWithPlurals) {
    InstalledLanguage english;
    struct Case {
        TimeSpan span;
        std::string text;
    };
    // Three arguments are hours, minutes and seconds; four begin with days. Units are cut off, not
    // rounded: 23:59:59 reads "23 hours" and 1 minute 30 seconds reads "1 minute". One day and
    // five minutes has no whole hour, so it falls to minutes. A negative span gives no day part,
    // even at minus two days, and reads as less than a minute.
    const Case cases[] = {
        {TimeSpan(2, 3, 0, 0), "2 days, 3 hours "},
        {TimeSpan(1, 0, 5, 0), "1 day, 5 minutes "},
        {TimeSpan(1, 1, 0, 0), "1 day, 1 hour "},
        {TimeSpan(23, 59, 59), "23 hours "},
        {TimeSpan(0, 1, 30), "1 minute "},
        {TimeSpan(0, 0, 59), "less than a minute "},
        {TimeSpan(0, -30, 0), "less than a minute "},
        {TimeSpan(-2, 0, 0, 0), "less than a minute "},
    };
    for (const Case& c : cases) {
        // Names the failing case by its expected text, since every case runs through the same
        // assertion.
        SCOPED_TRACE(c.text);
        // Nothing is put between the two parts, so the comma and space after the days must come
        // from the texts themselves.
        EXPECT_EQ(FightDaysText(c.span) + FightHoursText(c.span), c.text);
    }
}

// The enumerators are written without a space, so the shown words cannot simply be their names.
TEST(FightSpanTextTest, KnockOutsReadWithASpaceBeforeKO) {
    InstalledLanguage english;
    EXPECT_EQ(PastEventResultText(FightResult::WinKO), "Win KO");
    EXPECT_EQ(PastEventResultText(FightResult::LoseKO), "Lose KO");
    EXPECT_EQ(PastEventResultText(FightResult::Win), "Win");
    EXPECT_EQ(PastEventResultText(FightResult::Lose), "Lose");
}

// Fixture for the fight-info screen and the pages reached from it. Tests set up bookings and
// results in the player data, then open screens through the UI handler and press controls by ID,
// so navigation is exercised along with each screen's content.
class FightInfoTest : public PlayerFixture {
  protected:
    UIHandler& ui() { return game().ui(); }
    // The cast is unchecked, so the name must stay registered to a screen of this type.
    FightInfoViewUI& screen() { return *static_cast<FightInfoViewUI*>(ui().Screen("fightInfo")); }
    MainEventListUI& events() { return *game().ui().ScreenAs<MainEventListUI>("events"); }
    BoxerInfoViewUI& BoxerPage() { return *ui().ScreenAs<BoxerInfoViewUI>("boxerInfo"); }
    MainEventFullReviwInfoUI& Review() { return *ui().ScreenAs<MainEventFullReviwInfoUI>("mainEventReview"); }
    Preferences& prefs() { return game().prefs(); }

    // Signs pool boxer k and books him against opponent k, so each event in a test takes its own
    // k. The event ID passed is 0 because the event does not exist yet. The new ID is read from
    // the last upcoming event, which relies on bookings being appended.
    std::int32_t BookMain(const std::string& name, std::size_t k) {
        EXPECT_TRUE(gh().AddFight(Sign(k), Opponents().at(k), true, name, 0));
        return pd().UpcomingEvents().back().MainEventId();
    }
    // Moves the event's main fight to the past with this result, and the event with it, as a fight does.
    void Finish(std::int32_t id, FightResult result) {
        auto& up = pd().UpcomingEvents();
        auto it = std::find_if(up.begin(), up.end(),
                               [&](const UpcomingEvents& e) { return e.MainEventId() == id; });
        ASSERT_NE(it, up.end());
        // The result is set before the fight and the event are copied, so both past entries carry
        // it.
        it->mainFight().Result = result;
        pd().PastFights().push_back(it->mainFight());
        auto& fights = pd().UpcomingFights();
        // The fight is found by equality and must still be among the upcoming ones, as erase needs
        // a real element.
        fights.erase(std::find(fights.begin(), fights.end(), it->mainFight()));
        // Copied before the erase, which invalidates the iterator. Appending keeps past events in
        // the order they were finished, which the history test counts on.
        pd().PastEvents().push_back(*it);
        up.erase(it);
    }
    // Presses a control by its ID on whatever is shown, so a test must open the right screen
    // first. A failed assertion here ends only this helper, not the calling test.
    void Press(const std::string& id) {
        UI* owner = nullptr;
        // There is no early exit: if two shown screens have the ID, the later one is used, and an
        // open dialog with that ID goes before both.
        for (UI* s : ui().ShownScreens())
            if (s->FindControl(id)) owner = s;
        if (ui().DialogBox.IsShown() && ui().DialogBox.FindControl(id)) owner = &ui().DialogBox;
        ASSERT_NE(owner, nullptr) << id;
        // A disabled control answers NotInteractable, so this also proves that the control was
        // enabled.
        ASSERT_EQ(owner->FindControl(id)->Press(), ControlResult::Done) << id;
    }
};

TEST_F(FightInfoTest, FromTheMainMenuTheEventsListLeadsToTheEventPageWhichTakesUndercards) {
    const std::int32_t id = BookMain("Night One", 0);
    ui().GoToMainMenu();
    Press("mainMenu.fights");
    ASSERT_TRUE(screen().IsShown());
    EXPECT_TRUE(events().IsShown());
    ASSERT_EQ(events().Rows().size(), 1u);

    Press("events.row." + std::to_string(id));
    auto& page = *static_cast<EventInfoViewUI*>(ui().Screen("eventInfo"));
    ASSERT_TRUE(page.IsShown());
    EXPECT_EQ(page.tempEventId, id);
    EXPECT_FALSE(screen().IsShown());
    EXPECT_FALSE(events().IsShown());
    EXPECT_TRUE(events().Rows().empty());
    // The rows' repeating skip checks must end with the rows, or a later tick would work on rows
    // already dropped.
    EXPECT_EQ(events().RunningChecks(), 0u);
    EXPECT_TRUE(page.AddUndercardButton().interactable);

    // Back on the fight-info screen the list is shown again.
    ui().GoBack();
    EXPECT_TRUE(screen().IsShown());
    EXPECT_TRUE(events().IsShown());
    EXPECT_EQ(events().Rows().size(), 1u);
}

TEST_F(FightInfoTest, EachUpcomingFightRowShowsOpponentPurseAndTimeLeft) {
    BookMain("Night One", 0);
    Fight& f = pd().UpcomingFights().at(0);
    const Boxer& player = *f.PlayerBoxer();
    const Boxer& other = *f.OtherBoxer();
    // The part of the row text that does not depend on the clock; only the time left after it
    // changes below.
    const std::string head = "vs \"" + other.NickName + "\"\nPurse - $" + std::to_string(f.Purse()) + "\n";
    ui().OpenFightInfoView();
    ASSERT_EQ(screen().FightList.Rows().size(), 1u);
    const FightListUI::Row& r = *screen().FightList.Rows()[0];
    EXPECT_EQ(r.row.id, "fightInfo.row.0");
    EXPECT_EQ(r.playerNick.text, "\"" + player.NickName + "\"");
    EXPECT_EQ(r.playerPicture.value, Json(player.ProfilePicture().id));
    EXPECT_EQ(r.opponentPicture.value, Json(other.ProfilePicture().id));
    // Booked as the only event: 15 minutes from now, under a day so no day part.
    EXPECT_EQ(r.info.text, head + "15 minutes away");

    // Two days and three hours before the fight.
    const Ticks at = f.TimeToHappen().ToUniversalTime().Ticks();
    // The clock is moved instead of the fight, leaving exactly 2 days and 3 hours. The row is then
    // fetched anew after the refresh rather than read through r.
    clock().Set(at - TimeSpan(2, 3, 0, 0).Ticks());
    screen().FightList.Refresh();
    EXPECT_EQ(screen().FightList.Rows()[0]->info.text, head + "2 days, 3 hours away");

    // The row opens the player's boxer's page; its add control the desk for a single fight.
    Press("fightInfo.row.0");
    EXPECT_TRUE(BoxerPage().IsShown());
    EXPECT_EQ(BoxerPage().boxerToView.ID, player.ID);
    // Opened again because Press finds controls on shown screens only.
    ui().OpenFightInfoView();
    Press("fightInfo.row.0.add");
    EXPECT_TRUE(ui().Screen("bookFightMenu")->IsShown());
    // The desk's booking is held in static members. A single fight and a new main event both carry
    // -1 as event ID, so the flag and the name tell them apart.
    EXPECT_FALSE(UIHandler::_isMainEvent);
    EXPECT_EQ(UIHandler::_MainEventName, "");
    EXPECT_EQ(UIHandler::_eventId, -1);
}

TEST_F(FightInfoTest, WithEventsLeftTheBookControlOpensTheDeskForANewMainEvent) {
    // This stored count decides what the book control does: with events left it opens the desk, at
    // zero the wait dialog.
    prefs().SetInt("remainingEvents", 3);
    ui().OpenFightInfoView();
    Press("fightInfo.addEvent");
    EXPECT_TRUE(ui().Screen("bookFightMenu")->IsShown());
    EXPECT_TRUE(UIHandler::_isMainEvent);
    EXPECT_EQ(UIHandler::_MainEventName, "-----");
    EXPECT_EQ(UIHandler::_eventId, -1);
}

TEST_F(FightInfoTest, WithNoEventsLeftTheBookControlOffersTheWaitDialog) {
    prefs().SetInt("remainingEvents", 0);
    ui().OpenFightInfoView();
    Press("fightInfo.addEvent");
    ASSERT_NE(ui().DialogBox.Top(), nullptr);
    EXPECT_EQ(ui().DialogBox.Top()->Kind(), DialogKind::Time);
    EXPECT_EQ(ui().DialogBox.Top()->Message.text, LanguageHandler::Current().GetText("text.wait"));
    EXPECT_FALSE(ui().Screen("bookFightMenu")->IsShown());

    // Continue closes it and goes to the main menu.
    Press("dialog.continue");
    EXPECT_EQ(ui().DialogBox.Top(), nullptr);
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());

    // Buy closes it and buys the extra events (the second purchase of the day costs 5000).
    prefs().SetInt("BuyCount", 1);
    pd().SetCash(6000);
    ui().OpenFightInfoView();
    Press("fightInfo.addEvent");
    Press("dialog.buy");
    EXPECT_EQ(prefs().GetInt("remainingEvents"), 2);
    EXPECT_EQ(pd().Cash(), 1000);
    // The wait dialog has closed, and the one now on top confirms the purchase.
    ASSERT_NE(ui().DialogBox.Top(), nullptr);
    EXPECT_EQ(ui().DialogBox.Top()->Message.text, LanguageHandler::Current().GetText("text.eventAdded"));
}

TEST_F(FightInfoTest, TheTutorialClosesHistoryAndSendsTheBookControlStraightToTheDesk) {
    bool tutorial = true;
    // The callback holds a reference to the local flag, so flipping the flag ends the tutorial for
    // the screens. It is cleared at the end of the test because the UI handler outlives that
    // local.
    ui().isTutorialRunning = [&] { return tutorial; };
    // With no events left the book control would normally offer the wait dialog, which makes its
    // absence below meaningful.
    prefs().SetInt("remainingEvents", 0);
    screen().Show();
    EXPECT_FALSE(screen().HistoryButton().interactable);
    EXPECT_FALSE(screen().BookButton().interactable);
    EXPECT_FALSE(screen().Pointer().visible);

    // Show alone leaves both controls closed during the tutorial; this step opens the book control
    // and shows the pointer, while history stays closed.
    screen().ShowTutorial();
    EXPECT_TRUE(events().IsShown());
    EXPECT_FALSE(screen().HistoryButton().interactable);
    EXPECT_TRUE(screen().Pointer().visible);
    ASSERT_EQ(screen().BookButton().Press(), ControlResult::Done);
    // No wait dialog: the desk opens (and the tutorial speaks there).
    ASSERT_NE(ui().DialogBox.Top(), nullptr);
    EXPECT_NE(ui().DialogBox.Top()->Kind(), DialogKind::Time);
    EXPECT_TRUE(ui().Screen("bookFightMenu")->IsShown());
    EXPECT_TRUE(UIHandler::_isMainEvent);
    EXPECT_EQ(UIHandler::_MainEventName, "-----");

    // Out of the tutorial the controls open again and the pointer goes.
    tutorial = false;
    prefs().SetInt("remainingEvents", 3);
    // Shown again so that the controls are set afresh from the changed flag.
    screen().Show();
    EXPECT_TRUE(screen().HistoryButton().interactable);
    EXPECT_TRUE(screen().BookButton().interactable);
    EXPECT_FALSE(screen().Pointer().visible);
    ui().isTutorialRunning = nullptr;
}

TEST_F(FightInfoTest, TheEventHistoryListsPastEventsNewestFirstForAllOrOneBoxer) {
    const std::int32_t one = BookMain("Night One", 0);
    const std::int32_t two = BookMain("Night Two", 1);
    const std::int32_t three = BookMain("Night Three", 2);
    // Nothing fought yet: the page says so rather than standing empty.
    ui().OpenEventHistory();
    auto& history = *static_cast<MainEventHistoryUI*>(ui().Screen("eventHistory"));
    const Control* empty = history.FindControl("eventHistory.empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->visible);
    EXPECT_EQ(empty->text, Text("eventHistory.empty"));
    ui().GoToMainMenu();

    // Finished in this order, the past events are stored as one, two, three. Removing the last
    // past fight then takes away Night Three's main fight but leaves its event, so the list must
    // show two, then one.
    Finish(one, FightResult::Win);
    Finish(two, FightResult::WinKO);
    Finish(three, FightResult::Lose);
    // An event whose main fight is not among the past fights is left out.
    pd().PastFights().pop_back();

    ui().OpenEventHistory();
    ASSERT_TRUE(history.IsShown());
    ASSERT_EQ(history.Rows().size(), 2u);
    EXPECT_FALSE(history.FindControl("eventHistory.empty")->visible);
    EXPECT_EQ(history.Rows()[0]->eventId, two);
    EXPECT_EQ(history.Rows()[1]->eventId, one);
    const MainEventHistoryUI::Row& r = *history.Rows()[0];
    // Index 1 here and row 0 above are the same event: storage is oldest first, the list newest
    // first.
    const Fight& main = pd().PastEvents()[1].mainFight();
    EXPECT_EQ(r.row.id, "eventHistory.row." + std::to_string(two));
    // The markup is compared exactly, including the capital in the closing tag.
    EXPECT_EQ(r.name.text, "<color=green>Night Two</Color>");
    EXPECT_EQ(r.date.text, "04/01/2027");
    EXPECT_EQ(r.playerPicture.value, Json(main.PlayerBoxer()->ProfilePicture().id));
    EXPECT_EQ(r.opponentPicture.value, Json(main.OtherBoxer()->ProfilePicture().id));

    // For one boxer only that boxer's main events.
    const Boxer first = *pd().PastEvents()[0].mainFight().PlayerBoxer();
    ui().OpenEventHistory(first);
    ASSERT_EQ(history.Rows().size(), 1u);
    EXPECT_EQ(history.Rows()[0]->eventId, one);

    // The row opens the past event page, the review control the review, both for the event.
    auto& page = *ui().ScreenAs<EventInfoViewUI>("pastEvent");
    // Pressing a row leaves the history, so it is opened again before each press.
    ui().OpenEventHistory();
    Press("eventHistory.row." + std::to_string(one));
    EXPECT_TRUE(page.IsShown());
    EXPECT_EQ(page.tempEventName, "Night One");
    EXPECT_EQ(page.tempEventId, one);
    ui().OpenEventHistory();
    Press("eventHistory.row." + std::to_string(two) + ".review");
    EXPECT_TRUE(Review().IsShown());
    EXPECT_EQ(Review().tempEventName, "Night Two");
    EXPECT_EQ(Review().tempEventId, two);
    EXPECT_FALSE(history.IsShown());
    EXPECT_TRUE(history.Rows().empty());
}

TEST_F(FightInfoTest, ThePastEventPageShowsKnockOutsWithASpaceAndOnlyFoughtUndercards) {
    const std::int32_t id = BookMain("Night One", 0);
    for (std::size_t k = 1; k <= 2; ++k)
        EXPECT_TRUE(gh().AddFight(Sign(k), Opponents().at(k), false, "Night One", id));
    // This reference is good only until Finish erases the event; after that the test reads the
    // copy among the past events.
    UpcomingEvents& e = pd().UpcomingEvents().back();
    ASSERT_EQ(e.UndercardsFight().size(), 2u);
    // The first undercard was knocked out; the second never reached the past fights.
    e.UndercardsFight()[0].Result = FightResult::LoseKO;
    // Pushed with its result already set, and before Finish copies the event, so the past fight
    // and the past event agree on the knockout.
    pd().PastFights().push_back(e.UndercardsFight()[0]);
    Finish(id, FightResult::WinKO);
    const UpcomingEvents& past = pd().PastEvents().back();

    ui().OpenUndercardPastEventInfoView("Night One", id);
    auto& page = *static_cast<EventInfoViewUI*>(ui().Screen("pastEvent"));
    ASSERT_TRUE(page.IsShown());
    EXPECT_EQ(page.EventName().text, "Night One");
    EXPECT_EQ(page.PlayerNick().text, past.mainFight().PlayerBoxer()->NickName);
    EXPECT_EQ(page.OpponentNick().text, past.mainFight().OtherBoxer()->NickName);
    EXPECT_EQ(page.Result().text, "Win KO");
    // Won or lost goes beside the words, which need not begin with "Win" in another language.
    ASSERT_TRUE(page.Result().value.is_object());
    // The fallback is false, so a missing "won" entry fails the test just as a wrong one does.
    EXPECT_TRUE(page.Result().value.value("won", false));
    ASSERT_EQ(page.Undercards.Rows().size(), 1u);
    const auto& row = *page.Undercards.Rows()[0];
    // Taken from the player data, not from the row, so it can still be used once the page has been
    // left.
    const Fight& under = past.UndercardsFight()[0];
    EXPECT_EQ(row.playerNick.text, "\"" + under.PlayerBoxer()->NickName + "\"");
    EXPECT_EQ(row.opponentNick.text, "\"" + under.OtherBoxer()->NickName + "\"");
    EXPECT_EQ(row.result.text, "Lose KO");

    Press("pastEvent.review");
    EXPECT_TRUE(Review().IsShown());
    EXPECT_EQ(Review().tempEventName, "Night One");
    EXPECT_EQ(Review().tempEventId, id);
    ui().OpenUndercardPastEventInfoView("Night One", id);
    Press("pastEvent.row.0");
    EXPECT_TRUE(BoxerPage().IsShown());
    EXPECT_EQ(BoxerPage().boxerToView.ID, under.PlayerBoxer()->ID);

    // An event that is not among the past events shows nothing of itself.
    ui().OpenUndercardPastEventInfoView("Nowhere", id + 1);
    // The page object is the same one that showed Night One, so this also proves that the earlier
    // result and rows are cleared.
    EXPECT_FALSE(page.Result().visible);
    EXPECT_TRUE(page.Undercards.Rows().empty());
}

}  // namespace
}  // namespace ringcraft::testing
