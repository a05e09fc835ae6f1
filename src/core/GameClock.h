// The game controller's wall-clock routines: the fight check, the objective day check, the re-engagement
// notification, unlocking the next sponsor and the gym scene's start-up.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Scheduler.h"

namespace ringcraft {

class GameHandler;
class Preferences;
class INotifications;
class Fight;
class FightHandler;
class NegotiateHandler;
class GymRoomHandler;
class SoundHandler;

// What the clock looks at and acts on besides the game controller; the Game builds these first.
struct GameClockParts {
    FightHandler& fights;
    NegotiateHandler& talks;
    GymRoomHandler& gym;
    SoundHandler& sound;
};

class GameClock {
  public:
    // Seconds of real time between two fight checks, and between two day checks.
    static constexpr double kFightCheckInterval = 3.0;
    static constexpr double kDayCheckInterval = 43200.0;
    // The re-engagement notification: its id and how far ahead it fires.
    static constexpr int kReengagementId = 12345;
    static constexpr double kReengagementHours = 48.0;

    // Sets the game controller's hooks (fight check, objective reset check, re-engagement notification).
    GameClock(GameHandler& gameHandler, Scheduler& scheduler, Preferences& prefs,
              INotifications& notifications, GameClockParts parts);
    ~GameClock();
    GameClock(const GameClock&) = delete;
    GameClock& operator=(const GameClock&) = delete;

    // Steps owned by pieces built later; an unset hook is skipped.
    struct Hooks {
        std::function<void()> applyGameFont;  // gives every text the game's font, once the gym scene is up
    };
    Hooks hooks;

    // Starts the repeating routines; a second start of one already running does nothing.
    void StartFightCheck();
    void StartObjectiveResetCheck();
    Scheduler::Id FightCheckId() const { return fightCheckId_; }
    Scheduler::Id ObjectiveCheckId() const { return objectiveCheckId_; }

    // The fight check: every 3 s, unless a fight or a negotiation runs, one pass when no announcement waits.
    Routine TenSecondCheck();
    // One pass: true when nothing is due; false when a fight is due (it has been announced, or waits behind
    // the event's opening message).
    bool FightCheck();

    // The day check now, then every 12 hours.
    Routine ObjectiveResetCheck();
    // A new calendar day since "PlayDate": fresh objectives of the next set, and the question to open them.
    void dayCheck();

    // Schedules the notification that calls the player back in 48 hours (id 12345), replacing the last one.
    void CreateNotification();
    void CancelNotification();

    // The player's promoter reached the next sponsor threshold: announce it and raise SponsorLevel.
    void CheckNextSponsor();
    // The gym scene has loaded.
    void GymLoaded();

    // The announcement of a due fight: names in colour, a title or the main-event header when it is one.
    static std::string Announcement(const Fight& due);

  private:
    // Opens the event's page with its way back closed.
    void OpenEventScreen(const std::string& eventName, std::int32_t mainEventId);
    // Leaving the fight screen: back to the event's page, or the review after a main fight.
    void FinishAction(const Fight& due, bool inEvent, const std::string& eventName, std::int32_t mainEventId);

    GameHandler& gameHandler_;
    Scheduler& scheduler_;
    Preferences& prefs_;
    INotifications& notifications_;
    GameClockParts parts_;
    Scheduler::Id fightCheckId_ = 0;
    Scheduler::Id objectiveCheckId_ = 0;
};

}  // namespace ringcraft
