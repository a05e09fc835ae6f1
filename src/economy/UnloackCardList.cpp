// The card collection: loading or making it at start, unlocking cards, choosing the current staff, saving.
#include "economy/UnloackCardList.h"

#include <fmt/format.h>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace ringcraft {

namespace {

// The first record of `list` with this ID, or null.
template <typename T>
const T* FindById(const std::vector<T>& list, std::int32_t id) {
    for (const auto& item : list)
        if (item.ID == id) return &item;
    return nullptr;
}

// Takes the starting member of one staff kind as current and unlocked; a database without it is logged.
template <typename T>
void TakeStarting(const std::vector<T>& all, std::int32_t id, const char* kind, T& current,
                  std::vector<T>& unlocked) {
    // Matches on the ID field, so the record may sit anywhere in the list; TakeAt instead reads
    // the ID as a position.
    const T* found = FindById(all, id);
    // A missing record skips just this kind: `current` keeps the value it had and nothing is
    // unlocked, while the caller goes on with the other kinds.
    if (!found) {
        Log::ErrorF("The starting collection needs a {} with ID {}; the game database has none", kind, id);
        return;
    }
    // The current member and the unlocked entry are separate copies, so a later change to one does
    // not show in the other.
    current = *found;
    unlocked.push_back(*FindById(all, id));
}

// The staff member at position `id` of the database's list (identifiers are positions).
template <typename T>
bool TakeAt(const std::vector<T>& all, std::int32_t id, const char* kind, T& current) {
    // Accepts 0 to size - 1: with five records, 4 is the last one taken, while 5 and -1 are logged
    // and refused. An empty list refuses every ID.
    if (id < 0 || static_cast<std::size_t>(id) >= all.size()) {
        Log::ErrorF("There is no {} with ID {} to make current", kind, id);
        return false;
    }
    current = all[static_cast<std::size_t>(id)];
    return true;
}

}  // namespace

UnloackCardList::UnloackCardList(GameHandler& game, Preferences& prefs) : game_(game), prefs_(prefs) {
    // The game controller holds a pointer to this object from here until the destructor replaces
    // it with null, so the controller has to outlive the collection.
    game_.AttachCards(this);
}

UnloackCardList::~UnloackCardList() { game_.AttachCards(nullptr); }

// Both paths, loading and starting anew, meet at the pack system's start, which comes last so that
// it finds the collection already in place.
void UnloackCardList::ResetUnlockedCardList() {
    bool loaded = false;
    if (prefs_.HasKey(GameUtils::UnlockCard)) {
        loaded = GetAllUnlockCardData();
        // A saved collection that cannot be read or names no staff cannot drive the game: start anew.
        if (!loaded) Log::Error("The saved card collection is unusable; a new collection is made");
    }
    if (!loaded) MakeStartingCollection();
    // Calling an empty std::function throws, so a collection without a start function set skips
    // the call.
    if (packManagerStart_) packManagerStart_();
}

// Clears all six lists first, because the object may still hold cards from earlier in the run.
// Only the four staff kinds are filled again; boxers and equipment start empty, and the player's
// own boxers and owned equipment are not touched here.
void UnloackCardList::MakeStartingCollection() {
    _unlockedBoxerCardList.clear();
    _unlockedCoachCardList.clear();
    _unlockedPhysioCardList.clear();
    _unlockedMatchMakerCardList.clear();
    _unlockedPRManagerCardList.clear();
    _unlockedEquipmentCardList.clear();
    GameData* db = GameData::Instance();
    TakeStarting(db->AllCoaches(), coachId, "coach", _currentSelectedCoach, _unlockedCoachCardList);
    TakeStarting(db->AllPhysios(), physioId, "physio", _currentSelectedPhysio, _unlockedPhysioCardList);
    TakeStarting(db->AllMatchMakers(), matchMakerId, "matchmaker", _currentSelectedMatchMaker,
                 _unlockedMatchMakerCardList);
    TakeStarting(db->AllPRManagers(), prManagerId, "PR manager", _currentSelectedPRManager,
                 _unlockedPRManagerCardList);
    // Saves even when a staff kind was missing from the database; the lists then simply lack that
    // entry.
    SaveCardsData();
}

// Copies everything, so the record stays as it is when the collection changes later. The four
// current members are assigned unconditionally, even one still at its default values.
AllUnlockedCards UnloackCardList::ToRecord() const {
    AllUnlockedCards cards;
    cards.unlockedBoxerCardList = _unlockedBoxerCardList;
    cards.unlockedCoachCardList = _unlockedCoachCardList;
    cards.unlockedPhysioCardList = _unlockedPhysioCardList;
    cards.unlockedMatchMakerCardList = _unlockedMatchMakerCardList;
    cards.unlockedPRManagerCardList = _unlockedPRManagerCardList;
    cards.unlockedEquipmentCardList = _unlockedEquipmentCardList;
    cards.currentSelectedCoach = _currentSelectedCoach;
    cards.currentSelectedPhysio = _currentSelectedPhysio;
    cards.currentSelectedMatchMaker = _currentSelectedMatchMaker;
    cards.currentSelectedPRManager = _currentSelectedPRManager;
    return cards;
}

