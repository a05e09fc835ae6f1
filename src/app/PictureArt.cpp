// The code-drawn pictures.
#include "app/PictureArt.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "shell/LanguageHandler.h"

namespace ringcraft {

namespace {

constexpr float kPi = 3.14159265f;

// Replaces the alpha and leaves the three colour bytes as they are; it does not multiply by the
// alpha already there. The clamp keeps a value outside 0 to 255 from spilling into the blue byte
// next to it.
Rgba WithAlpha(Rgba c, int a) { return (c & 0xFFFFFF00u) | static_cast<Rgba>(std::clamp(a, 0, 255)); }

// Moves each of the four bytes, alpha included, the share t of the way from a to b and rounds to
// the nearest: 0 towards 255 at 0.5 gives 128. t must lie in 0 to 1, since nothing clamps the
// result and a channel past 255 would run into its neighbour.
Rgba Mix(Rgba a, Rgba b, float t) {
    auto ch = [&](int s) {
        float x = static_cast<float>((a >> s) & 0xFF), y = static_cast<float>((b >> s) & 0xFF);
        return static_cast<Rgba>(std::lround(x + (y - x) * t)) << s;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// The sign of f picks the direction, black below zero and white above, and its size is the share
// of the way. Shade(0xF6D3B3FF, -0.18f) takes red from 246 to 202. The last OR makes the result
// opaque whatever alpha c had, so a see-through shade needs WithAlpha afterwards.
Rgba Shade(Rgba c, float f) { return Mix(c, f < 0 ? 0x000000FFu : 0xFFFFFFFFu, std::fabs(f)) | 0xFF; }

// A xorshift step: the state is changed in place and is also the result. Zero would stay zero for
// good, which is why the callers start from 1 when their seed is 0. Adding, removing or swapping a
// call changes the picks made after it from the same seed, and with them the pictures.
std::uint32_t Next(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// Skins, hair and irises are picked by the remainder of a draw over the table's length, so a
// colour added or moved here gives existing seeds other faces.
constexpr Rgba kSkins[] = {0xFBE1CBFF, 0xF6D3B3FF, 0xE8B58EFF, 0xD9A074FF,
                           0xC68C5FFF, 0xA86E45FF, 0x8D5A3BFF, 0x5C3A25FF};
constexpr Rgba kHair[] = {0x1B1410FF, 0x2A1A10FF, 0x3B2417FF, 0x7A4A25FF,
                          0xC9A26BFF, 0xE0C080FF, 0xA0301CFF, 0x5A3A28FF};
constexpr Rgba kIris[] = {0x4A2E1AFF, 0x2E1C10FF, 0x3F6FA8FF, 0x5A7A3AFF, 0x7A6A50FF};
// The pickers take this table with a literal 6, not its size: a seventh colour would never be
// chosen, and with one removed the index could run past the end.
constexpr Rgba kGloves[] = {0xC8202BFF, 0x1F4FB8FF, 0x111111FF, 0xE8E8E8FF, 0xE0A21AFF, 0x2E8B3EFF};

// The bands in painting order: a is the left or top one, b the middle, c the right or bottom one;
// vertical means that they stand side by side.
struct Tricolour {
    Rgba a, b, c;
    bool vertical;
};
// By the Nationality enumeration.
constexpr Tricolour kNations[] = {
    {0xB22234FF, 0xFFFFFFFF, 0x3C3B6EFF, false},  // American
    {0x012169FF, 0xFFFFFFFF, 0xC8102EFF, false},  // British
    {0x006847FF, 0xFFFFFFFF, 0xCE1126FF, true},   // Mexican
    {0x0055A4FF, 0xFFFFFFFF, 0xEF4135FF, true},   // French
    {0xFFFFFFFF, 0x0039A6FF, 0xD52B1EFF, false},  // Russian
    {0x000000FF, 0xDD0000FF, 0xFFCE00FF, false},  // German
    {0x0038A8FF, 0xCE1126FF, 0xFCD116FF, false},  // Filipino
    {0x00008BFF, 0xFFFFFFFF, 0xFF0000FF, false},  // Australian
    {0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF, true},   // Canadian
    {0x169B62FF, 0xFFFFFFFF, 0xFF883EFF, true},   // Irish
};

// A number outside the table gets the nearest end, so -1 reads entry 0 and 12 reads entry 9. The 9
// has to follow the table's length.
const Tricolour& Nation(int n) { return kNations[static_cast<std::size_t>(std::clamp(n, 0, 9))]; }

// The bands are painted in order and FillRect widens each to whole pixels, so a later band takes
// the shared row and no gap shows. On a height of 16 the inner edges fall at 5.33 and 10.67: a
// keeps rows 0 to 4, b rows 5 to 9 and c rows 10 to 15.
void Tricolor(Canvas& c, const Tricolour& t, float x0, float y0, float x1, float y1) {
    if (t.vertical) {
        float w = (x1 - x0) / 3;
        c.FillRect(x0, y0, x0 + w, y1, t.a);
        c.FillRect(x0 + w, y0, x0 + 2 * w, y1, t.b);
        c.FillRect(x0 + 2 * w, y0, x1, y1, t.c);
    } else {
        float h = (y1 - y0) / 3;
        c.FillRect(x0, y0, x1, y0 + h, t.a);
        c.FillRect(x0, y0 + h, x1, y0 + 2 * h, t.b);
        c.FillRect(x0, y0 + 2 * h, x1, y1, t.c);
    }
}

// Gives the corners as a flat x, y, x, y list, the form FillPolygon takes. Outer radius ro and
// inner radius ri take turns, so five points make ten corners, 36 degrees apart.
std::vector<float> StarPoints(float cx, float cy, float ro, float ri, int points = 5) {
    std::vector<float> xy;
    for (int i = 0; i < points * 2; ++i) {
        // The y axis points down, so -pi/2 is straight up: the first tip is the top one and the
        // rest follow clockwise.
        float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        float r = (i % 2 == 0) ? ro : ri;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return xy;
}

}  // namespace

// One value a pixel, row after row from the top: (x, y) sits at y * w + x, which Blend,
// VerticalGradient and DrawCard all count on.
Canvas::Canvas(int width, int height, Rgba fill)
    : w(width), h(height), px(static_cast<std::size_t>(width * height), fill) {}

// Lays c over the pixel with colours that are not premultiplied. Points outside the canvas are
// dropped, so a shape may hang over an edge. White at alpha 128 over opaque black gives 128 in
// each colour byte; over a fully clear pixel it stays pure white at alpha 128, because the clear
// pixel's colour has no weight.
void Canvas::Blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Rgba& d = px[static_cast<std::size_t>(y * w + x)];
    float a = static_cast<float>(c & 0xFF) / 255.0f;
    if (a >= 1.0f) {
        d = c;
        return;
    }
    float da = static_cast<float>(d & 0xFF) / 255.0f;
    float oa = a + da * (1 - a);
    // Both colours fully clear: the division by oa below would be by zero, and there is nothing to
    // paint.
    if (oa <= 0) return;
    auto ch = [&](int s) {
        float sc = static_cast<float>((c >> s) & 0xFF), dc = static_cast<float>((d >> s) & 0xFF);
        return static_cast<Rgba>(std::lround((sc * a + dc * da * (1 - a)) / oa)) << s;
    };
    d = ch(24) | ch(16) | ch(8) | static_cast<Rgba>(std::lround(oa * 255));
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Rgba c) {
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h, static_cast<int>(std::ceil(y1))); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(std::ceil(x1))); ++x)
            Blend(x, y, c);
}

// Treats the shape as an inner rectangle, r in from each side, with everything within r of it
// filled. That one distance covers the straight sides and the corners alike.
void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float r, Rgba c) {
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h, static_cast<int>(std::ceil(y1))); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(std::ceil(x1)));
             ++x) {
            float px_ = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // How far the pixel's centre lies outside the inner rectangle on this axis, 0 when
            // between its sides. With x0 = y0 = 0 and r = 4, the corner pixel has dx = dy = 3.5,
            // so d is about 0.95 and it stays empty; halfway along the left side dx = 3.5 and dy =
            // 0 give d = -0.5, fully covered.
            float dx = std::max({x0 + r - px_, 0.0f, px_ - (x1 - r)});
            float dy = std::max({y0 + r - py, 0.0f, py - (y1 - r)});
            float d = std::sqrt(dx * dx + dy * dy) - r;
            // The edge fades over one pixel: half a pixel inside the outline the colour is full,
            // on it half, half a pixel outside nothing. The fade scales c's own alpha, so a
            // see-through colour gets soft edges too.
            if (d < 0.5f)
                Blend(x, y, d < -0.5f ? c : WithAlpha(c, static_cast<int>((c & 0xFF) * (0.5f - d))));
        }
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    // The radii divide below, so a flat or negative ellipse draws nothing.
    if (rx <= 0 || ry <= 0) return;
    for (int y = std::max(0, static_cast<int>(cy - ry - 1)); y < std::min(h, static_cast<int>(cy + ry + 2));
         ++y)
        for (int x = std::max(0, static_cast<int>(cx - rx - 1));
             x < std::min(w, static_cast<int>(cx + rx + 2)); ++x) {
            float dx = (static_cast<float>(x) + 0.5f - cx) / rx,
                  dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            // Distance to the outline in pixels, exact for a circle and an estimate for other
            // ellipses. At the ends of the long axis it comes out too small: with radii 20 and 5,
            // a point one pixel beyond the tip gets 0.25 instead of 1, so the fade is wider there.
            float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
            if (d < 0.5f)
                Blend(x, y, d < -0.5f ? c : WithAlpha(c, static_cast<int>((c & 0xFF) * (0.5f - d))));
        }
}

