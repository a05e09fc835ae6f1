// The game clock in a running game: fights announced and fought on time, the day change, the call-back
// notification, the next sponsor and the gym scene's start-up.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/GameClock.h"
#include "core/PlayerFixture.h"
#include "economy/Gym.h"
#include "fight/FightHandler.h"
#include "objectives/ObjectiveHandler.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/screens/EventInfoViewUI.h"
#include "ui/screens/MainEventFullReviwInfoUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

// Plays the game forward from 10:00:00 on 4 January 2027 and reads what the clock puts on the
// dialog stack, the screens, the sound log and the saved player file. A test books fights or edits
// preferences, starts the periodic checks with SetGame or calls the clock directly, and advances
// time. Dialogs hold the flow back: an event's opening message must be continued before a fight is
// announced, and the announcement must be continued before the engine has a current fight. The
// tests therefore press buttons between advances, and a dialog left open would change the counts
// that follow.
class GameClockTest : public testing::PlayerFixture {
  protected:
    GameClock& gameClock() { return game().clock(); }
    FightHandler& engine() { return *FightHandler::Instance(); }
    UIHandler& ui() { return game().ui(); }
    std::string Text(const std::string& key) { return game().language().GetText(key); }

    std::size_t DialogCount() { return ui().DialogBox.createdPopups.size(); }
    DialogPopup& Top() { return *ui().DialogBox.Top(); }
    const std::string& TopText() { return Top().Message.text; }
    // Counts over the whole sound log, which is not cleared here, so tests compare running totals.
    int CellMessages() {
        int n = 0;
        for (const SoundCall& call : game().sound().Calls()) n += call.channel == "CellMessage";
        return n;
    }

    // Computer boxers that hold no title, so their fights are announced without one.
    std::vector<Boxer> Challengers() {
        // Holds copies, so the boxers stay usable whatever later happens to the database records.
        std::vector<Boxer> out;
        for (const Boxer& b : Opponents())
            if (RankHandler::GetRankFromBoxer(b) != 1) out.push_back(b);
        return out;
    }
    static std::string Versus(const Boxer& a, const Boxer& b) {
        return fmt::format("<color=green>{}</color> vs <color=green>{}</color>", a.LastName, b.LastName);
    }
    // Decides the running fight and leaves the fight-over screen.
    void FightToTheEnd() {
        // An ASSERT in a helper leaves only the helper, so the calling test goes on after this
        // failure.
        ASSERT_NE(engine().CurFight(), nullptr);
        while (engine().CurFight()->Result == FightResult::Waiting) engine().RunRound(true);
        // The result has to be decided before this call; the loop above runs rounds until it is no
        // longer Waiting.
        engine().FinishFight();
    }
    EventInfoViewUI& EventPage() { return *dynamic_cast<EventInfoViewUI*>(ui().Screen("eventInfo")); }
    // Asks the database anew on each call, so the list reflects the objective set in force at that
    // moment.
    std::vector<std::int32_t> ActiveObjectiveIds() {
        std::vector<std::int32_t> ids;
        for (const auto& o : GameData::Instance()->AllObjectives()) ids.push_back(o->ID);
        return ids;
    }
};

