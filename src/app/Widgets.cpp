// The shared widgets.
#include "app/Widgets.h"

#include <SDL.h>
#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/Fonts.h"
#include "app/Pictures.h"
#include "shell/LanguageHandler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

namespace {

// Counts the codepoints of `text` the current font lacks.
void Audit(const char* begin, const char* end) {
    ImFont* font = ImGui::GetFont();
    if (!font) return;
    for (const char* p = begin; p < end;) {
        unsigned c = 0;
        int n = ImTextCharFromUtf8(&c, p, end);
        // A length of zero would keep p in place for ever, so decoding stops there.
        if (n <= 0) break;
        p += n;
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') continue;
        // The plain lookup would hand back the replacement glyph and hide the gap. misses counts
        // each occurrence, while missing keeps each code once.
        if (!font->FindGlyphNoFallback(static_cast<ImWchar>(c))) {
            ++Glyphs().misses;
            Glyphs().missing.insert(c);
        }
    }
}

// The unit the line breaker moves: text in one colour with its trailing space, or a hard break,
// whose text is empty.
struct Word {
    std::string text;
    ImU32 color;
    bool newline = false;
};

// Splits coloured runs into words (keeping the spaces after each) and hard line breaks. Runs in a good or a
// bad colour take the game's own pair, and a change among them its mark.
std::vector<Word> Words(const std::string& text, ImU32 color, bool plain) {
    std::vector<Word> out;
    for (auto run : ParseColorTags(text, plain)) {
        ImU32 c = run.color ? ToImColor(*run.color) : color;
        if (run.color) {
            const Tone tone = ToneOf(*run.color);
            if (tone != Tone::Plain) {
                c = ToneColor(tone);
                std::string figure;
                // SignedFigure strips the surrounding spaces and brackets, so a space is put back
                // to keep the mark off the text before it: "(+5)" becomes a space, the good or bad
                // sign, and "+5".
                if (SignedFigure(run.text, &figure)) run.text = " " + MarkedFigure(figure, tone);
            }
        }
        std::string cur;
        for (char ch : run.text) {
            if (ch == '\n') {
                if (!cur.empty()) out.push_back({cur, c});
                cur.clear();
                out.push_back({"", c, true});
            } else if (ch == ' ') {
                // The space closes the word it follows: "ab cd" gives "ab " and "cd". A second
                // space in a row becomes a word of its own.
                cur += ch;
                out.push_back({cur, c});
                cur.clear();
            } else if (ch != '\r') {
                cur += ch;
            }
        }
        // A run's end also ends the word, so a line may break where the colour changes even
        // without a space.
        if (!cur.empty()) out.push_back({cur, c});
    }
    return out;
}

// Lays out words from `origin`; draws when `dl` is given; returns the size used.
ImVec2 Layout(ImDrawList* dl, ImVec2 origin, const std::vector<Word>& words, float size, float wrap) {
    ImFont* font = ImGui::GetFont();
    float x = 0, y = 0, widest = 0;
    const float lineH = size * 1.2f;
    for (const auto& w : words) {
        if (w.newline) {
            widest = std::max(widest, x);
            x = 0;
            y += lineH;
            continue;
        }
        ImVec2 ws = font->CalcTextSizeA(size, FLT_MAX, 0, w.text.c_str());
        // Trailing space does not count against the edge.
        float visible = ws.x;
        if (!w.text.empty() && w.text.back() == ' ') visible -= font->CalcTextSizeA(size, FLT_MAX, 0, " ").x;
        // The first word of a line is never moved down, however long; otherwise it would leave an
        // empty line above it.
        if (x > 0 && x + visible > wrap) {
            widest = std::max(widest, x);
            x = 0;
            y += lineH;
        }
        if (dl) {
            // Only the drawing pass breaks long words. When measuring, such a word counts at its
            // full width, so the result exceeds wrap and FittedText knows to shrink the text.
            if (ws.x > wrap && x == 0) {
                // A word longer than the line breaks by characters.
                font->RenderText(dl, size, ImVec2(origin.x, origin.y + y), w.color,
                                 ImVec4(origin.x, origin.y + y, origin.x + wrap, origin.y + y + lineH * 8),
                                 w.text.c_str(), nullptr, wrap, false);
                ImVec2 wrapped = font->CalcTextSizeA(size, FLT_MAX, wrap, w.text.c_str());
                // Leaves y one line height above the end of the broken word, so that the next line
                // step lands just below it. x ends beyond wrap, which sends a following word to a
                // new line.
                y += wrapped.y - lineH;
                x = std::min(wrap, ws.x);
            } else {
                dl->AddText(font, size, ImVec2(origin.x + x, origin.y + y), w.color, w.text.c_str());
            }
            // Audited only when drawn, so the repeated measuring passes of FittedText do not count
            // a missing glyph several times.
            Audit(w.text.data(), w.text.data() + w.text.size());
        }
        x += ws.x;
    }
    widest = std::max(widest, x);
    // y is the top of the last line, so one more line height is added; no words at all take no
    // height.
    return ImVec2(widest, words.empty() ? 0 : y + lineH);
}

// One rounded corner: a fan from the arc's centre, with a fringe fading out along the arc when the list
// anti-aliases fills. `uv` maps a position to the texture (or the white pixel).
template <typename Uv>
void CornerFan(ImDrawList* dl, ImVec2 centre, float r, float a0, ImU32 color, int segments, const Uv& uv) {
    const bool aa = (dl->Flags & ImDrawListFlags_AntiAliasedFill) != 0;
    // Half the fringe lies on each side of the true radius: solid colour ends at r - fringe, and
    // full transparency is reached at r + fringe.
    const float fringe = aa ? dl->_FringeScale * 0.5f : 0.0f;
    // The same colour with zero alpha, so that the edge fades without shifting towards black.
    const ImU32 clear = color & ~IM_COL32_A_MASK;
    const int arc = segments + 1;
    // The counts must match what is written below. Three segments with a fringe need 9 + 18 = 27
    // indices and 1 + 4 * 2 = 9 vertices; without one, 9 and 5.
    dl->PrimReserve(segments * 3 + (aa ? segments * 6 : 0), 1 + arc * (aa ? 2 : 1));
    // Read after PrimReserve, which may move to a new vertex offset and restart the index count.
    const ImDrawIdx base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(centre, uv(centre), color);
    for (int i = 0; i < arc; ++i) {
        const float a = a0 + IM_PI * 0.5f * static_cast<float>(i) / static_cast<float>(segments);
        ImVec2 dir(std::cos(a), std::sin(a));
        // The arc's ends exactly on the straight edges: a hair of slope there lets SDL skip a row of pixels.
        if (i == 0 || i == segments) dir = ImVec2(std::round(dir.x), std::round(dir.y));
        const ImVec2 in(centre.x + dir.x * (r - fringe), centre.y + dir.y * (r - fringe));
        dl->PrimWriteVtx(in, uv(in), color);
        if (aa) {
            const ImVec2 out(centre.x + dir.x * (r + fringe), centre.y + dir.y * (r + fringe));
            dl->PrimWriteVtx(out, uv(out), clear);
        }
    }
    // With a fringe the vertices alternate solid, clear, solid, clear, so neighbouring solid
    // points are two apart.
    const int stride = aa ? 2 : 1;
    for (int i = 0; i < segments; ++i) {
        const ImDrawIdx in0 = static_cast<ImDrawIdx>(base + 1 + i * stride),
                        in1 = static_cast<ImDrawIdx>(in0 + stride);
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(in0);
        dl->PrimWriteIdx(in1);
        // Two triangles fill the strip between the solid arc and the clear one.
        if (aa) {
            dl->PrimWriteIdx(in0);
            dl->PrimWriteIdx(static_cast<ImDrawIdx>(in0 + 1));
            dl->PrimWriteIdx(static_cast<ImDrawIdx>(in1 + 1));
            dl->PrimWriteIdx(in0);
            dl->PrimWriteIdx(static_cast<ImDrawIdx>(in1 + 1));
            dl->PrimWriteIdx(in1);
        }
    }
}

}  // namespace