// Fills row by row: where the outline crosses the row's middle, the crossings are sorted and the
// stretches between pairs of them painted. The last corner joins the first by itself, and corners
// may run either way round. Edges are not smoothed.
void Canvas::FillPolygon(const std::vector<float>& xy, Rgba c) {
    const std::size_t n = xy.size() / 2;
    if (n < 3) return;
    float ymin = xy[1], ymax = xy[1];
    for (std::size_t i = 0; i < n; ++i) {
        ymin = std::min(ymin, xy[2 * i + 1]);
        ymax = std::max(ymax, xy[2 * i + 1]);
    }
    std::vector<float> xs;
    for (int y = std::max(0, static_cast<int>(ymin)); y < std::min(h, static_cast<int>(std::ceil(ymax)));
         ++y) {
        float sy = static_cast<float>(y) + 0.5f;
        xs.clear();
        for (std::size_t i = 0; i < n; ++i) {
            float ax = xy[2 * i], ay = xy[2 * i + 1];
            float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            // Each edge owns its upper end but not its lower one, so a corner lying right on the
            // row counts once where the outline passes through it and the crossings stay in pairs.
            // Level edges never pass, which also keeps by - ay from being zero in the division.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
        }
        std::sort(xs.begin(), xs.end());
        // Even-odd rule: inside from the first crossing to the second, outside up to the third,
        // and so on. A part the outline encloses twice stays empty.
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = std::max(0, static_cast<int>(std::lround(xs[k])));
                 x < std::min(w, static_cast<int>(std::lround(xs[k + 1]))); ++x)
                Blend(x, y, c);
    }
}

// Overwrites each pixel, alpha included, instead of blending, so it has to come before anything
// else is drawn. The last row gets exactly `bottom`; a canvas one row high gets `top`, without
// dividing by zero.
void Canvas::VerticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < h; ++y) {
        Rgba c = Mix(top, bottom, h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f);
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = c;
    }
}

// A canvas without pixels counts as uniform: all_of then never calls the test, so front() is not
// read.
bool Canvas::Uniform() const {
    return std::all_of(px.begin(), px.end(), [&](Rgba v) { return v == px.front(); });
}

