// The game controller: holds the authored content and the player state, answers what the player owns, and
// adds and removes boxers, staff, fights and equipment.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Boxer.h"
#include "core/Equipment.h"
#include "core/Fight.h"
#include "core/PlayerData.h"
#include "core/Sponsor.h"
#include "core/Staff.h"
#include "events/UpcomingEvents.h"

namespace ringcraft {

class BankHandler;
class DefaultGameDataSO;
class INotifications;
class Scheduler;
class PackSystemManager;
class UnloackCardList;
class ReferralData;
class SoundHandler;
class LanguageHandler;

class GameHandler {
  public:
    // The engine's frame rate asked for at creation; the front end reads targetFrameRate.
    static constexpr int kTargetFrameRate = 60;

    // The first controller created becomes Instance(); later ones do not replace it.
    GameHandler(std::unique_ptr<DefaultGameDataSO> content, INotifications& notifications,
                Scheduler& scheduler, SoundHandler& sound, LanguageHandler& language);
    ~GameHandler();
    GameHandler(const GameHandler&) = delete;
    GameHandler& operator=(const GameHandler&) = delete;

    // The one controller; stops the program (Log::Fatal) when none was built.
    static GameHandler* Instance();

    // The authored content; the game database is built from it.
    DefaultGameDataSO& DefaultGameDataSo() { return *content_; }
    INotifications& Notifications() { return notifications_; }
    // The sound it was built with; the records play through it (a boxer's injury).
    SoundHandler& Sound() const { return sound_; }
    // The language it was built with, for the texts of the parts it hands on (sign-in, notifications).
    const LanguageHandler& Language() const { return language_; }
    Scheduler& GetScheduler() { return scheduler_; }

    PackSystemManager* packManager = nullptr;  // set by the pack system when it exists
    // The card collection built on this controller (it attaches itself); the records ask here for the current
    // staff. Asking before one was built stops the program (Log::Fatal).
    UnloackCardList& Cards() const;
    void AttachCards(UnloackCardList* cards) { cards_ = cards; }
    // The bank, built on this controller's player state and so after it: the Game attaches it before any
    // booking; a hire or a load before that stops the program (Log::Fatal).
    BankHandler& Bank() const;
    void AttachBank(BankHandler* bank) { bank_ = bank; }
    ReferralData* _referralData = nullptr;  // set by the account layer when it exists
    bool checkPopupUp = false;              // an announcement of the fight check waits for the player
    int targetFrameRate = kTargetFrameRate;

    // Steps that belong to later pieces of the game, wired by them (or by the Game) when they exist. An unset
    // hook is skipped, except the objective reports below and the next sponsor, whose absence stops the
    // program.

    struct Hooks {
        std::function<void()> scheduleReengagementNotification;  // when the controller starts running
        std::function<bool()> isSignedIn;                        // cloud account signed in
        std::function<void()> checkRedeemedReferrals;            // cloud account: redeemed referral codes
        std::function<void()> startFightCheck;                   // the repeating fight check (every 3 s)
        std::function<void()> startObjectiveResetCheck;          // the objective day check
        std::function<void()> nextSponsorReached;  // the game clock: the promoter reached the next sponsor
        // Objective reports. The Game connects them; one left unset stops the start (UnconnectedReports) and
        // is logged as an error when it is reached, since a silent skip leaves an objective that never moves.
        std::function<void()> objectiveEventCreated;  // a main event was created
        std::function<void()> objectiveStaffHired;    // a coach, physio, matchmaker or PR manager was hired
        std::function<void()> checkAllObjectives;     // right after each report
        std::function<void(const Boxer&)> boxerAddedToInventory;  // the boxer inventory screen
    };
    Hooks hooks;
    // The objective reports nobody connected, by name; empty in a wired game.
    std::vector<std::string> UnconnectedReports() const;

    // An event review raised the promoter to the next sponsor's level: the game clock offers the sponsor.
    // Without a game clock to ask, the program stops (Log::Fatal).
    void NextSponsorReached();

    // Runs once the controller is up: schedules the re-engagement notification.
    void Start();

    // The player state. Setting it logs, stores, writes the player file and re-attaches pictures.
    ringcraft::PlayerData& PlayerData() { return _playerData; }
    const ringcraft::PlayerData& PlayerData() const { return _playerData; }
    void SetPlayerData(ringcraft::PlayerData playerData);

    // Pictures saved in the file mean nothing in a new run: take them from the authored boxer of the same ID.
    void PatchFunctionToFixedSpiteIssue();
    // The player state as the save-file layer reads it (a new one while the tutorial gate is closed).
    void LoadPlayerData();
    // Starts the periodic checks (after the referral check when signed in).
    void SetGame();

