// JSON of the cloud records, keys as the fields are named.
#include "persistence/CloudRecords.h"

#include <charconv>
#include <limits>

#include "persistence/SerializationHandler.h"

namespace ringcraft {

UsersData UsersData::FromLocalFiles() {
    UsersData u;
    auto read = [](const std::string& path) {
        auto j = SerializationHandler::ReadJson(path);
        return j ? std::move(*j) : Json();
    };
    u.cardData = read(SerializationHandler::CardDataLocation() + "CardData.json");
    u.packData = read(SerializationHandler::PackDataLocation() + "PackData.json");
    u.playerData = read(SerializationHandler::playerDataLocation() + "PlayerData.json");
    return u;
}

void to_json(Json& j, const ReferralData& r) {
    j = Json::object();
    Put(j, "referralCode", r.referralCode);
    Put(j, "previousRedemCount", r.previousRedemCount);
    Put(j, "currentRedemCount", r.currentRedemCount);
    Put(j, "alreadyRedemed", r.alreadyRedemed);
}

void from_json(const Json& j, ReferralData& r) {
    if (!j.is_object()) return;
    Get(j, "referralCode", r.referralCode);
    auto count = [&](const char* key) {
        auto it = j.find(key);
        return CountFromJson(it == j.end() ? nullptr : &*it);
    };
    r.previousRedemCount = count("previousRedemCount");
    r.currentRedemCount = count("currentRedemCount");
    Get(j, "alreadyRedemed", r.alreadyRedemed);
}

void to_json(Json& j, const UsersData& u) {
    j = Json::object();
    j["cardData"] = u.cardData;
    j["packData"] = u.packData;
    j["playerData"] = u.playerData;
}

void from_json(const Json& j, UsersData& u) {
    if (!j.is_object()) return;
    u.cardData = j.value("cardData", Json());
    u.packData = j.value("packData", Json());
    u.playerData = j.value("playerData", Json());
}

void to_json(Json& j, const FireBaseData& f) {
    j = Json::object();
    Put(j, "userEmail", f.userEmail);
    j["userData"] = f.userData;
    j["referral"] = f.referral;
}

void from_json(const Json& j, FireBaseData& f) {
    if (!j.is_object()) return;
    Get(j, "userEmail", f.userEmail);
    if (auto it = j.find("userData"); it != j.end()) from_json(*it, f.userData);
    if (auto it = j.find("referral"); it != j.end()) from_json(*it, f.referral);
}

std::int32_t CountFromJson(const Json* value) {
    if (!value) return 0;
    long long n = 0;
    if (value->is_number_integer()) {
        n = value->get<long long>();
    } else if (value->is_number_float()) {
        n = static_cast<long long>(value->get<double>());
    } else if (value->is_string()) {
        const std::string& s = value->get_ref<const std::string&>();
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || p != s.data() + s.size()) return 0;
    } else {
        return 0;
    }
    if (n < 0) return 0;
    if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(n);
}

}  // namespace ringcraft
