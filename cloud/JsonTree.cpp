// Paths into the JSON tree and the edits made at them: validation, reading, replacing, pruning.
#include "JsonTree.h"

#include <charconv>

namespace ringcraft::cloud {
namespace {

std::optional<size_t> Index(const std::string& seg) {
    size_t value = 0;
    auto [end, ec] = std::from_chars(seg.data(), seg.data() + seg.size(), value);
    if (ec != std::errc() || end != seg.data() + seg.size()) return std::nullopt;
    return value;
}

bool HasNul(const Json& j) {
    switch (j.type()) {
        case Json::value_t::string:
            return j.get_ref<const std::string&>().find('\0') != std::string::npos;
        case Json::value_t::object:
            for (const auto& [k, v] : j.items()) {
                if (k.find('\0') != std::string::npos || HasNul(v)) return true;
            }
            return false;
        case Json::value_t::array:
            for (const auto& v : j) {
                if (HasNul(v)) return true;
            }
            return false;
        default:
            return false;
    }
}

bool IsEmptyContainer(const Json& j) { return j.is_null() || ((j.is_object() || j.is_array()) && j.empty()); }

}  // namespace

bool ValidSegment(std::string_view segment) {
    if (segment.empty() || segment.size() > kMaxSegmentLength) return false;
    for (char c : segment) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::vector<std::string>> SplitPath(std::string_view path) {
    std::vector<std::string> segments;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!ValidSegment(seg) || segments.size() == kMaxPathSegments) return std::nullopt;
        segments.emplace_back(seg);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return segments;
}

BodyError ParseBody(const std::string& text, Json& out) {
    bool tooDeep = false;
    // The callback drops anything nested too deeply as it is read, so no deep tree is ever built.
    Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxValueDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        out = Json::parse(text, limit, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const Json::exception&) {
        return BodyError::Malformed;
    }
    if (tooDeep) return BodyError::TooDeep;
    if (out.is_discarded()) return BodyError::Malformed;
    if (HasNul(out)) return BodyError::NulCharacter;
    return BodyError::None;
}

namespace {

// Walks the body's events only: no tree, so a large save costs one pass of the lexer.
struct BodyChecker {
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    int open = 0;  // containers open around the next event
    bool tooDeep = false, nul = false, topNull = false, malformed = false;

    // As ParseBody's limit sees it: an event is too deep when more than kMaxValueDepth containers hold it.
    bool Value() {
        if (open > kMaxValueDepth) tooDeep = true;
        return true;
    }
    bool null() {
        if (open == 0) topNull = true;
        return Value();
    }
    bool boolean(bool) { return Value(); }
    bool number_integer(number_integer_t) { return Value(); }
    bool number_unsigned(number_unsigned_t) { return Value(); }
    bool number_float(number_float_t, const string_t&) { return Value(); }
    bool string(string_t& s) {
        if (s.find('\0') != string_t::npos) nul = true;
        return Value();
    }
    bool binary(binary_t&) { return Value(); }
    bool start_object(std::size_t) {
        Value();
        ++open;
        return true;
    }
    bool key(string_t& k) { return string(k); }
    bool end_object() {
        --open;
        return true;
    }
    bool start_array(std::size_t) { return start_object(0); }
    bool end_array() { return end_object(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        malformed = true;
        return false;
    }
};

}  // namespace

BodyError CheckBody(const std::string& text, bool* isNull) {
    BodyChecker checker;
    bool ok = Json::sax_parse(text, &checker, nlohmann::detail::input_format_t::json, /*strict=*/true,
                              /*ignore_comments=*/false);
    if (!ok || checker.malformed) return BodyError::Malformed;
    if (checker.tooDeep) return BodyError::TooDeep;
    if (checker.nul) return BodyError::NulCharacter;
    if (isNull) *isNull = checker.topNull;
    return BodyError::None;
}

const Json* FindAt(const Json& doc, const std::vector<std::string>& path, size_t from) {
    const Json* node = &doc;
    for (size_t i = from; i < path.size(); ++i) {
        if (node->is_object()) {
            auto it = node->find(path[i]);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            auto idx = Index(path[i]);
            if (!idx || *idx >= node->size()) return nullptr;
            node = &(*node)[*idx];
        } else {
            return nullptr;
        }
    }
    return node->is_null() ? nullptr : node;
}

bool SetAt(Json& doc, const std::vector<std::string>& path, size_t from, Json value) {
    if (from >= path.size()) {
        doc = std::move(value);
        return true;
    }
    const std::string& seg = path[from];
    if (doc.is_array()) {
        auto idx = Index(seg);
        if (!idx || *idx >= doc.size()) return false;
        Json& child = doc[*idx];
        if (!SetAt(child, path, from + 1, std::move(value))) return false;
        if (IsEmptyContainer(child)) child = nullptr;  // array slots keep their place
        return true;
    }
    if (!doc.is_object()) {
        if (value.is_null()) return true;  // nothing there to remove
        doc = Json::object();
    }
    auto it = doc.find(seg);
    if (it == doc.end()) {
        if (value.is_null()) return true;
        Json child;
        if (!SetAt(child, path, from + 1, std::move(value))) return false;
        doc[seg] = std::move(child);
        return true;
    }
    if (!SetAt(*it, path, from + 1, std::move(value))) return false;
    if (IsEmptyContainer(*it) && from + 1 < path.size()) doc.erase(seg);
    else if (it->is_null()) doc.erase(seg);
    return true;
}

}  // namespace ringcraft::cloud
