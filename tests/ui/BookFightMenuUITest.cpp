// The booking desk through its screen model: panes, offer texts, accepting, payments, naming an event.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "core/Format.h"
#include "economy/BankHandler.h"
#include "events/Booking.h"
#include "events/BookingFixture.h"
#include "game/Game.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/screens/MainEventNamePopupUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

// Walks the booking desk pane by pane, from boxer and tier through opponent to offer, by pressing
// the controls a player would press. Accepting an offer leads to the payment and the fight, and a
// main event passes through a confirmation and the naming popup on the way. After each step the
// tests compare what the screen says with the cash, the bank's categories, the remaining-events
// preference and the booked fights. The helpers look the screens up anew at each call, and dialogs
// must be answered in order because only the top one is read.
class BookFightMenuUITest : public BookingFixture {
  protected:
    BookFightMenuUI& desk() { return *game().ui().ScreenAs<BookFightMenuUI>("bookFightMenu"); }
    MainEventNamePopupUI& popup() {
        return *game().ui().ScreenAs<MainEventNamePopupUI>("mainEventNamePopup");
    }
    UIHandler& ui() { return game().ui(); }
    std::string Text(const std::string& key) { return game().language().GetText(key); }
    // The fallback of -99 keeps a missing preference apart from a real count of 0.
    int Remaining() { return game().prefs().GetInt(Booking::kRemainingEventsKey, -99); }
    std::int32_t Cash() { return gh().PlayerData().Cash(); }

    // The desk is searched before the naming popup, so one helper serves both screens. An unknown
    // id records a failure and yields a shared dummy control, which keeps the returned reference
    // valid and lets the test run on.
    Control& C(const std::string& id) {
        Control* c = desk().FindControl(id);
        if (!c) c = popup().FindControl(id);
        EXPECT_NE(c, nullptr) << id;
        static Control missing;
        return c ? *c : missing;
    }
    void Press(const std::string& id) { EXPECT_EQ(C(id).Press(), ControlResult::Done) << id; }
    DialogPopup* Top() { return ui().DialogBox.Top(); }
    void Continue() {
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(Top()->ContinueButton.Press(), ControlResult::Done);
    }
    // The desk at the offer of the player's National boxer against National rank 4 (ID 4).
    void OpenOffer(bool isMainEvent) {
        // The tier is set before the desk opens, because the opponents are listed for the
        // currently selected level. Passing a boxer skips the boxer pane, and the desk starts at
        // the opponents.
        gh().PlayerData().SetSelectedBoxerLevel(BoxingLevel::National);
        ui().GoToMainMenu();
        ui().OpenBookFightMenu(Own(kPlayer), isMainEvent, isMainEvent ? "-----" : "", -1);
        ASSERT_EQ(desk().CurrentPane(), BookingPane::OpponentSelect);
        Press("bookFight.opponent.4");
        ASSERT_EQ(desk().CurrentPane(), BookingPane::Offer);
    }
    // Adds up the three categories a booking is charged to. Outgoing amounts are filed as negative
    // numbers, so a booking that costs 500 gives -500 here.
    std::int32_t BookedTotal() {
        BankData& bank = BankHandler::Current().BankData();
        return bank.TransactionsOutgoing[BankTransactionOutgoing::BoxerSalaries] +
               bank.TransactionsOutgoing[BankTransactionOutgoing::staffSalaries] +
               bank.TransactionsOutgoing[BankTransactionOutgoing::FightCosts];
    }
};