void UnloackCardList::SaveCardsData() {
    // The preference holds the collection before the file is written; a failed file write leaves the
    // collection in memory and in the preference rather than ending the action that unlocked a card.
    try {
        SerializationHandler::SaveUnlockedCardsData(ToRecord());
    } catch (const std::exception& e) {
        // The failure ends here: callers get no result to test, and the card stays unlocked for
        // this run.
        Log::ErrorF("The card collection could not be saved: {}", e.what());
    }
}

bool UnloackCardList::GetAllUnlockCardData() {
    AllUnlockedCards cardData = SerializationHandler::ReloadUnlockCardData();
    // Tested before the first assignment, so a refused record leaves the lists and the current
    // staff as they were.
    if (!cardData.HasStaff()) return false;
    _unlockedBoxerCardList = cardData.unlockedBoxerCardList;
    _unlockedCoachCardList = cardData.unlockedCoachCardList;
    _unlockedPhysioCardList = cardData.unlockedPhysioCardList;
    _unlockedMatchMakerCardList = cardData.unlockedMatchMakerCardList;
    _unlockedPRManagerCardList = cardData.unlockedPRManagerCardList;
    _unlockedEquipmentCardList = cardData.unlockedEquipmentCardList;
    SetCurrentSelectedStaffStatus(cardData);
    return true;
}

// Each of the four is taken on its own: a record naming just a coach replaces the coach and leaves
// the other three current members alone.
void UnloackCardList::SetCurrentSelectedStaffStatus(const AllUnlockedCards& cardData) {
    if (cardData.currentSelectedCoach) _currentSelectedCoach = *cardData.currentSelectedCoach;
    if (cardData.currentSelectedPhysio) _currentSelectedPhysio = *cardData.currentSelectedPhysio;
    if (cardData.currentSelectedMatchMaker) _currentSelectedMatchMaker = *cardData.currentSelectedMatchMaker;
    if (cardData.currentSelectedPRManager) _currentSelectedPRManager = *cardData.currentSelectedPRManager;
}

// The boxer is stored twice, as a copy in the collection and a copy in the player data. The
// player's list is copied, extended and handed back through its setter, and the collection is
// saved once both hold the card.
void UnloackCardList::AddUnlockedBoxerCard(const Boxer& card) {
    _unlockedBoxerCardList.push_back(card);
    auto boxers = game_.PlayerData().Boxers();
    boxers.push_back(card);
    game_.PlayerData().SetBoxers(std::move(boxers));
    SaveCardsData();
}

// Staff cards go into the collection alone. Unlocking one does not make it current; the SetInitial
// methods do that.
void UnloackCardList::AddUnlockedCoachCard(const Coach& card) {
    _unlockedCoachCardList.push_back(card);
    SaveCardsData();
}

void UnloackCardList::AddUnlockedPhysioCard(const Physio& card) {
    _unlockedPhysioCardList.push_back(card);
    SaveCardsData();
}

void UnloackCardList::AddUnlockedMatchMakerCard(const MatchMaker& card) {
    _unlockedMatchMakerCardList.push_back(card);
    SaveCardsData();
}

void UnloackCardList::AddUnlockedPRManagerCard(const PRManager& card) {
    _unlockedPRManagerCardList.push_back(card);
    SaveCardsData();
}

// The collection keeps the whole card while the player data receives its ID alone. Drawing the
// same equipment twice adds that ID twice, matching the repeated entries in the collection.
void UnloackCardList::AddUnlockedEquipmentCard(const Equipment& card) {
    _unlockedEquipmentCardList.push_back(card);
    auto owned = game_.PlayerData().OwnedEquipment();
    owned.push_back(card.ID);
    game_.PlayerData().SetOwnedEquipment(std::move(owned));
    SaveCardsData();
}

// Changes the current coach without adding it to the unlocked list, and saves only when the
// position was valid. The three methods after it work the same way.
void UnloackCardList::SetInitialCoach(std::int32_t id) {
    if (TakeAt(GameData::Instance()->AllCoaches(), id, "coach", _currentSelectedCoach)) SaveCardsData();
}

void UnloackCardList::SetInitialPhysio(std::int32_t id) {
    if (TakeAt(GameData::Instance()->AllPhysios(), id, "physio", _currentSelectedPhysio)) SaveCardsData();
}

void UnloackCardList::SetInitialMatchMaker(std::int32_t id) {
    if (TakeAt(GameData::Instance()->AllMatchMakers(), id, "matchmaker", _currentSelectedMatchMaker))
        SaveCardsData();
}

void UnloackCardList::SetInitialPRManager(std::int32_t id) {
    if (TakeAt(GameData::Instance()->AllPRManagers(), id, "PR manager", _currentSelectedPRManager))
        SaveCardsData();
}

}  // namespace ringcraft
