// JSON rules shared by every save file.
#include "persistence/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace ringcraft {

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return 0.0;  // JSON has no NaN or infinity
    // fmt prints the shortest text that reads back as the same float; reading it as a double keeps that
    // text when the double is written again.
    std::string text = fmt::format("{}", value);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

float JsonToFloat(const Json& j) {
    if (!j.is_number()) throw nlohmann::json::type_error::create(302, "expected a number", &j);
    return static_cast<float>(j.get<double>());
}

std::string DumpCompact(const Json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// Builds the same document as the library's own parser (a repeated key keeps its first place and takes the
// last value), but lays each object's members into it once, when the object ends. An ordered object is a
// vector of (const key, value) pairs: growing it one member at a time copies every member so far, whole
// subtrees included, and each new key is compared with all the earlier ones. The saves and the roster are
// objects of many members, so that was most of the time spent reading them.
class DocumentBuilder {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Add(Json(v)); }
    bool string(string_t& v) { return Add(Json(std::move(v))); }
    bool binary(binary_t& v) { return Add(Json::binary(std::move(v))); }

    bool start_object(std::size_t) {
        open_.emplace_back(true);
        return true;
    }
    bool key(string_t& k) {
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() {
        Open o = std::move(open_.back());
        open_.pop_back();
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(o.members.size());
        // A repeated key keeps its first place and takes the last value: small objects look back member by
        // member, large ones through an open-addressed table of the members laid so far.
        const std::size_t n = o.members.size();
        std::size_t mask = 0;
        if (n > 8) {
            std::size_t size = 32;
            while (size < 2 * n) size <<= 1;
            slots_.assign(size, 0);
            mask = size - 1;
        }
        for (auto& [k, v] : o.members) {
            Json* earlier = nullptr;
            std::size_t slot = 0;
            if (mask) {
                slot = std::hash<std::string_view>{}(k)&mask;
                for (; slots_[slot] != 0; slot = (slot + 1) & mask)
                    if (auto& m = *(members.begin() + static_cast<std::ptrdiff_t>(slots_[slot] - 1));
                        m.first == k) {
                        earlier = &m.second;
                        break;
                    }
            } else {
                for (auto& m : members)
                    if (m.first == k) {
                        earlier = &m.second;
                        break;
                    }
            }
            if (earlier) {
                *earlier = std::move(v);
                continue;
            }
            members.emplace_back(std::move(k), std::move(v));
            if (mask) slots_[slot] = members.size();
        }
        return Add(std::move(object));
    }
    bool start_array(std::size_t) {
        open_.emplace_back(false);
        return true;
    }
    bool end_array() {
        Open o = std::move(open_.back());
        open_.pop_back();
        Json array(Json::value_t::array);
        array.get_ref<Json::array_t&>() = std::move(o.items);
        return Add(std::move(array));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }

    Json& root() { return root_; }
    const std::string& error() const { return error_; }

  private:
    struct Open {
        explicit Open(bool isObject) : object(isObject) {}
        bool object;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };
    bool Add(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
        } else if (Open& o = open_.back(); o.object) {
            o.members.emplace_back(std::move(o.key), std::move(value));
        } else {
            o.items.push_back(std::move(value));
        }
        return true;
    }
    std::vector<Open> open_;
    std::vector<std::size_t> slots_;  // member position + 1, 0 for a free slot
    Json root_;
    std::string error_;
};

}  // namespace

std::optional<Json> ParseJson(const std::string& text, std::string* error) {
    try {
        DocumentBuilder builder;
        if (!Json::sax_parse(text, &builder)) {
            if (error) *error = builder.error();
            return std::nullopt;
        }
        return std::move(builder.root());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<Json> ReadContentJson(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = fmt::format("{}: cannot be read", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string parseError;
    auto root = ParseJson(text.str(), &parseError);
    if (!root && error) *error = fmt::format("{}: not valid JSON: {}", path, parseError);
    return root;
}

Json RefToJson(const std::string& kind, int id) {
    Json j = Json::object();
    j["ref"] = fmt::format("{}:{}", kind, id);
    return j;
}

std::optional<std::pair<std::string, int>> JsonToRef(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find("ref");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    const std::string& s = it->get_ref<const std::string&>();
    auto colon = s.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    int id = 0;
    auto [p, ec] = std::from_chars(s.data() + colon + 1, s.data() + s.size(), id);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return std::make_pair(s.substr(0, colon), id);
}

}  // namespace ringcraft