// Digit groups may be parted by the marks and the (no-break) spaces the languages write.
bool SignedFigure(const std::string& run, std::string* figure) {
    // Trims spaces and an enclosing bracket: " (+1,250)" leaves "+1,250". The checks run on that
    // span only, and *figure is written only when the whole span passes.
    std::size_t a = run.find_first_not_of(" (");
    std::size_t b = run.find_last_not_of(" )");
    // Requires at least one character after the sign, which also makes the read of run[a + 1]
    // valid.
    if (a == std::string::npos || b == std::string::npos || b <= a) return false;
    if (run[a] != '+' && run[a] != '-') return false;
    const char next = run[a + 1];
    // A digit or a dollar sign must follow directly: "-$50" passes, "- 5" does not.
    if (!std::isdigit(static_cast<unsigned char>(next)) && next != '$') return false;
    for (std::size_t i = a + 1; i <= b; ++i) {
        // The no-break space is two bytes in UTF-8; the second is stepped over here because it
        // would fail the character test.
        if (run.compare(i, 2, "\xC2\xA0") == 0) {
            ++i;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(run[i])) &&
            std::string_view("$.,% ").find(run[i]) == std::string_view::npos)
            return false;
    }
    *figure = run.substr(a, b - a + 1);
    return true;
}

// Fills a box with a colour or a tinted texture, built from three rectangles and four corners. The
// solid pieces meet without overlapping, so a translucent colour is not blended twice.
void RoundFill(ImDrawList* dl, const ImVec2& a, const ImVec2& b, ImU32 color, float rounding,
               ImDrawFlags flags, ImTextureID texture) {
    if ((color & IM_COL32_A_MASK) == 0 || b.x <= a.x || b.y <= a.y) return;
    // No corner flag at all means round every corner; square corners have to be asked for.
    if ((flags & ImDrawFlags_RoundCornersMask_) == 0) flags |= ImDrawFlags_RoundCornersAll;
    if (flags & ImDrawFlags_RoundCornersNone) rounding = 0;
    // Laid out in whole pixels: SDL turns a rectangle's corner and size into pixels separately, each
    // truncated, and pieces that met at a fraction would leave a seam between them.
    const float scale = ImGui::GetIO().FontGlobalScale;
    // d is pixels per layout unit, the inverse of the font scale: a scale of 0.5 gives 2. Names
    // ending in x or y below hold pixels, and are divided by d again before drawing.
    const float d = scale > 0 ? 1.0f / scale : 1.0f;
    const float ax = std::round(a.x * d), ay = std::round(a.y * d), bx = std::round(b.x * d),
                by = std::round(b.y * d);
    // At most half the shorter side, so that opposite corners cannot cross: an 18 pixel high bar
    // with rounding 10 gets 9.
    const float r = std::floor(std::min(rounding * d, std::min(bx - ax, by - ay) * 0.5f));
    if (r < 1.0f) {
        if (texture)
            dl->AddImage(texture, a, b, ImVec2(0, 0), ImVec2(1, 1), color);
        else
            dl->AddRectFilled(a, b, color);
        return;
    }
    if (texture) dl->PushTextureID(texture);
    const ImVec2 white = dl->_Data->TexUvWhitePixel;
    const float w = bx - ax, h = by - ay;
    // In pixels. The fringe reaches half a pixel past the edge; SDL refuses texture coordinates outside 0..1.
    auto uv = [&](ImVec2 p) {
        return texture ? ImVec2(std::clamp((p.x * d - ax) / w, 0.0f, 1.0f),
                                std::clamp((p.y * d - ay) / h, 0.0f, 1.0f))
                       : white;
    };
    // A rectangle between pixel lines, nudged inside each pixel so truncation lands on the line.
    auto rect = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        // The far edge is nudged twice as far as the near one, so the size also lands just above a
        // whole number: 10 pixels become 10.01 and truncate to 10, not 9.
        const ImVec2 p((x0 + 0.01f) / d, (y0 + 0.01f) / d), q((x1 + 0.02f) / d, (y1 + 0.02f) / d);
        dl->PrimReserve(6, 4);
        dl->PrimRectUV(p, q, uv(p), uv(q), color);
    };
    // The middle column the full height, the side columns between the corners.
    rect(ax + r, ay, bx - r, by);
    rect(ax, ay + r, ax + r, by - r);
    rect(bx - r, ay + r, bx, by - r);
    // Larger arcs get more segments, within limits: a radius of 12 units gives 7, and a tiny one
    // still gets 3.
    const int segments = std::clamp(static_cast<int>(r / d * 0.6f), 3, 12);
    struct Corner {
        ImDrawFlags flag;
        float cx, cy, angle, sx, sy;  // the arc's centre and start, the corner square's top left
    };
    // Angles grow clockwise because y points down: the top left arc starts at pi, pointing left,
    // and sweeps a quarter turn to the top.
    const Corner corners[4] = {
        {ImDrawFlags_RoundCornersTopLeft, ax + r, ay + r, IM_PI, ax, ay},
        {ImDrawFlags_RoundCornersTopRight, bx - r, ay + r, IM_PI * 1.5f, bx - r, ay},
        {ImDrawFlags_RoundCornersBottomRight, bx - r, by - r, 0.0f, bx - r, by - r},
        {ImDrawFlags_RoundCornersBottomLeft, ax + r, by - r, IM_PI * 0.5f, ax, by - r},
    };
    for (const Corner& c : corners) {
        if (flags & c.flag) {
            CornerFan(dl, ImVec2(c.cx / d, c.cy / d), r / d, c.angle, color, segments, uv);
        } else {
            // A corner that is not rounded still needs its square, since the three rectangles
            // leave it open.
            rect(c.sx, c.sy, c.sx + r, c.sy + r);
        }
    }
    if (texture) dl->PopTextureID();
}

