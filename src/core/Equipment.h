// A piece of equipment: raises one statistic of the boxer it is fitted to.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Enums.h"
#include "core/Picture.h"
#include "persistence/Json.h"

namespace ringcraft {

// Identity is the ID alone: equality and the hash ignore the other fields.
class Equipment {
  public:
    // For pieces read from the roster this is the position in the "Equipments" list.
    std::int32_t ID = 0;
    std::string Name;
    Picture InventoryPicture;
    Picture _cardPicture;
    std::int32_t Costs = 0;
    StatImprovement Reward = StatImprovement::Chin;
    float Improvement = 0.0f;
    EquipmentType Slot = EquipmentType::Gloves;
    CardLevel cardLevel = CardLevel::Journeyman;
    std::int32_t discardValue = 0;

    // "ID: {0} - {1}"
    std::string ToString() const;
    // Two pieces with one ID are equal even if their price or improvement differs.
    bool operator==(const Equipment& o) const { return ID == o.ID; }
};

// Free functions in the type's own namespace, where the JSON library finds them by
// argument-dependent lookup.
void to_json(Json& j, const Equipment& e);
void from_json(const Json& j, Equipment& e);

}  // namespace ringcraft

// Hashes exactly what operator== compares, which unordered containers require.
template <>
struct std::hash<ringcraft::Equipment> {
    std::size_t operator()(const ringcraft::Equipment& e) const noexcept {
        return std::hash<std::int32_t>{}(e.ID);
    }
};
