// The shared widgets every screen is drawn with: coloured text that wraps or shrinks, buttons, list rows,
// bars, sliders, input fields, cards and the dimmed dialog background. Touch targets are at least 44 px.
#pragma once
#include <imgui.h>

#include <set>
#include <string>
#include <vector>

#include "app/ColorText.h"

namespace ringcraft {

class Control;
class PictureCache;

// The boxing-night palette: dark blues, one gold accent.
namespace palette {
inline constexpr ImU32 Background = IM_COL32(0x12, 0x14, 0x1C, 0xFF);
inline constexpr ImU32 Panel = IM_COL32(0x1E, 0x22, 0x30, 0xFF);
inline constexpr ImU32 PanelHigh = IM_COL32(0x2A, 0x30, 0x44, 0xFF);
inline constexpr ImU32 Text = IM_COL32(0xED, 0xED, 0xF2, 0xFF);
inline constexpr ImU32 TextDim = IM_COL32(0x8A, 0x90, 0xA2, 0xFF);
inline constexpr ImU32 Accent = IM_COL32(0xF2, 0xB2, 0x33, 0xFF);
inline constexpr ImU32 AccentText = IM_COL32(0x1A, 0x14, 0x06, 0xFF);
inline constexpr ImU32 Disabled = IM_COL32(0x3A, 0x3E, 0x4C, 0xFF);
inline constexpr ImU32 Good = IM_COL32(0x4C, 0xB8, 0x48, 0xFF);
inline constexpr ImU32 Bad = IM_COL32(0xD8, 0x43, 0x3B, 0xFF);
}  // namespace palette

// Figures good or bad for the player read the same on every screen: good ones green with a rise (▲), bad
// ones red with a fall (▼); a figure that is neither (nothing came in, nothing went out) stays plain.
enum class Tone { Plain, Good, Bad };
ImU32 ToneColor(Tone tone, ImU32 plain = palette::Text);
// What a colour a text asks for means: its greens are good news, its reds bad.
Tone ToneOf(Rgba color);
// The figure with its tone's mark in front ("▲ +$2,247", "▼ -3"); as it is when plain.
std::string MarkedFigure(const std::string& figure, Tone tone);
// "$0", "0", "+0": nothing happened.
bool IsZeroFigure(const std::string& figure);
// A text run that is a change and nothing else ("(+244)", "-2", "+$2247", "(+1 039)", "+2.162 $"): true, with
// its figure without the brackets.
bool SignedFigure(const std::string& run, std::string* figure);

inline constexpr float kTouchTarget = 48.0f;  // above the 44 px minimum
inline constexpr float kPad = 12.0f;

ImU32 ToImColor(Rgba c);
// The window's own words ("desktop.play"): the language table's text, or `fallback` when it has no such key.
std::string UiText(const std::string& key, const std::string& fallback);
// A field's label from the last part of its id ("boxerInfo.card.power" -> "desktop.field.power"), or the
// part itself capitalised when the table has no such key (recorded in the frame's record as unlabelled).
std::string FieldLabel(const std::string& id);
// The visible label over an input field ("settings.login.email" -> "desktop.input.email").
std::string InputLabel(const std::string& id);
// The colour a control asks for ("white", "#4CB848FF"), kept readable on the dark background.
ImU32 ControlTextColor(const Control& c, ImU32 fallback);

// Codepoints drawn that the font had no glyph for, counted while drawing.
struct GlyphAudit {
    int misses = 0;
    std::set<unsigned> missing;
    void Reset() {
        misses = 0;
        missing.clear();
    }
};
GlyphAudit& Glyphs();

// One control as the last frame drew it: where it is on the canvas and what part of its window shows.
struct PlacedControl {
    std::string id;
    ImVec2 min, max;
    ImVec2 clipMin, clipMax;  // the visible part of its window (a scrolled list hides the rest)
    bool enabled = true;
    ImGuiID item = 0;  // ImGui's id of the item, to tell whether the pointer reached it
    ImVec2 Centre() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
};
// What one frame drew: every control's place, the texts that did not fit their box even wrapped and shrunk,
// and the controls smaller than a fingertip. Tests click by it; the screenshot check fails on its faults.
struct FrameRecord {
    std::vector<PlacedControl> placed;
    std::vector<std::string> overflows;     // "<text>" in <w>x<h>
    std::vector<std::string> smallTargets;  // <id> <w>x<h>
    std::vector<std::string> unlabelled;    // ids shown under their own name, for want of a text
    std::vector<std::string> texts;         // every text drawn, without its colour tags
    float overhang = 0;                     // how far the screens run below the window (0: no scrolling)
    void Reset() {
        overhang = 0;
        unlabelled.clear();
        texts.clear();
        placed.clear();
        overflows.clear();
        smallTargets.clear();
    }
    // The last place the control with this id was drawn, or null.
    const PlacedControl* Find(const std::string& id) const;
};
FrameRecord& Drawn();
// Records the item ImGui placed last as the control `id`.
void RecordControl(const std::string& id, bool enabled);
// The smallest side of a touch target the layout is held to.
inline constexpr float kMinTouchTarget = 44.0f;

// Coloured text wrapped at `wrapWidth` from the cursor; returns the height used. `scale` enlarges the font.
float RichText(const std::string& text, ImU32 color, float wrapWidth, float scale = 1.0f, bool plain = false);
// One line of text fitted into a box: shrunk until it fits (down to 60 %), then wrapped; centred.
void FittedText(ImDrawList* dl, const ImVec2& min, const ImVec2& max, const std::string& text, ImU32 color,
                float scale = 1.0f, bool plain = false);

// A button drawn by us over an invisible one (navigable by keyboard); returns true when clicked.
bool GameButton(const char* id, const std::string& label, ImVec2 size, bool enabled, bool accent = false,
                ImU32 labelColor = 0);
// A bar with a fill amount 0..1.
// A filled rectangle with rounded corners, as AddRectFilled draws it, but cut into three plain rectangles and
// four small corner fans: the software rasteriser walks each triangle's bounding box, and a panel-wide fan
// of thin triangles costs many times the panel's area. With a texture it draws the picture the same way.
void RoundFill(ImDrawList* dl, const ImVec2& min, const ImVec2& max, ImU32 color, float rounding = 0.0f,
               ImDrawFlags flags = 0, ImTextureID texture = nullptr);
void FillBar(const ImVec2& min, const ImVec2& max, float fraction, ImU32 color);
// A labelled value bar (two sides compared when `other` is given, 0..100 each).
void ValueBar(const std::string& label, float value, float maxValue, ImU32 color, float width);
// A picture texture in a rounded frame; falls back to a grey block.
void PictureBox(PictureCache& pictures, const std::string& pictureId, const ImVec2& min, const ImVec2& max,
                ImU32 tint = IM_COL32_WHITE);
// A control's slider and input field; true with the new value when the player changed it this frame (the
// caller hands it to the control after the frame).
bool SliderFor(const Control& c, float width, float* value);
bool InputFor(const Control& c, float width, std::string* text);
void DimBackground(float alpha);

}  // namespace ringcraft