TEST_F(GameClockTest, AnEventIsAnnouncedOnceAndItsFightsRunUndercardFirst) {
    const Boxer p1 = Sign(0), p2 = Sign(1);
    const std::vector<Boxer> rivals = Challengers();
    ASSERT_GE(rivals.size(), 2u);
    // A rank of 1 on either side adds a title line to the announcement, and the plain Versus text
    // expected below would no longer match.
    ASSERT_NE(RankHandler::GetRankFromBoxer(p1), 1);
    ASSERT_NE(RankHandler::GetRankFromBoxer(p2), 1);
    // A recognisable number, so that the follower count the event records when it opens can be
    // told from a default.
    pd().OwnPromoter().SetFollowers(1234);
    ASSERT_TRUE(gh().AddFight(p1.ID, rivals[0].ID, true, "Night", -1));
    // The main fight is booked first because the undercard needs the id of the event which that
    // booking creates.
    const std::int32_t eventId = pd().UpcomingEvents().back().MainEventId();
    ASSERT_TRUE(gh().AddFight(p2.ID, rivals[1].ID, false, "Night", eventId));
    while (ui().DialogBox.Top()) ui().HideDialog();  // the reward of the day's main-event objective
    // Started only after the dialog stack is empty, so the counts below include nothing from the
    // booking.
    gh().SetGame();

    // The undercard is due at 10:14:57, three seconds before the main fight.
    game().Advance(14 * 60 + 50);
    // It is 10:14:50 here, seven seconds before the earliest fight.
    EXPECT_EQ(DialogCount(), 0u);
    // At 10:15:00 both fights are due, yet a single dialog opens, and it is the event's message
    // rather than a fight's.
    game().Advance(10);
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(TopText(), FormatComposite(Text("var.aboutToHappen"), {"Night"}));
    EXPECT_NE(TopText().find("Night"), std::string::npos);
    const UpcomingEvents& event = pd().UpcomingEvents().back();
    EXPECT_TRUE(event.IsPopUpShow());
    EXPECT_EQ(event.BeforeEventPromoterfollowers(), 1234);
    // The flag must also be in the file, since a player reloaded from there would otherwise count
    // the event as not yet announced.
    EXPECT_TRUE(PlayerFromFile().UpcomingEvents().back().IsPopUpShow());
    EXPECT_TRUE(gh().checkPopupUp);
    EXPECT_TRUE(EventPage().IsShown());
    EXPECT_EQ(EventPage().tempEventId, eventId);
    // The event page stays locked while its fights are pending, so the player cannot walk away
    // from it.
    EXPECT_FALSE(EventPage().BackButton().interactable);
    EXPECT_FALSE(ui().Screen("mainMenuButton")->IsShown());
    EXPECT_EQ(CellMessages(), 1);

    // The waiting message holds the fight back.
    game().Advance(9);
    EXPECT_EQ(DialogCount(), 1u);
    EXPECT_EQ(CellMessages(), 1);
    // Continuing clears checkPopupUp, which is what lets the next check go on to the first fight.
    Top().ContinueButton.Press();
    EXPECT_FALSE(gh().checkPopupUp);

    game().Advance(3);
    ASSERT_EQ(DialogCount(), 1u);
    // The undercard was booked second but comes first, because its time is 10:14:57 against
    // 10:15:00 for the main fight.
    EXPECT_EQ(TopText(), Versus(p2, rivals[1]));
    Top().ContinueButton.Press();
    EXPECT_EQ(DialogCount(), 0u);
    // The engine takes up the fight when the announcement is continued, not when it is shown.
    ASSERT_TRUE(engine().CurrentlyFighting);
    EXPECT_EQ(engine().CurFight()->BoxerOneID, p2.ID);

    // The main fight is due now, but nothing is announced while a fight runs.
    game().Advance(15);
    EXPECT_EQ(DialogCount(), 0u);

    FightToTheEnd();
    EXPECT_FALSE(engine().CurrentlyFighting);
    // After an undercard the flow returns to the event page, still locked because the main fight
    // is to come.
    EXPECT_TRUE(EventPage().IsShown());
    EXPECT_FALSE(EventPage().BackButton().interactable);

    // The main fight follows without a second opening message.
    game().Advance(3);
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(TopText(), Text("header.mainevent") + "\n" + Versus(p1, rivals[0]));
    // One message sound for each dialog so far: the opening, the undercard and the main fight.
    EXPECT_EQ(CellMessages(), 3);
}

TEST_F(GameClockTest, AfterTheMainFightTheReviewsBackEndsTheFight) {
    const Boxer p1 = Sign(0);
    const Boxer rival = Challengers().at(0);
    ASSERT_TRUE(gh().AddFight(p1.ID, rival.ID, true, "Night", -1));
    gh().SetGame();
    // 903 seconds lead to 10:15:03, just past the main fight's time of 10:15:00.
    game().Advance(15 * 60 + 3);
    ASSERT_EQ(DialogCount(), 1u);
    Top().ContinueButton.Press();  // the opening message
    game().Advance(3);
    ASSERT_EQ(DialogCount(), 1u);
    Top().ContinueButton.Press();  // the announcement
    ASSERT_TRUE(engine().CurrentlyFighting);

    FightToTheEnd();
    auto* review = dynamic_cast<MainEventFullReviwInfoUI*>(ui().Screen("mainEventReview"));
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->IsShown());
    EXPECT_EQ(review->tempEventName, "Night");
    // Unlike after an undercard, the fight still counts as running once it is finished, and it
    // ends only with the review's back button.
    EXPECT_TRUE(engine().CurrentlyFighting);
    review->backButton.Press();
    EXPECT_FALSE(engine().CurrentlyFighting);
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());
}