// The same id gives the same seed on each run and platform; reading the characters as unsigned
// keeps bytes above 127 from depending on the sign of char. A hash of 0 becomes 1, since Next
// cannot leave 0.
std::uint32_t PictureSeed(const std::string& id) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char ch : id) h = (h ^ ch) * 16777619u;
    return h ? h : 1;
}

// Level 0 and anything outside 1 to 3 gets the last colour.
Rgba CardLevelColor(int cardLevel) {
    switch (cardLevel) {
        case 1:
            return 0xC0C6D0FF;  // silver
        case 2:
            return 0xF2B233FF;  // gold
        case 3:
            return 0x9B59D0FF;  // violet
        default:
            return 0xB0703CFF;  // bronze
    }
}

namespace {

// A line `width` thick from (x0, y0) to (x1, y1), as a chain of discs.
void Stroke(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgba colour) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    // The discs sit about a third of the width apart so that they merge: a length of 20 at width 4
    // gives a spacing of 1.4, 14 steps and 15 discs. The floor of 0.5 limits the count for
    // hair-thin lines. Overlapping discs blend over each other, so a see-through colour ends up
    // denser than its alpha says.
    const int steps = std::max(2, static_cast<int>(len / std::max(0.5f, width * 0.35f)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        c.FillCircle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width * 0.5f, colour);
    }
}

}  // namespace

