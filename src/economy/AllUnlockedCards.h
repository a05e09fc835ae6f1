// The saved form of the card collection: every unlocked card and the four current staff, whole records.
#pragma once
#include <optional>
#include <vector>

#include "core/Boxer.h"
#include "core/Equipment.h"
#include "core/Staff.h"
#include "persistence/Json.h"

namespace ringcraft {

class AllUnlockedCards {
  public:
    std::vector<Boxer> unlockedBoxerCardList;
    std::vector<Coach> unlockedCoachCardList;
    std::vector<Physio> unlockedPhysioCardList;
    std::vector<MatchMaker> unlockedMatchMakerCardList;
    std::vector<PRManager> unlockedPRManagerCardList;
    std::vector<Equipment> unlockedEquipmentCardList;
    // A newly made record has no staff; a saved collection always names all four.
    std::optional<Coach> currentSelectedCoach;
    std::optional<Physio> currentSelectedPhysio;
    std::optional<MatchMaker> currentSelectedMatchMaker;
    std::optional<PRManager> currentSelectedPRManager;

    // All four current staff are present: the record can stand for a collection.
    bool HasStaff() const {
        return currentSelectedCoach && currentSelectedPhysio && currentSelectedMatchMaker &&
               currentSelectedPRManager;
    }
};

// Staff that are absent are written as null.
void to_json(Json& j, const AllUnlockedCards& c);
void from_json(const Json& j, AllUnlockedCards& c);

}  // namespace ringcraft
