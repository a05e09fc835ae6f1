// The saved pools and stocks of the seven card packs; each pool entry is a reference to an authored card.
#pragma once
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "core/GameData.h"
#include "persistence/Json.h"

namespace ringcraft {

// A card of the pools: one authored card object of the game's content, of any kind.
using PackCard = std::variant<const BoxerSO*, const CoachSO*, const PRManagerSO*, const PhysioSO*,
                              const MatchMakerSO*, const EquipmentSO*>;

// One pool entry: the authored card's identifier, or nothing when the saved reference could not be resolved.
using CardRef = std::optional<std::int32_t>;
using CardRefList = std::vector<CardRef>;

// The reference kinds written for each kind of card ({"ref":"boxer:702"}).
namespace CardRefKind {
inline constexpr const char* Boxer = "boxer";
inline constexpr const char* Coach = "coach";
inline constexpr const char* PRManager = "prManager";
inline constexpr const char* Physio = "physio";
inline constexpr const char* MatchMaker = "matchMaker";
inline constexpr const char* Equipment = "equipment";
}  // namespace CardRefKind

class PacksDetail {
  public:
    CardRefList basicBoxerPackList;
    std::int32_t basicBoxerPackCount = 15;
    CardRefList advancedBoxerPackList;
    std::int32_t advancedBoxerPackCount = 15;
    CardRefList expertBoxerPackList;
    std::int32_t expertBoxerPackCount = 15;
    CardRefList mysteryBoxerList;
    CardRefList mysteryCoachList;
    CardRefList mysteryPRmanagerList;
    CardRefList mysteryPhysioList;
    CardRefList mysteryMatchMakerList;
    CardRefList mysteryEquipmentList;
    std::int32_t mysteryPackCount = 20;
    CardRefList basicCoachList;
    CardRefList basicPRmanagerList;
    CardRefList basicPhysioList;
    CardRefList basicMatchMakerList;
    std::int32_t basicStaffPackCount = 10;
    CardRefList advancedCoachList;
    CardRefList advancedPRmanagerList;
    CardRefList advancedPhysioList;
    CardRefList advancedMatchMakerList;
    std::int32_t advancedStaffPackCount = 10;
    CardRefList equipmentPackList;
    std::int32_t equipmentPackCount = 5;
};

// Entries are written as references; an empty entry as null. Reading turns anything that is not a
// reference of the list's kind into an empty entry, and keeps the defaults for missing counts.
void to_json(Json& j, const PacksDetail& d);
void from_json(const Json& j, PacksDetail& d);

}  // namespace ringcraft
