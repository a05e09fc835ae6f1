// The game controller: hiring, booking fights into events, removing boxers, sponsors, pictures, equipment.
#include <gtest/gtest.h>

#include <functional>

#include "core/DateTime.h"
#include "core/Fight.h"
#include "core/GameData.h"
#include "core/PlayerFixture.h"
#include "economy/Gym.h"
#include "economy/NegotiateHandler.h"
#include "fight/FightHandler.h"
#include "platform/Preferences.h"
#include "platform/TextResources.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "support/BareController.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

// Exercises the controller through its public calls and compares the player state in memory with
// the file written from it. Booking is the central path: AddFight puts a fight into the list of
// upcoming fights and also into an event, either as the main fight that creates it or as an
// undercard that joins it by id. Hiring and buying go through the bank, dialogs or sounds, which
// the tests read back. The death tests at the end use no fixture, because they need a program in
// which the Game has built nothing.
class GameHandlerTest : public PlayerFixture {
  protected:
    DialogPopup* TopDialog() { return game().ui().DialogBox.Top(); }
    // Fights store their time in binary form; this gives the time of day, so expectations can be
    // written as plain clock times.
    std::string Clock(std::int64_t binary) { return DateTime::FromBinary(binary).ToString("HH:mm:ss"); }
    // Counts from the start of the test, so callers compare totals before and after a step.
    std::size_t AddPersonSounds() {
        std::size_t n = 0;
        for (const auto& c : game().sound().Calls()) n += c.operation == "PlayAddPersion";
        return n;
    }
};

// One row per kind of staff: what is hired, and where the owned identifiers are kept.
struct StaffKind {
    const char* name;
    std::function<std::vector<std::int32_t>(GameData&)> twoIds;  // two distinct members, as IDs
    std::function<void(GameHandler&, std::int32_t)> hire;
    // Lambdas stored here must spell out the reference return type. Without it they would return a
    // copy, and the reference handed on would dangle.
    std::function<const std::vector<std::int32_t>&(PlayerData&)> owned;
    const char* fileKey;
};

// One table lets the same test body run over all four kinds, which differ only in the calls and
// the file key. A new kind needs a row here and a new total in the sound count.
std::vector<StaffKind> StaffKinds() {
    return {
        {"coach",
         [](GameData& db) {
             // The rows use at(), so a database with fewer than two members of a kind throws
             // instead of reading past the end.
             auto a = db.AllCoaches();
             return std::vector<std::int32_t>{a.at(0).ID, a.at(1).ID};
         },
         [](GameHandler& gh, std::int32_t id) { gh.AddCoach(*GameData::Instance()->GetCoach(id)); },
         [](PlayerData& p) -> const std::vector<std::int32_t>& { return p.OwnedCoaches(); }, "_ownedCoaches"},
        {"physio",
         [](GameData& db) {
             auto a = db.AllPhysios();
             return std::vector<std::int32_t>{a.at(0).ID, a.at(1).ID};
         },
         [](GameHandler& gh, std::int32_t id) { gh.AddPhysio(*GameData::Instance()->GetPhysio(id)); },
         [](PlayerData& p) -> const std::vector<std::int32_t>& { return p.OwnedPhysio(); }, "_ownedPhysio"},
        {"matchmaker",
         [](GameData& db) {
             auto a = db.AllMatchMakers();
             return std::vector<std::int32_t>{a.at(0).ID, a.at(1).ID};
         },
         [](GameHandler& gh, std::int32_t id) { gh.AddMatchMaker(*GameData::Instance()->GetMatchMaker(id)); },
         [](PlayerData& p) -> const std::vector<std::int32_t>& { return p.OwnedMatchMaker(); },
         "_ownedMatchMaker"},
        {"PR manager",
         [](GameData& db) {
             auto a = db.AllPRManagers();
             return std::vector<std::int32_t>{a.at(0).ID, a.at(1).ID};
         },
         [](GameHandler& gh, std::int32_t id) { gh.AddPRManager(*GameData::Instance()->GetPRManager(id)); },
         [](PlayerData& p) -> const std::vector<std::int32_t>& { return p.OwnedPRManager(); },
         "_ownedPRmanager"},
    };
}

