// Inline colour tags in game texts ("<color=green>…</color>", "<color=#4CB848FF>") split into coloured runs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ringcraft {

// 0xRRGGBBAA.
using Rgba = std::uint32_t;

struct TextRun {
    std::string text;
    std::optional<Rgba> color;  // empty: the widget's own colour
    bool operator==(const TextRun&) const = default;
};

// A colour by name ("green", "grey") or "#RRGGBB" / "#RRGGBBAA"; nothing for anything else.
std::optional<Rgba> ParseColorValue(std::string_view value);

// Splits a text into runs. Colour tags nest; the closing tag is matched without regard to case (the texts
// write both </color> and </Color>); <b>, <i> and <size=..> are dropped since the font has one face. Anything
// that is not a well-formed known tag stays as written, and `plain` keeps the whole text as written (the
// player's own words are never read as markup).
std::vector<TextRun> ParseColorTags(std::string_view text, bool plain = false);

// The text without its tags.
std::string StripColorTags(std::string_view text);

}  // namespace ringcraft