TEST_F(BookFightMenuUITest, SingleFightFromBoxerSelectToTheUpcomingFights) {
    Own(kPlayer).followers = 6000;  // opens the National tier
    Own(kOtherDomestic).followers = 100;
    Fund(1'000'000);
    ui().GoToMainMenu();
    // Without a boxer argument the desk begins at the boxer pane, in contrast to OpenOffer.
    ui().OpenBookFightMenu(false, "", -1);
    ASSERT_EQ(desk().CurrentPane(), BookingPane::BoxerSelect);
    EXPECT_EQ(C("bookFight.title").text, Text("header.undercardevent"));
    std::vector<std::string> boxers;
    for (const Control& b : desk().boxerButtons) boxers.push_back(b.id);
    // The comparison covers the order of the buttons as well as which boxers are offered.
    EXPECT_EQ(boxers, (std::vector<std::string>{"bookFight.boxer.32", "bookFight.boxer.95",
                                                "bookFight.boxer.33", "bookFight.boxer.94"}));

    Press("bookFight.boxer.32");
    EXPECT_TRUE(C("bookFight.tier.Domestic").interactable);
    EXPECT_TRUE(C("bookFight.tier.National").interactable);
    EXPECT_FALSE(C("bookFight.tier.Continental").interactable);
    EXPECT_FALSE(C("bookFight.tier.World").interactable);
    Press("bookFight.tier.National");
    ASSERT_EQ(desk().CurrentPane(), BookingPane::OpponentSelect);
    EXPECT_EQ(gh().PlayerData().CurrentSelectedBoxingLevel(), BoxingLevel::National);
    EXPECT_EQ(desk().opponentList().Rows().size(), 11u);
    EXPECT_EQ(C("bookFight.opponent.4.nickname").text, "\"Nick4\"");
    EXPECT_EQ(C("bookFight.opponent.4.rank").text, "4");
    EXPECT_EQ(C("bookFight.opponent.4.stat").text, "Stat- 700");
    EXPECT_EQ(C("bookFight.opponent.4.picture").textColor, "");
    // Boxer 33 is also among the player's own boxers listed above. His row is still present but
    // greyed, while the free opponent's picture has no colour set.
    EXPECT_EQ(C("bookFight.opponent.33.picture").textColor, "grey");

    // The value is picked to show the rounding: 50.4 + 2 = 52.4, which the offer displays as "52".
    BoxerAt(4)._power = 50.4f;  // Hot_Headed: +2
    Press("bookFight.opponent.4");
    ASSERT_EQ(desk().CurrentPane(), BookingPane::Offer);
    EXPECT_EQ(C("bookFight.offer.name").text, "First4 \"Nick4\" Last4");
    EXPECT_EQ(C("bookFight.offer.record").text, Text("text.rank") + " 4 / 0(0)-0(0) / Heavy");
    const Promoter& boss = *BoxerAt(4).Boss();
    EXPECT_EQ(C("bookFight.offer.promoter").text, "Promoter | Player & " + boss.LastName);
    const std::string quote = C("bookFight.offer.quote").text;
    // One of three quotes may be shown, so the text is compared with quote0 to quote2 of this
    // promoter. A missing key would give the same fallback text on both sides and match, which is
    // why "Unknown Text" is ruled out separately.
    bool knownQuote = false;
    for (int n = 0; n < 3; ++n)
        knownQuote |= quote == "\"" + Text(boss.FirstName + ".quote" + std::to_string(n)) + "\"";
    EXPECT_TRUE(knownQuote) << quote;
    EXPECT_NE(quote, "\"Unknown Text\"");
    EXPECT_EQ(C("bookFight.offer.coach").text, "\"" + Text("coach.Powerhouse") + "\"");
    EXPECT_TRUE(std::regex_match(C("bookFight.offer.hype").text, std::regex(R"(\d+\.\d%)")))
        << C("bookFight.offer.hype").text;
    EXPECT_EQ(C("bookFight.offer.opponent.power").text, "52");
    // The fight information a line a figure, each explained by the button right after it.
    std::string info;
    // The four lines are joined now because accepting closes the desk. Later they are compared as
    // one text with the language's template, filled with the amounts really paid.
    for (const char* figure : {"info", "cost", "purse", "losingPurse"})
        info += (info.empty() ? "" : "\n") + C(std::string("bookFight.offer.") + figure).text;
    std::vector<std::string> order;
    for (Control* c : desk().Controls()) order.push_back(c->id);
    for (const char* figure :
         {"bookFight.offer.hype", "bookFight.offer.purse", "bookFight.offer.losingPurse"}) {
        auto at = std::find(order.begin(), order.end(), figure);
        ASSERT_NE(at, order.end()) << figure;
        ASSERT_NE(at + 1, order.end()) << figure;
        EXPECT_EQ(*(at + 1), std::string(figure) + ".help");
    }

    // Cash is read just before accepting, so the difference is the cost of this one booking.
    const std::int32_t before = Cash();
    game().sound().ClearCalls();
    Press("bookFight.offer");
    const Fight* booked = gh().GetFight(kPlayer);
    ASSERT_NE(booked, nullptr);
    EXPECT_EQ(booked->BoxerOneID, kPlayer);
    EXPECT_EQ(booked->BoxerTwoID, 4);
    // A single fight is booked without creating an event around it.
    EXPECT_TRUE(gh().PlayerData().UpcomingEvents().empty());
    const std::int32_t cost = before - Cash();
    EXPECT_GT(cost, 0);
    // What left the player's cash must equal what the bank filed, with the sign turned.
    EXPECT_EQ(BookedTotal(), -cost);
    // The offer showed what was paid and filed.
    EXPECT_EQ(info, FormatComposite(Text("var.fightinfo"),
                                    {"15 minutes ", cost, booked->_purse, booked->_losingPurse}));
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->Message.text, FormatComposite(Text("popup.fightconfirmed"), {"Nick32", "Nick4"}));
    EXPECT_EQ(game().sound().Channels().count("BookFight"), 1u);
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());
    EXPECT_FALSE(desk().IsShown());
}

