// Paths into the JSON tree and the edits made at them: validation, reading, replacing, pruning.
#include "JsonTree.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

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
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::vector<std::string>> SplitPath(std::string_view path) {
    std::vector<std::string> segments;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string_view seg =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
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
    // `depth` counts the containers around the event: the 65th container opens at depth 64.
    Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaxValueDepth) {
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

    bool Value() { return true; }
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
    // As ParseBody's limit sees it: at most kMaxValueDepth containers, one inside the other.
    bool start_object(std::size_t) {
        if (open >= kMaxValueDepth) tooDeep = true;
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

// Bytes a string may hold as they stand: printable ASCII other than the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return t;
}();

// Eight bytes at once: true when none of them ends or escapes a string or needs a closer look (a control
// character, a quote, a backslash, a byte of a longer UTF-8 character).
inline bool EightPlain(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    auto hasZero = [](uint64_t x) { return (x - ones) & ~x & highs; };
    const uint64_t below20 = (v - 0x20 * ones) & ~v & highs;
    return ((v & highs) | below20 | hasZero(v ^ ('"' * ones)) | hasZero(v ^ ('\\' * ones))) == 0;
}

// Eight bytes at once: true when all of them are digits.
inline bool EightDigits(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    constexpr uint64_t highNibbles = 0xF0F0F0F0F0F0F0F0ull, zeros = 0x3030303030303030ull,
                       six = 0x0606060606060606ull;
    // '0'..'9' are 0x30..0x39: the high half is 3, and adding 6 keeps it 3 only up to 9.
    return (v & highNibbles) == zeros && ((v + six) & highNibbles) == zeros;
}

// A quick pass for the common save: one loop over the text, no tree, plain JSON that is certainly accepted
// as it stands. It answers false for anything unusual (a byte-order mark, \u0000, control characters, long or
// huge numbers, deep nesting), and the full check then decides; so it never accepts what the parser would
// refuse. On the way it notes where each member of a top-level object starts and ends.
class QuickCheck {
  public:
    explicit QuickCheck(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Accept(bool* isNull, std::vector<std::pair<std::string_view, std::string_view>>* members) {
        Space();
        if (p_ < end_ && *p_ == 'n') *isNull = true;
        // Containers open around the next token: true for an array. Below 60, like the parser's limit and
        // short of it, so that deep nesting goes to the full check.
        bool array[kDepth];
        int depth = 0;
        const char* keyStart = nullptr;
        const char* keyEnd = nullptr;
        const char* valueStart = nullptr;
        for (;;) {
            // A value.
            Space();
            if (p_ >= end_) return false;
            if (depth == 1 && !array[0]) valueStart = p_;
            const char c = *p_;
            if (c == '{' || c == '[') {
                if (depth >= kDepth) return false;
                array[depth++] = c == '[';
                ++p_;
                Space();
                if (p_ < end_ && *p_ == (c == '[' ? ']' : '}')) {
                    ++p_;
                    --depth;
                } else if (c == '{') {
                    if (!Key(depth, &keyStart, &keyEnd)) return false;
                    continue;
                } else {
                    continue;
                }
            } else if (c == '"') {
                if (!String()) return false;
            } else if (c == 't') {
                if (!Word("true")) return false;
            } else if (c == 'f') {
                if (!Word("false")) return false;
            } else if (c == 'n') {
                if (!Word("null")) return false;
            } else if (!Number()) {
                return false;
            }
            // After a value: the next member or element, or the end of containers.
            for (;;) {
                if (depth == 1 && !array[0] && members)
                    members->emplace_back(std::string_view(keyStart, static_cast<size_t>(keyEnd - keyStart)),
                                          std::string_view(valueStart, static_cast<size_t>(p_ - valueStart)));
                Space();
                if (depth == 0) return p_ == end_;
                if (p_ >= end_) return false;
                const char n = *p_++;
                if (n == ',') {
                    if (!array[depth - 1] && !Key(depth, &keyStart, &keyEnd)) return false;
                    break;
                }
                if (n != (array[depth - 1] ? ']' : '}')) return false;
                --depth;
            }
        }
    }

  private:
    static constexpr int kDepth = 60;

    void Space() {
        // Compact JSON, as the game writes it, has none: one comparison for the common case.
        while (p_ < end_ && static_cast<unsigned char>(*p_) <= ' ' &&
               (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    // A member's key and its colon; the key's text (with its quotes) is noted at the top level.
    bool Key(int depth, const char** start, const char** end) {
        Space();
        if (p_ >= end_ || *p_ != '"') return false;
        const char* k = p_;
        if (!String()) return false;
        if (depth == 1) {
            *start = k;
            *end = p_;
        }
        Space();
        if (p_ >= end_ || *p_ != ':') return false;
        ++p_;
        return true;
    }
    bool Eat(char c) {
        if (p_ >= end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool Word(std::string_view w) {
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }
    static bool Cont(unsigned char c) { return c >= 0x80 && c <= 0xBF; }
    bool Hex4(unsigned* out) {
        if (end_ - p_ < 4) return false;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *p_++;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        *out = v;
        return true;
    }
    bool String() {
        ++p_;
        for (;;) {
            while (end_ - p_ >= 8 && EightPlain(p_)) p_ += 8;
            while (p_ < end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
            if (p_ >= end_) return false;
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                ++p_;
                if (p_ >= end_) return false;
                char e = *p_++;
                if (e == 'u') {
                    unsigned u = 0;
                    if (!Hex4(&u) || u == 0 || (u >= 0xDC00 && u <= 0xDFFF)) return false;
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        unsigned low = 0;
                        if (!Eat('\\') || !Eat('u') || !Hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                    }
                } else if (!std::strchr("\"\\/bfnrt", e) || e == 0) {
                    return false;
                }
                continue;
            }
            // UTF-8 as RFC 3629 allows it.
            const auto* u = reinterpret_cast<const unsigned char*>(p_);
            size_t left = static_cast<size_t>(end_ - p_);
            if (c >= 0xC2 && c <= 0xDF && left >= 2 && Cont(u[1])) {
                p_ += 2;
            } else if (c >= 0xE0 && c <= 0xEF && left >= 3 && Cont(u[2]) &&
                       (c == 0xE0   ? u[1] >= 0xA0 && u[1] <= 0xBF
                        : c == 0xED ? u[1] >= 0x80 && u[1] <= 0x9F
                                    : Cont(u[1]))) {
                p_ += 3;
            } else if (c >= 0xF0 && c <= 0xF4 && left >= 4 && Cont(u[2]) && Cont(u[3]) &&
                       (c == 0xF0   ? u[1] >= 0x90 && u[1] <= 0xBF
                        : c == 0xF4 ? u[1] >= 0x80 && u[1] <= 0x8F
                                    : Cont(u[1]))) {
                p_ += 4;
            } else {
                return false;
            }
        }
    }
    // Only numbers that cannot overflow a double: up to 200 integer digits and a two-digit exponent.
    bool Number() {
        const char* start = p_;
        Eat('-');
        auto digits = [this] {
            const char* s = p_;
            while (end_ - p_ >= 8 && EightDigits(p_)) p_ += 8;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ - s;
        };
        if (p_ >= end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ < '1' || *p_ > '9' || digits() > 200) {
            return false;
        }
        if (Eat('.') && digits() == 0) return false;
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (!Eat('+')) Eat('-');
            auto n = digits();
            if (n == 0 || n > 2) return false;
        }
        return p_ - start <= 512;
    }

    const char* p_;
    const char* end_;
};

// A member's key as the parser reads it: the text between the quotes, decoded when it holds an escape.
std::string DecodeKey(std::string_view token) {
    if (token.find('\\') == std::string_view::npos) return std::string(token.substr(1, token.size() - 2));
    return Json::parse(token).get<std::string>();
}

// The parser keeps the last of duplicate keys, at the place of the last.
void AddMember(std::vector<std::pair<std::string, std::string_view>>& members, std::string key,
               std::string_view value) {
    auto same = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == key; });
    if (same != members.end()) members.erase(same);
    members.emplace_back(std::move(key), value);
}

}  // namespace

BodyError CheckBody(const std::string& text, bool* isNull,
                    std::vector<std::pair<std::string, std::string_view>>* members) {
    bool quickNull = false;
    std::vector<std::pair<std::string_view, std::string_view>> spans;
    if (QuickCheck(text).Accept(&quickNull, members ? &spans : nullptr)) {
        if (isNull) *isNull = quickNull;
        if (members) {
            members->clear();
            for (const auto& [key, value] : spans) AddMember(*members, DecodeKey(key), value);
        }
        return BodyError::None;
    }
    BodyChecker checker;
    bool ok = Json::sax_parse(text, &checker, nlohmann::detail::input_format_t::json, /*strict=*/true,
                              /*ignore_comments=*/false);
    if (!ok || checker.malformed) return BodyError::Malformed;
    if (checker.tooDeep) return BodyError::TooDeep;
    if (checker.nul) return BodyError::NulCharacter;
    if (isNull) *isNull = checker.topNull;
    if (members) *members = SplitMembers(text);
    return BodyError::None;
}

namespace {

const char* SkipString(const char* p, const char* end) {
    for (++p; p < end; ++p) {
        if (*p == '\\')
            ++p;
        else if (*p == '"')
            return p + 1;
    }
    return end;
}

const char* SkipSpace(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    return p;
}

const char* SkipValue(const char* p, const char* end) {
    if (p >= end) return end;
    if (*p == '"') return SkipString(p, end);
    if (*p == '{' || *p == '[') {
        int depth = 0;
        while (p < end) {
            char c = *p;
            if (c == '"') {
                p = SkipString(p, end);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return p + 1;
            ++p;
        }
        return end;
    }
    while (p < end && !std::strchr(",}] \t\r\n", *p)) ++p;
    return p;
}

}  // namespace

std::vector<std::pair<std::string, std::string_view>> SplitMembers(std::string_view text) {
    std::vector<std::pair<std::string, std::string_view>> members;
    const char* p = text.data();
    const char* end = p + text.size();
    p = SkipSpace(p, end);
    if (p >= end || *p != '{') return members;
    ++p;
    for (;;) {
        p = SkipSpace(p, end);
        if (p >= end || *p != '"') break;
        const char* keyEnd = SkipString(p, end);
        std::string_view token(p, static_cast<size_t>(keyEnd - p));
        std::string key = DecodeKey(token);
        p = SkipSpace(keyEnd, end);
        if (p < end && *p == ':') ++p;
        p = SkipSpace(p, end);
        const char* valueEnd = SkipValue(p, end);
        std::string_view value(p, static_cast<size_t>(valueEnd - p));
        AddMember(members, std::move(key), value);
        p = SkipSpace(valueEnd, end);
        if (p < end && *p == ',')
            ++p;
        else
            break;
    }
    return members;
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
    if (IsEmptyContainer(*it) && from + 1 < path.size())
        doc.erase(seg);
    else if (it->is_null())
        doc.erase(seg);
    return true;
}

}  // namespace ringcraft::cloud
