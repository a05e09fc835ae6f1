// The gym's rooms.
#include "app/GymArt.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/Fonts.h"
#include "app/Widgets.h"
#include "core/Format.h"

namespace ringcraft {

namespace {

// The single tint of all furniture that goes through Pick in a locked room. Parts that overlap
// there merge into one silhouette, so a detail that must stay readable in the dark needs a colour
// of its own, as the ring's canvas has.
constexpr ImU32 kDark = IM_COL32(0x3A, 0x3E, 0x4C, 0xFF);
constexpr ImU32 kLitFloor = IM_COL32(0x2E, 0x2B, 0x24, 0xFF);
constexpr ImU32 kDarkFloor = IM_COL32(0x17, 0x19, 0x22, 0xFF);

ImU32 Pick(bool lit, ImU32 colour) { return lit ? colour : kDark; }

// A light's cone from the ceiling: bright at the lamp, gone at the floor.
void LightCone(ImDrawList* dl, ImVec2 lamp, float halfTop, float halfBottom, float height, ImU32 colour) {
    // Only the alpha is cleared. The colour channels stay equal from top to bottom, so the blend
    // fades the light out without turning it towards black.
    const ImU32 clear = colour & ~IM_COL32_A_MASK;
    // Untextured shapes sample the atlas' white pixel, which leaves the vertex colour unchanged.
    const ImVec2 uv = dl->_Data->TexUvWhitePixel;
    // The reserved counts must match what is written below: six indices and four vertices.
    dl->PrimReserve(6, 4);
    // Read after the reserve, which may start a new vertex offset and set the index back to 0, and
    // before the writes, which advance it.
    const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(ImVec2(lamp.x - halfTop, lamp.y), uv, colour);
    dl->PrimWriteVtx(ImVec2(lamp.x + halfTop, lamp.y), uv, colour);
    dl->PrimWriteVtx(ImVec2(lamp.x + halfBottom, lamp.y + height), uv, clear);
    dl->PrimWriteVtx(ImVec2(lamp.x - halfBottom, lamp.y + height), uv, clear);
    // Two triangles share the diagonal from the top left corner (0) to the bottom right one (2).
    for (int i : {0, 1, 2, 0, 2, 3}) dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
}

// Fills a 20-sided polygon. With y pointing down, the growing angle runs clockwise, the winding
// ImGui's anti-aliased fill expects. The last point stops one step short of the first, and the
// fill closes the shape and empties the path.
void Ellipse(ImDrawList* dl, ImVec2 c, float rx, float ry, ImU32 colour) {
    constexpr int kSegments = 20;
    for (int i = 0; i < kSegments; ++i) {
        const float t = 2.0f * IM_PI * static_cast<float>(i) / kSegments;
        dl->PathLineTo(ImVec2(c.x + rx * std::cos(t), c.y + ry * std::sin(t)));
    }
    dl->PathFillConvex(colour);
}

void Sparkle(ImDrawList* dl, ImVec2 c, float r, ImU32 colour) {
    dl->AddLine(ImVec2(c.x - r, c.y), ImVec2(c.x + r, c.y), colour, 2);
    dl->AddLine(ImVec2(c.x, c.y - r), ImVec2(c.x, c.y + r), colour, 2);
    dl->AddCircleFilled(c, r * 0.3f, colour, 8);
}

}  // namespace

// Meant to be called with the current count each frame. A negative seenLit means that no count has
// been taken yet.
void GymMoment::Observe(int litCount, bool visible, float time) {
    if (seenLit < 0 || litCount < seenLit) {
        // A first sight, or a gym that got smaller (a new game): nothing to celebrate.
        seenLit = litCount;
        return;
    }
    // Growth while the gym is out of sight leaves seenLit alone, so the moment waits for the first
    // visible frame instead of passing unseen.
    if (litCount > seenLit && visible) {
        // The lit rooms must come first in the list for this index to hit the new one. A jump from
        // 3 lit rooms to 5 celebrates only index 4.
        room = litCount - 1;
        start = time;
        // Taking the new count here keeps the next frame from starting the moment again.
        seenLit = litCount;
    }
}

// Falls in a straight line from 1 at the start to 0 at kSeconds, so halfway through it gives 0.5.
// Other rooms, and times before the start, get 0.
float GymMoment::Intensity(int r, float time) const {
    if (r != room || room < 0) return 0;
    const float t = time - start;
    if (t < 0 || t >= kSeconds) return 0;
    return 1.0f - t / kSeconds;
}

// Picks the drawing by the room's id; an unknown id draws nothing. Later calls paint over earlier
// ones, so the order within a branch is the stacking order.
void DrawRoomFurniture(ImDrawList* dl, const std::string& id, ImVec2 a, float s, bool lit) {
    // Maps the unit square to the picture: with s at 52, x = 0.5 lies 26 pixels right of a.x.
    // Radii do not pass through here and must be multiplied by s themselves.
    auto P = [&](float x, float y) { return ImVec2(a.x + x * s, a.y + y * s); };
    const ImU32 metal = Pick(lit, IM_COL32(0xB8, 0xBC, 0xC8, 0xFF));
    const ImU32 red = Pick(lit, IM_COL32(0xC8, 0x20, 0x2B, 0xFF));
    const ImU32 blue = Pick(lit, IM_COL32(0x1F, 0x4F, 0xB8, 0xFF));
    const ImU32 wood = Pick(lit, IM_COL32(0x8A, 0x5A, 0x34, 0xFF));
    if (id == "ring" || id == "sparring") {
        // The canvas seen from above, posts at the corners, three ropes on the near side.
        const bool spar = id == "sparring";
        RoundFill(dl, P(0.08f, 0.18f), P(0.92f, 0.9f),
                  Pick(lit, spar ? IM_COL32(0x2E, 0x7D, 0x4A, 0xFF) : IM_COL32(0x23, 0x46, 0x9C, 0xFF)), 3);
        // Dark, the canvas is a shade deeper than the apron so the ring still reads as one.
        RoundFill(dl, P(0.16f, 0.26f), P(0.84f, 0.82f),
                  lit ? IM_COL32(0xE4, 0xE0, 0xD4, 0xFF) : IM_COL32(0x26, 0x2A, 0x36, 0xFF), 2);
        const ImU32 ropes[3] = {red, Pick(lit, IM_COL32(0xF0, 0xF0, 0xF0, 0xFF)), blue};
        for (int i = 0; i < 3; ++i) {
            const float y = 0.3f + 0.16f * static_cast<float>(i);
            dl->AddLine(P(0.14f, y), P(0.86f, y), ropes[i], 1.5f);
        }
        for (float x : {0.14f, 0.86f})
            for (float y : {0.24f, 0.84f}) dl->AddCircleFilled(P(x, y), s * 0.045f, metal, 8);
        if (spar) {
            // Two head guards facing off.
            dl->AddCircleFilled(P(0.38f, 0.54f), s * 0.08f, red, 12);
            dl->AddCircleFilled(P(0.62f, 0.54f), s * 0.08f, blue, 12);
        }
    } else if (id == "heavyBags") {
        dl->AddLine(P(0.06f, 0.12f), P(0.94f, 0.12f), metal, 2);
        for (int i = 0; i < 3; ++i) {
            // Centres at 0.22, 0.50 and 0.78; each bag reaches 0.09 to either side.
            const float x = 0.22f + 0.28f * static_cast<float>(i);
            dl->AddLine(P(x, 0.12f), P(x, 0.24f), metal, 1.5f);
            RoundFill(dl, P(x - 0.09f, 0.24f), P(x + 0.09f, 0.86f),
                      i == 1 ? Pick(lit, IM_COL32(0x22, 0x22, 0x26, 0xFF)) : red, s * 0.06f);
            RoundFill(dl, P(x - 0.09f, 0.4f), P(x + 0.09f, 0.44f),
                      Pick(lit, IM_COL32(0x14, 0x14, 0x18, 0xFF)));
        }
    } else if (id == "speedBags") {
        for (int i = 0; i < 2; ++i) {
            const float x = 0.3f + 0.4f * static_cast<float>(i);
            RoundFill(dl, P(x - 0.18f, 0.16f), P(x + 0.18f, 0.24f), wood, 2);
            dl->AddLine(P(x, 0.24f), P(x, 0.34f), metal, 1.5f);
            // The large circle spans 0.34 to 0.58 in height and the small one 0.55 to 0.69. The
            // overlap joins them into one hanging bag, whose top meets the end of its cord at
            // 0.34.
            dl->AddCircleFilled(P(x, 0.46f), s * 0.12f, i ? blue : red, 16);
            dl->AddCircleFilled(P(x, 0.62f), s * 0.07f, i ? blue : red, 12);
        }
        RoundFill(dl, P(0.1f, 0.8f), P(0.9f, 0.86f), metal, 2);
    } else if (id == "weights") {
        // A barbell on its rack and two dumbbells.
        dl->AddLine(P(0.2f, 0.2f), P(0.2f, 0.5f), metal, 2);
        dl->AddLine(P(0.8f, 0.2f), P(0.8f, 0.5f), metal, 2);
        dl->AddLine(P(0.06f, 0.32f), P(0.94f, 0.32f), metal, 2.5f);
        for (float x : {0.1f, 0.84f})
            RoundFill(dl, P(x, 0.18f), P(x + 0.07f, 0.46f), Pick(lit, IM_COL32(0x30, 0x30, 0x36, 0xFF)), 2);
        // Each x is the left end of a handle 0.16 long. With their weights the dumbbells span 0.22
        // to 0.46 and 0.54 to 0.78, so they stay apart.
        for (float x : {0.26f, 0.58f}) {
            dl->AddLine(P(x, 0.76f), P(x + 0.16f, 0.76f), metal, 2);
            RoundFill(dl, P(x - 0.04f, 0.68f), P(x + 0.02f, 0.84f), red, 2);
            RoundFill(dl, P(x + 0.14f, 0.68f), P(x + 0.2f, 0.84f), red, 2);
        }
    } else if (id == "lockers") {
        for (int i = 0; i < 4; ++i) {
            // A step of 0.215 against a door width of 0.19 leaves a gap of 0.025, and the fourth
            // door ends at 0.915.
            const float x = 0.08f + 0.215f * static_cast<float>(i);
            RoundFill(dl, P(x, 0.14f), P(x + 0.19f, 0.88f),
                      i % 2 ? blue : Pick(lit, IM_COL32(0x2C, 0x6E, 0x9C, 0xFF)), 2);
            for (int v = 0; v < 3; ++v) {
                const float y = 0.22f + 0.06f * static_cast<float>(v);
                dl->AddLine(P(x + 0.04f, y), P(x + 0.15f, y), Pick(lit, IM_COL32(0x10, 0x24, 0x40, 0xFF)), 1);
            }
            dl->AddCircleFilled(P(x + 0.15f, 0.52f), s * 0.02f, metal, 6);
        }
        RoundFill(dl, P(0.1f, 0.9f), P(0.9f, 0.96f), wood, 1);
    } else if (id == "physio") {
        // The treatment table with its pillow, a green cross on the wall.
        RoundFill(dl, P(0.1f, 0.5f), P(0.9f, 0.64f), Pick(lit, IM_COL32(0x2E, 0x8B, 0x6E, 0xFF)), 3);
        // The pillow reaches down to 0.52, past the table's top edge at 0.5, and comes second so
        // that it lies on the table.
        RoundFill(dl, P(0.12f, 0.44f), P(0.3f, 0.52f), Pick(lit, IM_COL32(0xF0, 0xF0, 0xF0, 0xFF)), 3);
        for (float x : {0.16f, 0.84f}) dl->AddLine(P(x, 0.64f), P(x, 0.88f), metal, 2);
        const ImU32 cross = Pick(lit, IM_COL32(0x4C, 0xB8, 0x48, 0xFF));
        // Both bars are centred on (0.5, 0.24), which makes the cross even.
        RoundFill(dl, P(0.44f, 0.1f), P(0.56f, 0.38f), cross, 1);
        RoundFill(dl, P(0.36f, 0.18f), P(0.64f, 0.3f), cross, 1);
    } else if (id == "video") {
        RoundFill(dl, P(0.08f, 0.14f), P(0.92f, 0.7f), Pick(lit, IM_COL32(0x10, 0x12, 0x18, 0xFF)), 3);
        dl->AddRect(P(0.08f, 0.14f), P(0.92f, 0.7f), metal, 3, 0, 1.5f);
        // The replay's colours do not go through Pick, so this test is what keeps the screen dark
        // in a locked room.
        if (lit) {
            // The night's replay on the screen: the ring and two figures.
            RoundFill(dl, P(0.14f, 0.5f), P(0.86f, 0.64f), IM_COL32(0x23, 0x46, 0x9C, 0xFF));
            dl->AddCircleFilled(P(0.4f, 0.4f), s * 0.05f, IM_COL32(0xC8, 0x20, 0x2B, 0xFF), 8);
            dl->AddCircleFilled(P(0.6f, 0.4f), s * 0.05f, IM_COL32(0x1F, 0x4F, 0xB8, 0xFF), 8);
        }
        // Drawn after the replay, with an alpha of 0xE0 when lit, so the figures show faintly
        // through the play mark.
        dl->AddTriangleFilled(P(0.44f, 0.3f), P(0.44f, 0.5f), P(0.6f, 0.4f),
                              Pick(lit, IM_COL32(0xF2, 0xB2, 0x33, 0xE0)));
        dl->AddLine(P(0.5f, 0.7f), P(0.5f, 0.84f), metal, 2);
        dl->AddLine(P(0.3f, 0.86f), P(0.7f, 0.86f), metal, 2);
    } else if (id == "recovery") {
        // Two ice baths with cubes afloat.
        for (int i = 0; i < 2; ++i) {
            const float x = 0.27f + 0.46f * static_cast<float>(i);
            // The metal ellipse is the tub. The smaller water ellipse on top leaves a rim of 0.04
            // at the sides and 0.05 at the ends.
            Ellipse(dl, P(x, 0.56f), s * 0.2f, s * 0.3f, metal);
            Ellipse(dl, P(x, 0.56f), s * 0.16f, s * 0.25f, Pick(lit, IM_COL32(0x5C, 0xB8, 0xE6, 0xFF)));
            for (int k = 0; k < 3; ++k)
                RoundFill(dl,
                          P(x - 0.08f + 0.06f * static_cast<float>(k), 0.42f + 0.1f * static_cast<float>(k)),
                          P(x - 0.03f + 0.06f * static_cast<float>(k), 0.47f + 0.1f * static_cast<float>(k)),
                          Pick(lit, IM_COL32(0xEE, 0xF8, 0xFF, 0xFF)), 1);
        }
    } else if (id == "hallOfFame") {
        // The title belt on the wall between two framed champions.
        const ImU32 gold = Pick(lit, IM_COL32(0xF2, 0xB2, 0x33, 0xFF));
        for (float x : {0.06f, 0.72f}) {
            RoundFill(dl, P(x, 0.14f), P(x + 0.22f, 0.44f), gold, 2);
            RoundFill(dl, P(x + 0.03f, 0.17f), P(x + 0.19f, 0.41f),
                      Pick(lit, IM_COL32(0x30, 0x24, 0x40, 0xFF)), 1);
            dl->AddCircleFilled(P(x + 0.11f, 0.25f), s * 0.04f, Pick(lit, IM_COL32(0xC6, 0x8C, 0x5F, 0xFF)),
                                8);
        }
        RoundFill(dl, P(0.1f, 0.6f), P(0.9f, 0.76f), Pick(lit, IM_COL32(0x2A, 0x1A, 0x12, 0xFF)), s * 0.05f);
        // The plate has a radius of 0.16 on a strap 0.16 high, so it stands out 0.08 above and
        // below it.
        dl->AddCircleFilled(P(0.5f, 0.68f), s * 0.16f, gold, 20);
        dl->AddCircle(P(0.5f, 0.68f), s * 0.11f, Pick(lit, IM_COL32(0x8C, 0x5A, 0x10, 0xFF)), 20, 1.5f);
        for (float x : {0.22f, 0.78f}) RoundFill(dl, P(x - 0.05f, 0.62f), P(x + 0.05f, 0.74f), gold, 2);
    }
}

// Lays the rooms out two to a row from `o` and returns the height used. It moves no ImGui cursor,
// so the caller has to make room with that height.
float DrawGymFloor(ImDrawList* dl, ImVec2 o, float width, const std::vector<GymRoomTile>& rooms,
                   const GymMoment& moment, float time) {
    // A width of 308 gives two tiles of 150 with the gap of 8 between them. The picture's 52 in a
    // height of 64 leaves 6 above and below.
    const float gap = 8, w = (width - gap) / 2, h = 64, pic = 52;
    ImFont* icons = IconFont();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const GymRoomTile& room = rooms[i];
        // The remainder gives the column and the quotient the row: room 3 lands in the right
        // column of the second row.
        const ImVec2 a(o.x + static_cast<float>(i % 2) * (w + gap),
                       o.y + static_cast<float>(i / 2) * (h + gap));
        const ImVec2 b(a.x + w, a.y + h);
        RoundFill(dl, a, b, room.lit ? kLitFloor : kDarkFloor, 8);
        if (room.lit) {
            // The room's lamp and its light over the furniture.
            LightCone(dl, ImVec2(a.x + 8 + pic / 2, a.y + 3), 6, pic * 0.55f, h - 6,
                      IM_COL32(0xFF, 0xD8, 0x80, 0x38));
            RoundFill(dl, ImVec2(a.x + 8 + pic / 2 - 9, a.y + 1), ImVec2(a.x + 8 + pic / 2 + 9, a.y + 4),
                      palette::Accent, 1);
        } else {
            dl->AddRect(a, b, palette::Disabled, 8, 0, 1);
        }
        // The furniture comes after the cone, so the light shows behind and around it and does not
        // tint it.
        DrawRoomFurniture(dl, room.id, ImVec2(a.x + 8, a.y + (h - pic) / 2), pic, room.lit);
        const float tx = a.x + 8 + pic + 8;
        if (room.lit) {
            FittedText(dl, ImVec2(tx, a.y + 4), ImVec2(b.x - 6, b.y - 4), room.name, palette::Text, 0.95f);
        } else {
            // A locked room's name keeps to the upper 55 percent of the tile, which leaves the
            // rest for the level line.
            FittedText(dl, ImVec2(tx, a.y + 4), ImVec2(b.x - 6, a.y + h * 0.55f), room.name, palette::TextDim,
                       0.9f);
            const std::string when =
                FormatComposite(UiText("gym.room.locked", "From level {0}"), {room.level});
            ImVec2 la(tx, a.y + h * 0.55f);
            if (icons) {
                // The padlock beside the level the room opens at.
                char lock[5] = {};
                // The encoder writes up to four bytes and a terminator, hence the buffer of five.
                ImTextCharToUtf8(lock, icon::Lock);
                dl->AddText(icons, 14, ImVec2(la.x, la.y + 2), palette::TextDim, lock);
                // The text moves over only when the padlock was drawn: 14 pixels for the glyph's
                // size and 2 for the space. Without the icon font it starts at the name's left
                // edge.
                la.x += 16;
            }
            FittedText(dl, la, ImVec2(b.x - 6, b.y - 4), when, palette::TextDim, 0.8f);
        }
        // The tile's index is compared with the moment's room, so `rooms` must keep the order in
        // which the lit ones were counted. k runs from 1 down to 0.
        if (const float k = moment.Intensity(static_cast<int>(i), time); k > 0) {
            // The new room's moment: the tile flares gold, sparks at its corners, then settles.
            const float pulse = 0.6f + 0.4f * std::cos((time - moment.start) * 9.0f);
            // The pulse swings between 0.2 and 1 about every 0.7 seconds and starts at its peak.
            // The alpha therefore begins at 80 of 255, and the name stays readable beneath.
            RoundFill(dl, a, b, IM_COL32(0xF2, 0xB2, 0x33, static_cast<int>(0x50 * k * pulse)), 8);
            // The frame spreads as it fades: at k = 0.5 it stands 3 pixels outside the tile, 3
            // pixels thick and at half alpha. Its limit of 6 stays within the gap of 8.
            const float grow = (1.0f - k) * 6.0f;
            dl->AddRect(ImVec2(a.x - grow, a.y - grow), ImVec2(b.x + grow, b.y + grow),
                        IM_COL32(0xF2, 0xB2, 0x33, static_cast<int>(0xFF * k)), 10, 0, 2.0f + 2.0f * k);
            const ImU32 spark = IM_COL32(0xFF, 0xF0, 0xC0, static_cast<int>(0xFF * k));
            Sparkle(dl, ImVec2(a.x - grow, a.y - grow), 5 + 3 * k, spark);
            Sparkle(dl, ImVec2(b.x + grow, a.y - grow), 5 + 3 * k, spark);
            Sparkle(dl, ImVec2(b.x + grow, b.y + grow), 5 + 3 * k, spark);
            Sparkle(dl, ImVec2(a.x - grow, b.y + grow), 5 + 3 * k, spark);
        }
    }
    // Rounds up, so an odd last room takes a full row: 5 rooms make 3 rows, 216 pixels with the
    // gap below the last. No rooms give 0.
    const std::size_t rows = (rooms.size() + 1) / 2;
    return static_cast<float>(rows) * (h + gap);
}

}  // namespace ringcraft
