// Equipment: text form and save-file fields.
#include "core/Equipment.h"

#include <fmt/format.h>

namespace ringcraft {

std::string Equipment::ToString() const { return fmt::format("ID: {} - {}", ID, Name); }

void to_json(Json& j, const Equipment& e) {
    j = Json::object();
    Put(j, "ID", e.ID);
    Put(j, "Name", e.Name);
    Put(j, "InventoryPicture", e.InventoryPicture);
    Put(j, "_cardPicture", e._cardPicture);
    Put(j, "Costs", e.Costs);
    Put(j, "Reward", e.Reward);
    Put(j, "Improvement", e.Improvement);
    Put(j, "Slot", e.Slot);
    Put(j, "cardLevel", e.cardLevel);
    Put(j, "discardValue", e.discardValue);
}

void from_json(const Json& j, Equipment& e) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object for equipment", &j);
    Get(j, "ID", e.ID);
    Get(j, "Name", e.Name);
    Get(j, "InventoryPicture", e.InventoryPicture);
    Get(j, "_cardPicture", e._cardPicture);
    Get(j, "Costs", e.Costs);
    Get(j, "Reward", e.Reward);
    Get(j, "Improvement", e.Improvement);
    Get(j, "Slot", e.Slot);
    Get(j, "cardLevel", e.cardLevel);
    Get(j, "discardValue", e.discardValue);
}

}  // namespace ringcraft