// Paints from back to front, each part covering the ones before: backdrop, shoulders, neck, long
// hair, ears, head, hair, features, then age lines, beard, scars and gloves. Measures are shares
// of the picture's size or of the head's, so a face keeps its proportions at any size. The order
// of the blocks is what hides the joins; moving one uncovers them.
Canvas DrawPortrait(const PortraitLook& look, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    std::uint32_t r = look.seed ? look.seed : 1;
    const Tricolour& t = Nation(look.nationality);
    // The nation's colours as a soft backdrop.
    c.VerticalGradient(Shade(t.a, -0.35f), Shade(t.c, -0.55f));
    c.FillRect(0, s * 0.78f, s, s, WithAlpha(t.b, 60));
    // Every choice is drawn from the seed in the same order, whatever the record says, so a face only changes
    // where its record does.
    const Rgba skin = kSkins[Next(r) % std::size(kSkins)];
    // Without an age in the record the seed gives one from 22 to 51.
    const int age = look.age > 0 ? look.age : 22 + static_cast<int>(Next(r) % 30);
    Rgba hair = kHair[Next(r) % std::size(kHair)];
    // Grey comes in from the forties and is white by seventy.
    if (age > 40) hair = Mix(hair, 0xD8D8D8FF, std::min(1.0f, static_cast<float>(age - 40) / 30.0f));
    // Draws 0 to 7 only; style 8 is kept for the age rule on the next line, which spares long
    // hair, style 4.
    int hairStyle = static_cast<int>(Next(r) % 8);
    if (age >= 55 && hairStyle != 4) hairStyle = 8;  // the hairline has gone back to the crown
    const int beardStyle = static_cast<int>(Next(r) % 6);
    const Rgba iris = kIris[Next(r) % std::size(kIris)];
    // Drawn for men as well, just as the beard above is drawn for women, so that look.female does
    // not shift the picks that follow.
    const int femaleStyle = static_cast<int>(Next(r) % 4);
    const float wide = 0.01f * static_cast<float>(Next(r) % 4);
    const bool leftScar = Next(r) % 2 == 0;
    const int bn = std::clamp(look.build, 0, 4);
    // Half the shoulders' width as a share of the picture: 0.30 for the lightest build, 0.48 for
    // the heaviest, which still leaves 2 percent free on either side.
    const float build = 0.30f + 0.045f * static_cast<float>(bn);
    // A heavier build has a broader face and a thicker neck.
    const float headW = s * (0.165f + wide + 0.008f * static_cast<float>(bn));
    // headW and headH are half-axes, not the full width and height. At size 100 with no extra
    // width, build 0 gives 16.5 by about 20.8 and build 4 gives 19.7 by about 23.2: heavier heads
    // are larger but rounder.
    const float headH = headW * (1.26f - 0.02f * static_cast<float>(bn));
    const float cx = s * 0.5f, cy = s * 0.42f;
    const Rgba shadow = Shade(skin, -0.18f);
    // Shoulders and neck.
    const Rgba top = look.boxer ? Shade(skin, -0.05f) : kNations[Next(r) % 10].a;
    // Reaches a tenth of the picture past the bottom edge, so the lower rounded corners fall
    // almost wholly outside and the body looks cut off by the frame.
    c.FillRoundRect(cx - s * build, s * 0.70f, cx + s * build, s * 1.1f, s * 0.12f, top);
    if (!look.boxer) {
        // A collar on the staff.
        c.FillPolygon(
            {cx - headW * 0.6f, s * 0.70f, cx, s * 0.80f, cx + headW * 0.6f, s * 0.70f, cx, s * 0.74f},
            0xF0F0F0FF);
    }
    const float neck = headW * (0.42f + 0.05f * static_cast<float>(bn));
    // Starts inside the head and ends below the top of the shoulders, so no gap shows at either
    // end; the head is filled over its upper part later.
    c.FillRect(cx - neck, cy + headH * 0.6f, cx + neck, s * 0.74f, Shade(skin, -0.12f));
    // Long hair falls behind the head.
    const bool longHair = look.female ? femaleStyle != 1 : hairStyle == 4;
    // Has to come before the ears and the head, which cover its middle. A woman's style 2 stops at
    // half the way down to the chin, the other long styles just below it.
    if (longHair)
        c.FillRoundRect(cx - headW * 1.15f, cy - headH * 0.7f, cx + headW * 1.15f,
                        cy + headH * (look.female && femaleStyle == 2 ? 0.5f : 1.05f), headW * 0.6f, hair);
    // Ears, one thickened by years of punches on a veteran.
    const bool cauliflower = look.boxer && look.fights >= 30;
    // side is -1 for the left of the picture and 1 for the right, here and in the loops below. The
    // ears are centred almost on the head's outline, so the head drawn next hides their inner
    // halves.
    for (float side : {-1.0f, 1.0f}) {
        const float er = headW * (cauliflower && side > 0 ? 0.26f : 0.18f);
        c.FillEllipse(cx + side * headW * 0.98f, cy + headH * 0.05f, er, er * 1.35f, shadow);
    }
    c.FillEllipse(cx, cy, headW, headH, skin);
    // Hair on top by style.
    const Rgba hairDark = Shade(hair, -0.15f);
    // depth is the half-height of the hair, centred 0.62 headH above the middle of the head. At
    // 0.5 it reaches from 0.12 headH above the head's top down to 0.12 headH above its middle,
    // about where the eyes begin.
    auto cap = [&](float depth) {
        c.FillEllipse(cx, cy - headH * 0.62f, headW * 1.02f, headH * depth, hair);
    };
    if (look.female) {
        switch (femaleStyle) {
            case 1:
                cap(0.55f);
                c.FillRoundRect(cx - headW * 1.05f, cy - headH * 0.6f, cx + headW * 1.05f, cy + headH * 0.3f,
                                headW * 0.4f, hair);
                break;  // a bob
            case 3:
                cap(0.5f);
                c.FillCircle(cx, cy - headH * 1.12f, headW * 0.42f, hair);
                break;  // a bun
            default:
                cap(0.5f);
                break;
        }
        // A fringe over the brow.
        c.FillEllipse(cx - headW * 0.3f, cy - headH * 0.55f, headW * 0.7f, headH * 0.22f, hair);
    } else {
        // Styles 1 and 4 have no case and get the plain short cap; style 4 differs by the long
        // hair already drawn behind the head.
        switch (hairStyle) {
            case 0:
                // At alpha 45 the skin shows through, leaving a shadow of hair instead of a cap.
                c.FillEllipse(cx, cy - headH * 0.62f, headW * 0.98f, headH * 0.42f, WithAlpha(hair, 45));
                break;  // shaved
            case 2:
                c.FillRect(cx - headW * 0.95f, cy - headH * 1.15f, cx + headW * 0.95f, cy - headH * 0.55f,
                           hair);
                break;  // flat top
            case 3:     // curls
                // Seven overlapping discs from 0.8 headW left of the middle to 0.82 right of it.
                for (int i = 0; i < 7; ++i)
                    c.FillCircle(cx - headW * 0.8f + headW * 0.27f * static_cast<float>(i), cy - headH * 0.8f,
                                 headW * 0.3f, hair);
                break;
            case 5:  // a mohawk
                c.FillEllipse(cx, cy - headH * 0.55f, headW * 0.98f, headH * 0.45f, WithAlpha(hair, 60));
                c.FillRoundRect(cx - headW * 0.2f, cy - headH * 1.3f, cx + headW * 0.2f, cy - headH * 0.45f,
                                headW * 0.15f, hair);
                break;
            case 6:  // a side parting
                cap(0.5f);
                Stroke(c, cx - headW * 0.35f, cy - headH * 1.05f, cx - headW * 0.2f, cy - headH * 0.62f,
                       s * 0.012f, hairDark);
                break;
            case 7:  // cornrows
                cap(0.48f);
                // Five rows that spread towards the brow: the outer ones start 0.44 headW from the
                // middle and end 0.56 from it.
                for (int i = -2; i <= 2; ++i)
                    Stroke(c, cx + headW * 0.22f * static_cast<float>(i), cy - headH * 1.05f,
                           cx + headW * 0.28f * static_cast<float>(i), cy - headH * 0.5f, s * 0.01f,
                           hairDark);
                break;
            case 8:  // a horseshoe left round the sides
                // Only the sides are painted, so the crown keeps the skin of the head drawn
                // before.
                for (float side : {-1.0f, 1.0f})
                    c.FillEllipse(cx + side * headW * 0.88f, cy - headH * 0.25f, headW * 0.18f, headH * 0.35f,
                                  hair);
                break;
            default:
                cap(0.5f);
                break;  // short
        }
    }
    // Eyes with their colour, brows, nose and mouth.
    const float ey = cy - headH * 0.05f;
    for (float side : {-1.0f, 1.0f}) {
        c.FillEllipse(cx + side * headW * 0.4f, ey, headW * 0.13f, headW * 0.09f, 0xFFFFFFFF);
        c.FillCircle(cx + side * headW * 0.4f, ey, headW * 0.065f, iris);
        c.FillCircle(cx + side * headW * 0.4f, ey, headW * 0.03f, 0x1A120CFF);
    }
    const Rgba brow = Shade(look.female ? hair : Mix(hair, 0x303030FF, 0.3f), -0.2f);
    // One of -1, 0 or 1 steps of 0.02 headW, added to the outer ends of both brows; y grows
    // downwards, so a positive tilt lowers them. The remainder becomes an int before the 1 is
    // taken off, because unsigned 0 - 1 would wrap to a huge number.
    const float browTilt = headW * 0.02f * static_cast<float>(static_cast<int>(Next(r) % 3) - 1);
    c.FillPolygon({cx - headW * 0.62f, ey - headW * 0.2f + browTilt, cx - headW * 0.18f, ey - headW * 0.25f,
                   cx - headW * 0.18f, ey - headW * 0.17f, cx - headW * 0.62f, ey - headW * 0.13f + browTilt},
                  brow);
    c.FillPolygon({cx + headW * 0.18f, ey - headW * 0.25f, cx + headW * 0.62f, ey - headW * 0.2f + browTilt,
                   cx + headW * 0.62f, ey - headW * 0.13f + browTilt, cx + headW * 0.18f, ey - headW * 0.17f},
                  brow);
    // The nose: set off to one side where it has been broken.
    const float noseShift = look.boxer && look.knockedOut >= 3 ? headW * 0.09f : 0.0f;
    // Only the base moves by noseShift; the bridge stays on the middle line, so a broken nose
    // leans instead of sliding sideways.
    c.FillPolygon({cx, ey + headW * 0.05f, cx + noseShift - headW * 0.13f, cy + headH * 0.3f,
                   cx + noseShift + headW * 0.13f, cy + headH * 0.3f},
                  shadow);
    c.FillEllipse(cx + noseShift, cy + headH * 0.29f, headW * 0.16f, headW * 0.07f, Shade(skin, -0.25f));
    c.FillEllipse(cx, cy + headH * 0.48f, headW * 0.3f, headW * 0.07f, Shade(skin, -0.4f));
    // Years on the face: lines on the brow from forty, under the eyes from fifty.
    if (age >= 40) {
        const Rgba line = WithAlpha(Shade(skin, -0.35f), 150);
        // Two lines from 40 to 49, three from 50, each 0.09 headH above the last.
        for (int i = 0; i < (age >= 50 ? 3 : 2); ++i) {
            const float y = cy - headH * (0.42f + 0.09f * static_cast<float>(i));
            Stroke(c, cx - headW * 0.45f, y, cx + headW * 0.45f, y, s * 0.008f, line);
        }
        if (age >= 50)
            for (float side : {-1.0f, 1.0f})
                Stroke(c, cx + side * headW * 0.28f, ey + headW * 0.14f, cx + side * headW * 0.52f,
                       ey + headW * 0.12f, s * 0.007f, line);
    }
    if (!look.female && age >= 20) {
        const Rgba facial = WithAlpha(Mix(hair, 0x303030FF, 0.2f), 210);
        // Styles 0 and 5 have no case and leave the face shaven.
        switch (beardStyle) {
            case 1:
                c.FillEllipse(cx, cy + headH * 0.62f, headW * 0.6f, headH * 0.3f, facial);
                break;  // full beard
            case 2:
                c.FillRoundRect(cx - headW * 0.35f, cy + headH * 0.36f, cx + headW * 0.35f,
                                cy + headH * 0.44f, headW * 0.04f, facial);
                break;  // moustache
            case 3:
                c.FillEllipse(cx, cy + headH * 0.72f, headW * 0.22f, headH * 0.16f, facial);
                break;  // goatee
            case 4:
                // WithAlpha sets the alpha, so the 210 of the other beards gives way to 34 and the
                // skin stays visible.
                c.FillEllipse(cx, cy + headH * 0.62f, headW * 0.7f, headH * 0.34f, WithAlpha(facial, 34));
                break;  // stubble
            default:
                break;
        }
    }
    if (look.boxer && look.fights >= 20) {
        // A veteran's scar through a brow, a second one on the cheek past forty fights.
        const float side = leftScar ? -1.0f : 1.0f;
        const Rgba scar = Mix(skin, 0xF4D6CCFF, 0.55f);
        Stroke(c, cx + side * headW * 0.28f, ey - headW * 0.36f, cx + side * headW * 0.52f,
               ey - headW * 0.04f, s * 0.012f, scar);
        // The minus before side puts the second scar on the cheek across from the brow scar.
        if (look.fights >= 40)
            Stroke(c, cx - side * headW * 0.55f, cy + headH * 0.12f, cx - side * headW * 0.35f,
                   cy + headH * 0.3f, s * 0.01f, scar);
    }
    if (look.boxer) {
        // Gloves up in front of the chest.
        const Rgba glove = kGloves[Next(r) % 6];
        for (float side : {-1.0f, 1.0f}) {
            // Centre and half-height add up to the picture's full height, so the gloves just touch
            // the bottom edge. They come last and cover the chest.
            c.FillEllipse(cx + side * s * 0.2f, s * 0.86f, s * 0.12f, s * 0.14f, glove);
            c.FillEllipse(cx + side * s * 0.17f, s * 0.81f, s * 0.04f, s * 0.03f, WithAlpha(0xFFFFFFFF, 90));
        }
    }
    return c;
}