    std::vector<Boxer>& AllOwnedBoxers() { return _playerData._boxers; }
    std::vector<Coach> AllOwnedCoaches() const;
    std::vector<Physio> AllOwnedPhysio() const;
    std::vector<MatchMaker> AllOwnedMatchMaker() const;
    std::vector<PRManager> AllOwnedPRManager() const;

    // The (at most two) most recently unlocked sponsors.
    std::vector<Sponsor> CurrentSponsors() const;
    float GymPopularity() const { return _playerData.GymPopularity(); }

    bool OwnsBoxer(const Boxer& boxer) const;
    bool OwnsBoxer(std::int32_t id);
    bool OwnsCoach(const Coach& c) const;
    bool OwnsPhysio(const Physio& p) const;
    bool OwnsMatchMaker(const MatchMaker& m) const;
    bool OwnsPRManager(const PRManager& r) const;

    // Signing and hiring need the bank to afford the pay (nothing is paid here); a hire replaces the one
    // held.
    void AddBoxer(const Boxer& boxer);
    void AddCoach(const Coach& c);
    void AddPhysio(const Physio& p);
    void AddMatchMaker(const MatchMaker& m);
    void AddPRManager(const PRManager& r);

    void RemoveBoxer(const Boxer& boxer);
    void RemoveUpcomingFightsWithBoxer(const Boxer& boxer);
    void RemoveCoach(const Coach& c);
    void RemovePhysio(const Physio& p);
    void RemoveMatchMaker(const MatchMaker& m);
    void RemovePRManager(const PRManager& r);

    // The boxer's upcoming fight, or null.
    Fight* GetFight(const Boxer& boxer);
    Fight* GetFight(std::int32_t boxerId);
    // The upcoming fight equal to `fight`, else the equal past fight, else null.
    Fight* GetFight(const Fight& fight);

    // Books a fight; false (and nothing changed) when either boxer already has an upcoming fight. A main
    // event creates its event record; an undercard joins the event `eventId`. Since IDs are only the low 32
    // bits of a time, an undercard whose event ID is shared goes to the event of that ID named `fightName`
    // (the last such, as its time was taken from it); the form with the main fight's time is exact.
    bool AddFight(const Boxer& boxerOne, const Boxer& boxerTwo, bool isMainEvent,
                  const std::string& fightName, std::int32_t eventId);
    bool AddFight(std::int32_t boxerOneID, std::int32_t boxerTwoID, bool isMainEvent,
                  const std::string& fightName, std::int32_t eventId);
    bool AddFight(std::int32_t boxerOneID, std::int32_t boxerTwoID, bool isMainEvent,
                  const std::string& fightName, std::int32_t eventId, std::int64_t mainFightTime);

    // The upcoming event with this ID whose main fight is at this stored time; null when none.
    ringcraft::UpcomingEvents* GetUpcomingEvent(std::int32_t mainEventId, std::int64_t mainFightTime);
    // The last upcoming event with this ID (the name, when given, must match too); null when none.
    ringcraft::UpcomingEvents* GetUpcomingEvent(std::int32_t mainEventId, const std::string* name = nullptr);

    bool OwnsEquipment(std::int32_t id) const;
    void RemoveEquipment(std::int32_t id);  // one occurrence
    void ReloadEquipment(std::int32_t id);  // back to stock, even when another copy is held
    void BuyEquipment(const Equipment& item);

    // Runs `action` once after `seconds` of game time.
    void StartDelayed(double seconds, std::function<void()> action);

  private:
    UnloackCardList* cards_ = nullptr;
    BankHandler* bank_ = nullptr;
    bool CanAffordPay(std::int32_t pay) const;
    void ShowCannotAfford();
    void PlayPersonAdded();
    void HireStaff(std::int32_t pay, const std::function<void()>& store);
    // One objective report and the check after it; an unconnected one is logged as an error.
    void Report(const std::function<void()>& report, const char* name);
    // The booking itself; an undercard joins the event with this ID and main fight time (none when null).
    bool AddFightInto(std::int32_t boxerOneID, std::int32_t boxerTwoID, bool isMainEvent,
                      const std::string& fightName, std::int32_t eventId, const std::int64_t* mainFightTime);

    std::unique_ptr<DefaultGameDataSO> content_;
    INotifications& notifications_;
    Scheduler& scheduler_;
    SoundHandler& sound_;
    LanguageHandler& language_;
    ringcraft::PlayerData _playerData;
};

}  // namespace ringcraft