TEST_F(BookFightMenuUITest, MainEventIsCreatedOnlyWhenNamed) {
    game().prefs().SetInt(Booking::kRemainingEventsKey, 2);
    Fund(1'000'000);
    OpenOffer(true);
    const std::int32_t before = Cash();
    Press("bookFight.offer");
    ASSERT_NE(Top(), nullptr);
    // The message announces the count as it will be after confirming, 2 - 1 = 1, while the
    // preference still holds 2. The count drops and the money is paid when the player continues,
    // and the fight itself waits for a name.
    EXPECT_EQ(Top()->Message.text, FormatComposite(Text("text.eventRemaining"), {1}));
    EXPECT_EQ(Remaining(), 2);
    Continue();
    EXPECT_EQ(Remaining(), 1);
    EXPECT_LT(Cash(), before);
    ASSERT_TRUE(popup().IsShown());
    EXPECT_EQ(popup().label.text, Text("popup.setname"));
    EXPECT_EQ(gh().GetFight(kPlayer), nullptr);

    // Three entries count as no name: nothing, blanks alone, and the prompt text left as it was.
    // Each puts the prompt back and keeps the popup open, so the event that was paid for can still
    // be named.
    for (const std::string& typed : {std::string(), std::string("   "), Text("popup.setname")}) {
        EXPECT_EQ(C("eventName.input").Type(typed), ControlResult::Done);
        Press("eventName.confirm");
        EXPECT_EQ(popup().label.text, Text("popup.setname")) << typed;
        EXPECT_TRUE(popup().IsShown()) << typed;
        EXPECT_TRUE(gh().PlayerData().UpcomingEvents().empty()) << typed;
    }

    // Cleaning happens in two stages. Typing drops the line break but keeps the outer blanks, and
    // confirming trims those, while the markup inside the name stays as typed.
    const std::string typed = "  Friday <color=red>Fights</color>\n ";
    EXPECT_EQ(C("eventName.input").Type(typed), ControlResult::Done);
    EXPECT_EQ(popup().label.text, "  Friday <color=red>Fights</color> ");
    Press("eventName.confirm");
    const std::string name = "Friday <color=red>Fights</color>";
    ASSERT_EQ(gh().PlayerData().UpcomingEvents().size(), 1u);
    const UpcomingEvents& event = gh().PlayerData().UpcomingEvents().front();
    EXPECT_EQ(event.upEventsName(), name);
    const Fight* main = gh().GetFight(kPlayer);
    ASSERT_NE(main, nullptr);
    // The boxer's fight and the event's main fight have to be the same booking.
    EXPECT_TRUE(*main == event.mainFight());
    EXPECT_TRUE(main->IsMainFight());
    EXPECT_FALSE(popup().IsShown());
    EXPECT_EQ(popup().label.text, "");
    EXPECT_EQ(popup().input.text, "");
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->Message.text, FormatComposite(Text("popup.eventconfirmed"), {name}));
    // Naming takes no second event: the count stays at the 1 left by the confirmation.
    EXPECT_EQ(Remaining(), 1);
}