// Lays out a frame, a dark inner panel, a square portrait and a row of stars. The portrait's side
// follows the width while its place and the stars' follow the height: at 200 by 300 it is 168
// high, from y = 24 to 192, and the stars start at 244. Below a height of about 1.17 times the
// width they would run into the portrait.
Canvas DrawCard(const PortraitLook& look, int w, int h) {
    Canvas c(w, h);
    // Also the colour of the stars. Levels 0 to 3 show one to four of them, as the row counts from
    // 0 up to and including the level.
    const Rgba frame = CardLevelColor(look.cardLevel);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    c.FillRoundRect(0, 0, fw, fh, fw * 0.08f, frame);
    c.FillRoundRect(fw * 0.05f, fh * 0.04f, fw * 0.95f, fh * 0.96f, fw * 0.06f, 0x1A1C26FF);
    const int side = static_cast<int>(fw * 0.84f);
    // Drawn at its final size, not scaled, and blended pixel by pixel onto the panel.
    Canvas p = DrawPortrait(look, side);
    const int ox = (w - side) / 2, oy = static_cast<int>(fh * 0.08f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) c.Blend(ox + x, oy + y, p.px[static_cast<std::size_t>(y * side + x)]);
    // Level pips under the picture.
    for (int i = 0; i <= std::clamp(look.cardLevel, 0, 3); ++i)
        c.FillPolygon(
            StarPoints(fw * (0.2f + 0.2f * static_cast<float>(i)), fh * 0.86f, fw * 0.07f, fw * 0.03f),
            frame);
    return c;
}