ImU32 ToneColor(Tone tone, ImU32 plain) {
    switch (tone) {
        case Tone::Good:
            return palette::Good;
        case Tone::Bad:
            return palette::Bad;
        case Tone::Plain:
            break;
    }
    return plain;
}

// Rgba holds red in the top byte and alpha in the lowest. Green must clearly lead both other
// channels to count as good, and red must be strong with the others low to count as bad. Yellow,
// 0xFFFF00FF, meets neither test and stays plain.
Tone ToneOf(Rgba c) {
    const int r = static_cast<int>((c >> 24) & 0xFF), g = static_cast<int>((c >> 16) & 0xFF),
              b = static_cast<int>((c >> 8) & 0xFF);
    if (g >= 0x60 && g > r + 0x30 && g > b + 0x20) return Tone::Good;
    if (r >= 0xB0 && g < 0x70 && b < 0x70) return Tone::Bad;
    return Tone::Plain;
}

// Puts a sign before the figure, so that good and bad can be told apart without the colour.
std::string MarkedFigure(const std::string& figure, Tone tone) {
    if (tone == Tone::Plain) return figure;
    return std::string(tone == Tone::Good ? kGoodSign : kBadSign) + " " + figure;
}

// True for "+0.00%", false for "10" and for text without a digit, such as "-". Tags are taken out
// first because digits in a colour code would count.
bool IsZeroFigure(const std::string& figure) {
    bool digit = false;
    for (char ch : StripColorTags(figure)) {
        if (ch >= '1' && ch <= '9') return false;
        if (ch == '0') digit = true;
    }
    return digit;
}

