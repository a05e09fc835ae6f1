// The pack record's JSON: reference lists and counts in declared order.
#include "economy/PacksDetail.h"

#include <string>

namespace ringcraft {

namespace {

Json RefsToJson(const CardRefList& list, const char* kind) {
    Json a = Json::array();
    for (const CardRef& entry : list) a.push_back(entry ? RefToJson(kind, *entry) : Json());
    return a;
}

// A missing list stays empty; a list that is not an array is damaged and reads as one empty entry, so the
// pool is rebuilt rather than silently emptied.
void RefsFromJson(const Json& j, const char* key, const char* kind, CardRefList& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    out.clear();
    if (!it->is_array()) {
        out.push_back(std::nullopt);
        return;
    }
    for (const Json& e : *it) {
        auto ref = JsonToRef(e);
        if (ref && ref->first == kind && ref->second >= 0)
            out.push_back(ref->second);
        else
            out.push_back(std::nullopt);
    }
}

}  // namespace

#define RINGCRAFT_PACK_LISTS(X)                        \
    X(basicBoxerPackList, CardRefKind::Boxer)          \
    X(advancedBoxerPackList, CardRefKind::Boxer)       \
    X(expertBoxerPackList, CardRefKind::Boxer)         \
    X(mysteryBoxerList, CardRefKind::Boxer)            \
    X(mysteryCoachList, CardRefKind::Coach)            \
    X(mysteryPRmanagerList, CardRefKind::PRManager)    \
    X(mysteryPhysioList, CardRefKind::Physio)          \
    X(mysteryMatchMakerList, CardRefKind::MatchMaker)  \
    X(mysteryEquipmentList, CardRefKind::Equipment)    \
    X(basicCoachList, CardRefKind::Coach)              \
    X(basicPRmanagerList, CardRefKind::PRManager)      \
    X(basicPhysioList, CardRefKind::Physio)            \
    X(basicMatchMakerList, CardRefKind::MatchMaker)    \
    X(advancedCoachList, CardRefKind::Coach)           \
    X(advancedPRmanagerList, CardRefKind::PRManager)   \
    X(advancedPhysioList, CardRefKind::Physio)         \
    X(advancedMatchMakerList, CardRefKind::MatchMaker) \
    X(equipmentPackList, CardRefKind::Equipment)

void to_json(Json& j, const PacksDetail& d) {
    j = Json::object();
    j["basicBoxerPackList"] = RefsToJson(d.basicBoxerPackList, CardRefKind::Boxer);
    Put(j, "basicBoxerPackCount", d.basicBoxerPackCount);
    j["advancedBoxerPackList"] = RefsToJson(d.advancedBoxerPackList, CardRefKind::Boxer);
    Put(j, "advancedBoxerPackCount", d.advancedBoxerPackCount);
    j["expertBoxerPackList"] = RefsToJson(d.expertBoxerPackList, CardRefKind::Boxer);
    Put(j, "expertBoxerPackCount", d.expertBoxerPackCount);
    j["mysteryBoxerList"] = RefsToJson(d.mysteryBoxerList, CardRefKind::Boxer);
    j["mysteryCoachList"] = RefsToJson(d.mysteryCoachList, CardRefKind::Coach);
    j["mysteryPRmanagerList"] = RefsToJson(d.mysteryPRmanagerList, CardRefKind::PRManager);
    j["mysteryPhysioList"] = RefsToJson(d.mysteryPhysioList, CardRefKind::Physio);
    j["mysteryMatchMakerList"] = RefsToJson(d.mysteryMatchMakerList, CardRefKind::MatchMaker);
    j["mysteryEquipmentList"] = RefsToJson(d.mysteryEquipmentList, CardRefKind::Equipment);
    Put(j, "mysteryPackCount", d.mysteryPackCount);
    j["basicCoachList"] = RefsToJson(d.basicCoachList, CardRefKind::Coach);
    j["basicPRmanagerList"] = RefsToJson(d.basicPRmanagerList, CardRefKind::PRManager);
    j["basicPhysioList"] = RefsToJson(d.basicPhysioList, CardRefKind::Physio);
    j["basicMatchMakerList"] = RefsToJson(d.basicMatchMakerList, CardRefKind::MatchMaker);
    Put(j, "basicStaffPackCount", d.basicStaffPackCount);
    j["advancedCoachList"] = RefsToJson(d.advancedCoachList, CardRefKind::Coach);
    j["advancedPRmanagerList"] = RefsToJson(d.advancedPRmanagerList, CardRefKind::PRManager);
    j["advancedPhysioList"] = RefsToJson(d.advancedPhysioList, CardRefKind::Physio);
    j["advancedMatchMakerList"] = RefsToJson(d.advancedMatchMakerList, CardRefKind::MatchMaker);
    Put(j, "advancedStaffPackCount", d.advancedStaffPackCount);
    j["equipmentPackList"] = RefsToJson(d.equipmentPackList, CardRefKind::Equipment);
    Put(j, "equipmentPackCount", d.equipmentPackCount);
}

void from_json(const Json& j, PacksDetail& d) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected an object for the pack record", &j);
#define RINGCRAFT_READ_LIST(field, kind) RefsFromJson(j, #field, kind, d.field);
    RINGCRAFT_PACK_LISTS(RINGCRAFT_READ_LIST)
#undef RINGCRAFT_READ_LIST
    Get(j, "basicBoxerPackCount", d.basicBoxerPackCount);
    Get(j, "advancedBoxerPackCount", d.advancedBoxerPackCount);
    Get(j, "expertBoxerPackCount", d.expertBoxerPackCount);
    Get(j, "mysteryPackCount", d.mysteryPackCount);
    Get(j, "basicStaffPackCount", d.basicStaffPackCount);
    Get(j, "advancedStaffPackCount", d.advancedStaffPackCount);
    Get(j, "equipmentPackCount", d.equipmentPackCount);
}

#undef RINGCRAFT_PACK_LISTS

}  // namespace ringcraft
