// Writing and reading the saved card collection; every card is a whole record.
#include "economy/AllUnlockedCards.h"

#include <stdexcept>

namespace ringcraft {

namespace {

template <typename T>
Json ListToJson(const std::vector<T>& list) {
    Json a = Json::array();
    for (const auto& item : list) {
        Json e;
        to_json(e, item);
        a.push_back(std::move(e));
    }
    return a;
}

template <typename T>
void ListFromJson(const Json& j, const char* key, std::vector<T>& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw std::runtime_error(std::string("expected a list for ") + key);
    out.clear();
    for (const auto& e : *it) {
        T item{};
        from_json(e, item);
        out.push_back(std::move(item));
    }
}

template <typename T>
Json StaffToJson(const std::optional<T>& staff) {
    if (!staff) return nullptr;
    Json e;
    to_json(e, *staff);
    return e;
}

template <typename T>
void StaffFromJson(const Json& j, const char* key, std::optional<T>& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) throw std::runtime_error(std::string("expected a record for ") + key);
    T staff{};
    from_json(*it, staff);
    out = std::move(staff);
}

}  // namespace

void to_json(Json& j, const AllUnlockedCards& c) {
    j = Json::object();
    j["unlockedBoxerCardList"] = ListToJson(c.unlockedBoxerCardList);
    j["unlockedCoachCardList"] = ListToJson(c.unlockedCoachCardList);
    j["unlockedPhysioCardList"] = ListToJson(c.unlockedPhysioCardList);
    j["unlockedMatchMakerCardList"] = ListToJson(c.unlockedMatchMakerCardList);
    j["unlockedPRManagerCardList"] = ListToJson(c.unlockedPRManagerCardList);
    j["unlockedEquipmentCardList"] = ListToJson(c.unlockedEquipmentCardList);
    j["currentSelectedCoach"] = StaffToJson(c.currentSelectedCoach);
    j["currentSelectedPhysio"] = StaffToJson(c.currentSelectedPhysio);
    j["currentSelectedMatchMaker"] = StaffToJson(c.currentSelectedMatchMaker);
    j["currentSelectedPRManager"] = StaffToJson(c.currentSelectedPRManager);
}

void from_json(const Json& j, AllUnlockedCards& c) {
    if (!j.is_object()) throw std::runtime_error("a card collection is not a JSON object");
    ListFromJson(j, "unlockedBoxerCardList", c.unlockedBoxerCardList);
    ListFromJson(j, "unlockedCoachCardList", c.unlockedCoachCardList);
    ListFromJson(j, "unlockedPhysioCardList", c.unlockedPhysioCardList);
    ListFromJson(j, "unlockedMatchMakerCardList", c.unlockedMatchMakerCardList);
    ListFromJson(j, "unlockedPRManagerCardList", c.unlockedPRManagerCardList);
    ListFromJson(j, "unlockedEquipmentCardList", c.unlockedEquipmentCardList);
    StaffFromJson(j, "currentSelectedCoach", c.currentSelectedCoach);
    StaffFromJson(j, "currentSelectedPhysio", c.currentSelectedPhysio);
    StaffFromJson(j, "currentSelectedMatchMaker", c.currentSelectedMatchMaker);
    StaffFromJson(j, "currentSelectedPRManager", c.currentSelectedPRManager);
}

}  // namespace ringcraft