TEST_F(BookFightMenuUITest, UndercardJoinsTheEventItWasBookedFor) {
    Fund(1'000'000);
    // The event is added directly, without the desk, so that it is there for the undercard to
    // join.
    ASSERT_TRUE(gh().AddFight(kOther, 20, true, "Saturday Slugfest", -1));
    const UpcomingEvents& event = gh().PlayerData().UpcomingEvents().front();
    gh().PlayerData().SetSelectedBoxerLevel(BoxingLevel::National);
    // The event's name and ID travel with the desk, and they are what ties the accepted fight to
    // that event.
    ui().OpenBookFightMenu(Own(kPlayer), false, event.upEventsName(), event.MainEventId());
    Press("bookFight.opponent.4");
    Press("bookFight.offer");
    const Fight* undercard = gh().GetFight(kPlayer);
    ASSERT_NE(undercard, nullptr);
    // The event is read again after the booking so that the check sees its current undercards.
    const UpcomingEvents& after = gh().PlayerData().UpcomingEvents().front();
    ASSERT_EQ(after.UndercardsFight().size(), 1u);
    EXPECT_TRUE(after.UndercardsFight().front() == *undercard);
    // The undercard is set three seconds ahead of the main fight, so it takes place first.
    EXPECT_EQ((after.mainFight().TimeToHappen() - undercard->TimeToHappen()).TotalSeconds(), 3.0);
}

TEST_F(BookFightMenuUITest, RefusedPaymentBooksNothingAndGivesAMainEventBack) {
    // No money is funded, so both kinds of booking start with a cash of 0 and fail at the payment.
    // The count is reset in each round because the two differ in how they treat it.
    for (bool isMainEvent : {true, false}) {
        game().prefs().SetInt(Booking::kRemainingEventsKey, 2);
        OpenOffer(isMainEvent);
        Press("bookFight.offer");
        if (isMainEvent) Continue();
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(Top()->Message.text, Text("pupup.cannotaffordfight"));
        // For a main event the count is taken before the payment is tried, so it reads 1 while the
        // refusal is shown. Closing that message returns it to 2. A single fight never touches the
        // count.
        EXPECT_EQ(Remaining(), isMainEvent ? 1 : 2);
        Continue();
        EXPECT_EQ(Top(), nullptr);
        EXPECT_EQ(Remaining(), 2) << isMainEvent;
        EXPECT_EQ(Cash(), 0);
        EXPECT_EQ(BookedTotal(), 0);
        EXPECT_EQ(gh().GetFight(kPlayer), nullptr);
        EXPECT_FALSE(popup().IsShown());
    }
}

TEST_F(BookFightMenuUITest, NoEventLeftTodayMakesNoEvent) {
    // With no event left the offer is turned down before any payment, so the full 1,000,000
    // remains and the count does not fall below 0.
    game().prefs().SetInt(Booking::kRemainingEventsKey, 0);
    Fund(1'000'000);
    OpenOffer(true);
    Press("bookFight.offer");
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->Message.text, Text("popup.noeventsleft"));
    Continue();
    EXPECT_EQ(Remaining(), 0);
    EXPECT_EQ(Cash(), 1'000'000);
    EXPECT_FALSE(popup().IsShown());
}

TEST_F(BookFightMenuUITest, EmptyListTellsThePlayerAndStepsBack) {
    // At this level the list has no opponent to offer. The desk then closes by itself and leaves
    // the main menu behind the message, so no empty pane is shown.
    gh().PlayerData().SetSelectedBoxerLevel(BoxingLevel::World);
    ui().GoToMainMenu();
    ui().OpenBookFightMenu(Own(kPlayer), false, "", -1);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->Message.text, Text("popup.opponentbooked"));
    EXPECT_FALSE(desk().IsShown());
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());
}

TEST_F(BookFightMenuUITest, OfferReopenedFromTheHistoryAfterBookingTakesNoMoney) {
    Fund(1'000'000);
    OpenOffer(false);
    Press("bookFight.offer");
    Continue();
    ASSERT_TRUE(ui().Screen("mainMenu")->IsShown());
    const std::int32_t cash = Cash();
    ui().GoBack();  // the history's entry below the main menu reopens this offer
    ASSERT_TRUE(desk().IsShown());
    ASSERT_EQ(desk().CurrentPane(), BookingPane::Offer);
    // The reopened offer describes a fight that now exists. Accepting it has to check the boxers
    // again before paying, or the player would be charged twice for one booking.
    Press("bookFight.offer");
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->Message.text, Text("popup.opponentbooked"));
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(gh().PlayerData().UpcomingFights().size(), 2u);  // the fixture's own fight and this one
}

}  // namespace
}  // namespace ringcraft::testing
