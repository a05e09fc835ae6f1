// The event review page: its labels, the bookings behind them, a second showing and its way back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/UnloackCardList.h"
#include "events/ReviewFixture.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/MainEventFullReviwInfoUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

// Opens the review page of a past event through the UI handler and checks its labels against the
// cash, followers and level that the player's data holds afterwards. SetUp() takes staff pay out
// of the sums, an event is added with its main fight, Open() hands the event's name and ID to the
// page, and the tests read the controls back. The first showing books the event, so pay, followers
// and level have to be set before Open(). Later showings must give the same texts from what was
// stored, with no new booking.
class MainEventReviewUITest : public ReviewFixture {
  protected:
    void SetUp() override {
        ReviewFixture::SetUp();
        // Free staff and boxers: a fight costs nothing, so every label is known.
        UnloackCardList& cards = GameHandler::Instance()->Cards();
        cards._currentSelectedCoach.StartingPay = 0;
        cards._currentSelectedPhysio.StartingPay = 0;
        cards._currentSelectedPRManager.StartingPay = 0;
        cards._currentSelectedMatchMaker.StartingPay = 0;
        cards._currentSelectedMatchMaker.fightScheduling = 0;
    }

    // Looked up on each call, so no test keeps a page pointer across Restart(). The null check is
    // an EXPECT because a fatal ASSERT can't be used in a function that returns a value.
    MainEventFullReviwInfoUI& page() {
        auto* p = dynamic_cast<MainEventFullReviwInfoUI*>(game().ui().Screen("mainEventReview"));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Both name and ID are passed because the page needs the two to match the same event before it
    // shows anything.
    void Open(const UpcomingEvents& ev) {
        game().ui().OpenMainEventReview(ev.upEventsName(), ev.MainEventId());
    }

    // A lost main fight at no hype between two boxers of 1000 followers: grade E, 100 tickets, 200 followers.
    UpcomingEvents& SmallEvent() {
        Own(2, 1'000);
        SetFollowers(4, 1'000);
        pd().OwnPromoter().SetPromoterLevel(2.0f);
        return AddPastEvent("Fight Night", {2, 4, FightResult::Lose, 0.01f});
    }

    // Gathers the text controls in the page's own order, so two showings can be compared as whole
    // lists.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (Control* c : page().Controls())
            if (c->kind == ControlKind::Text) out.push_back(c->text);
        return out;
    }
};

TEST_F(MainEventReviewUITest, EveryLabelOfASettledEvent) {
    UpcomingEvents& ev = SmallEvent();
    Open(ev);
    MainEventFullReviwInfoUI& p = page();
    ASSERT_TRUE(p.IsShown());
    EXPECT_EQ(p.FindControl("review.name")->text, "Fight Night");
    EXPECT_EQ(p.FindControl("review.expense")->text, "Salaries: $0\nVenue: $1000\nTotal: $1000");
    EXPECT_EQ(p.FindControl("review.income")->text,
              "Ticket sales:\t$3000\nFight purses:\t$400\nTotal: $3400");
    EXPECT_EQ(p.FindControl("review.tickets")->text,
              "Standard tickets sold\t100\nVIP tickets sold\t0\nTotal tickets sold\t100");
    // Income of 3400 less expense of 1000 gives +2400. A gain is green and carries its plus sign.
    EXPECT_EQ(p.FindControl("review.netProfit")->text, "Net profit: <color=#4CB848FF>+2400</color>");
    EXPECT_EQ(p.FindControl("review.grade")->text, "E+");
    EXPECT_EQ(p.FindControl("review.followers")->text, "Followers: 1200<color=#4CB848FF>(+200)</color>");

    // The level rose from 2 by 1 and a random tenth.
    const float after = pd().OwnPromoter().PromoterLevel();
    // Rounding keeps float error out: for a level of 3.4 the product may come to 3.9999, which
    // cutting would turn into 3 while the label reads "3.4" and "(+1.4)".
    const int k = static_cast<int>(std::lround((after - 3.0f) * 10.0f));
    // With k from 1 to 9 the tenth is one digit, which the text expected below relies on.
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 9);
    EXPECT_EQ(p.FindControl("review.level")->text,
              "Level: 3." + std::to_string(k) + "<color=#4CB848FF>(+1." + std::to_string(k) + ")</color>");
    // The bar draws its own tenth: 1.1 .. 1.9 of 10.
    const float bar = p.FindControl("review.levelBar")->value.get<float>();
    EXPECT_GE(bar, 0.11f - 1e-5f);
    EXPECT_LE(bar, 0.19f + 1e-5f);
}

TEST_F(MainEventReviewUITest, TheBookingsAgreeWithTheLabels) {
    // A won main fight this size reaches event level 10, so the promoter (from 0) ends just above level 10:
    // television income joins the tickets, and the next sponsor (at 20) is not reached.
    Own(2, 90'000);
    SetFollowers(4, 500'000);
    UpcomingEvents& ev = AddPastEvent("Big Night", {2, 4, FightResult::Win, 0.5f});
    Open(ev);

    // 590 000 followers: 17 700 general and 354 VIP tickets, an audience of 14 750 (737 of income).
    EXPECT_EQ(page().venueText.text,
              "Standard tickets sold\t17700\nVIP tickets sold\t354\nTotal tickets sold\t18054");
    // 17 700 x 10 for standard places and 354 x 20 for VIP places: 177 000 + 7 080 = 184 080.
    EXPECT_EQ(page().expenseText.text, "Salaries: $0\nVenue: $184080\nTotal: $184080");
    // 17 700 x 30 + 354 x 150 = 531 000 + 53 100 = 584 100 of ticket sales.
    EXPECT_EQ(page().incomeText.text, "Ticket sales:\t$584100\nFight purses:\t$1737\nTotal: $585837");
    EXPECT_EQ(FightCostsTotal(), -184'080);
    // The purse label shows 1737 but 737 is booked, so the bookings can't be worked out from the
    // income label alone.
    EXPECT_EQ(PrizeMoneyTotal(), 584'100 + 737);
    EXPECT_EQ(pd().Cash(), 584'100 + 737 - 184'080);
    EXPECT_EQ(page().gradeText.text, "A+");
    EXPECT_EQ(page().tempGrade, 1);
}

TEST_F(MainEventReviewUITest, ALossMakingEventShowsItsLossInRed) {
    Own(2, 1'000);
    // Must follow Own(), since back() is taken to be the boxer it has just added.
    pd()._boxers.back().StartingPay = 100'000;  // the fight's cost counts the player's boxer's pay twice
    SetFollowers(4, 1'000);
    UpcomingEvents& ev = AddPastEvent("Dear Night", {2, 4, FightResult::Lose, 0.01f});
    Open(ev);
    EXPECT_EQ(page().expenseText.text, "Salaries: $200000\nVenue: $1000\nTotal: $201000");
    // 3400 - 201 000 = -197 600; the minus comes from the number itself.
    EXPECT_EQ(page().netProfitText.text, "Net profit: <color=#FF0000FF>-197600</color>");
}

TEST_F(MainEventReviewUITest, ASecondShowingEvenAfterARestartBooksNothing) {
    UpcomingEvents& ev = SmallEvent();
    // Name and ID are copied because they are needed after Restart(), when ev may no longer refer
    // to a live event.
    const std::string name = ev.upEventsName();
    const std::int32_t id = ev.MainEventId();
    Open(ev);
    const std::vector<std::string> first = Texts();
    const std::int32_t cash = pd().Cash();
    const std::int32_t followers = pd().OwnPromoter().Followers();
    const float level = pd().OwnPromoter().PromoterLevel();

    game().ui().OpenMainEventReview(name, id);
    // The level label holds a random tenth, so equal texts also show that it wasn't drawn again.
    EXPECT_EQ(Texts(), first);
    EXPECT_EQ(pd().Cash(), cash);

    game().prefs().SetInt("Tutorial_Step", 13);
    Restart();
    game().ui().OpenMainEventReview(name, id);
    EXPECT_EQ(Texts(), first);
    EXPECT_EQ(pd().Cash(), cash);
    EXPECT_EQ(pd().OwnPromoter().Followers(), followers);
    EXPECT_EQ(pd().OwnPromoter().PromoterLevel(), level);
    // One booking of each kind: a second would double the totals to -2000 and 6000.
    EXPECT_EQ(FightCostsTotal(), -1'000);
    EXPECT_EQ(PrizeMoneyTotal(), 3'000);
}

TEST_F(MainEventReviewUITest, AnEventNotFoundLeavesThePageEmptyAndBooksNothing) {
    UpcomingEvents& ev = SmallEvent();
    struct Case {
        const char* what;
        std::string name;
        std::int32_t id;
    };
    // Each case spoils one half of the pair and keeps the other right, so neither half is enough
    // to find the event.
    const Case cases[] = {{"wrong name", "Other Night", ev.MainEventId()},
                          {"wrong id", ev.upEventsName(), ev.MainEventId() + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game().ui().OpenMainEventReview(c.name, c.id);
        for (const std::string& t : Texts()) EXPECT_EQ(t, "");
    }
    // Its main fight not among the past fights.
    pd()._pastFights.clear();
    Open(ev);
    for (const std::string& t : Texts()) EXPECT_EQ(t, "");
    EXPECT_FALSE(page().cardButton.visible);  // no fight to open
    // The income keeps its -1, so the failed opening didn't mark the event as settled.
    EXPECT_EQ(ev._eventIncome, -1);
    EXPECT_EQ(pd().Cash(), 0);
}

TEST_F(MainEventReviewUITest, HidingClearsThePage) {
    UpcomingEvents& ev = SmallEvent();
    Open(ev);
    // Makes sure the page was filled first; otherwise the empty texts below would prove nothing.
    ASSERT_NE(page().gradeText.text, "");
    page().Hide();
    for (const std::string& t : Texts()) EXPECT_EQ(t, "");
    EXPECT_EQ(page().levelBar.value.get<float>(), 0.0f);
}

TEST_F(MainEventReviewUITest, BackGoesToThePreviousScreenUnlessTheClockSetItsOwnActionForOnePress) {
    UpcomingEvents& ev = SmallEvent();
    // Puts the main menu in the history, so the second press of back has somewhere to go.
    game().ui().GoToMainMenu();
    Open(ev);
    int custom = 0;
    page().SetBackAction([&custom] { ++custom; });
    ASSERT_EQ(page().backButton.Press(), ControlResult::Done);
    EXPECT_EQ(custom, 1);
    // The custom action replaces the normal way back, so the page stays open after it.
    EXPECT_TRUE(page().IsShown());

    ASSERT_EQ(page().backButton.Press(), ControlResult::Done);
    EXPECT_EQ(custom, 1);
    EXPECT_FALSE(page().IsShown());
    EXPECT_TRUE(game().ui().Screen("mainMenu")->IsShown());
}

TEST_F(MainEventReviewUITest, TheCardOpensTheMainFightsPastViewAndBackComesHereWithTheClocksActionKept) {
    UpcomingEvents& ev = SmallEvent();
    game().ui().GoToMainMenu();
    Open(ev);
    int custom = 0;
    page().SetBackAction([&custom] { ++custom; });
    // The returned list isn't needed; the call comes first because the button's visibility is read
    // next, as Texts() does before the same check elsewhere.
    page().Controls();
    ASSERT_TRUE(page().cardButton.visible);
    EXPECT_EQ(page().cardButton.text, Text("button.fightcard"));
    ASSERT_EQ(page().cardButton.Press(), ControlResult::Done);
    UI* past = game().ui().Screen("pastFight");
    ASSERT_NE(past, nullptr);
    ASSERT_TRUE(past->IsShown());
    EXPECT_EQ(past->FindControl("pastFight.result")->text,
              Text("string.lose01"));  // the event's lost main fight
    EXPECT_EQ(past->FindControl("pastFight.date")->text,
              ev.mainFight().TimeToHappen().ToString(DateFormat("format.date", "dd/MM/yyyy")));

    ASSERT_EQ(past->FindControl("pastFight.back")->Press(), ControlResult::Done);
    ASSERT_TRUE(page().IsShown());
    // Coming back replays the opening with the event's name and ID, so the labels are filled
    // again.
    EXPECT_EQ(page().nameText.text, "Fight Night");
    ASSERT_EQ(page().backButton.Press(), ControlResult::Done);
    EXPECT_EQ(custom, 1);  // the clock's one press was still waiting
}

}  // namespace
}  // namespace ringcraft::testing