std::string UiText(const std::string& key, const std::string& fallback) { return TextIfAny(key, fallback); }

std::string InputLabel(const std::string& id) {
    // The length test comes first, as the subtraction below it would wrap round for an id shorter
    // than the tail.
    auto ends = [&id](const char* tail) {
        const std::size_t n = std::char_traits<char>::length(tail);
        return id.size() >= n && id.compare(id.size() - n, n, tail) == 0;
    };
    // The settings' own names where the game has them.
    if (id == "settings.referral.code") return UiText("setting.referral", "Referral code");
    if (id == "settings.promoterName.input") return UiText("setting.promotername", "Promoter name");
    if (id == "eventName.input") return UiText("desktop.input.eventName", "Event name");
    if (id == "settings.changePassword.old") return UiText("desktop.input.oldPassword", "Current password");
    if (id == "settings.changePassword.new") return UiText("desktop.input.newPassword", "New password");
    if (ends(".email")) return UiText("desktop.input.email", "E-mail");
    if (ends(".password")) return UiText("desktop.input.password", "Password");
    // Reached only when no name matched: the id is noted for the screenshot report and its last
    // part is shown.
    Drawn().unlabelled.push_back(id);
    // Without a dot, rfind gives npos and adding 1 wraps to 0, so the whole id is returned.
    return id.substr(id.rfind('.') + 1);
}