// The slot picks the shape and the seed the main colour, so one item keeps its look. Slots outside
// 0 to 5 get the last shape, whose colours are fixed and whose holes come from the seed.
Canvas DrawEquipmentIcon(int slot, std::uint32_t seed, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    std::uint32_t r = seed ? seed : 1;
    const Rgba col = kGloves[Next(r) % 6];
    const Rgba dark = Shade(col, -0.35f);
    c.FillRoundRect(0, 0, s, s, s * 0.18f, 0x2A2F40FF);
    switch (slot) {
        case 0:  // gloves
            c.FillEllipse(s * 0.5f, s * 0.42f, s * 0.26f, s * 0.28f, col);
            c.FillEllipse(s * 0.28f, s * 0.5f, s * 0.1f, s * 0.14f, col);
            c.FillRoundRect(s * 0.32f, s * 0.64f, s * 0.68f, s * 0.86f, s * 0.04f, 0xEEEEEEFF);
            break;
        case 1:  // boots
            c.FillRoundRect(s * 0.3f, s * 0.15f, s * 0.58f, s * 0.75f, s * 0.06f, col);
            c.FillRoundRect(s * 0.3f, s * 0.6f, s * 0.85f, s * 0.8f, s * 0.08f, col);
            c.FillRect(s * 0.28f, s * 0.8f, s * 0.87f, s * 0.86f, dark);
            break;
        case 2:  // shorts
            // Seven corners; the one in the middle of the picture is the notch that parts the two
            // legs.
            c.FillPolygon({s * 0.2f, s * 0.22f, s * 0.8f, s * 0.22f, s * 0.86f, s * 0.8f, s * 0.56f, s * 0.8f,
                           s * 0.5f, s * 0.5f, s * 0.44f, s * 0.8f, s * 0.14f, s * 0.8f},
                          col);
            c.FillRect(s * 0.2f, s * 0.22f, s * 0.8f, s * 0.32f, 0xEEEEEEFF);
            break;
        case 3:  // mouth guard
            c.FillEllipse(s * 0.5f, s * 0.5f, s * 0.34f, s * 0.22f, col);
            // The hollow is painted in the tile's background colour, not cut out, so the two
            // values have to change together.
            c.FillEllipse(s * 0.5f, s * 0.44f, s * 0.24f, s * 0.12f, 0x2A2F40FF);
            break;
        case 4:  // wraps
            // Strips 0.12 high at steps of 0.15 leave gaps of 0.03 between them, and they
            // alternate in colour, the dark one first.
            for (int i = 0; i < 4; ++i)
                c.FillRoundRect(s * 0.22f, s * (0.2f + 0.15f * static_cast<float>(i)), s * 0.78f,
                                s * (0.32f + 0.15f * static_cast<float>(i)), s * 0.05f, i % 2 ? col : dark);
            break;
        case 5:  // socks
            c.FillRoundRect(s * 0.38f, s * 0.12f, s * 0.6f, s * 0.7f, s * 0.05f, col);
            c.FillEllipse(s * 0.56f, s * 0.74f, s * 0.2f, s * 0.1f, col);
            c.FillRect(s * 0.38f, s * 0.12f, s * 0.6f, s * 0.2f, 0xEEEEEEFF);
            break;
        default:  // sponge
            c.FillRoundRect(s * 0.2f, s * 0.3f, s * 0.8f, s * 0.72f, s * 0.12f, 0xF2D04BFF);
            // Each hole takes one of 20 places, five across by four down. Two can land on the same
            // place, so fewer than nine may show.
            for (int i = 0; i < 9; ++i)
                c.FillCircle(s * (0.3f + 0.1f * static_cast<float>(Next(r) % 5)),
                             s * (0.38f + 0.08f * static_cast<float>(Next(r) % 4)), s * 0.03f, 0xC9A62EFF);
            break;
    }
    return c;
}

Canvas DrawSponsorLogo(std::uint32_t seed, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    std::uint32_t r = seed ? seed : 1;
    // Both colours are drawn before the shape, and b is drawn even for the star, which does not
    // use it.
    const Rgba a = kNations[Next(r) % 10].a, b = kGloves[Next(r) % 6];
    c.FillRoundRect(0, 0, s, s, s * 0.2f, 0xF4F4F4FF);
    switch (Next(r) % 4) {
        case 0:
            c.FillCircle(s * 0.5f, s * 0.5f, s * 0.34f, a);
            c.FillCircle(s * 0.5f, s * 0.5f, s * 0.18f, b);
            break;
        case 1:
            c.FillPolygon(StarPoints(s * 0.5f, s * 0.52f, s * 0.38f, s * 0.16f), a);
            break;
        case 2:
            c.FillPolygon(
                {s * 0.5f, s * 0.12f, s * 0.88f, s * 0.5f, s * 0.5f, s * 0.88f, s * 0.12f, s * 0.5f}, a);
            c.FillRect(s * 0.3f, s * 0.46f, s * 0.7f, s * 0.54f, b);
            break;
        default:
            c.FillPolygon({s * 0.2f, s * 0.2f, s * 0.8f, s * 0.2f, s * 0.8f, s * 0.55f, s * 0.5f, s * 0.85f,
                           s * 0.2f, s * 0.55f},
                          a);
            c.FillCircle(s * 0.5f, s * 0.45f, s * 0.12f, b);
            break;
    }
    return c;
}

