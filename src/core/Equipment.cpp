// Equipment: text form and save-file fields.
#include "core/Equipment.h"

#include <fmt/format.h>

namespace ringcraft {

// A piece with ID 3 named "Boots" gives "ID: 3 - Boots".
std::string Equipment::ToString() const { return fmt::format("ID: {} - {}", ID, Name); }

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kEquipmentFields{
    JsonField{"ID", &Equipment::ID},
    JsonField{"Name", &Equipment::Name},
    JsonField{"InventoryPicture", &Equipment::InventoryPicture},
    JsonField{"_cardPicture", &Equipment::_cardPicture},
    JsonField{"Costs", &Equipment::Costs},
    JsonField{"Reward", &Equipment::Reward},
    JsonField{"Improvement", &Equipment::Improvement},
    JsonField{"Slot", &Equipment::Slot},
    JsonField{"cardLevel", &Equipment::cardLevel},
    JsonField{"discardValue", &Equipment::discardValue},
};
}  // namespace

// Starts from an empty object, so anything j held before is dropped.
void to_json(Json& j, const Equipment& e) {
    j = Json::object();
    WriteFields(j, e, kEquipmentFields);
}

void from_json(const Json& j, Equipment& e) {
    // The exception is one of the library's own, so ReadList in DefaultGameDataSO.cpp can catch it
    // and add the list and position. It is thrown before any field of e is touched.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object for equipment", &j);
    ReadFields(j, e, kEquipmentFields);
}

}  // namespace ringcraft