// The last part of the id is both key and fallback: "coachInfo.bar.Knowledge" looks up
// "desktop.field.knowledge" and, failing that, shows "Knowledge".
std::string FieldLabel(const std::string& id) {
    std::string f = id.substr(id.rfind('.') + 1);
    std::string fallback = f;
    // An id ending in a dot leaves an empty name, which has no first letter to change.
    if (!fallback.empty())
        fallback[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fallback[0])));
    // Keys start lower case whatever the id does ("coachInfo.bar.Knowledge").
    if (!f.empty()) f[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(f[0])));
    const LanguageHandler& lang = LanguageHandler::Current();
    if (lang.HasText("desktop.field." + f)) return lang.GetText("desktop.field." + f);
    // The player would read a name from the code: the screenshot check fails on it.
    Drawn().unlabelled.push_back(id);
    return fallback;
}

// ImGui packs its channels in another order, so the value has to be rebuilt and cannot be passed
// through.
ImU32 ToImColor(Rgba c) { return IM_COL32((c >> 24) & 0xFF, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

ImU32 ControlTextColor(const Control& c, ImU32 fallback) {
    if (c.textColor.empty()) return fallback;
    auto v = ParseColorValue(c.textColor);
    if (!v) return fallback;
    // Dark label colours were meant for light buttons: lift them on our dark panels.
    float l = 0.3f * static_cast<float>((*v >> 24) & 0xFF) + 0.59f * static_cast<float>((*v >> 16) & 0xFF) +
              0.11f * static_cast<float>((*v >> 8) & 0xFF);
    // Weighted brightness on a 0 to 255 scale: pure blue comes to 28 and is replaced by the dim
    // text colour, pure red comes to 76 and is kept.
    if (l < 60.0f) return palette::TextDim;
    return ToImColor(*v);
}

GlyphAudit& Glyphs() {
    static GlyphAudit audit;
    return audit;
}

// One record shared by the widgets, which only append to it; resetting it between frames is up to
// the caller.
FrameRecord& Drawn() {
    static FrameRecord record;
    return record;
}

const PlacedControl* FrameRecord::Find(const std::string& id) const {
    // Searched from the back, so an id drawn twice gives the later control. The pointer goes into
    // placed and may dangle once another control is recorded.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

// Reads ImGui's last item, so it must be called right after the control is submitted, before any
// other item. The clip rectangle is stored too, to tell later whether the control was in view.
void RecordControl(const std::string& id, bool enabled) {
    PlacedControl p;
    p.id = id;
    p.min = ImGui::GetItemRectMin();
    p.max = ImGui::GetItemRectMax();
    const ImRect clip = ImGui::GetCurrentWindow()->ClipRect;
    p.clipMin = clip.Min;
    p.clipMax = clip.Max;
    p.enabled = enabled;
    p.item = ImGui::GetItemID();
    const float w = p.max.x - p.min.x, h = p.max.y - p.min.y;
    // Half a unit of slack keeps rounding from reporting a control of just the right size.
    if (w < kMinTouchTarget - 0.5f || h < kMinTouchTarget - 0.5f)
        Drawn().smallTargets.push_back(fmt::format("{} {:.0f}x{:.0f}", id, w, h));
    Drawn().placed.push_back(std::move(p));
}

float RichText(const std::string& text, ImU32 color, float wrapWidth, float scale, bool plain) {
    Drawn().texts.push_back(plain ? text : StripColorTags(text));
    const float size = ImGui::GetFontSize() * scale;
    auto words = Words(text, color, plain);
    ImVec2 origin = ImGui::GetCursorScreenPos();
    ImVec2 used = Layout(ImGui::GetWindowDrawList(), origin, words, size, std::max(wrapWidth, 10.0f));
    // The text was painted straight into the draw list, so this empty item moves the cursor past
    // it. Its width is held to the wrap width, as a long word can report more and would widen the
    // window's content.
    ImGui::Dummy(ImVec2(std::clamp(used.x, 1.0f, std::max(wrapWidth, 10.0f)), std::max(used.y, 1.0f)));
    return used.y;
}

void FittedText(ImDrawList* dl, const ImVec2& min, const ImVec2& max, const std::string& text, ImU32 color,
                float scale, bool plain) {
    Drawn().texts.push_back(plain ? text : StripColorTags(text));
    const float width = std::max(max.x - min.x, 10.0f), height = max.y - min.y;
    const float base = ImGui::GetFontSize() * scale;
    auto words = Words(text, color, plain);
    // Wrapped at full size first; shrunk only while the wrapped text is taller than the box.
    float size = base;
    ImVec2 used = Layout(nullptr, min, words, size, width);
    // Each step takes off a tenth until the text fits or the size is at or below 60%. From 20 it
    // goes 18, 16.2, 14.6, 13.1 and 11.8, then stops, so the last step may end slightly under the
    // limit.
    while ((used.y > height || used.x > width) && size > base * 0.6f) {
        size *= 0.9f;
        used = Layout(nullptr, min, words, size, width);
    }
    // Still too large at the smallest size: noted as an overflow, then drawn anyway and clipped to
    // the box.
    if (used.y > height + 0.5f || used.x > width + 0.5f)
        Drawn().overflows.push_back(
            fmt::format("\"{}\" in {:.0f}x{:.0f}", StripColorTags(text), width, height));
    used.x = std::min(used.x, width);
    // Centred both ways, but text taller than the box starts at its top, so the beginning stays
    // readable.
    ImVec2 origin(min.x + std::max(0.0f, (width - used.x) * 0.5f),
                  min.y + std::max(0.0f, (height - used.y) * 0.5f));
    dl->PushClipRect(min, max, true);
    Layout(dl, origin, words, size, width);
    dl->PopClipRect();
}

bool GameButton(const char* id, const std::string& label, ImVec2 size, bool enabled, bool accent,
                ImU32 labelColor) {
    // The height is raised to the touch target whatever the caller asks, and a width of zero or
    // less takes the rest of the row.
    size.y = std::max(size.y, kTouchTarget);
    if (size.x <= 0) size.x = ImGui::GetContentRegionAvail().x;
    ImGui::BeginDisabled(!enabled);
    bool clicked = ImGui::InvisibleButton(id, size);
    ImGui::EndDisabled();
    // Must stay directly after the button, as must the hover and rectangle queries below, which
    // all refer to the last item.
    RecordControl(id, enabled);
    const bool hovered = enabled && ImGui::IsItemHovered(), held = enabled && ImGui::IsItemActive();
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImU32 bg = !enabled ? palette::Disabled : accent ? palette::Accent : palette::PanelHigh;
    // Held wins over hovered, since a pressed button is usually both; a disabled one is neither
    // and keeps its grey.
    if (held)
        bg = accent ? IM_COL32(0xD0, 0x96, 0x20, 0xFF) : IM_COL32(0x38, 0x40, 0x58, 0xFF);
    else if (hovered)
        bg = accent ? IM_COL32(0xFF, 0xC4, 0x50, 0xFF) : IM_COL32(0x34, 0x3B, 0x52, 0xFF);
    RoundFill(dl, a, b, bg, 10.0f);
    // The ring shows only while keyboard or gamepad navigation is in use, not after a plain click.
    if (ImGui::IsItemFocused() && ImGui::GetIO().NavVisible)
        dl->AddRect(a, b, palette::Accent, 10.0f, 0, 2.0f);
    // A colour given by the caller wins even over the disabled look.
    ImU32 fg = labelColor ? labelColor
               : !enabled ? palette::TextDim
               : accent   ? palette::AccentText
                          : palette::Text;
    FittedText(dl, ImVec2(a.x + 8, a.y + 2), ImVec2(b.x - 8, b.y - 2), label, fg);
    return clicked && enabled;
}

void FillBar(const ImVec2& min, const ImVec2& max, float fraction, ImU32 color) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // clamp does not catch NaN, so a fraction that is not finite draws an empty bar.
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    const float r = (max.y - min.y) * 0.5f;
    RoundFill(dl, min, max, palette::Disabled, r);
    // RoundFill limits the radius to half the filled width, so a nearly empty bar stays a small
    // rounded sliver within the track.
    if (fraction > 0) RoundFill(dl, min, ImVec2(min.x + (max.x - min.x) * fraction, max.y), color, r);
}

void ValueBar(const std::string& label, float value, float maxValue, ImU32 color, float width) {
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // For a width of 200 the label takes 76, and the bar runs from 82 to 200 after a gap of 6.
    const float labelW = width * 0.38f;
    FittedText(dl, p, ImVec2(p.x + labelW, p.y + 24), label, palette::TextDim);
    FillBar(ImVec2(p.x + labelW + 6, p.y + 7), ImVec2(p.x + width, p.y + 17),
            maxValue > 0 ? value / maxValue : 0, color);
    ImGui::Dummy(ImVec2(width, 26));
}

void PictureBox(PictureCache& pictures, const std::string& pictureId, const ImVec2& min, const ImVec2& max,
                ImU32 tint) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    SDL_Texture* t = pictures.Get(pictureId);
    // Cards and packs carry their own round corners: drawn as a plain rectangle the renderer copies them.
    // One drawn larger than its texture is drawn again at its size on the screen (a card half the window
    // wide, scaled up every frame, took half the frame's time).
    const bool ownCorners = pictureId.find(".card:") != std::string::npos || pictureId.rfind("pack", 0) == 0;
    if (t && ownCorners) {
        const float density =
            ImGui::GetIO().FontGlobalScale > 0 ? 1.0f / ImGui::GetIO().FontGlobalScale : 1.0f;
        // The corners are rounded to pixels and the size is taken between them, so that it matches
        // the area covered on screen.
        const float ax = std::round(min.x * density), ay = std::round(min.y * density);
        const int w = static_cast<int>(std::round(max.x * density) - ax),
                  h = static_cast<int>(std::round(max.y * density) - ay);
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        // Only enlargement asks for a sized copy; if none can be had, the original is stretched
        // below.
        if (w > tw || h > th) {
            if (SDL_Texture* sized = pictures.GetSized(pictureId, w, h)) {
                // On whole pixels, so that the copy is the texture's own size.
                const ImVec2 a(ax / density, ay / density);
                dl->AddImage(
                    reinterpret_cast<ImTextureID>(sized), a,
                    ImVec2(a.x + static_cast<float>(w) / density, a.y + static_cast<float>(h) / density),
                    ImVec2(0, 0), ImVec2(1, 1), tint);
                return;
            }
        }
    }
    if (t) {
        RoundFill(dl, min, max, tint, ownCorners ? 0.0f : 6.0f, 0, reinterpret_cast<ImTextureID>(t));
    } else {
        // A picture without a texture leaves a plain panel, so the layout keeps its shape.
        RoundFill(dl, min, max, palette::PanelHigh, 6.0f);
    }
}

bool SliderFor(const Control& c, float width, float* value) {
    // A control without a numeric value starts at its minimum.
    float v = c.value.is_number() ? c.value.get<float>() : c.minValue;
    ImGui::SetNextItemWidth(width);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, 14));
    ImGui::BeginDisabled(!c.interactable);
    // The sound levels run in decibels (-80..0): whole decibels read better than fractions.
    const char* format = c.minValue <= -1.0f && c.maxValue <= 0.0f ? "%.0f dB" : "%.2f";
    // The "##" hides the name from view but still gives the slider its own id.
    const bool changed = ImGui::SliderFloat(("##" + c.id).c_str(), &v, c.minValue, c.maxValue, format);
    ImGui::EndDisabled();
    RecordControl(c.id, c.interactable);
    ImGui::PopStyleVar();
    if (changed) *value = v;
    return changed;
}

