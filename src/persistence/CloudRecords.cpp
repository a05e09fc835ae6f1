// JSON of the cloud records, keys as the fields are named.
#include "persistence/CloudRecords.h"

#include <charconv>
#include <limits>

#include "persistence/SerializationHandler.h"

namespace ringcraft {

// Collects the local save files into a cloud record and converts the cloud records to and from
// JSON. Each record has a table pairing its stored keys with its members, and its to_json and
// from_json walk that table, so a field is added in one place. Saved games travel as raw JSON
// copies, nested records go through their own converters, and counts pass through CountFromJson,
// which accepts loosely typed input.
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

namespace {

void ReadCount(const Json& j, const char* key, std::int32_t& out) {
    auto it = j.find(key);
    // A missing key becomes a null pointer and so sets the count to 0, unlike ReadNested, which
    // leaves its target as it was.
    out = CountFromJson(it == j.end() ? nullptr : &*it);
}

Json WriteCount(const std::int32_t& count) { return count; }

// A copy of a saved file: null when the key is missing.
void ReadCopy(const Json& j, const char* key, Json& out) { out = j.value(key, Json()); }

Json WriteCopy(const Json& copy) { return copy; }

// A nested record read over what it holds.
template <typename T>
void ReadNested(const Json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) from_json(*it, out);
}

template <typename T>
Json WriteNested(const T& record) {
    // The conversion to Json calls the record's own to_json.
    return record;
}

// The stored keys of each record in the order they are written.
constexpr std::tuple kReferralFields{
    JsonField{"referralCode", &ReferralData::referralCode},
    JsonFieldAs{"previousRedemCount", &ReferralData::previousRedemCount, &WriteCount, &ReadCount},
    JsonFieldAs{"currentRedemCount", &ReferralData::currentRedemCount, &WriteCount, &ReadCount},
    JsonField{"alreadyRedemed", &ReferralData::alreadyRedemed},
};

constexpr std::tuple kUsersFields{
    JsonFieldAs{"cardData", &UsersData::cardData, &WriteCopy, &ReadCopy},
    JsonFieldAs{"packData", &UsersData::packData, &WriteCopy, &ReadCopy},
    JsonFieldAs{"playerData", &UsersData::playerData, &WriteCopy, &ReadCopy},
};

constexpr std::tuple kFireBaseFields{
    JsonField{"userEmail", &FireBaseData::userEmail},
    JsonFieldAs{"userData", &FireBaseData::userData, &WriteNested<UsersData>, &ReadNested<UsersData>},
    JsonFieldAs{"referral", &FireBaseData::referral, &WriteNested<ReferralData>, &ReadNested<ReferralData>},
};

}  // namespace

void to_json(Json& j, const ReferralData& r) {
    // Starting from an empty object discards whatever j held before.
    j = Json::object();
    WriteFields(j, r, kReferralFields);
}

void from_json(const Json& j, ReferralData& r) {
    // Anything but an object leaves the record untouched, so the caller's defaults stand. The
    // other readers follow the same rule.
    if (!j.is_object()) return;
    ReadFields(j, r, kReferralFields);
}

void to_json(Json& j, const UsersData& u) {
    j = Json::object();
    WriteFields(j, u, kUsersFields);
}

void from_json(const Json& j, UsersData& u) {
    if (!j.is_object()) return;
    ReadFields(j, u, kUsersFields);
}

void to_json(Json& j, const FireBaseData& f) {
    j = Json::object();
    WriteFields(j, f, kFireBaseFields);
}

void from_json(const Json& j, FireBaseData& f) {
    if (!j.is_object()) return;
    ReadFields(j, f, kFireBaseFields);
}

std::int32_t CountFromJson(const Json* value) {
    if (!value) return 0;
    long long n = 0;
    if (value->is_number_integer()) {
        n = value->get<long long>();
    } else if (value->is_number_float()) {
        // The cast drops the fraction: 2.9 counts as 2.
        n = static_cast<long long>(value->get<double>());
    } else if (value->is_string()) {
        const std::string& s = value->get_ref<const std::string&>();
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole string must be a number that fits: "12" gives 12, while "12a", " 12", an empty
        // string or one too large for long long gives 0.
        if (ec != std::errc() || p != s.data() + s.size()) return 0;
    } else {
        return 0;
    }
    // Counts are never negative, so -3 becomes 0.
    if (n < 0) return 0;
    // Clamped before the narrowing cast, which could otherwise change the value: 3000000000
    // becomes 2147483647.
    if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(n);
}

}  // namespace ringcraft
