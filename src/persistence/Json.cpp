// JSON rules shared by every save file.
#include "persistence/Json.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <cmath>
#include <fmt/format.h>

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

std::optional<Json> ParseJson(const std::string& text, std::string* error) {
    try {
        return Json::parse(text);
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
