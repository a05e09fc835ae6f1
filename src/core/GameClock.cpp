// The game controller's wall-clock routines: fight check, day check, re-engagement notification, next
// sponsor and the gym scene's start-up.
#include "core/GameClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "core/Fight.h"
#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/Gym.h"
#include "economy/NegotiateHandler.h"
#include "fight/FightHandler.h"
#include "fight/FightRandom.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/Shell.h"
#include "shell/SoundHandler.h"

namespace ringcraft {

namespace {
// Runs the parts of the game that depend on real time. One endless routine looks for a fight whose
// moment has passed and leads it through dialogs into the fight engine and back to a review or the
// main menu; another resets the objectives when the calendar day changes. The GameHandler reaches
// this code through hooks that the constructor fills and the destructor empties. The flag
// checkPopupUp ties the fight passes together: it is raised for a fight dialog and holds back
// further passes until that dialog's callback clears it.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void CloseDialog() { Shell::Current().HideDialog(); }

void GoToMainMenu() { Shell::Current().GoToMainMenu(); }

}  // namespace

GameClock::GameClock(GameHandler& gameHandler, Scheduler& scheduler, Preferences& prefs,
                     INotifications& notifications, GameClockParts parts)
    : gameHandler_(gameHandler),
      scheduler_(scheduler),
      prefs_(prefs),
      notifications_(notifications),
      parts_(parts) {
    // The hooks capture `this`, so the destructor has to clear them before the object goes; the
    // GameHandler must outlive the clock for that.
    gameHandler_.hooks.nextSponsorReached = [this] { CheckNextSponsor(); };
    gameHandler_.hooks.startFightCheck = [this] { StartFightCheck(); };
    gameHandler_.hooks.startObjectiveResetCheck = [this] { StartObjectiveResetCheck(); };
    gameHandler_.hooks.scheduleReengagementNotification = [this] { CreateNotification(); };
    // The controller is already running when the clock joins it, so this start's notification goes now.
    CreateNotification();
}

// The routines run on this object's members, so both are stopped first. A notification already
// scheduled is not withdrawn.
GameClock::~GameClock() {
    scheduler_.Stop(fightCheckId_);
    scheduler_.Stop(objectiveCheckId_);
    gameHandler_.hooks.startFightCheck = nullptr;
    gameHandler_.hooks.startObjectiveResetCheck = nullptr;
    gameHandler_.hooks.scheduleReengagementNotification = nullptr;
    gameHandler_.hooks.nextSponsorReached = nullptr;
}

// Repeated calls do not start a second loop, which would check the same fights twice. A loop that
// has ended can be started anew.
void GameClock::StartFightCheck() {
    if (fightCheckId_ != 0 && scheduler_.IsRunning(fightCheckId_)) return;
    fightCheckId_ = scheduler_.Start(TenSecondCheck());
}

void GameClock::StartObjectiveResetCheck() {
    if (objectiveCheckId_ != 0 && scheduler_.IsRunning(objectiveCheckId_)) return;
    objectiveCheckId_ = scheduler_.Start(ObjectiveResetCheck());
}

// Fight check ----------------------------------------------------------------------------------------------

Routine GameClock::TenSecondCheck() {
    for (;;) {
        // A pass is skipped, not queued, while a fight, a talk or one of the check's own dialogs
        // is on; the next try comes one interval later.
        const bool busy = parts_.fights.CurrentlyFighting || parts_.talks.CurrentlyTalking;
        if (!busy && !gameHandler_.checkPopupUp) {
            // A failing pass is logged; the check itself must keep running for the rest of the game.
            try {
                // False from FightCheck means that it has put up a dialog, so the sound goes with
                // it; true means there was nothing to announce.
                if (!FightCheck()) parts_.sound.Play("CellMessage", SoundClip::CellVibrate);
            } catch (const std::exception& e) {
                Log::Error(fmt::format("fight check failed: {}", e.what()));
            }
        }
        // Outside the try block, so a pass that throws also waits before the next one instead of
        // repeating at once.
        co_await WaitRealSeconds{kFightCheckInterval};
    }
}

// Can take two passes for one due fight. The first shows the event's opening message and returns;
// once that is closed, a later pass finds the event marked as shown and announces the fight
// itself. Other due fights wait for their turn.
bool GameClock::FightCheck() {
    ringcraft::PlayerData& player = gameHandler_.PlayerData();
    if (player.UpcomingFights().empty()) return true;

    std::vector<Fight> sorted = player.UpcomingFights();
    // The sort is stable, so fights booked for the same moment keep their order and do not cause
    // the list to be rewritten on each pass.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Fight& a, const Fight& b) { return a.TimeToHappen() < b.TimeToHappen(); });
    // The file only changes when the order does.
    if (sorted != player.UpcomingFights()) player.SetUpcomingFights(sorted);

    if (!(sorted.front().TimeToHappen() < DateTime::Now())) return true;
    const Fight due = sorted.front();

    Shell& ui = Shell::Current();
    ui.HideAllDialogs();

    // The event the due fight belongs to: its page opens, and its opening message goes out once.
    bool inEvent = false;
    std::string eventName;
    std::int32_t eventId = 0;
    std::vector<UpcomingEvents> events = player.UpcomingEvents();
    bool eventsChanged = false;
    for (std::size_t i = events.size(); i-- > 0;) {
        UpcomingEvents& event = events[i];
        bool match = false;
        // With undercards present, only those are compared here: a main fight then finds its event
        // in the second search further down.
        if (event.UndercardsFight().empty()) {
            match = event.mainFight() == due;
        } else {
            const auto& undercards = event.UndercardsFight();
            match = std::find(undercards.rbegin(), undercards.rend(), due) != undercards.rend();
        }
        if (!match) continue;
        inEvent = true;
        eventName = event.upEventsName();
        eventId = event.MainEventId();
        OpenEventScreen(eventName, eventId);
        if (!event.IsPopUpShow()) {
            const Promoter& own = player.OwnPromoter();
            event.SetBeforeEventPromoterfollowers(own.Followers());
            event.SetBeforeEventPromoterLevel(own.PromoterLevel());
            event.SetIsPopUpShow(true);
            eventsChanged = true;
            gameHandler_.checkPopupUp = true;
            GameHandler* gh = &gameHandler_;
            ui.ShowDialogNoKey(FormatComposite(Text("var.aboutToHappen"), {eventName}), [gh] {
                gh->checkPopupUp = false;
                CloseDialog();
            });
        }
        if (event.UndercardsFight().empty()) break;
    }
    // Has to precede the return below; otherwise the mark would be lost and the opening message
    // would come up again.
    if (eventsChanged) player.SetUpcomingEvents(std::move(events));

    if (gameHandler_.checkPopupUp) return false;

    gameHandler_.checkPopupUp = true;
    const std::string text = Announcement(due);
    if (due.isMainFight) {
        const auto& upcoming = player.UpcomingEvents();
        for (std::size_t i = upcoming.size(); i-- > 0;)
            if (upcoming[i].mainFight() == due) {
                inEvent = true;
                eventName = upcoming[i].upEventsName();
                eventId = upcoming[i].MainEventId();
                break;
            }
    }

    // A fight booked outside any event has no page of its own: it is announced over the main menu.
    if (inEvent)
        OpenEventScreen(eventName, eventId);
    else
        GoToMainMenu();

    ui.ShowDialogNoKey(text, [this, due, inEvent, eventName, eventId] {
        gameHandler_.checkPopupUp = false;
        // The record in the upcoming list itself: the engine only takes a fight that is still booked.
        const Fight* booked = nullptr;
        // Looked up when the dialog is closed, since the list may have changed by then; no match
        // leaves null. The pointer goes into the stored list, so the finish callback carries its
        // own copy of the fight instead.
        for (const Fight& f : gameHandler_.PlayerData().UpcomingFights())
            if (f == due) booked = &f;
        parts_.fights.StartFight(booked, [this, due, inEvent, eventName, eventId] {
            FinishAction(due, inEvent, eventName, eventId);
        });
        CloseDialog();
    });
    return false;
}

std::string GameClock::Announcement(const Fight& due) {
    const Boxer* player = due.PlayerBoxer();
    const Boxer* other = due.OtherBoxer();
    const std::string playerName = player ? player->LastName : std::string();
    const std::string otherName = other ? other->LastName : std::string();
    const std::int32_t playerRank = player ? RankHandler::GetRankFromBoxer(*player) : 0;
    const std::int32_t otherRank = other ? RankHandler::GetRankFromBoxer(*other) : 0;

    if (playerRank == 1 || otherRank == 1) {
        // Not null, because a rank of 1 comes from a boxer that was found. If both rank 1, the
        // player's counts as champion.
        const Boxer* champion = playerRank == 1 ? player : other;
        // The tier and division sit inside the localised title line, so they are looked up too; English
        // reads them as the names in capitals ("WORLD", "HEAVY").
        const std::string tier = Text(fmt::format("title.tier.{}", ToString(champion->LevelOfBoxer)));
        const bool sameTier = player && other && player->LevelOfBoxer == other->LevelOfBoxer;
        // The title line needs either a champion on the other side alone or both boxers in the
        // same tier. A player's champion who meets someone from another tier gets the plain versus
        // line.
        if (playerRank != 1 || sameTier) {
            const std::string weight =
                other ? Text(fmt::format("title.weight.{}", ToString(other->Weight))) : std::string();
            return FormatComposite(Text("var.fightfor"), {playerName, otherName, tier, weight});
        }
        return FormatComposite(Text("announce.versus"), {playerName, otherName});
    }
    if (due.isMainFight)
        return FormatComposite(Text("announce.mainevent"), {playerName, otherName, Text("header.mainevent")});
    return FormatComposite(Text("announce.versus"), {playerName, otherName});
}

void GameClock::OpenEventScreen(const std::string& eventName, std::int32_t mainEventId) {
    Shell::Current().OpenDueEventPage(eventName, mainEventId);
}

void GameClock::FinishAction(const Fight& due, bool inEvent, const std::string& eventName,
                             std::int32_t mainEventId) {
    // An undercard leads back to its event page, or to the main menu when it belongs to no event;
    // the review below is for main fights.
    if (!due.isMainFight) {
        if (inEvent)
            OpenEventScreen(eventName, mainEventId);
        else
            GoToMainMenu();
        return;
    }
    // The review settles and stores the past events, so the matches are taken before any review opens.
    std::vector<std::pair<std::string, std::int32_t>> reviewed;
    const auto& past = gameHandler_.PlayerData().PastEvents();
    for (std::size_t i = past.size(); i-- > 0;)
        if (past[i].mainFight() == due) reviewed.emplace_back(past[i].upEventsName(), past[i].MainEventId());

    // Clearing CurrentlyFighting lets the fight check run again. The lambda refers to the fight
    // handler directly and does not capture this object.
    auto endFight = [&fights = parts_.fights] {
        fights.CurrentlyFighting = false;
        GoToMainMenu();
    };
    // Nothing to review (or no review screen): the fight ends here rather than holding the fight check for
    // good.
    if (reviewed.empty()) {
        endFight();
        return;
    }
    // A false result means the review did not open, so the fight is ended from here and the
    // remaining matches are dropped.
    for (const auto& [name, id] : reviewed)
        if (!Shell::Current().OpenMainEventReview(name, id, endFight)) {
            endFight();
            return;
        }
}

// Day check ------------------------------------------------------------------------------------------------

Routine GameClock::ObjectiveResetCheck() {
    for (;;) {
        try {
            dayCheck();
        } catch (const std::exception& e) {
            Log::Error(fmt::format("day check failed: {}", e.what()));
        }
        co_await WaitRealSeconds{kDayCheckInterval};
    }
}

void GameClock::dayCheck() {
    const DateTime now = DateTime::Now();
    const std::string stored = prefs_.GetString(PrefKeys::PlayDate);
    const std::optional<DateTime> playDate = DateTime::ParseGeneral(stored);
    if (!playDate) {
        // Unreadable: start counting days from today instead of never changing the objectives again.
        Log::Error(fmt::format("PlayDate is not a date: \"{}\"", stored));
        prefs_.SetString(PrefKeys::PlayDate, now.GeneralString());
        prefs_.Flush();
        return;
    }
    // Calendar dates are compared, not elapsed hours: from 23:50 to 00:10 the next morning counts
    // as 1 day. A clock set back gives a negative count and changes nothing; five days away still
    // reset just once.
    const int days = (now.Date() - playDate->Date()).Days();
    if (days <= 0) return;

    gameHandler_.PlayerData().SetUnlockedObjectives({});
    SerializationHandler::DeleteObjectiveData();

    // Stored before the steps that follow, so if one of them throws, the next pass sees today's
    // date and does not advance the set a second time.
    prefs_.SetString(PrefKeys::PlayDate, now.GeneralString());
    prefs_.Flush();
    const int set = prefs_.GetInt(PrefKeys::ObjectiveSet, 0);
    // Steps through the sets 1, 2, 3 and back to 1; a missing key reads as 0 and starts at 1.
    prefs_.SetInt(PrefKeys::ObjectiveSet, set == 1 ? 2 : set == 2 ? 3 : 1);
    prefs_.Flush();

    GameData::Instance()->ResetObjectiveInGameData(gameHandler_.DefaultGameDataSo().DefaultGameData());

    Shell::Current().ShowQuestionDialog(
        "popup.objectives",
        [] {
            Shell::Current().OpenObjectivesScreen();
            CloseDialog();
        },
        CloseDialog);
}

// Notification, sponsor, gym
// ---------------------------------------------------------------------------------

void GameClock::CreateNotification() {
    static const char* const kAlerts[] = {"notification.alert01", "notification.alert02",
                                          "notification.alert03"};
    // Index into kAlerts, so the upper bound has to change together with the number of entries.
    const int pick = FightRandom().Range(0, 3);
    ScheduledNotification n;
    n.id = kReengagementId;
    n.title = Text("notification.fanstitle");
    n.body = Upper(Text(kAlerts[pick]));
    n.fireAtUtc = DateTime::UtcNow().AddHours(kReengagementHours).Ticks();
    notifications_.Schedule(n);
}

void GameClock::CancelNotification() { notifications_.Cancel(kReengagementId); }

void GameClock::CheckNextSponsor() {
    Shell& shell = Shell::Current();
    shell.HideStaffScreen();

    ringcraft::PlayerData& player = gameHandler_.PlayerData();
    const std::int32_t level = player.SponsorLevel();
    const std::vector<Sponsor> sponsors = GameData::Instance()->AllSponsors();

    // The level serves as the index of the next sponsor: with 5 sponsors, level 2 shows the third
    // and then becomes 3, while level 5 is past the end and gets the dialog without a sponsor.
    if (level >= 0 && static_cast<std::size_t>(level) < sponsors.size()) {
        const Sponsor& next = sponsors[static_cast<std::size_t>(level)];
        shell.ShowDialog("popup.newsponsor", CloseDialog, next.ProfilePicture, next.Name);
    } else {
        shell.ShowDialog("popup.reachedNewlevel", CloseDialog);
    }
    parts_.sound.PlayAddPersion();
    // Stops at the largest int32, as adding 1 there would overflow. The level goes on rising past
    // the end of the list.
    player.SetSponsorLevel(level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level);
}

void GameClock::GymLoaded() {
    parts_.gym.Close();
    Shell& shell = Shell::Current();
    // Showing the gym screen once builds it (its upgrade button is the gym's since the screen was made).
    shell.BuildGymScreen();
    // An absent step reads as 0, and while the step is below the maximum the main menu is not
    // opened.
    if (prefs_.GetInt(PrefKeys::TutorialStep, 0) < PrefKeys::MaxTutorialStep)
        shell.HideEverything();
    else
        shell.GoToMainMenu();
    if (hooks.applyGameFont) hooks.applyGameFont();
}

}  // namespace ringcraft