TEST_F(GameClockTest, TwoSingleFightsDueTogetherRunOneAfterTheOther) {
    const Boxer p1 = Sign(0), p2 = Sign(1);
    const std::vector<Boxer> rivals = Challengers();
    ASSERT_TRUE(gh().AddFight(p1.ID, rivals.at(0).ID, false, "-----", -1));
    ASSERT_TRUE(gh().AddFight(p2.ID, rivals.at(1).ID, false, "-----", -1));
    // The test needs a true tie; with different times the order of the announcements would say
    // nothing about booking order.
    ASSERT_EQ(pd().UpcomingFights()[0].TimeToHappen(), pd().UpcomingFights()[1].TimeToHappen());
    gh().SetGame();
    // Taken after the first start, so any routine added by the second one shows as a difference.
    const std::size_t routines = game().scheduler().RoutineCount();
    gh().SetGame();  // a second start adds no second check
    EXPECT_EQ(game().scheduler().RoutineCount(), routines);

    // No event: the first booked is announced over the main menu.
    game().Advance(15 * 60 + 3);
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(TopText(), Versus(p1, rivals[0]));
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());
    Top().ContinueButton.Press();
    ASSERT_TRUE(engine().CurrentlyFighting);
    EXPECT_EQ(engine().CurFight()->BoxerOneID, p1.ID);

    // The second fight is long due, so these thirty seconds show that a running fight holds it
    // back.
    game().Advance(30);
    EXPECT_EQ(DialogCount(), 0u);

    FightToTheEnd();
    EXPECT_FALSE(engine().CurrentlyFighting);
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());
    game().Advance(3);
    ASSERT_EQ(DialogCount(), 1u);
    // The waiting fight was not dropped: it is announced at the next check once the first is over.
    EXPECT_EQ(TopText(), Versus(p2, rivals[1]));
}

TEST_F(GameClockTest, AFightAgainstAChampionIsAnnouncedForItsTitle) {
    const Boxer mine = Sign(0);
    // Same weight and level as the signed boxer, and rank 1, so the title at stake comes from the
    // opponent alone.
    const Boxer* champion = RankHandler::GetBoxerFromRank(mine.Weight, 1, mine.LevelOfBoxer);
    ASSERT_NE(champion, nullptr);
    ASSERT_NE(RankHandler::GetRankFromBoxer(mine), 1);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    // Built directly and never booked, as the announcement text depends only on the fight passed
    // in.
    const Fight fight(mine.ID, champion->ID, false, "-----");
    EXPECT_EQ(GameClock::Announcement(fight),
              fmt::format("<color=green>{}</color> vs <color=green>{}</color>\nfor the {} {} title!",
                          mine.LastName, champion->LastName, upper(ToString(champion->LevelOfBoxer)),
                          upper(ToString(champion->Weight))));
}

TEST_F(GameClockTest, ANewCalendarDayBringsTheNextObjectiveSetOnce) {
    EXPECT_EQ(game().prefs().GetInt("ObjectiveSet"), 1);
    EXPECT_EQ(ActiveObjectiveIds(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    pd().SetUnlockedObjectives({0, 2});
    // Leaves a progress file and two unlocked objectives behind, so the day change has something
    // to clear.
    SerializationHandler::SaveObjectiveData(*game().objectives().GetObjective(2));
    const std::string folder = SerializationHandler::objectiveDataLocation();

    // At start and twelve hours later it is still the same day.
    gh().SetGame();
    // Ends at 22:01 on the same date, so the check twelve hours after the start finds no new day.
    game().Advance(12 * 3600 + 60, 60);
    EXPECT_EQ(DialogCount(), 0u);
    EXPECT_EQ(game().prefs().GetInt("ObjectiveSet"), 1);

    // The next check falls on 2027-01-05.
    game().Advance(12 * 3600, 60);
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(TopText(), Text("popup.objectives"));
    EXPECT_EQ(game().prefs().GetInt("ObjectiveSet"), 2);
    // The stored date is the time of the check, exactly 24 hours after the start, not the midnight
    // that passed in between.
    EXPECT_EQ(game().prefs().GetString("PlayDate"), "01/05/2027 10:00:00");
    EXPECT_TRUE(pd().UnlockedObjectives().empty());
    EXPECT_TRUE(PlayerFromFile().UnlockedObjectives().empty());
    // Passes when the folder is gone as well as when it is merely empty.
    EXPECT_FALSE(std::filesystem::exists(folder) && !std::filesystem::is_empty(folder));
    // Objective 0 belongs to both sets; the other five are exchanged.
    EXPECT_EQ(ActiveObjectiveIds(), (std::vector<std::int32_t>{0, 6, 7, 8, 9, 10}));
    Top().CloseButton.Press();
    EXPECT_EQ(DialogCount(), 0u);

    // Again the same day: nothing.
    gameClock().dayCheck();
    EXPECT_EQ(DialogCount(), 0u);
    EXPECT_EQ(game().prefs().GetInt("ObjectiveSet"), 2);
}

TEST_F(GameClockTest, TheObjectiveSetTurnsRoundAndADamagedDateRestartsTheCount) {
    // Only ten hours and one minute before the test's start, which shows that the calendar date
    // counts and not 24 elapsed hours.
    const std::string yesterday = DateTime(2027, 1, 3, 23, 59, 0).GeneralString();
    // Set 3 wraps round to 1, and values outside 1 to 3, such as 0 and 7, also lead to 1.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 1}, {0, 1}, {7, 1}}) {
        game().prefs().SetInt("ObjectiveSet", from);
        game().prefs().SetString("PlayDate", yesterday);
        gameClock().dayCheck();
        EXPECT_EQ(game().prefs().GetInt("ObjectiveSet"), to) << from;
        // Closes the one dialog of this round; a second one in any round would remain and fail the
        // count after the loop.
        ui().HideDialog();
    }
    EXPECT_EQ(DialogCount(), 0u);

    game().prefs().SetInt("ObjectiveSet", 2);
    game().prefs().SetString("PlayDate", "not a date");
    gameClock().dayCheck();
    EXPECT_EQ(DialogCount(), 0u);
    EXPECT_EQ(game().prefs().GetInt("ObjectiveSet"), 2);
    // An unreadable date is replaced by the present one without a set change, so counting can
    // resume from today.
    EXPECT_EQ(game().prefs().GetString("PlayDate"), "01/04/2027 10:00:00");
}

TEST_F(GameClockTest, TheCallBackNotificationFiresInFortyEightHours) {
    const auto& scheduled = notifications().scheduled;
    // Nothing in the test has asked for it yet: starting the game has already scheduled it.
    ASSERT_EQ(scheduled.count(12345), 1u);
    const ScheduledNotification& n = scheduled.at(12345);
    EXPECT_EQ(n.fireAtUtc, testing::TestStartUtc() + 48 * kTicksPerHour);
    EXPECT_EQ(n.title, "Look what your fans are saying:-");
    std::vector<std::string> bodies;
    // Which of the three texts is used is not fixed, so any of them in upper case is accepted.
    for (const char* key : {"notification.alert01", "notification.alert02", "notification.alert03"}) {
        std::string text = Text(key);
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        bodies.push_back(text);
    }
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), n.body), bodies.end()) << n.body;

    // A later start replaces it under the same id.
    clock().AdvanceSeconds(3600);
    gameClock().CreateNotification();
    EXPECT_EQ(scheduled.size(), 1u);
    // One hour has passed and the delay is counted from the new call: 1 + 48 = 49 hours after the
    // start.
    EXPECT_EQ(scheduled.at(12345).fireAtUtc, testing::TestStartUtc() + 49 * kTicksPerHour);
    gameClock().CancelNotification();
    EXPECT_EQ(scheduled.count(12345), 0u);
}

