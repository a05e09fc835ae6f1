// The event review page: settles the event on its first showing and lays out its figures.
#include "ui/screens/MainEventFullReviwInfoUI.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/GameHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/HelpTip.h"

namespace ringcraft {

namespace {

// Settles a past event and lays out its money, tickets, grade, followers and level as text.
// SetEvent stores the name and ID, then Show clears the page and has SetupReviewPage look the
// event up among the player's past events. The settled figures pass through Fill into the
// controls, and the main fight is kept in fight_, which decides whether the card button is
// visible. Show does the lookup, so SetEvent has to come first; Hide empties the page but leaves
// the stored name and ID.
constexpr const char* kGood = "4CB848FF";
constexpr const char* kBad = "FF0000FF";

std::string Line(const char* key, const char* separator, std::int64_t amount) {
    return Text(key) + separator + NumberText(amount);
}

std::string MoneyLine(const char* key, const char* separator, std::int64_t amount) {
    return Text(key) + separator + MoneyText(amount);
}

}  // namespace

MainEventFullReviwInfoUI::MainEventFullReviwInfoUI(UIHandler& nav, EventReview review)
    : UI(nav), review_(review) {
    backButton.text = Text("button.back");
    backButton.AddListener([this] { OnBack(); });
    cardButton.AddListener([this] {
        if (!fight_) return;
        // Copied because Hide resets fight_: the fight must stay valid if opening the other page
        // hides this one.
        const Fight fight = *fight_;
        Nav().OpenPastFight(fight);
    });
    Nav().RegisterScreen(this);
}

MainEventFullReviwInfoUI::~MainEventFullReviwInfoUI() {}

std::vector<Control*> MainEventFullReviwInfoUI::Controls() {
    // Worked out on each call, so the button follows fight_ without Show or Clear having to set
    // it.
    cardButton.visible = fight_.has_value();
    return {&nameText,      &expenseText, &incomeText, &venueText, &netProfitText, &gradeText, &gradeHelp,
            &followersText, &levelText,   &levelHelp,  &levelBar,  &cardButton,    &backButton};
}

void MainEventFullReviwInfoUI::SetEvent(const std::string& eventName, int eventId) {
    tempEventName = eventName;
    tempEventId = eventId;
}

void MainEventFullReviwInfoUI::Show() {
    UI::Show();
    backButton.text = Text("button.back");
    cardButton.text = Text("button.fightcard");
    gradeHelp = HelpControl(Nav(), "review.grade", "help.grade.title", "help.grade");
    levelHelp = HelpControl(Nav(), "review.level", "help.eventlevel.title", "help.eventlevel");
    Clear();
    SetupReviewPage(GameHandler::Instance()->PlayerData().PastEvents());
}

void MainEventFullReviwInfoUI::Hide() {
    UI::Hide();
    Clear();
}

// Runs before each lookup and again on Hide, so figures from one event cannot linger under
// another. The stored name, ID and grade are left alone.
void MainEventFullReviwInfoUI::Clear() {
    for (Control* c : {&nameText, &expenseText, &incomeText, &venueText, &netProfitText, &gradeText,
                       &followersText, &levelText})
        c->text.clear();
    levelBar.value = 0.0f;
    fight_.reset();
}

// The walk goes on after a match: if several entries share the ID and name, each is settled and
// the last one is what the page shows.
void MainEventFullReviwInfoUI::SetupReviewPage(std::vector<UpcomingEvents>& pastEvents) {
    const std::vector<Fight>& pastFights = GameHandler::Instance()->PlayerData().PastFights();

    // By index: settling books money and saves, and the list must not be walked through stale iterators.
    for (std::size_t i = 0; i < pastEvents.size(); ++i) {
        UpcomingEvents& event = pastEvents[i];
        if (event.MainEventId() != tempEventId || event.upEventsName() != tempEventName) continue;
        if (std::find(pastFights.begin(), pastFights.end(), event.mainFight()) == pastFights.end()) continue;
        const EventReviewFigures figures = review_.Settle(event, &tempGrade);
        Fill(event, figures);
        fight_ = event.mainFight();
    }
}

void MainEventFullReviwInfoUI::Fill(UpcomingEvents& event, const EventReviewFigures& f) {
    nameText.text = event.upEventsName();

    // Salaries are the part of the expense that is not venue cost: 50000 with venue costs of 8000
    // gives 42000. The expense is widened to 64 bits before the subtraction, not after it, so the
    // difference cannot overflow a narrower type.
    expenseText.text = MoneyLine("text.salaries", ": ", static_cast<std::int64_t>(f.expense) - f.venueCosts) +
                       "\n" + MoneyLine("text.utility", ": ", f.venueCosts) + "\n" +
                       MoneyLine("text.total", ": ", f.expense);
    // The purse is derived the same way, as income less ticket sales: 120000 with 90000 from
    // tickets leaves 30000.
    incomeText.text =
        MoneyLine("text.ticketsales", ":\t", f.ticketIncome) + "\n" +
        MoneyLine("text.fightpurse", ":\t", static_cast<std::int64_t>(f.income) - f.ticketIncome) + "\n" +
        MoneyLine("text.total", ": ", f.income);
    venueText.text = Line("text.standardticketsold", "\t", f.general) + "\n" +
                     Line("text.viptickedsold", "\t", f.vip) + "\n" +
                     Line("text.totaltickedsold", "\t", static_cast<std::int64_t>(f.general) + f.vip);

    const long long net = static_cast<long long>(f.income) - f.expense;
    // Slot 3 is the colour, slot 1 the plus sign and slot 0 the amount; slot 2 is not used by the
    // pattern. A net of exactly zero counts as good and gets the plus.
    netProfitText.text = Text("text.netprofit") +
                         FormatComposite(": <color=#{3}>{1}{0}</color>",
                                         {NumberText(net), net < 0 ? "" : "+", "", net < 0 ? kBad : kGood});

    gradeText.text = f.grade + "+";

    // Going from 500 to 620 followers gives 120, shown in the good colour with a plus after the
    // new total.
    const long long gained = static_cast<long long>(f.followersAfter) - f.followersBefore;
    followersText.text =
        Text("text.followers") + FormatComposite(": {0}<color=#{3}>({1}{2})</color>",
                                                 {NumberText(f.followersAfter), gained < 0 ? "" : "+",
                                                  NumberText(gained), gained < 0 ? kBad : kGood});

    // Two decimals, halves to even; a zero change reads "+0", never "-0".
    double d =
        std::nearbyint((static_cast<double>(f.levelAfter) - static_cast<double>(f.levelBefore)) * 100.0) /
        100.0;
    // Negative zero compares equal to 0.0, so this replaces it with positive zero. A drop of
    // 0.004, for example, becomes -0.4 after scaling and rounds to -0.0.
    if (d == 0.0) d = 0.0;
    // The level has one decimal but the change has two, so going from 3.2 to 3.26 reads as 3.3
    // with +0.06.
    levelText.text = Text("text.level") + FormatComposite(": {0}<color=#{3}>({1}{2})</color>",
                                                          {FormatComposite("{0:F1}", {f.levelAfter}),
                                                           d >= 0 ? "+" : "", d, d >= 0 ? kGood : kBad});

    // A fresh random tenth on every showing; a fill amount cannot go past full.
    const float level = review_.GetEventLevel(event.mainFight(), event, &tempGrade);
    // Levels are scaled by ten: 7.3 fills 0.73 of the bar, and 10.4 is cut to 1.
    levelBar.value = std::clamp(level / 10.0f, 0.0f, 1.0f);
}

void MainEventFullReviwInfoUI::OnBack() {
    if (backAction_) {
        // The action is moved out and the member emptied before the call. This makes it work for
        // one press only, and lets the action set a new back action without destroying itself
        // while it runs or having the new one wiped afterwards.
        auto action = std::move(backAction_);
        backAction_ = nullptr;
        action();
        return;
    }
    Nav().GoBack();
}

}  // namespace ringcraft
