// Writing and reading the saved card collection; every card is a whole record.
#include "economy/AllUnlockedCards.h"

#include <stdexcept>

namespace ringcraft {

namespace {

// Turns the card collection into JSON and back through one table, kFields, which pairs a stored
// key with a member and its two converters. Lists go through ListToJson and ListFromJson, optional
// staff through StaffToJson and StaffFromJson, and these call the to_json and from_json overloads
// of the record type. On reading, a missing or null key leaves the member as it was, while a value
// of the wrong shape throws.
template <typename T>
Json ListToJson(const std::vector<T>& list) {
    // Starting from an explicit array makes an empty list come out as [] and not as null, which
    // the reader would skip.
    Json a = Json::array();
    for (const auto& item : list) {
        Json e;
        to_json(e, item);
        a.push_back(std::move(e));
    }
    return a;
}

// An empty array in the file does empty the list, unlike a missing key. Since the old contents are
// cleared before the elements are read, an exception from one element leaves the list holding just
// those read before it.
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
    // Absent staff become null, which StaffFromJson takes as "leave unchanged", so an empty slot
    // stays empty when read into a new record.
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
    // Filled as a local first, so a from_json that throws leaves the previous staff member in
    // place.
    T staff{};
    from_json(*it, staff);
    out = std::move(staff);
}

// The stored keys in the order they are written.
constexpr std::tuple kFields{
    JsonFieldAs{"unlockedBoxerCardList", &AllUnlockedCards::unlockedBoxerCardList, &ListToJson<Boxer>,
                &ListFromJson<Boxer>},
    JsonFieldAs{"unlockedCoachCardList", &AllUnlockedCards::unlockedCoachCardList, &ListToJson<Coach>,
                &ListFromJson<Coach>},
    JsonFieldAs{"unlockedPhysioCardList", &AllUnlockedCards::unlockedPhysioCardList, &ListToJson<Physio>,
                &ListFromJson<Physio>},
    JsonFieldAs{"unlockedMatchMakerCardList", &AllUnlockedCards::unlockedMatchMakerCardList,
                &ListToJson<MatchMaker>, &ListFromJson<MatchMaker>},
    JsonFieldAs{"unlockedPRManagerCardList", &AllUnlockedCards::unlockedPRManagerCardList,
                &ListToJson<PRManager>, &ListFromJson<PRManager>},
    JsonFieldAs{"unlockedEquipmentCardList", &AllUnlockedCards::unlockedEquipmentCardList,
                &ListToJson<Equipment>, &ListFromJson<Equipment>},
    JsonFieldAs{"currentSelectedCoach", &AllUnlockedCards::currentSelectedCoach, &StaffToJson<Coach>,
                &StaffFromJson<Coach>},
    JsonFieldAs{"currentSelectedPhysio", &AllUnlockedCards::currentSelectedPhysio, &StaffToJson<Physio>,
                &StaffFromJson<Physio>},
    JsonFieldAs{"currentSelectedMatchMaker", &AllUnlockedCards::currentSelectedMatchMaker,
                &StaffToJson<MatchMaker>, &StaffFromJson<MatchMaker>},
    JsonFieldAs{"currentSelectedPRManager", &AllUnlockedCards::currentSelectedPRManager,
                &StaffToJson<PRManager>, &StaffFromJson<PRManager>},
};

}  // namespace

void to_json(Json& j, const AllUnlockedCards& c) {
    j = Json::object();
    WriteFields(j, c, kFields);
}

// Reads over the given record without resetting it. To load a file on its own terms, pass a newly
// made collection; HasStaff then tells whether the four staff were there.
void from_json(const Json& j, AllUnlockedCards& c) {
    if (!j.is_object()) throw std::runtime_error("a card collection is not a JSON object");
    ReadFields(j, c, kFields);
}

}  // namespace ringcraft