TEST_F(GameHandlerTest, HiringASecondMemberOfStaffReplacesTheFirstAndRehiringKeepsIt) {
    // Far more than any hire here should need, so a refusal by the bank does not get in the way.
    Fund(10'000'000);
    for (const StaffKind& kind : StaffKinds()) {
        SCOPED_TRACE(kind.name);
        auto ids = kind.twoIds(*GameData::Instance());
        kind.hire(gh(), ids[0]);
        kind.hire(gh(), ids[1]);
        EXPECT_EQ(kind.owned(pd()), std::vector<std::int32_t>{ids[1]});
        // The file holds a list even though a kind keeps one member: the second hire replaces the
        // entry and does not append.
        EXPECT_EQ(PlayerFile()[kind.fileKey], Json::array({ids[1]}));

        // Hiring the one already held changes nothing and plays nothing.
        std::size_t sounds = AddPersonSounds();
        kind.hire(gh(), ids[1]);
        EXPECT_EQ(kind.owned(pd()), std::vector<std::int32_t>{ids[1]});
        EXPECT_EQ(AddPersonSounds(), sounds);
    }
    // Four kinds with two real hires each; the four repeated hires add nothing.
    EXPECT_EQ(AddPersonSounds(), 8u);
}

TEST_F(GameHandlerTest, AHireTheBankCannotAffordShowsTheDialogAndKeepsTheStaff) {
    Coach first = GameData::Instance()->AllCoaches().at(0);
    Coach dear = GameData::Instance()->AllCoaches().at(1);
    ASSERT_GT(dear.CurrentPay, 0);
    // Provides the first coach's pay, so that hire succeeds before the money is withdrawn.
    Fund(first.CurrentPay);
    gh().AddCoach(first);
    ASSERT_EQ(pd().OwnedCoaches(), std::vector<std::int32_t>{first.ID});
    // Nothing is paid on hiring, so take the money away to make the next one unaffordable.
    BankHandler::Current().Transaction(BankTransactionOutgoing::staffSalaries, pd().Cash());
    // Guards the premise: if the second coach were affordable, no dialog would appear and the test
    // would prove nothing.
    ASSERT_LT(pd().Cash(), dear.CurrentPay);

    gh().AddCoach(dear);
    // The refusal comes before the replacement, so the first coach is not lost to a failed hire.
    EXPECT_EQ(pd().OwnedCoaches(), std::vector<std::int32_t>{first.ID});
    ASSERT_NE(TopDialog(), nullptr);
    EXPECT_EQ(TopDialog()->Message.text, LanguageHandler::Current().GetText("popup.cannotafford"));
    EXPECT_EQ(TopDialog()->ContinueButton.Press(), ControlResult::Done);
    // The refusal only informs: continuing closes it and leaves no further dialog behind.
    EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(GameHandlerTest, AMainEventCreatesItsEventAndSchedulesItsNotification) {
    Boxer p = Sign(0);
    Boxer o = Opponents().at(0);
    ASSERT_TRUE(gh().AddFight(p, o, true, "Night One", 0));

    ASSERT_EQ(pd().UpcomingFights().size(), 1u);
    const Fight& fight = pd().UpcomingFights()[0];
    EXPECT_TRUE(fight.IsMainFight());
    EXPECT_EQ(fight.BoxerOneID, p.ID);
    EXPECT_EQ(fight.BoxerTwoID, o.ID);
    // The booking is made at 10:00:00 and the main fight is set fifteen minutes later.
    EXPECT_EQ(Clock(fight._timeToHappen), "10:15:00");

    ASSERT_EQ(pd().UpcomingEvents().size(), 1u);
    const UpcomingEvents& event = pd().UpcomingEvents()[0];
    EXPECT_EQ(event.upEventsName(), "Night One");
    // The event id is the low 32 bits of the main fight's stored time, so ids are not unique over
    // time.
    EXPECT_EQ(event.MainEventId(),
              static_cast<std::int32_t>(static_cast<std::uint32_t>(fight._timeToHappen)));
    // The event carries its own copy of the fight, which has to equal the entry in the list of
    // upcoming fights.
    EXPECT_EQ(event.mainFight(), fight);
    EXPECT_TRUE(event.UndercardsFight().empty());

    // Filed under the ID of the first boxer, not under the event's id.
    ASSERT_EQ(notifications().scheduled.count(p.ID), 1u);
    const ScheduledNotification& n = notifications().scheduled.at(p.ID);
    EXPECT_EQ(n.title, "And The Fight Begin!");
    EXPECT_EQ(n.body, "NIGHT ONE is about to start");
    EXPECT_EQ(n.fireAtUtc, clock().UtcNowTicks() + 15 * kTicksPerMinute);

    // Reads the file back to show that booking has saved both lists without a separate save call.
    PlayerData saved = PlayerFromFile();
    ASSERT_EQ(saved.UpcomingEvents().size(), 1u);
    EXPECT_EQ(saved.UpcomingEvents()[0].mainFight(), fight);
    EXPECT_EQ(saved.UpcomingFights(), pd().UpcomingFights());
}

TEST_F(GameHandlerTest, UndercardsArePlacedThreeSecondsApartBeforeTheMainFightInBothLists) {
    // The start is 10:00, so 9 hours 45 minutes more make it 19:45.
    clock().Set(TestStartUtc() + 9 * kTicksPerHour + 45 * kTicksPerMinute);  // 19:45, main fight at 20:00
    std::vector<Boxer> mine = {Sign(0), Sign(1), Sign(2)};
    std::vector<Boxer> theirs = Opponents();
    ASSERT_TRUE(gh().AddFight(mine[0], theirs.at(0), true, "Night One", 0));
    const std::int32_t id = pd().UpcomingEvents()[0].MainEventId();
    ASSERT_EQ(Clock(pd().UpcomingEvents()[0].mainFight()._timeToHappen), "20:00:00");

    ASSERT_TRUE(gh().AddFight(mine[1], theirs.at(1), false, "Night One", id));
    ASSERT_TRUE(gh().AddFight(mine[2], theirs.at(2), false, "Night One", id));

    const auto& under = pd().UpcomingEvents()[0].UndercardsFight();
    ASSERT_EQ(under.size(), 2u);
    // The first undercard lies three seconds before the main fight and the second six, so the one
    // booked last is fought first.
    EXPECT_EQ(Clock(under[0]._timeToHappen), "19:59:57");
    EXPECT_EQ(Clock(under[1]._timeToHappen), "19:59:54");
    EXPECT_FALSE(under[1].IsMainFight());
    ASSERT_EQ(pd().UpcomingFights().size(), 3u);
    // An undercard is held in two places, and both copies must carry the same shifted time.
    EXPECT_EQ(pd().UpcomingFights()[1], under[0]);
    EXPECT_EQ(pd().UpcomingFights()[2], under[1]);
    EXPECT_EQ(PlayerFromFile().UpcomingEvents().at(0).UndercardsFight(), under);
    // Undercards schedule nothing of their own; besides the event only the call-back (12345) is there.
    EXPECT_EQ(notifications().scheduled.size() - notifications().scheduled.count(12345), 1u);
}

TEST_F(GameHandlerTest, ABoxerWithAnUpcomingFightCannotBeBookedAgainOnEitherSide) {
    Boxer p = Sign(0), p2 = Sign(1);
    std::vector<Boxer> o = Opponents();
    ASSERT_TRUE(gh().AddFight(p, o.at(0), true, "Night One", 0));
    // A snapshot of the whole file, so a refused booking that changed any saved field would show.
    const Json before = PlayerFile();

    struct Case {
        const char* what;
        Boxer one, two;
    };
    // Between them the cases put a booked boxer on either side, including one that switches sides.
    // The other boxer in each pair is free, so only the booked one can cause the refusal.
    for (const Case& c : {Case{"first side again", p, o.at(1)}, Case{"second side again", p2, o.at(0)},
                          Case{"booked one on the other side", o.at(2), p}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(gh().AddFight(c.one, c.two, true, "Night Two", 0));
        EXPECT_EQ(pd().UpcomingFights().size(), 1u);
        EXPECT_EQ(pd().UpcomingEvents().size(), 1u);
        EXPECT_EQ(PlayerFile(), before);
    }
}

TEST_F(GameHandlerTest, AnUndercardJoinsOnlyTheEventItBelongsToWhenTwoEventsShareAnId) {
    Boxer p = Sign(0), p2 = Sign(1), p3 = Sign(2);
    std::vector<Boxer> o = Opponents();
    ASSERT_TRUE(gh().AddFight(p, o.at(0), true, "Night One", 0));
    // A second event whose main fight lies 2^32 ticks (about 7 minutes) later has the same low 32 bits.
    UpcomingEvents decoy = pd().UpcomingEvents()[0];
    decoy.SetUpEventsName("Decoy");
    decoy.mainFight()._timeToHappen += std::int64_t{1} << 32;
    ASSERT_EQ(EventIdFromTime(decoy.mainFight()._timeToHappen), decoy.MainEventId());
    auto events = pd().UpcomingEvents();
    events.push_back(decoy);
    // The list was copied, so the decoy takes effect only once the list is set back.
    pd().SetUpcomingEvents(events);
    const std::int32_t id = decoy.MainEventId();

    // No main fight time is passed and the id fits both events, so the undercard must land in
    // exactly one of them, the first.
    ASSERT_TRUE(gh().AddFight(p2, o.at(1), false, "Night One", id));
    EXPECT_EQ(pd().UpcomingEvents()[0].UndercardsFight().size(), 1u);
    EXPECT_TRUE(pd().UpcomingEvents()[1].UndercardsFight().empty());

    // With the main fight's time the event is named exactly.
    ASSERT_TRUE(gh().AddFight(p3.ID, o.at(2).ID, false, "Decoy", id, decoy.mainFight()._timeToHappen));
    EXPECT_EQ(pd().UpcomingEvents()[0].UndercardsFight().size(), 1u);
    EXPECT_EQ(pd().UpcomingEvents()[1].UndercardsFight().size(), 1u);
    // Compares addresses: the lookup gives the stored event itself, not a copy of it.
    EXPECT_EQ(gh().GetUpcomingEvent(id, decoy.mainFight()._timeToHappen), &pd().UpcomingEvents()[1]);
}

TEST_F(GameHandlerTest, RemovingABoxerDropsEveryUpcomingFightNamingItButLeavesEvents) {
    Boxer p = Sign(0), p2 = Sign(1);
    std::vector<Boxer> o = Opponents();
    ASSERT_TRUE(gh().AddFight(p, o.at(0), true, "Night One", 0));
    ASSERT_TRUE(gh().AddFight(o.at(1), p2, true, "Night Two", 0));  // p2 on the second side

    gh().RemoveBoxer(p2);
    // Both forms of the question, by record and by ID, must agree after the removal.
    EXPECT_FALSE(gh().OwnsBoxer(p2));
    EXPECT_FALSE(gh().OwnsBoxer(p2.ID));
    ASSERT_EQ(pd().UpcomingFights().size(), 1u);
    EXPECT_EQ(pd().UpcomingFights()[0].BoxerOneID, p.ID);
    // The second event stays although its main fight is no longer in the list of upcoming fights.
    EXPECT_EQ(pd().UpcomingEvents().size(), 2u);

    gh().RemoveBoxer(p);
    EXPECT_TRUE(pd().UpcomingFights().empty());
    EXPECT_TRUE(PlayerFromFile().UpcomingFights().empty());
    EXPECT_TRUE(PlayerFromFile().Boxers().empty());
}

TEST_F(GameHandlerTest, CurrentSponsorsAreTheTwoMostRecentlyUnlocked) {
    const auto all = GameData::Instance()->AllSponsors();
    ASSERT_GE(all.size(), 9u);
    struct Case {
        std::int32_t level;
        std::vector<std::int32_t> ids;
    };
    // The newest sponsor comes first: level 5 has unlocked IDs 0 to 4 and gives 4 and 3. Level 1
    // has only one to give and level 0 none. Level 14 is held to the end of the sponsor list,
    // which this case expects to be ID 8.
    for (const Case& c : {Case{0, {}}, Case{1, {0}}, Case{2, {1, 0}}, Case{5, {4, 3}}, Case{8, {7, 6}},
                          Case{9, {8, 7}}, Case{14, {8, 7}}}) {
        SCOPED_TRACE(c.level);
        pd().SetSponsorLevel(c.level);
        std::vector<std::int32_t> got;
        for (const Sponsor& s : gh().CurrentSponsors()) got.push_back(s.ID);
        EXPECT_EQ(got, c.ids);
    }
}

TEST_F(GameHandlerTest, SettingThePlayerStateReattachesTheAuthoredPictures) {
    Boxer pool = Pool().at(0);
    const Boxer* authored = GameData::Instance()->GetBoxer(pool.ID, false);
    ASSERT_NE(authored, nullptr);
    ASSERT_FALSE(authored->_profilePicture.Empty());

    PlayerData state = PlayerData::NewGame();
    // A boxer that exists in the authored content but carries outdated pictures, as an older state
    // could.
    Boxer stale = pool;
    stale._profilePicture = {"stale.portrait:1"};
    stale._cardPicture = {"stale.card:1"};
    Boxer unknown = pool;
    // With no authored record to take pictures from, this boxer must keep its own.
    unknown.ID = 100000;  // no authored boxer has this ID
    unknown._profilePicture = {"own.portrait:7"};
    state._boxers = {stale, unknown};

    gh().SetPlayerData(state);
    EXPECT_EQ(pd().Boxers()[0]._profilePicture, authored->_profilePicture);
    EXPECT_EQ(pd().Boxers()[0]._cardPicture, authored->_cardPicture);
    EXPECT_EQ(pd().Boxers()[1]._profilePicture, Picture{"own.portrait:7"});
    EXPECT_EQ(PlayerFromFile().Boxers().size(), 2u);  // setting the state wrote it
}

TEST_F(GameHandlerTest, EquipmentBoughtTwiceIsHeldTwiceAndFittingTakesOneCopy) {
    Equipment item = GameData::Instance()->AllEquipment().at(0);
    for (int i = 0; i < 2; ++i) {
        gh().BuyEquipment(item);
        // Buying only opens a question; the item is added when Continue is pressed.
        ASSERT_NE(TopDialog(), nullptr);
        EXPECT_EQ(TopDialog()->Message.text, "Purchase " + item.Name + "?");
        EXPECT_EQ(TopDialog()->ContinueButton.Press(), ControlResult::Done);
    }
    gh().BuyEquipment(item);
    EXPECT_EQ(TopDialog()->CloseButton.Press(), ControlResult::Done);  // "no" buys nothing
    EXPECT_EQ(TopDialog(), nullptr);
    // The same ID appears twice because owned equipment is a list of copies, and the declined
    // third purchase left no entry.
    EXPECT_EQ(pd().OwnedEquipment(), (std::vector<std::int32_t>{item.ID, item.ID}));

    // Takes out one matching entry, not every entry with this ID.
    gh().RemoveEquipment(item.ID);
    EXPECT_EQ(pd().OwnedEquipment(), std::vector<std::int32_t>{item.ID});
    gh().RemoveEquipment(item.ID + 1000);  // not in stock: nothing
    // Puts a copy back into stock directly, with no purchase dialog, which brings the count to two
    // again.
    gh().ReloadEquipment(item.ID);
    EXPECT_EQ(PlayerFile()["_ownedEquipment"], Json::array({item.ID, item.ID}));
}

TEST_F(GameHandlerTest, StartDelayedRunsItsActionOnceAfterTheWait) {
    int runs = 0;
    gh().StartDelayed(2.0, [&] { ++runs; });
    // Just short of the two seconds, so the action must not have run yet.
    game().Advance(1.9);
    EXPECT_EQ(runs, 0);
    // Runs well past the due time, so an action that repeated would be counted more than once.
    game().Advance(5.0);
    EXPECT_EQ(runs, 1);
}

// The parts reached by name stop the program when asked for before the Game built them, so a part that
// was never connected is found at once instead of being skipped in silence.
TEST(UnbuiltPartDeathTest, EachNamedPartStopsLoudlyWhenNoneWasBuilt) {
    // Each row names the part expected in the message. The database row expects the game
    // controller, because building the database asks for the controller first.
    const struct {
        const char* part;
        std::function<void()> ask;
    } cases[] = {
        {"game controller", [] { GameHandler::Instance(); }},
        {"game controller", [] { GameData::Instance(); }},
        {"fight engine", [] { FightHandler::Instance(); }},
        {"talks", [] { NegotiateHandler::Instance(); }},
        {"gym", [] { GymRoomHandler::Instance(); }},
    };
    // The message is matched as a pattern, so the part's name followed by " w" is enough. Each
    // call dies in a child process, and the loop goes on with the next row.
    for (const auto& c : cases) EXPECT_DEATH(c.ask(), std::string("The ") + c.part + " w") << c.part;
}

// A controller alone, with no clock, card collection or bank beside it: the steps that need them stop the
// program.
TEST(UnbuiltPartDeathTest, AControllerAloneStopsWhereItNeedsTheClockTheCardsOrTheBank) {
    // Declared in order of dependence: the language uses the preferences and texts, and the
    // controller uses the language. Destruction runs in reverse, so nothing outlives what it
    // refers to.
    Preferences prefs;
    MemoryTextResources text;
    LanguageHandler language(prefs, text);
    BareController controller(language);
    // The stop happens in a child process, so the same controller is still there for the checks
    // that follow.
    EXPECT_DEATH(controller.game.NextSponsorReached(), "no game clock is running");
    EXPECT_DEATH(controller.game.Cards(), "card collection was asked for");
    // Signing asks the bank the Game attaches whether the pay is affordable.
    EXPECT_DEATH(controller.game.AddBoxer(Boxer()), "bank was asked for");
    // A record asking for the current staff goes through the same door.
    EXPECT_DEATH(Fight().Cost(), "card collection was asked for");
}

}  // namespace
}  // namespace ringcraft::testing
