// The game controller: start-up steps, ownership questions, hiring and removing, booking fights, equipment.
#include "core/GameHandler.h"

#include <algorithm>
#include <exception>

#include "core/Format.h"
#include "core/GameData.h"
#include "economy/BankHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Scheduler.h"
#include "shell/LanguageHandler.h"
#include "shell/Shell.h"
#include "shell/SoundHandler.h"

namespace ringcraft {

namespace {

// Non-owning: the first controller constructed registers itself here and its destructor clears it.
// Once that one is gone, the pointer stays null until another controller is constructed.
GameHandler* gInstance = nullptr;

bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Takes the list by value, so the caller's stored list stays as it was and the shortened copy can
// go to a setter. Each occurrence goes: {4, 7, 4} without 4 gives {7}.
std::vector<std::int32_t> Without(std::vector<std::int32_t> ids, std::int32_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    return ids;
}

// Records of the database for each owned identifier, in order; an identifier the database lacks is skipped.
template <typename T, typename Lookup>
std::vector<T> Resolve(const std::vector<std::int32_t>& ids, Lookup lookup) {
    // The result holds copies of the records, so a change made to one of them does not reach the
    // database.
    std::vector<T> out;
    GameData* db = GameData::Instance();
    for (std::int32_t id : ids)
        if (const T* record = lookup(*db, id)) out.push_back(*record);
    return out;
}

// Both parameters are taken by value because the coroutine outlives the call that starts it: its
// frame must hold the action itself, as a reference would dangle after the first suspension.
Routine DelayedAction(double seconds, std::function<void()> action) {
    co_await WaitGameSeconds{seconds};
    // Calling an empty std::function throws, so an empty action makes this a plain wait.
    if (action) action();
}

}  // namespace

// The controller owns the content but merely refers to the four services, which must therefore
// outlive it.
GameHandler::GameHandler(std::unique_ptr<DefaultGameDataSO> content, INotifications& notifications,
                         Scheduler& scheduler, SoundHandler& sound, LanguageHandler& language)
    : content_(std::move(content)),
      notifications_(notifications),
      scheduler_(scheduler),
      sound_(sound),
      language_(language) {
    if (!gInstance) gInstance = this;
    targetFrameRate = kTargetFrameRate;
}

GameHandler::~GameHandler() {
    // A later controller that never registered must not clear the pointer of the one still in use.
    if (gInstance == this) gInstance = nullptr;
}

GameHandler* GameHandler::Instance() {
    if (!gInstance) Log::Fatal("The game controller was asked for before the Game built one");
    return gInstance;
}

BankHandler& GameHandler::Bank() const {
    if (!bank_) Log::Fatal("The bank was asked for before the Game attached one to the game controller");
    return *bank_;
}

UnloackCardList& GameHandler::Cards() const {
    if (!cards_) Log::Fatal("The card collection was asked for before the Game built one");
    return *cards_;
}

void GameHandler::NextSponsorReached() {
    if (!hooks.nextSponsorReached) Log::Fatal("The next sponsor was reached but no game clock is running");
    hooks.nextSponsorReached();
}

void GameHandler::Start() {
    if (hooks.scheduleReengagementNotification) hooks.scheduleReengagementNotification();
}

// Player state ------------------------------------------------------------------------------------------

void GameHandler::SetPlayerData(ringcraft::PlayerData playerData) {
    Log::Info("Player Data Saved");
    // The whole state is replaced, so pointers handed out earlier by GetFight or GetUpcomingEvent
    // must not be kept across this call.
    _playerData = std::move(playerData);
    _playerData.Save();
    // Runs after the save, so the pictures it takes from the authored boxers change the records in
    // memory and are not part of that write.
    PatchFunctionToFixedSpiteIssue();
}

void GameHandler::PatchFunctionToFixedSpiteIssue() {
    GameData* db = GameData::Instance();
    // Iterates by reference so that the assignments land in the stored boxers. A boxer the
    // database does not know keeps the pictures it came with.
    for (Boxer& b : _playerData._boxers) {
        if (const Boxer* authored = db->GetBoxer(b.ID, false)) {
            b._profilePicture = authored->_profilePicture;
            b._cardPicture = authored->_cardPicture;
        }
    }
}

void GameHandler::LoadPlayerData() {
    // The state must be in place before the bank is asked to agree with it, since the bank is
    // built on this controller's player state. The bank must already be attached, or the next
    // statement stops the program.
    SetPlayerData(SerializationHandler::LoadPlayerData());
    // The player file and the bank are one account: after every start the cash is the bank's total.
    Bank().AgreeWithCash(SerializationHandler::PlayerDataReadFromFile());
}

void GameHandler::SetGame() {
    // Each hook is tested before it is called, because an empty std::function throws. The referral
    // check needs both hooks set and a signed-in account; the periodic checks below start either
    // way.
    if (hooks.isSignedIn && hooks.isSignedIn() && hooks.checkRedeemedReferrals)
        hooks.checkRedeemedReferrals();
    if (hooks.startFightCheck) hooks.startFightCheck();
    if (hooks.startObjectiveResetCheck) hooks.startObjectiveResetCheck();
}

// Ownership --------------------------------------------------------------------------------------------

std::vector<Coach> GameHandler::AllOwnedCoaches() const {
    return Resolve<Coach>(_playerData._ownedCoaches,
                          [](GameData& db, std::int32_t id) { return db.GetCoach(id); });
}
std::vector<Physio> GameHandler::AllOwnedPhysio() const {
    return Resolve<Physio>(_playerData._ownedPhysio,
                           [](GameData& db, std::int32_t id) { return db.GetPhysio(id); });
}
std::vector<MatchMaker> GameHandler::AllOwnedMatchMaker() const {
    return Resolve<MatchMaker>(_playerData._ownedMatchMaker,
                               [](GameData& db, std::int32_t id) { return db.GetMatchMaker(id); });
}
std::vector<PRManager> GameHandler::AllOwnedPRManager() const {
    return Resolve<PRManager>(_playerData._ownedPRmanager,
                              [](GameData& db, std::int32_t id) { return db.GetPRManager(id); });
}

std::vector<Sponsor> GameHandler::CurrentSponsors() const {
    std::vector<Sponsor> out;
    GameData* db = GameData::Instance();
    const std::vector<Sponsor> all = db->AllSponsors();
    const std::int32_t level = _playerData._sponsorLevel;
    // Positions in the sponsor list, newest first. Level 1 gives {0}, level 4 gives {3, 2}, and
    // levels from 9 up stay at {8, 7}. Level 0 or below leaves the list empty, so no sponsor is
    // returned. With a roster of three at level 4, position 3 is dropped and position 2 alone
    // remains.
    std::vector<std::int32_t> picks;
    if (level == 1)
        picks = {0};
    else if (level >= 2 && level <= 8)
        picks = {level - 1, level - 2};
    else if (level >= 9)
        picks = {8, 7};
    // A roster with fewer sponsors than the levels expect pays only those it has.
    for (std::int32_t i : picks)
        if (i < static_cast<std::int32_t>(all.size())) out.push_back(all[static_cast<std::size_t>(i)]);
    return out;
}

bool GameHandler::OwnsBoxer(const Boxer& boxer) const {
    const auto& list = _playerData._boxers;
    // Uses the equality of Boxer records, whereas the overload taking an ID looks for the key in
    // the boxers dictionary.
    return std::find(list.begin(), list.end(), boxer) != list.end();
}
bool GameHandler::OwnsBoxer(std::int32_t id) { return _playerData.BoxersDictionary().count(id) > 0; }
bool GameHandler::OwnsCoach(const Coach& c) const { return Contains(_playerData._ownedCoaches, c.ID); }
bool GameHandler::OwnsPhysio(const Physio& p) const { return Contains(_playerData._ownedPhysio, p.ID); }
bool GameHandler::OwnsMatchMaker(const MatchMaker& m) const {
    return Contains(_playerData._ownedMatchMaker, m.ID);
}
bool GameHandler::OwnsPRManager(const PRManager& r) const {
    return Contains(_playerData._ownedPRmanager, r.ID);
}

// Signing and hiring ----------------------------------------------------------------------------------

bool GameHandler::CanAffordPay(std::int32_t pay) const { return Bank().CanAfford(pay); }

void GameHandler::ShowCannotAfford() {
    Shell::Current().ShowDialog("popup.cannotafford", Shell::CloseDialog);
}

void GameHandler::PlayPersonAdded() { sound_.PlayAddPersion(); }

void GameHandler::AddBoxer(const Boxer& boxer) {
    // A boxer already owned is ignored silently, before the bank is asked, so no dialog appears.
    if (OwnsBoxer(boxer)) return;
    if (!CanAffordPay(boxer.CurrentPay)) {
        ShowCannotAfford();
        return;
    }
    // Works on a copy and hands the finished list to the setter instead of changing the field
    // directly; the staff and equipment changes below go through their setters in the same way.
    std::vector<Boxer> boxers = _playerData._boxers;
    boxers.push_back(boxer);
    _playerData.SetBoxers(std::move(boxers));
    // Comes after the list is stored, so an inventory screen that reads the owned boxers finds the
    // new one among them.
    if (hooks.boxerAddedToInventory) hooks.boxerAddedToInventory(boxer);
    PlayPersonAdded();
}

std::vector<std::string> GameHandler::UnconnectedReports() const {
    std::vector<std::string> out;
    if (!hooks.objectiveEventCreated) out.emplace_back("objectiveEventCreated");
    if (!hooks.objectiveStaffHired) out.emplace_back("objectiveStaffHired");
    if (!hooks.checkAllObjectives) out.emplace_back("checkAllObjectives");
    return out;
}

void GameHandler::Report(const std::function<void()>& report, const char* name) {
    if (report)
        report();
    else
        Log::ErrorF("Objective report {} is not connected: the objective does not advance", name);
    // Runs after the report so that it sees the progress just made, and runs even when the report
    // itself was not connected.
    if (hooks.checkAllObjectives)
        hooks.checkAllObjectives();
    else
        Log::Error("Objective report checkAllObjectives is not connected: no objective unlocks");
}

// Hiring replaces whoever held the post before.
void GameHandler::HireStaff(std::int32_t pay, const std::function<void()>& store) {
    // Tested before the store callback runs, so a refused hire leaves the present holder in the
    // post and reports nothing.
    if (!CanAffordPay(pay)) {
        ShowCannotAfford();
        return;
    }
    // The new holder is stored before the objective report, so hooks that look at the staff see
    // the change.
    store();
    Report(hooks.objectiveStaffHired, "objectiveStaffHired");
    PlayPersonAdded();
}

void GameHandler::AddCoach(const Coach& c) {
    // The braces build a list of one, which is how the previous holder is replaced: with {3} held,
    // hiring 5 stores {5}. Capturing by reference works because HireStaff calls the lambda before
    // it returns. Hiring the one already held does nothing at all. The three methods below follow
    // the same pattern.
    if (!OwnsCoach(c)) HireStaff(c.CurrentPay, [&] { _playerData.SetOwnedCoaches({c.ID}); });
}
void GameHandler::AddPhysio(const Physio& p) {
    if (!OwnsPhysio(p)) HireStaff(p.CurrentPay, [&] { _playerData.SetOwnedPhysio({p.ID}); });
}
void GameHandler::AddMatchMaker(const MatchMaker& m) {
    if (!OwnsMatchMaker(m)) HireStaff(m.CurrentPay, [&] { _playerData.SetOwnedMatchMaker({m.ID}); });
}
void GameHandler::AddPRManager(const PRManager& r) {
    if (!OwnsPRManager(r)) HireStaff(r.CurrentPay, [&] { _playerData.SetOwnedPRManager({r.ID}); });
}

void GameHandler::RemoveBoxer(const Boxer& boxer) {
    if (!OwnsBoxer(boxer)) return;
    std::vector<Boxer> boxers = _playerData._boxers;
    boxers.erase(std::remove(boxers.begin(), boxers.end(), boxer), boxers.end());
    _playerData.SetBoxers(std::move(boxers));
    RemoveUpcomingFightsWithBoxer(boxer);
}

void GameHandler::RemoveUpcomingFightsWithBoxer(const Boxer& boxer) {
    // Collects the fights to keep, matching by ID in either corner: a fight of 3 against 8 goes
    // when either of them is removed. Past fights are not touched.
    std::vector<Fight> kept;
    for (const Fight& f : _playerData._upcomingFights)
        if (f.BoxerOneID != boxer.ID && f.BoxerTwoID != boxer.ID) kept.push_back(f);
    _playerData.SetUpcomingFights(std::move(kept));
}

void GameHandler::RemoveCoach(const Coach& c) {
    if (OwnsCoach(c)) _playerData.SetOwnedCoaches(Without(_playerData._ownedCoaches, c.ID));
}
void GameHandler::RemovePhysio(const Physio& p) {
    if (OwnsPhysio(p)) _playerData.SetOwnedPhysio(Without(_playerData._ownedPhysio, p.ID));
}
void GameHandler::RemoveMatchMaker(const MatchMaker& m) {
    if (OwnsMatchMaker(m)) _playerData.SetOwnedMatchMaker(Without(_playerData._ownedMatchMaker, m.ID));
}
void GameHandler::RemovePRManager(const PRManager& r) {
    if (OwnsPRManager(r)) _playerData.SetOwnedPRManager(Without(_playerData._ownedPRmanager, r.ID));
}

// Fights ----------------------------------------------------------------------------------------------

Fight* GameHandler::GetFight(std::int32_t boxerId) {
    // Returns a pointer into the stored vector, so callers may edit the fight in place, but must
    // not hold the pointer while fights are added or the list is replaced. Booking refuses a boxer
    // who already has an upcoming fight, so the first match is enough.
    for (Fight& f : _playerData._upcomingFights)
        if (f.BoxerOneID == boxerId || f.BoxerTwoID == boxerId) return &f;
    return nullptr;
}

Fight* GameHandler::GetFight(const Boxer& boxer) { return GetFight(boxer.ID); }

Fight* GameHandler::GetFight(const Fight& fight) {
    for (Fight& f : _playerData._upcomingFights)
        if (f == fight) return &f;
    for (Fight& f : _playerData._pastFights)
        if (f == fight) return &f;
    return nullptr;
}

UpcomingEvents* GameHandler::GetUpcomingEvent(std::int32_t mainEventId, std::int64_t mainFightTime) {
    // ID and time are compared together, which tells apart events that share an ID.
    for (auto& e : _playerData._upcomingEvents)
        if (e.Matches(mainEventId, mainFightTime)) return &e;
    return nullptr;
}

UpcomingEvents* GameHandler::GetUpcomingEvent(std::int32_t mainEventId, const std::string* name) {
    auto& events = _playerData._upcomingEvents;
    // Searches from the back because new events are appended there, so the latest added match
    // wins. A null name accepts any name.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->_mainEventId == mainEventId && (!name || it->_upEventsName == *name)) return &*it;
    return nullptr;
}

bool GameHandler::AddFight(const Boxer& boxerOne, const Boxer& boxerTwo, bool isMainEvent,
                           const std::string& fightName, std::int32_t eventId) {
    // Passes on the IDs alone; the booking looks both boxers up in the database again.
    return AddFight(boxerOne.ID, boxerTwo.ID, isMainEvent, fightName, eventId);
}

bool GameHandler::AddFight(std::int32_t boxerOneID, std::int32_t boxerTwoID, bool isMainEvent,
                           const std::string& fightName, std::int32_t eventId) {
    // Several events may share an ID (it is only the low 32 bits of a time): the undercard joins the last of
    // them bearing the fight's name, as the fight's moment was taken from that one, else the last of them.
    std::int64_t mainTime = 0;
    // Stays null for a main event, or when no event has this ID; an undercard is then still booked
    // but joins no event. Otherwise it points at the local mainTime, which lives until
    // AddFightInto has returned.
    const std::int64_t* target = nullptr;
    if (!isMainEvent) {
        const UpcomingEvents* e = GetUpcomingEvent(eventId, &fightName);
        if (!e) e = GetUpcomingEvent(eventId);
        if (e) {
            mainTime = e->_mainFight._timeToHappen;
            target = &mainTime;
        }
    }
    return AddFightInto(boxerOneID, boxerTwoID, isMainEvent, fightName, eventId, target);
}

bool GameHandler::AddFight(std::int32_t boxerOneID, std::int32_t boxerTwoID, bool isMainEvent,
                           const std::string& fightName, std::int32_t eventId, std::int64_t mainFightTime) {
    // For a main event the time goes unused, since the booking consults it in the undercard branch
    // alone.
    return AddFightInto(boxerOneID, boxerTwoID, isMainEvent, fightName, eventId, &mainFightTime);
}

bool GameHandler::AddFightInto(std::int32_t boxerOneID, std::int32_t boxerTwoID, bool isMainEvent,
                               const std::string& fightName, std::int32_t eventId,
                               const std::int64_t* mainFightTime) {
    GameData* db = GameData::Instance();
    const Boxer* one = db->GetBoxer(boxerOneID, true);
    const Boxer* two = db->GetBoxer(boxerTwoID, true);

    if (!one || !two) {
        Log::ErrorF("A fight between unknown boxers {} and {} cannot be booked", boxerOneID, boxerTwoID);
        return false;
    }
    // Both boxers are checked before anything is stored, so a refused booking leaves the fights
    // and events unchanged.
    if (GetFight(*one) || GetFight(*two)) return false;

    Fight fight(boxerOneID, boxerTwoID, isMainEvent, fightName);
    _playerData._upcomingFights.push_back(fight);

    if (isMainEvent) {
        UpcomingEvents event;
        event._upEventsName = fightName;
        // The ID keeps just the low 32 bits of the time, so times 5 and 4294967301 would both give
        // 5. Lookups that must be exact therefore compare the full time as well.
        event._mainEventId = EventIdFromTime(fight._timeToHappen);
        // The event keeps its own copy of the fight, separate from the entry in the upcoming list;
        // a later change to one does not show in the other.
        event._mainFight = fight;
        std::vector<UpcomingEvents> events = _playerData._upcomingEvents;
        events.push_back(event);
        _playerData.SetUpcomingEvents(std::move(events));
        Report(hooks.objectiveEventCreated, "objectiveEventCreated");
        // The event is already stored here, so a notification that throws a standard exception is
        // logged and the booking still succeeds.
        try {
            event.CreateNotification(notifications_, language_);
        } catch (const std::exception& e) {
            Log::Debug(std::string("-----") + e.what());
        }
    } else if (mainFightTime) {
        // When no event has both this ID and this time, the fight stays booked without joining
        // one.
        if (UpcomingEvents* target = GetUpcomingEvent(eventId, *mainFightTime))
            target->_undercardsFight.push_back(fight);
    }

    // The list already contains the new fight; it is passed through its setter last, once an
    // undercard has also been added to its event.
    _playerData.SetUpcomingFights(_playerData._upcomingFights);
    return true;
}

// Equipment -------------------------------------------------------------------------------------------

bool GameHandler::OwnsEquipment(std::int32_t id) const { return Contains(_playerData._ownedEquipment, id); }

void GameHandler::RemoveEquipment(std::int32_t id) {
    std::vector<std::int32_t> stock = _playerData._ownedEquipment;
    auto it = std::find(stock.begin(), stock.end(), id);
    // Without a copy in stock, the setter is not called.
    if (it == stock.end()) return;
    // Erases a single copy, unlike Without: {2, 5, 5} less one 5 leaves {2, 5}.
    stock.erase(it);
    _playerData.SetOwnedEquipment(std::move(stock));
}

void GameHandler::ReloadEquipment(std::int32_t id) {
    std::vector<std::int32_t> stock = _playerData._ownedEquipment;
    // Duplicates are meant to be kept, as each entry stands for one piece in stock: adding 2 to
    // {2} gives {2, 2}.
    stock.push_back(id);
    _playerData.SetOwnedEquipment(std::move(stock));
}

void GameHandler::BuyEquipment(const Equipment& item) {
    // Copied out because the dialog is answered after this method has returned, when the item
    // referred to may be gone. The lambda also captures this, so the controller must still exist
    // when the player confirms.
    const std::int32_t id = item.ID;
    Shell::Current().ShowQuestionDialogNoKey(
        FormatComposite(language_.GetText("store.purchase"), {EquipmentName(item.ID, item.Name)}),
        [this, id] {
            Shell::CloseDialog();
            ReloadEquipment(id);
        },
        Shell::CloseDialog);
}

void GameHandler::StartDelayed(double seconds, std::function<void()> action) {
    // Returns without waiting for the action, so whatever the action captures must stay valid
    // until the delay has passed.
    scheduler_.Start(DelayedAction(seconds, std::move(action)));
}

}  // namespace ringcraft
