// Parser of the inline colour tags.
#include "app/ColorText.h"

#include <algorithm>
#include <cctype>

namespace ringcraft {

namespace {

// Splits a text with inline colour tags into runs of one colour each. ParseColorTags walks the
// text once, gathering characters in a buffer; an opening colour tag pushes onto a stack and a
// closing one pops it, and the buffer becomes a run in the stack's top colour before either
// change. ParseColorValue reads the colour itself, and StripColorTags joins the texts of the runs.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    Rgba rgba;
};
// The names the rich-text convention knows.
constexpr NamedColor kNamed[] = {
    {"black", 0x000000FF},     {"blue", 0x0000FFFF},   {"brown", 0xA52A2AFF},   {"cyan", 0x00FFFFFF},
    {"darkblue", 0x0000A0FF},  {"green", 0x008000FF},  {"grey", 0x808080FF},    {"gray", 0x808080FF},
    {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},   {"magenta", 0xFF00FFFF}, {"maroon", 0x800000FF},
    {"navy", 0x000080FF},      {"olive", 0x808000FF},  {"orange", 0xFFA500FF},  {"purple", 0x800080FF},
    {"red", 0xFF0000FF},       {"silver", 0xC0C0C0FF}, {"teal", 0x008080FF},    {"white", 0xFFFFFFFF},
    {"yellow", 0xFFFF00FF},
};

}  // namespace

std::optional<Rgba> ParseColorValue(std::string_view value) {
    // The size check keeps a lone quote mark from being taken for a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        Rgba v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<Rgba>(d);
        }
        // Six digits get full alpha added: #4CB848 gives 0x4CB848 and then 0x4CB848FF.
        return hex.size() == 6 ? (v << 8) | 0xFF : v;
    }
    std::string name = Lower(value);
    for (const auto& n : kNamed)
        if (name == n.name) return n.rgba;
    return std::nullopt;
}

std::vector<TextRun> ParseColorTags(std::string_view text, bool plain) {
    std::vector<TextRun> runs;
    if (plain) {
        if (!text.empty()) runs.push_back({std::string(text), std::nullopt});
        return runs;
    }
    std::vector<Rgba> stack;
    std::string current;
    // Neighbours of equal colour are merged: "a" and "b", each in its own red tag, give one red
    // run "ab". An empty buffer adds no run.
    auto flush = [&] {
        if (current.empty()) return;
        std::optional<Rgba> c;
        if (!stack.empty()) c = stack.back();
        if (!runs.empty() && runs.back().color == c)
            runs.back().text += current;
        else
            runs.push_back({current, c});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string tag = Lower(text.substr(i + 1, close - i - 1));
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    // In a color=red tag opened at 0 and closed at 10, the value starts at 7 and
                    // is 10 - 7 = 3 characters long.
                    auto c = ParseColorValue(text.substr(i + 7, close - i - 7));
                    if (c) {
                        flush();
                        stack.push_back(*c);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    // A closing tag with nothing open still vanishes from the text and leaves the
                    // stack alone.
                    if (!stack.empty()) stack.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                           (tag.rfind("size=", 0) == 0 && tag.size() > 5)) {
                    // one face, one size: nothing to change
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown or unclosed tag loses nothing: only its bracket is taken as text and the scan
        // goes on right behind it, so a known tag further in is still found.
        current += text[i];
        ++i;
    }
    // The text after the last colour change is still in the buffer.
    flush();
    return runs;
}

std::string StripColorTags(std::string_view text) {
    std::string out;
    for (const auto& r : ParseColorTags(text)) out += r.text;
    return out;
}

}  // namespace ringcraft
