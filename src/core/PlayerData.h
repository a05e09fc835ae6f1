// The player's state: name, cash, gym and sponsor levels, boxers, staff, equipment, fights, events,
// referrals.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Boxer.h"
#include "core/Enums.h"
#include "core/Fight.h"
#include "core/Promoter.h"
#include "events/UpcomingEvents.h"
#include "persistence/Json.h"

namespace ringcraft {

class PlayerData {
  public:
    // The state read back from a file starts from this: empty lists, no reputation base.
    PlayerData() = default;
    // A new player: empty lists, reputation base 0.2, today's midnight, and the player's own promoter.
    PlayerData(std::string name, std::int32_t cash, std::int32_t gymLevel, std::int32_t sponsorLevel);
    // The state of a new game: PlayerData("Player", 0, 1, 0).
    static ringcraft::PlayerData NewGame();

    // Persisted, in this order. Callers change a copy of a list and assign it back through its setter,
    // which writes the player file.
    std::string _playerName;
    std::vector<Boxer> _boxers;
    std::vector<std::int32_t> _ownedCoaches;
    std::vector<std::int32_t> _ownedPhysio;
    std::vector<std::int32_t> _ownedMatchMaker;
    std::vector<std::int32_t> _ownedPRmanager;
    std::vector<std::int32_t> _ownedEquipment;
    std::int32_t _cash = 0;
    std::int32_t _gymLevel = 1;
    std::int32_t _sponsorLevel = 0;
    std::vector<Fight> _upcomingFights;
    Promoter ownPromoter;
    std::vector<ringcraft::UpcomingEvents> _upcomingEvents;
    std::vector<ringcraft::UpcomingEvents> _pastEvents;
    std::vector<Fight> _pastFights;
    std::vector<std::int32_t> _unlockedObjectives;
    std::int64_t _lastDay = 0;
    bool _refered = false;
    std::int32_t _refer = 0;
    std::string _referCode;

    // Held in memory only.
    BoxingLevel _currentSelectedBoxingLevel = BoxingLevel::World;
    float _reputation = 0;

    // Properties: each getter returns its field, each setter stores the value and writes the player file.
    const std::string& PlayerName() const { return _playerName; }
    void SetPlayerName(std::string v);
    std::vector<Boxer>& Boxers() { return _boxers; }
    const std::vector<Boxer>& Boxers() const { return _boxers; }
    void SetBoxers(std::vector<Boxer> v);  // also drops the boxer index
    const std::vector<std::int32_t>& OwnedCoaches() const { return _ownedCoaches; }
    void SetOwnedCoaches(std::vector<std::int32_t> v);
    const std::vector<std::int32_t>& OwnedPhysio() const { return _ownedPhysio; }
    void SetOwnedPhysio(std::vector<std::int32_t> v);
    const std::vector<std::int32_t>& OwnedMatchMaker() const { return _ownedMatchMaker; }
    void SetOwnedMatchMaker(std::vector<std::int32_t> v);
    const std::vector<std::int32_t>& OwnedPRManager() const { return _ownedPRmanager; }
    void SetOwnedPRManager(std::vector<std::int32_t> v);
    const std::vector<std::int32_t>& OwnedEquipment() const { return _ownedEquipment; }
    void SetOwnedEquipment(std::vector<std::int32_t> v);
    std::int32_t Cash() const { return _cash; }
    void SetCash(std::int32_t v);
    std::int32_t GymLevel() const { return _gymLevel; }
    void SetGymLevel(std::int32_t v);
    std::int32_t SponsorLevel() const { return _sponsorLevel; }
    void SetSponsorLevel(std::int32_t v);
    std::vector<Fight>& UpcomingFights() { return _upcomingFights; }
    const std::vector<Fight>& UpcomingFights() const { return _upcomingFights; }
    void SetUpcomingFights(std::vector<Fight> v);
    std::vector<ringcraft::UpcomingEvents>& UpcomingEvents() { return _upcomingEvents; }
    const std::vector<ringcraft::UpcomingEvents>& UpcomingEvents() const { return _upcomingEvents; }
    void SetUpcomingEvents(std::vector<ringcraft::UpcomingEvents> v);
    std::vector<ringcraft::UpcomingEvents>& PastEvents() { return _pastEvents; }
    const std::vector<ringcraft::UpcomingEvents>& PastEvents() const { return _pastEvents; }
    void SetPastEvents(std::vector<ringcraft::UpcomingEvents> v);
    std::vector<Fight>& PastFights() { return _pastFights; }
    const std::vector<Fight>& PastFights() const { return _pastFights; }
    void SetPastFights(std::vector<Fight> v);
    const std::vector<std::int32_t>& UnlockedObjectives() const { return _unlockedObjectives; }
    void SetUnlockedObjectives(std::vector<std::int32_t> v);
    Promoter& OwnPromoter() { return ownPromoter; }
    const Promoter& OwnPromoter() const { return ownPromoter; }
    void SetOwnPromoter(Promoter v);
    BoxingLevel CurrentSelectedBoxingLevel() const { return _currentSelectedBoxingLevel; }
    void SetCurrentSelectedBoxingLevel(BoxingLevel v);
    bool HasBeenRefered() const { return _refered; }
    void SetHasBeenRefered(bool v);
    std::int32_t ReferAmount() const { return _refer; }
    void SetReferAmount(std::int32_t v);
    const std::string& ReferCode() const { return _referCode; }
    void SetReferCode(std::string v);

    void SetSelectedBoxerLevel(BoxingLevel level) { SetCurrentSelectedBoxingLevel(level); }

    // The player's boxers by ID, pointing into the boxer list. Rebuilt whenever it is empty, its size differs
    // from the list's, or an entry no longer points at the list's record of that ID.
    const std::map<std::int32_t, Boxer*>& BoxersDictionary();

    // Gym reputation from the base and the boxers' records and ranks, clamped to 0.2..1.
    float GymPopularity() const;

    // Sets up the player's own promoter record (name "Player"); not saved by itself.
    void SetOwnPromoter(std::int32_t rank, std::int32_t promoterValues, std::int32_t followers,
                        std::int32_t level);

    // Writes the whole state to the player file (skipped when no save store is attached, as in bare unit
    // tests).
    void Save() const;

  private:
    // Pointers into _boxers; a copy of the state starts without them so it never points into another list.
    struct BoxerIndex {
        std::map<std::int32_t, Boxer*> map;
        BoxerIndex() = default;
        BoxerIndex(const BoxerIndex&) {}
        BoxerIndex(BoxerIndex&&) noexcept {}
        BoxerIndex& operator=(const BoxerIndex&) {
            map.clear();
            return *this;
        }
        BoxerIndex& operator=(BoxerIndex&&) noexcept {
            map.clear();
            return *this;
        }
    };
    BoxerIndex _boxersDictionary;
};

void to_json(Json& j, const PlayerData& p);
void from_json(const Json& j, PlayerData& p);

}  // namespace ringcraft
