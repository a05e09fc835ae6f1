// The card collection: every unlocked card and the four current staff whose values drive the game.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Boxer.h"
#include "core/Equipment.h"
#include "core/Staff.h"
#include "economy/AllUnlockedCards.h"

namespace ringcraft {

class GameHandler;
class Preferences;

class UnloackCardList {
  public:
    // The player's boxers and equipment grow with the cards unlocked into the game controller's state, which
    // it attaches itself to (and leaves again in its destructor).
    // `prefs` marks whether a collection was saved.
    UnloackCardList(GameHandler& game, Preferences& prefs);
    ~UnloackCardList();
    UnloackCardList(const UnloackCardList&) = delete;
    UnloackCardList& operator=(const UnloackCardList&) = delete;

    std::vector<Boxer> _unlockedBoxerCardList;
    std::vector<Coach> _unlockedCoachCardList;
    std::vector<Physio> _unlockedPhysioCardList;
    std::vector<MatchMaker> _unlockedMatchMakerCardList;
    std::vector<PRManager> _unlockedPRManagerCardList;
    std::vector<Equipment> _unlockedEquipmentCardList;  // one entry per card drawn, repeats kept
    Coach _currentSelectedCoach;
    Physio _currentSelectedPhysio;
    MatchMaker _currentSelectedMatchMaker;
    PRManager _currentSelectedPRManager;
    // The starting staff of a new collection.
    std::int32_t coachId = 6;
    std::int32_t physioId = 4;
    std::int32_t matchMakerId = 4;
    std::int32_t prManagerId = 4;

    // Start of the collection for this run: load the saved one, or make the starting collection; then the
    // pack system starts.
    void ResetUnlockedCardList();
    void SaveCardsData();
    // Loads the saved collection; false (nothing changed) when the record is unreadable or names no staff.
    bool GetAllUnlockCardData();
    void SetCurrentSelectedStaffStatus(const AllUnlockedCards& cardData);

    // Unlocking never refuses and never checks for repeats.
    void AddUnlockedBoxerCard(const Boxer& card);  // also joins the player's boxers
    void AddUnlockedCoachCard(const Coach& card);
    void AddUnlockedPhysioCard(const Physio& card);
    void AddUnlockedMatchMakerCard(const MatchMaker& card);
    void AddUnlockedPRManagerCard(const PRManager& card);
    void AddUnlockedEquipmentCard(const Equipment& card);  // also joins the player's owned equipment

    std::vector<Boxer>& UnlockedBoxerList() { return _unlockedBoxerCardList; }
    std::vector<Coach>& UnlockedCoachList() { return _unlockedCoachCardList; }
    std::vector<Physio>& UnlockedPhysioList() { return _unlockedPhysioCardList; }
    std::vector<PRManager>& UnlockedPrmanagerList() { return _unlockedPRManagerCardList; }
    std::vector<MatchMaker>& UnlockedMatchMakerList() { return _unlockedMatchMakerCardList; }
    std::vector<Equipment>& UnlockedEquipmentList() { return _unlockedEquipmentCardList; }

    // Make the staff member at that position of the database's list current (the identifier is the
    // position). An identifier outside the list is logged and changes nothing.
    void SetInitialCoach(std::int32_t id);
    void SetInitialPhysio(std::int32_t id);
    void SetInitialMatchMaker(std::int32_t id);
    void SetInitialPRManager(std::int32_t id);

    const Coach& CurrentSelectedCoach() const { return _currentSelectedCoach; }
    const Physio& CurrentSelectedPhysio() const { return _currentSelectedPhysio; }
    const MatchMaker& CurrentSelectedMatchMaker() const { return _currentSelectedMatchMaker; }
    const PRManager& CurrentSelectedPRManager() const { return _currentSelectedPRManager; }

    // The collection as it would be saved.
    AllUnlockedCards ToRecord() const;

    // Called at the end of ResetUnlockedCardList to start the pack system (its owner sets it).
    void SetPackManagerStart(std::function<void()> start) { packManagerStart_ = std::move(start); }

  private:
    void MakeStartingCollection();
    GameHandler& game_;
    Preferences& prefs_;
    std::function<void()> packManagerStart_;
};

}  // namespace ringcraft
