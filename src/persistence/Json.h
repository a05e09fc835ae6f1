// The JSON rules every save file follows: ordered keys as declared, compact output, floats as the shortest
// text that reads back as the same float, enumerations as integers, authored items as {"ref":"kind:id"}.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ringcraft {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same 32-bit float (0.4f -> 0.4).
Json FloatToJson(float value);
float JsonToFloat(const Json& j);

// Compact text of a record (rule 5).
std::string DumpCompact(const Json& j);
// Parses text; nothing (and *error set) on bad JSON or invalid UTF-8.
std::optional<Json> ParseJson(const std::string& text, std::string* error = nullptr);

// Writing helpers: put a field under its exact name.
template <typename T>
void Put(Json& j, const char* key, const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        j[key] = FloatToJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        j[key] = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, std::vector<float>>) {
        Json a = Json::array();
        for (float f : value) a.push_back(FloatToJson(f));
        j[key] = std::move(a);
    } else {
        j[key] = value;
    }
}

// Reading helpers: a missing key (or null) leaves the field as it was; a wrong type throws
// nlohmann::json::exception, which the loaders turn into an unreadable file.
template <typename T>
void Get(const Json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, float>) {
        out = JsonToFloat(*it);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean())
            throw nlohmann::json::type_error::create(302, std::string("expected a boolean for ") + key, &*it);
        out = it->template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (!it->is_number_integer())
            throw nlohmann::json::type_error::create(302, std::string("expected an integer for ") + key,
                                                     &*it);
        out = static_cast<T>(it->template get<std::underlying_type_t<T>>());
    } else if constexpr (std::is_integral_v<T>) {
        if (!it->is_number())
            throw nlohmann::json::type_error::create(302, std::string("expected a number for ") + key, &*it);
        out = it->template get<T>();
    } else if constexpr (std::is_same_v<T, std::vector<float>>) {
        if (!it->is_array())
            throw nlohmann::json::type_error::create(302, std::string("expected an array for ") + key, &*it);
        out.clear();
        for (const auto& e : *it) out.push_back(JsonToFloat(e));
    } else {
        out = it->template get<T>();
    }
}

// A saved record's fields are one list, `constexpr std::tuple kFields{JsonField{"key", &R::member}, ...}`,
// that both directions walk in its order: the keys are typed once, under their stored names.
template <typename R, typename M>
struct JsonField {
    const char* key;
    M R::*member;
    void Write(Json& j, const R& r) const { Put(j, key, r.*member); }
    void Read(const Json& j, R& r) const { Get(j, key, r.*member); }
};
template <typename R, typename M>
JsonField(const char*, M R::*) -> JsonField<R, M>;

// A field the record stores in a form of its own: `write` gives the stored value, `read` takes the field
// back from the object (it decides what a missing or damaged value does).
template <typename R, typename M>
struct JsonFieldAs {
    const char* key;
    M R::*member;
    Json (*write)(const M&);
    void (*read)(const Json& j, const char* key, M& out);
    void Write(Json& j, const R& r) const { j[key] = write(r.*member); }
    void Read(const Json& j, R& r) const { read(j, key, r.*member); }
};
template <typename R, typename M>
JsonFieldAs(const char*, M R::*, Json (*)(const M&), void (*)(const Json&, const char*, M&))
    -> JsonFieldAs<R, M>;

template <typename R, typename Fields>
void WriteFields(Json& j, const R& r, const Fields& fields) {
    std::apply([&](const auto&... f) { (f.Write(j, r), ...); }, fields);
}

template <typename R, typename Fields>
void ReadFields(const Json& j, R& r, const Fields& fields) {
    std::apply([&](const auto&... f) { (f.Read(j, r), ...); }, fields);
}

// Whether the object holds any of the fields (a null counts as absent).
template <typename Fields>
bool HasAnyField(const Json& j, const Fields& fields) {
    auto has = [&j](const char* key) {
        auto it = j.find(key);
        return it != j.end() && !it->is_null();
    };
    return std::apply([&](const auto&... f) { return (has(f.key) || ...); }, fields);
}

// Reads an authored content file (read-only, shipped with the game) and parses it; nothing with *error naming
// the file when it cannot be read or is not valid JSON.
std::optional<Json> ReadContentJson(const std::string& path, std::string* error);

// References to authored content items and pictures (rule 6): {"ref":"boxer:12"}.
Json RefToJson(const std::string& kind, int id);
// The kind and id of a reference; nothing when the value is not a reference of that shape.
std::optional<std::pair<std::string, int>> JsonToRef(const Json& j);

}  // namespace ringcraft