bool InputFor(const Control& c, float width, std::string* text) {
    // ImGui edits a fixed buffer; the control hears of whole changes only.
    char buf[256];
    // Longer text is cut to 255 bytes plus the terminator, and an edit then hands back the
    // shortened text.
    std::snprintf(buf, sizeof buf, "%s", c.text.c_str());
    // Characters are masked only if the control's value is an object with "password" set to true.
    const bool secret = c.value.is_object() && c.value.value("password", false);
    ImGui::SetNextItemWidth(width);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, 14));
    ImGui::BeginDisabled(!c.interactable);
    const bool changed =
        ImGui::InputText(("##" + c.id).c_str(), buf, sizeof buf, secret ? ImGuiInputTextFlags_Password : 0);
    ImGui::EndDisabled();
    RecordControl(c.id, c.interactable);
    ImGui::PopStyleVar();
    // The caller's string is written only on a change, so it need not be preset.
    if (changed) *text = buf;
    return changed;
}

void DimBackground(float alpha) {
    // Drawn into the dialog layer's own window, under its panels.
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 size = ImGui::GetIO().DisplaySize;
    // Covers the whole display; an alpha of 0.5 becomes 127, and one of 0 makes RoundFill return
    // without drawing.
    RoundFill(dl, ImVec2(0, 0), size,
              IM_COL32(0, 0, 0, static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255)));
}

}  // namespace ringcraft