// Packs 1 to 3 share the glove, 4 has the shoe, 5 and 6 the clipboard, and higher numbers the
// star. The wrapper's shades all come from base, so greying that one colour greys the whole
// wrapper, while the emblems keep their own colours.
Canvas DrawPackArt(int pack, bool grey, int w, int h) {
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    constexpr Rgba kPack[] = {0xB0703CFF, 0xC0C6D0FF, 0xF2B233FF, 0x3A7BD5FF,
                              0x3FA66BFF, 0x2E8B8BFF, 0x9B59D0FF};
    // Packs count from 1 and the table from 0; the clamp comes first, so the index stays within 0
    // to 6.
    Rgba base = kPack[static_cast<std::size_t>(std::clamp(pack, 1, 7) - 1)];
    if (grey) {
        // Weighted brightness, green counting most: 0xB0703C gives 52.8 + 66.1 + 6.6, cut to 125,
        // and that value goes into all three colour bytes.
        int l = static_cast<int>(((base >> 24) & 0xFF) * 0.3 + ((base >> 16) & 0xFF) * 0.59 +
                                 ((base >> 8) & 0xFF) * 0.11);
        base =
            (static_cast<Rgba>(l) << 24) | (static_cast<Rgba>(l) << 16) | (static_cast<Rgba>(l) << 8) | 0xFF;
    }
    c.FillRoundRect(0, 0, fw, fh, fw * 0.1f, Shade(base, -0.3f));
    c.FillRoundRect(fw * 0.04f, fh * 0.03f, fw * 0.96f, fh * 0.97f, fw * 0.08f, base);
    // The foil's crimped top and the tear stripe.
    for (int i = 0; i < 10; ++i)
        c.FillPolygon(
            {fw * 0.1f * static_cast<float>(i), fh * 0.1f, fw * (0.1f * static_cast<float>(i) + 0.05f),
             fh * 0.05f, fw * 0.1f * static_cast<float>(i + 1), fh * 0.1f},
            Shade(base, 0.3f));
    c.FillRect(0, fh * 0.14f, fw, fh * 0.19f, Shade(base, -0.2f));
    // The emblem: a glove for boxers, a shoe for equipment, a clipboard for staff, a question mark's dot for
    // mystery.
    const float cx = fw * 0.5f, cy = fh * 0.55f;
    c.FillCircle(cx, cy, fw * 0.3f, Shade(base, -0.25f));
    if (pack <= 3) {
        c.FillEllipse(cx, cy - fh * 0.02f, fw * 0.16f, fw * 0.18f, 0xC8202BFF);
        c.FillRoundRect(cx - fw * 0.12f, cy + fw * 0.12f, cx + fw * 0.12f, cy + fw * 0.2f, 3, 0xEEEEEEFF);
        // One star for each pack number, centred as a row: pack 2 puts them at -0.5 and 0.5 steps
        // from the middle, pack 3 at -1, 0 and 1.
        for (int i = 0; i < pack; ++i)
            c.FillPolygon(StarPoints(cx + fw * 0.12f * static_cast<float>(i - (pack - 1) * 0.5f), fh * 0.85f,
                                     fw * 0.06f, fw * 0.025f),
                          0xFFFFFFFF);
    } else if (pack == 4) {
        c.FillRoundRect(cx - fw * 0.1f, cy - fw * 0.16f, cx + fw * 0.04f, cy + fw * 0.1f, 4, 0x1F4FB8FF);
        c.FillRoundRect(cx - fw * 0.1f, cy + fw * 0.02f, cx + fw * 0.18f, cy + fw * 0.12f, 4, 0x1F4FB8FF);
    } else if (pack <= 6) {
        c.FillRoundRect(cx - fw * 0.13f, cy - fw * 0.17f, cx + fw * 0.13f, cy + fw * 0.17f, 4, 0xF4F4F4FF);
        // The offset taken off cy shrinks with i, so the lines go down the page at steps of 0.07
        // fw, each 0.02 thick.
        for (int i = 0; i < 3; ++i)
            c.FillRect(cx - fw * 0.08f, cy - fw * (0.08f - 0.07f * static_cast<float>(i)), cx + fw * 0.08f,
                       cy - fw * (0.06f - 0.07f * static_cast<float>(i)), 0x555555FF);
        // Counts from 4, so pack 5 gets one star and pack 6 two.
        for (int i = 4; i < pack; ++i)
            c.FillPolygon(StarPoints(cx + fw * 0.12f * static_cast<float>(i - 4.5f), fh * 0.85f, fw * 0.06f,
                                     fw * 0.025f),
                          0xFFFFFFFF);
    } else {
        c.FillPolygon(StarPoints(cx, cy, fw * 0.2f, fw * 0.08f, 7), 0xFFFFFFFF);
    }
    return c;
}

// The cases are row numbers of kNations and have to follow its order. Colours come through the
// clamped lookup but the switch sees the number as given, so one out of range gets plain bands in
// the colours of the nearest end.
Canvas DrawNationalityFlag(int nationality, int w, int h) {
    Canvas c(w, h, 0xFFFFFFFF);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Tricolour& t = Nation(nationality);
    switch (nationality) {
        case 0:  // stripes and a canton
            // Paints the odd stripes of thirteen; the six between them are the canvas's white
            // fill. The canton is seven stripes high and covers their left ends, so it has to come
            // after.
            for (int i = 0; i < 7; ++i)
                c.FillRect(0, fh * static_cast<float>(2 * i) / 13, fw,
                           fh * static_cast<float>(2 * i + 1) / 13, t.a);
            c.FillRect(0, 0, fw * 0.42f, fh * 7 / 13, t.c);
            break;
        case 1:  // crosses on blue
        case 7:
            c.FillRect(0, 0, fw, fh, t.a);
            if (nationality == 1) {
                c.FillRect(0, fh * 0.38f, fw, fh * 0.62f, 0xFFFFFFFF);
                c.FillRect(fw * 0.4f, 0, fw * 0.6f, fh, 0xFFFFFFFF);
                c.FillRect(0, fh * 0.43f, fw, fh * 0.57f, t.c);
                c.FillRect(fw * 0.45f, 0, fw * 0.55f, fh, t.c);
            } else {
                c.FillRect(0, fh * 0.2f, fw * 0.5f, fh * 0.3f, 0xFFFFFFFF);
                c.FillRect(fw * 0.2f, 0, fw * 0.3f, fh * 0.5f, 0xFFFFFFFF);
                // Places are shares of the width and the height, but the radii use the height
                // alone, so the stars stay regular on a wide flag.
                for (auto [x, y] : {std::pair{0.75f, 0.3f}, {0.85f, 0.5f}, {0.7f, 0.75f}, {0.25f, 0.75f}})
                    c.FillPolygon(StarPoints(fw * x, fh * y, fh * 0.08f, fh * 0.035f), 0xFFFFFFFF);
            }
            break;
        case 6:  // two bands and a triangle
            c.FillRect(0, 0, fw, fh / 2, t.a);
            c.FillRect(0, fh / 2, fw, fh, t.b);
            c.FillPolygon({0, 0, fw * 0.45f, fh / 2, 0, fh}, 0xFFFFFFFF);
            c.FillCircle(fw * 0.15f, fh / 2, fh * 0.1f, t.c);
            break;
        case 8:  // red bands with the leaf
            c.FillRect(0, 0, fw * 0.25f, fh, t.a);
            c.FillRect(fw * 0.75f, 0, fw, fh, t.a);
            c.FillPolygon(StarPoints(fw * 0.5f, fh * 0.5f, fh * 0.3f, fh * 0.15f, 7), t.a);
            break;
        default:
            Tricolor(c, t, 0, 0, fw, fh);
            break;
    }
    return c;
}