TEST_F(GameClockTest, TheNextSponsorIsAnnouncedUntilThereAreNoMore) {
    const std::vector<Sponsor> sponsors = GameData::Instance()->AllSponsors();
    ASSERT_FALSE(sponsors.empty());
    const auto count = static_cast<std::int32_t>(sponsors.size());
    struct Case {
        std::int32_t level;
        const char* key;
        std::string name;
    };
    // The level is the index of the sponsor to present. With the level equal to the sponsor count
    // none is left, so the other message appears without a name.
    for (const Case& c : std::vector<Case>{{0, "popup.newsponsor", sponsors[0].Name},
                                           {count - 1, "popup.newsponsor", sponsors.back().Name},
                                           {count, "popup.reachedNewlevel", ""}}) {
        pd().SetSponsorLevel(c.level);
        // Cleared in each round so that the exact comparison of call names sees this call alone.
        game().sound().ClearCalls();
        gameClock().CheckNextSponsor();
        ASSERT_EQ(DialogCount(), 1u);
        EXPECT_EQ(TopText(), Text(c.key));
        if (!c.name.empty()) {
            EXPECT_EQ(Top().ProfilePicName.text, c.name);
        }
        // The level rises even in the last case, where no sponsor was left to announce.
        EXPECT_EQ(pd().SponsorLevel(), c.level + 1);
        EXPECT_EQ(PlayerFromFile().SponsorLevel(), c.level + 1);
        EXPECT_EQ(game().sound().CallNames(), std::vector<std::string>{"PlayAddPersion"});
        Top().ContinueButton.Press();
        EXPECT_EQ(DialogCount(), 0u);
    }
}

TEST_F(GameClockTest, TheGymSceneEndsOnTheMainMenuOnceTheTutorialIsDone) {
    for (int step : {5, 13}) {
        game().prefs().SetInt("Tutorial_Step", step);
        // Starts from a visible main menu, so its absence at step 5 is a result and not the
        // initial state.
        ui().GoToMainMenu();
        GymRoomHandler::Instance()->Open();
        gameClock().GymLoaded();
        EXPECT_FALSE(GymRoomHandler::Instance()->IsOpen());
        EXPECT_FALSE(ui().Screen("gymView")->IsShown());
        // The gym closes at both steps, but only step 13 ends on the main menu.
        EXPECT_EQ(ui().Screen("mainMenu")->IsShown(), step == 13) << step;
    }
}

}  // namespace
}  // namespace ringcraft
