// The objective rules: which objectives are active, advancing their counters, unlocking and rewarding them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "objectives/Objective.h"

namespace ringcraft {

class BankHandler;
class GameHandler;
class SoundHandler;

class ObjectiveHandler {
  public:
    // The objective rules of one game, on its game controller (the unlocked list), its sound and its bank
    // (the rewards): the Game builds them after the bank, and every report goes to them while they live. One
    // at a time.
    ObjectiveHandler(GameHandler& game, SoundHandler& sound, BankHandler& bank);
    ~ObjectiveHandler();
    ObjectiveHandler(const ObjectiveHandler&) = delete;
    ObjectiveHandler& operator=(const ObjectiveHandler&) = delete;

    // The active objectives of the game database, in table order.
    std::vector<std::shared_ptr<Objective>> AllObjectives();

    // The active objectives of kind T (or derived) that are not yet unlocked today.
    template <typename T>
    std::vector<std::shared_ptr<T>> ObjectivesOfType() {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& o : AllObjectives()) {
            auto t = std::dynamic_pointer_cast<T>(o);
            if (t && !IsUnlocked(o->ID)) out.push_back(std::move(t));
        }
        return out;
    }

    // The active objective with this ID, or null.
    std::shared_ptr<Objective> GetObjective(int id);
    bool IsUnlocked(int id);
    // Records the unlock, shows the reward dialog (its confirm pays the reward) and plays the sound.
    void UnlockObjective(int id);
    // Unlocks every active objective that has reached its target, then runs ChekSixObj.
    void CheckAllObjectives();
    // Counts a check with exactly five unlocked objectives, then unlocks again.
    void ChekSixObj();

    // Each advances the matching objectives of the current table that are still locked and saves them.
    void WinFight();
    void LooseFight();
    void WinMainEvent();
    void WinChampionShipMatch();
    void CreateEvent();
    void StaffObj();
    void AddEquipment();
    void PackObj();
    // Sets the rating objectives to the grade number of the event just reviewed (1 for A, 2 for B, 3 for C).
    void RateEvent(std::int32_t gradeNumber);

  private:
    GameHandler& game_;
    SoundHandler& sound_;
    BankHandler& bank_;
};

}  // namespace ringcraft