Canvas DrawLanguageFlag(int index, int w, int h) {
    // The flag of the language the dialog offers at `index`, by its code, so that the order of the offered
    // languages can change without a flag standing for the wrong one.
    const std::size_t count = std::size(LanguageHandler::kLanguages);
    // The index is checked against the table before it is used to read it.
    const std::string code = (index >= 0 && static_cast<std::size_t>(index) < count)
                                 ? LanguageHandler::kLanguages[static_cast<std::size_t>(index)]
                                 : "";
    Canvas c(w, h, 0xFFFFFFFF);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (code == "en") {
        // Blue field, white and red diagonals, the white-edged red cross.
        c.FillRect(0, 0, fw, fh, 0x012169FF);
        const float d = fh * 0.12f, r = fh * 0.05f;
        // Each diagonal is a six-cornered band that fills its two corners of the flag. At a height
        // of 100 the white ones reach 12 along the edges and the red ones 5, which leaves the
        // white borders. Both whites go down before either red, or the second white would cut
        // through the first red.
        c.FillPolygon({0, 0, d, 0, fw, fh - d, fw, fh, fw - d, fh, 0, d}, 0xFFFFFFFF);
        c.FillPolygon({fw, 0, fw, d, d, fh, 0, fh, 0, fh - d, fw - d, 0}, 0xFFFFFFFF);
        c.FillPolygon({0, 0, r, 0, fw, fh - r, fw, fh, fw - r, fh, 0, r}, 0xC8102EFF);
        c.FillPolygon({fw, 0, fw, r, r, fh, 0, fh, 0, fh - r, fw - r, 0}, 0xC8102EFF);
        // The upright cross comes after the diagonals and hides where they meet; its white goes
        // first so that the narrower red leaves an edge of it.
        c.FillRect(0, fh * 0.34f, fw, fh * 0.66f, 0xFFFFFFFF);
        c.FillRect(fw * 0.42f, 0, fw * 0.58f, fh, 0xFFFFFFFF);
        c.FillRect(0, fh * 0.40f, fw, fh * 0.60f, 0xC8102EFF);
        c.FillRect(fw * 0.45f, 0, fw * 0.55f, fh, 0xC8102EFF);
    } else if (code == "es") {
        // Red, a yellow band twice as wide, red.
        c.FillRect(0, 0, fw, fh, 0xAA151BFF);
        // The middle half of the height, leaving a quarter of red above and below.
        c.FillRect(0, fh * 0.25f, fw, fh * 0.75f, 0xF1BF00FF);
    } else if (code == "pt") {
        c.FillRect(0, 0, fw * 0.4f, fh, 0x006600FF);
        c.FillRect(fw * 0.4f, 0, fw, fh, 0xFF0000FF);
        c.FillCircle(fw * 0.4f, fh * 0.5f, fh * 0.2f, 0xFFCC00FF);
    } else if (code == "fr") {
        Tricolor(c, {0x0055A4FF, 0xFFFFFFFF, 0xEF4135FF, true}, 0, 0, fw, fh);
    } else if (code == "de") {
        Tricolor(c, {0x000000FF, 0xDD0000FF, 0xFFCE00FF, false}, 0, 0, fw, fh);
    } else if (code == "ru") {
        Tricolor(c, {0xFFFFFFFF, 0x0039A6FF, 0xD52B1EFF, false}, 0, 0, fw, fh);
    } else {
        // A language without a flag of its own: a neutral tricolour by index.
        Tricolor(c, Nation(index), 0, 0, fw, fh);
    }
    return c;
}

Canvas DrawStar(bool full, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.FillPolygon(StarPoints(s / 2, s * 0.54f, s * 0.48f, s * 0.2f), full ? 0xF2B233FF : 0x5A5F70FF);
    // The empty star is an outline made by painting a second star, three quarters the size, over
    // the first. Its inside is an opaque dark colour, so what lies behind the picture does not
    // show through.
    if (!full) c.FillPolygon(StarPoints(s / 2, s * 0.54f, s * 0.36f, s * 0.15f), 0x2A2F40FF);
    return c;
}

Canvas DrawPointingHand(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Rgba skin = 0xF6D3B3FF, edge = 0x8D5A3BFF;
    // The index finger points up; the fist below.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass draws finger and fist a little larger in the edge colour, the second at
        // true size in skin. Finishing one shape before starting the other would leave an outline
        // across the hand where they join. The finger's lower end is not enlarged, as it lies
        // inside the fist.
        const float g = pass == 0 ? s * 0.03f : 0.0f;
        const Rgba col = pass == 0 ? edge : skin;
        c.FillRoundRect(s * 0.4f - g, s * 0.05f - g, s * 0.56f + g, s * 0.6f, s * 0.08f, col);
        c.FillRoundRect(s * 0.26f - g, s * 0.42f - g, s * 0.8f + g, s * 0.92f + g, s * 0.14f, col);
    }
    // Three thin lines on the fist, right of the raised finger, mark off the folded ones.
    for (int i = 0; i < 3; ++i)
        c.FillRect(s * (0.57f + 0.075f * static_cast<float>(i)), s * 0.45f,
                   s * (0.58f + 0.075f * static_cast<float>(i)), s * 0.62f, edge);
    return c;
}

}  // namespace ringcraft
