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

// A pool: references of one kind.
struct RefListField {
    const char* key;
    CardRefList PacksDetail::*member;
    const char* kind;
    void Write(Json& j, const PacksDetail& d) const { j[key] = RefsToJson(d.*member, kind); }
    void Read(const Json& j, PacksDetail& d) const { RefsFromJson(j, key, kind, d.*member); }
};

// The stored keys in the order they are written.
constexpr std::tuple kFields{
    RefListField{"basicBoxerPackList", &PacksDetail::basicBoxerPackList, CardRefKind::Boxer},
    JsonField{"basicBoxerPackCount", &PacksDetail::basicBoxerPackCount},
    RefListField{"advancedBoxerPackList", &PacksDetail::advancedBoxerPackList, CardRefKind::Boxer},
    JsonField{"advancedBoxerPackCount", &PacksDetail::advancedBoxerPackCount},
    RefListField{"expertBoxerPackList", &PacksDetail::expertBoxerPackList, CardRefKind::Boxer},
    JsonField{"expertBoxerPackCount", &PacksDetail::expertBoxerPackCount},
    RefListField{"mysteryBoxerList", &PacksDetail::mysteryBoxerList, CardRefKind::Boxer},
    RefListField{"mysteryCoachList", &PacksDetail::mysteryCoachList, CardRefKind::Coach},
    RefListField{"mysteryPRmanagerList", &PacksDetail::mysteryPRmanagerList, CardRefKind::PRManager},
    RefListField{"mysteryPhysioList", &PacksDetail::mysteryPhysioList, CardRefKind::Physio},
    RefListField{"mysteryMatchMakerList", &PacksDetail::mysteryMatchMakerList, CardRefKind::MatchMaker},
    RefListField{"mysteryEquipmentList", &PacksDetail::mysteryEquipmentList, CardRefKind::Equipment},
    JsonField{"mysteryPackCount", &PacksDetail::mysteryPackCount},
    RefListField{"basicCoachList", &PacksDetail::basicCoachList, CardRefKind::Coach},
    RefListField{"basicPRmanagerList", &PacksDetail::basicPRmanagerList, CardRefKind::PRManager},
    RefListField{"basicPhysioList", &PacksDetail::basicPhysioList, CardRefKind::Physio},
    RefListField{"basicMatchMakerList", &PacksDetail::basicMatchMakerList, CardRefKind::MatchMaker},
    JsonField{"basicStaffPackCount", &PacksDetail::basicStaffPackCount},
    RefListField{"advancedCoachList", &PacksDetail::advancedCoachList, CardRefKind::Coach},
    RefListField{"advancedPRmanagerList", &PacksDetail::advancedPRmanagerList, CardRefKind::PRManager},
    RefListField{"advancedPhysioList", &PacksDetail::advancedPhysioList, CardRefKind::Physio},
    RefListField{"advancedMatchMakerList", &PacksDetail::advancedMatchMakerList, CardRefKind::MatchMaker},
    JsonField{"advancedStaffPackCount", &PacksDetail::advancedStaffPackCount},
    RefListField{"equipmentPackList", &PacksDetail::equipmentPackList, CardRefKind::Equipment},
    JsonField{"equipmentPackCount", &PacksDetail::equipmentPackCount},
};

}  // namespace

void to_json(Json& j, const PacksDetail& d) {
    j = Json::object();
    WriteFields(j, d, kFields);
}

// The reference lists never fail to read, so only a damaged count makes the record unreadable.
void from_json(const Json& j, PacksDetail& d) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected an object for the pack record", &j);
    ReadFields(j, d, kFields);
}

}  // namespace ringcraft
