// The fight scene: arena, crowd, ring and posed silhouettes.
#include "app/FightArt.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/widgets/FighterSilhouette.h"

namespace ringcraft {

namespace {

// Draws a fight scene into an ImGui draw list from joint tables and proportions of a rectangle. A
// pose, straight from the table or mixed from two, has its joints scaled, mirrored and placed on
// screen by FigurePoint, and DrawFigure joins the results with limbs, quads and discs. The arena
// is layered as backdrop, crowd, then posts and ropes, with ArenaRingTop as the height the layers
// share. Nothing sorts by depth, so whatever is drawn later covers what came before. Nothing is
// remembered between calls beyond constant tables: motion comes from the pose, time and excitement
// passed in.
struct BuildShape {
    float width;  // horizontal stretch
    // Scaled by the figure's height alone, not by width: a heavy 200 tall has limbs 200 * 0.062 =
    // 12.4 thick.
    float limb;   // limb thickness, in heights
    // Passes through FigurePoint, so width stretches it too: a heavy 200 tall gets 0.105 * 1.10 *
    // 200 = 23.1 on either side of the spine.
    float torso;  // half width of the chest, in heights
};
// Indexed by the Build enum's value with no bounds check, so the rows must keep the enum's order
// and a new build needs a row here.
constexpr BuildShape kBuilds[] = {
    {0.88f, 0.042f, 0.07f},   // welter
    {0.95f, 0.048f, 0.08f},   // middle
    {1.02f, 0.054f, 0.09f},   // cruiser
    {1.10f, 0.062f, 0.105f},  // heavy
    {0.86f, 0.040f, 0.066f},  // women
};

// Scales the alpha and leaves the colour bits alone. The product is cut to a whole number: 0xFF at
// opacity 0.5 gives 127. Clamping keeps an opacity above 1 from spilling out of the alpha byte.
ImU32 Fade(ImU32 c, float opacity) {
    int a = static_cast<int>(((c >> IM_COL32_A_SHIFT) & 0xFF) * std::clamp(opacity, 0.0f, 1.0f));
    return (c & ~IM_COL32_A_MASK) | (static_cast<ImU32>(a) << IM_COL32_A_SHIFT);
}

}  // namespace

// The disc is a solid fan out to r - aa and a ring from there to r + aa that fades to nothing, so
// the edge is centred on the radius asked for.
void TightDisc(ImDrawList* dl, ImVec2 c, float r, ImU32 color) {
    if ((color & IM_COL32_A_MASK) == 0 || r < 0.5f) return;
    const float scale = ImGui::GetIO().FontGlobalScale;
    const float aa = (scale > 0 ? scale : 1.0f) * 0.5f;  // half a pixel, in canvas units
    const int n = std::clamp(dl->_CalcCircleAutoSegmentCount(r), 8, 64);
    const ImVec2 uv = dl->_Data->TexUvWhitePixel;
    // Same colour with zero alpha, so across the fringe just the opacity falls and the edge does
    // not darken toward black.
    const ImU32 clear = color & ~IM_COL32_A_MASK;
    // The counts must match the writes below exactly: three indices a sliver for the fan and six
    // for the fringe, one centre vertex and two a spoke. With n = 8 that is 72 indices and 17
    // vertices.
    dl->PrimReserve(n * 9, 1 + 2 * n);
    // Read after PrimReserve, which may start a new vertex range and reset this index, and before
    // PrimWriteVtx, which advances it.
    const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(c, uv, color);
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const ImVec2 d(std::cos(a), std::sin(a));
        // Spoke i puts its inner vertex at base + 1 + 2i and its outer one right after it; both
        // index loops rely on this layout.
        dl->PrimWriteVtx(ImVec2(c.x + d.x * (r - aa), c.y + d.y * (r - aa)), uv, color);
        dl->PrimWriteVtx(ImVec2(c.x + d.x * (r + aa), c.y + d.y * (r + aa)), uv, clear);
    }
    // The solid fan first and the fringe after it: the renderer hands each run of solid or soft triangles
    // over in one call, and interleaved they would be a call a triangle.
    for (int i = 0; i < n; ++i) {
        // Wraps the last sliver back to spoke 0, closing the circle.
        const int j = (i + 1) % n;
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + 2 * i));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + 2 * j));
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const auto in0 = static_cast<ImDrawIdx>(base + 1 + 2 * i), out0 = static_cast<ImDrawIdx>(in0 + 1);
        const auto in1 = static_cast<ImDrawIdx>(base + 1 + 2 * j), out1 = static_cast<ImDrawIdx>(in1 + 1);
        dl->PrimWriteIdx(in0);
        dl->PrimWriteIdx(out0);
        dl->PrimWriteIdx(out1);
        dl->PrimWriteIdx(in0);
        dl->PrimWriteIdx(out1);
        dl->PrimWriteIdx(in1);
    }
}

// Built once, on the first call, and shared by reference afterwards. Rows are found by the
// SilhouettePosition value, so their order must follow that enum; a missing row would compile and
// leave all its joints at zero. Coordinates may leave the unit box: the raised gloves of victory
// sit at y = -0.04, above the head.
const std::array<Pose, kSilhouettePositionCount>& PoseTable() {
    // head, chest, pelvis, front elbow, front glove, rear elbow, rear glove, front knee, front foot, rear
    // knee, rear foot
    static const std::array<Pose, kSilhouettePositionCount> table{{
        {{0.00f, 0.07f},
         {0.00f, 0.21f},
         {0.00f, 0.50f},
         {0.14f, 0.26f},
         {0.28f, 0.22f},
         {0.10f, 0.30f},
         {0.26f, 0.26f},
         {0.06f, 0.74f},
         {0.08f, 0.99f},
         {-0.06f, 0.74f},
         {-0.08f, 0.99f}},  // initialGreeting
        {{0.02f, 0.08f},
         {0.00f, 0.22f},
         {-0.02f, 0.50f},
         {0.12f, 0.32f},
         {0.16f, 0.20f},
         {0.04f, 0.34f},
         {0.08f, 0.18f},
         {0.10f, 0.72f},
         {0.14f, 0.98f},
         {-0.10f, 0.72f},
         {-0.16f, 0.98f}},  // boxingStance
        {{0.05f, 0.14f},
         {0.02f, 0.27f},
         {-0.03f, 0.53f},
         {0.10f, 0.42f},
         {0.12f, 0.32f},
         {0.06f, 0.44f},
         {0.09f, 0.30f},
         {0.12f, 0.74f},
         {0.14f, 0.98f},
         {-0.10f, 0.74f},
         {-0.16f, 0.98f}},  // coverDown
        {{0.03f, 0.10f},
         {0.01f, 0.24f},
         {-0.02f, 0.51f},
         {0.12f, 0.26f},
         {0.10f, 0.10f},
         {0.08f, 0.28f},
         {0.06f, 0.11f},
         {0.10f, 0.72f},
         {0.14f, 0.98f},
         {-0.10f, 0.72f},
         {-0.16f, 0.98f}},  // coverUp
        {{0.05f, 0.09f},
         {0.03f, 0.22f},
         {-0.02f, 0.50f},
         {0.20f, 0.20f},
         {0.36f, 0.18f},
         {0.05f, 0.34f},
         {0.09f, 0.18f},
         {0.13f, 0.72f},
         {0.18f, 0.98f},
         {-0.10f, 0.72f},
         {-0.16f, 0.98f}},  // jab
        {{0.00f, 0.13f},
         {0.01f, 0.25f},
         {-0.02f, 0.51f},
         {0.18f, 0.24f},
         {0.34f, 0.22f},
         {0.03f, 0.36f},
         {0.05f, 0.22f},
         {0.12f, 0.72f},
         {0.17f, 0.98f},
         {-0.10f, 0.72f},
         {-0.16f, 0.98f}},  // jabToLeft
        {{0.08f, 0.11f},
         {0.04f, 0.23f},
         {-0.01f, 0.50f},
         {0.20f, 0.18f},
         {0.35f, 0.14f},
         {0.06f, 0.34f},
         {0.10f, 0.19f},
         {0.13f, 0.72f},
         {0.18f, 0.98f},
         {-0.10f, 0.72f},
         {-0.16f, 0.98f}},  // jabToRight
        {{-0.08f, 0.10f},
         {-0.05f, 0.23f},
         {-0.03f, 0.50f},
         {0.04f, 0.32f},
         {0.06f, 0.20f},
         {-0.02f, 0.34f},
         {0.00f, 0.20f},
         {0.08f, 0.72f},
         {0.14f, 0.98f},
         {-0.12f, 0.72f},
         {-0.18f, 0.98f}},  // leanBack
        {{0.06f, 0.14f},
         {0.03f, 0.26f},
         {-0.02f, 0.52f},
         {0.14f, 0.40f},
         {0.26f, 0.38f},
         {0.05f, 0.34f},
         {0.09f, 0.20f},
         {0.12f, 0.73f},
         {0.16f, 0.98f},
         {-0.10f, 0.73f},
         {-0.16f, 0.98f}},  // leftHookToBody
        {{0.06f, 0.14f},
         {0.03f, 0.26f},
         {-0.02f, 0.52f},
         {0.12f, 0.32f},
         {0.16f, 0.20f},
         {0.16f, 0.42f},
         {0.28f, 0.38f},
         {0.12f, 0.73f},
         {0.16f, 0.98f},
         {-0.08f, 0.73f},
         {-0.12f, 0.98f}},  // rightHookToBody
        {{0.07f, 0.12f},
         {0.05f, 0.24f},
         {-0.01f, 0.51f},
         {0.10f, 0.34f},
         {0.12f, 0.24f},
         {0.14f, 0.12f},
         {0.30f, 0.16f},
         {0.13f, 0.72f},
         {0.18f, 0.98f},
         {-0.07f, 0.72f},
         {-0.11f, 0.97f}},  // overhand
        {{0.06f, 0.09f},
         {0.04f, 0.22f},
         {-0.01f, 0.50f},
         {0.10f, 0.34f},
         {0.12f, 0.22f},
         {0.20f, 0.21f},
         {0.38f, 0.19f},
         {0.13f, 0.72f},
         {0.18f, 0.98f},
         {-0.06f, 0.72f},
         {-0.10f, 0.97f}},  // straight
        {{0.05f, 0.12f},
         {0.03f, 0.25f},
         {-0.02f, 0.53f},
         {0.12f, 0.34f},
         {0.14f, 0.22f},
         {0.14f, 0.38f},
         {0.22f, 0.20f},
         {0.12f, 0.74f},
         {0.16f, 0.98f},
         {-0.09f, 0.74f},
         {-0.14f, 0.98f}},  // uppercut
        {{0.00f, 0.08f},
         {0.00f, 0.22f},
         {0.00f, 0.50f},
         {0.10f, 0.10f},
         {0.14f, -0.04f},
         {-0.10f, 0.10f},
         {-0.14f, -0.04f},
         {0.07f, 0.74f},
         {0.10f, 0.99f},
         {-0.07f, 0.74f},
         {-0.10f, 0.99f}},  // victory
        {{0.02f, 0.20f},
         {-0.02f, 0.30f},
         {-0.04f, 0.55f},
         {0.04f, 0.44f},
         {0.08f, 0.56f},
         {-0.06f, 0.44f},
         {-0.04f, 0.58f},
         {0.08f, 0.78f},
         {0.10f, 0.99f},
         {-0.12f, 0.78f},
         {-0.14f, 0.99f}},  // loose
        {{0.10f, 0.40f},
         {0.06f, 0.52f},
         {-0.04f, 0.76f},
         {0.14f, 0.70f},
         {0.18f, 0.93f},
         {0.04f, 0.72f},
         {0.08f, 0.95f},
         {0.14f, 0.80f},
         {0.16f, 0.99f},
         {0.02f, 0.99f},
         {-0.16f, 0.99f}},  // knockedDown: on one knee, gloves on the canvas
    }};
    return table;
}

// `t` is not clamped, and the knock-down needs that: its easing peaks at 1.06, which carries the
// joints slightly past the target and back as the bounce.
Pose BlendPoses(const Pose& a, const Pose& b, float t) {
    auto mix = [t](ImVec2 p, ImVec2 q) { return ImVec2(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t); };
    // Filled by position, so the order must be that of Pose's fields; all are the same type and
    // the compiler would not notice a swap.
    return {mix(a.head, b.head),
            mix(a.chest, b.chest),
            mix(a.pelvis, b.pelvis),
            mix(a.frontElbow, b.frontElbow),
            mix(a.frontGlove, b.frontGlove),
            mix(a.rearElbow, b.rearElbow),
            mix(a.rearGlove, b.rearGlove),
            mix(a.frontKnee, b.frontKnee),
            mix(a.frontFoot, b.frontFoot),
            mix(a.rearKnee, b.rearKnee),
            mix(a.rearFoot, b.rearFoot)};
}

// Pose y runs down from the head, so y = 1 lands on the feet and y = 0 a full height above. A
// heavy 200 tall at feet (300, 400) with p = (0.36, 0.18) gives x = 300 + 0.36 * 1.10 * 200 =
// 379.2, or 220.8 mirrored, and y = 400 - 0.82 * 200 = 236.
ImVec2 FigurePoint(ImVec2 p, Build build, ImVec2 feet, float height, bool mirrored) {
    const float x = p.x * kBuilds[static_cast<int>(build)].width * (mirrored ? -1.0f : 1.0f);
    return ImVec2(feet.x + x * height, feet.y - (1.0f - p.y) * height);
}

// The match is case-sensitive and the first hit wins, so a name with both Women and Heavy is
// Women. Anything unmatched, the empty name included, becomes Welter.
Build BuildOf(const std::string& name) {
    if (name.find("Women") != std::string::npos) return Build::Women;
    if (name.find("Heavy") != std::string::npos) return Build::Heavy;
    if (name.find("Cruiser") != std::string::npos) return Build::Cruiser;
    if (name.find("Middle") != std::string::npos) return Build::Middle;
    return Build::Welter;
}

void DrawFigure(ImDrawList* dl, const Pose& pose, Build build, ImVec2 feet, float height, bool mirrored,
                ImU32 gloveColor, ImU32 trunksColor, float opacity, bool tight) {
    if (opacity <= 0.01f) return;
    const BuildShape& b = kBuilds[static_cast<int>(build)];
    // Joints stay in pose units until they pass through here, so the drawing below is written
    // facing right and mirroring happens in one place.
    auto at = [&](ImVec2 p) { return FigurePoint(p, build, feet, height, mirrored); };
    const ImU32 body = Fade(IM_COL32(0x0B, 0x0C, 0x12, 0xFF), opacity);
    const ImU32 rim = Fade(IM_COL32(0x5A, 0x62, 0x80, 0xFF), opacity);
    const float limb = b.limb * height;
    auto disc = [&](ImVec2 c, float r, ImU32 color) {
        if (tight)
            TightDisc(dl, c, r, color);
        else
            dl->AddCircleFilled(c, r, color);
    };
    // A limb is a rim line two units wider than the body line laid over it, which leaves an
    // outline one unit wide on both sides. The discs at the ends round the joint and hide the rim
    // where two bones meet.
    auto bone = [&](ImVec2 a, ImVec2 c, float t) {
        ImVec2 pa = at(a), pc = at(c);
        // The software rasteriser tests every pixel of a triangle's bounding box, and a long slanted limb's
        // box is mostly empty: in pieces about as long as the limb is thick, the boxes hug the limb.
        const float length = std::hypot(pc.x - pa.x, pc.y - pa.y);
        // A piece is about 5% of the height, close to the limb thickness of the builds. At height
        // 200 a piece is 10, so a limb 47 long is cut in 4. A limb shorter than one piece still
        // needs the minimum of 1, as the count is a divisor below.
        const int pieces = tight ? std::clamp(static_cast<int>(length / (0.05f * height)), 1, 8) : 1;
        auto point = [&](int i) {
            const float f = static_cast<float>(i) / static_cast<float>(pieces);
            return ImVec2(pa.x + (pc.x - pa.x) * f, pa.y + (pc.y - pa.y) * f);
        };
        // The whole rim goes down before any of the body; otherwise the rim of one piece could
        // paint over the body of the piece before it where they meet.
        for (int i = 0; i < pieces; ++i) dl->AddLine(point(i), point(i + 1), rim, t + 2.0f);
        for (int i = 0; i < pieces; ++i) dl->AddLine(point(i), point(i + 1), body, t);
        disc(pa, t * 0.5f, body);
        disc(pc, t * 0.5f, body);
    };
    // The rear limbs first, behind the torso.
    bone(pose.pelvis, pose.rearKnee, limb * 1.15f);
    bone(pose.rearKnee, pose.rearFoot, limb);
    bone(pose.chest, pose.rearElbow, limb * 0.9f);
    bone(pose.rearElbow, pose.rearGlove, limb * 0.85f);
    // Slightly smaller and fainter than the front glove, so it reads as the farther one.
    disc(at(pose.rearGlove), limb * 1.05f, Fade(gloveColor, opacity * 0.85f));
    // Torso as one convex quad: shoulders to hips.
    const float t = b.torso;
    ImVec2 sh(pose.chest.x, pose.chest.y), hp(pose.pelvis.x, pose.pelvis.y);
    ImVec2 quad[4] = {at({sh.x - t, sh.y}), at({sh.x + t, sh.y}), at({hp.x + t * 0.75f, hp.y}),
                      at({hp.x - t * 0.75f, hp.y})};
    // Mirroring turns the corners counter-clockwise, and ImGui's anti-aliased fill expects
    // clockwise order to put its soft edge outside the shape. Swapping both pairs restores it.
    if (mirrored) std::swap(quad[0], quad[1]), std::swap(quad[2], quad[3]);
    dl->AddConvexPolyFilled(quad, 4, body);
    dl->AddPolyline(quad, 4, rim, ImDrawFlags_Closed, 1.5f);
    // Trunks over the hips.
    ImVec2 trunks[4] = {at({hp.x - t * 0.85f, hp.y - 0.06f}), at({hp.x + t * 0.85f, hp.y - 0.06f}),
                        at({hp.x + t * 0.95f, hp.y + 0.12f}), at({hp.x - t * 0.95f, hp.y + 0.12f})};
    if (mirrored) std::swap(trunks[0], trunks[1]), std::swap(trunks[2], trunks[3]);
    // Wider than the hips of the torso quad, so its lower corners are covered. The rear thigh is
    // already beneath; the front thigh is drawn later, over the trunks.
    dl->AddConvexPolyFilled(trunks, 4, Fade(trunksColor, opacity));
    // Neck and head.
    bone(pose.chest, {(pose.chest.x + pose.head.x) * 0.5f, (pose.chest.y + pose.head.y) * 0.5f + 0.02f},
         limb);
    ImVec2 head = at({pose.head.x, pose.head.y + 0.02f});
    disc(head, 0.062f * height, rim);
    // One unit smaller than the rim disc under it, which leaves a thin outline like that of the
    // limbs.
    disc(head, 0.062f * height - 1.0f, body);
    // Poses face right, so a negative x offset is behind the head; at() moves it to the other side
    // for a mirrored figure.
    if (build == Build::Women) disc(at({pose.head.x - 0.07f, pose.head.y + 0.03f}), 0.03f * height, body);
    // Front limbs over the torso.
    bone(pose.pelvis, pose.frontKnee, limb * 1.15f);
    bone(pose.frontKnee, pose.frontFoot, limb);
    bone(pose.chest, pose.frontElbow, limb * 0.9f);
    bone(pose.frontElbow, pose.frontGlove, limb * 0.85f);
    disc(at(pose.frontGlove), limb * 1.1f, Fade(gloveColor, opacity));
}

void DrawArenaBack(ImDrawList* dl, ImVec2 min, ImVec2 max) {
    const float w = max.x - min.x, h = max.y - min.y;
    dl->AddRectFilledMultiColor(min, max, IM_COL32(0x08, 0x09, 0x10, 0xFF), IM_COL32(0x08, 0x09, 0x10, 0xFF),
                                IM_COL32(0x1A, 0x16, 0x22, 0xFF), IM_COL32(0x1A, 0x16, 0x22, 0xFF));
    // Spotlight cones from the roof.
    for (float x : {0.25f, 0.75f}) {
        // Both cones share one base, from 20% to 80% of the width, so their faint light adds up
        // where they cross. They end at 72% of the height, but the opaque apron drawn next covers
        // them from the ring's top down.
        ImVec2 cone[3] = {ImVec2(min.x + w * x, min.y), ImVec2(min.x + w * 0.8f, min.y + h * 0.72f),
                          ImVec2(min.x + w * 0.2f, min.y + h * 0.72f)};
        dl->AddConvexPolyFilled(cone, 3, IM_COL32(0xFF, 0xF0, 0xC8, 0x12));
    }
    // The ring's apron and canvas.
    const float top = ArenaRingTop(min, max), bottom = max.y - h * 0.06f;
    // For a rectangle 1000 tall starting at 0, the apron runs from 550 to 940 and narrows upward
    // for depth. The canvas is inset to 570 and 910, which leaves a blue border, and the strip
    // below 940 is the ring's front face.
    ImVec2 apron[4] = {ImVec2(min.x + w * 0.02f, bottom), ImVec2(min.x + w * 0.14f, top),
                       ImVec2(min.x + w * 0.86f, top), ImVec2(min.x + w * 0.98f, bottom)};
    dl->AddConvexPolyFilled(apron, 4, IM_COL32(0x2C, 0x4A, 0x8C, 0xFF));
    ImVec2 canvas[4] = {
        ImVec2(min.x + w * 0.06f, bottom - h * 0.03f), ImVec2(min.x + w * 0.16f, top + h * 0.02f),
        ImVec2(min.x + w * 0.84f, top + h * 0.02f), ImVec2(min.x + w * 0.94f, bottom - h * 0.03f)};
    dl->AddConvexPolyFilled(canvas, 4, IM_COL32(0xD8, 0xD4, 0xC8, 0xFF));
    dl->AddRectFilled(ImVec2(min.x + w * 0.02f, bottom), ImVec2(min.x + w * 0.98f, max.y),
                      IM_COL32(0x1C, 0x2E, 0x58, 0xFF));
}

// The backdrop, the crowd's clip and the ropes all take their height from here, so they move
// together when the fraction changes.
float ArenaRingTop(ImVec2 min, ImVec2 max) { return min.y + (max.y - min.y) * 0.55f; }

// Rows lower on screen are nearer and larger: 5.0 for row 0 up to 9.5 for row 5. The size does not
// scale with the arena.
float CrowdRadius(int row) { return 5.0f + static_cast<float>(row) * 0.9f; }

CrowdColors CrowdTone(int row, int tone) {
    // Clamping bounds the shade to 34 up to 34 + 31 + 30 = 95. The channels subtract as much as 12
    // and add up to 8, so they stay within a byte.
    const int shade = 0x22 + std::clamp(tone, 0, kCrowdTones - 1) + std::clamp(row, 0, kCrowdRows - 1) * 6;
    return {IM_COL32(shade, shade - 6, shade + 8, 0xFF), IM_COL32(shade - 8, shade - 12, shade, 0xFF)};
}

// The seed restarts on each call, so the same arguments give the same crowd and positions need no
// storage. Draws run on from row to row: a change in width alters the number of heads and
// reshuffles those after it.
void EachCrowdMember(ImVec2 min, ImVec2 max, float time, float excitement, const CrowdMember& member,
                     const CrowdFlash& flash) {
    const float h = max.y - min.y;
    // Rows of heads, seeded so they stay put, bobbing with the excitement.
    std::uint32_t seed = 12345;
    // Steps five times a second: time 1.3 gives 6 * 7919 = 47514. It is added to a drawn number
    // rather than to the seed, so flashes change while heads keep their places. Negative time is
    // held at 0 because converting a negative float to unsigned is undefined.
    const auto twinkle = static_cast<std::uint32_t>(std::max(0.0f, std::floor(time * 5.0f))) * 7919u;
    auto next = [&] {
        // Relies on unsigned wraparound. The low bits of such a generator repeat quickly, so they
        // are dropped before callers take a remainder.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // Back to front, so nearer rows cover those behind. Centres lie between 12% and 49.5% of the
    // height, above the ring's top at 55%.
    for (int row = 0; row < kCrowdRows; ++row) {
        const float y = min.y + h * (0.12f + 0.075f * static_cast<float>(row));
        const float r = CrowdRadius(row);
        // Starts and ends a radius outside the rectangle so the edges have no gaps.
        for (float x = min.x - r; x < max.x + r; x += r * 2.1f) {
            // One draw serves twice: it shifts the head by up to a radius and sets the phase of
            // its bob, so neighbours do not move in step.
            float jitter = static_cast<float>(next() % 100) / 100.0f;
            float bob = excitement * 3.0f * std::sin(time * 9.0f + jitter * 6.28f);
            member(row, ImVec2(x + jitter * r, y + bob), static_cast<int>(next() % kCrowdTones));
            // Camera flashes over an excited crowd, a different few every fifth of a second and three times
            // as many when it is on its feet. (A crowd that crosses 0.5 draws once more a head and moves
            // along: the fight keeps it above.)
            if (excitement > 0.5f && (next() + twinkle) % (excitement > 0.9f ? 13u : 40u) == 0)
                flash(ImVec2(x, y - r));
        }
    }
}

void DrawCrowdHead(ImDrawList* dl, ImVec2 centre, float r, ImU32 color) {
    dl->AddCircleFilled(centre, r, color);
}

void DrawCrowdBody(ImDrawList* dl, ImVec2 headCentre, float r, ImU32 color) {
    // Begins above the chin, which is a full radius below the centre, so head and body overlap
    // without a gap.
    dl->AddRectFilled(ImVec2(headCentre.x - r, headCentre.y + r * 0.6f),
                      ImVec2(headCentre.x + r, headCentre.y + r * 2.4f), color, r * 0.5f);
}

void DrawCrowdFlash(ImDrawList* dl, ImVec2 centre) {
    dl->AddCircleFilled(centre, kCrowdFlashRadius, IM_COL32(0xFF, 0xFF, 0xFF, 0xC0));
}

void DrawArenaFront(ImDrawList* dl, ImVec2 min, ImVec2 max) {
    const float w = max.x - min.x, h = max.y - min.y;
    const float top = ArenaRingTop(min, max);
    // Posts and three ropes.
    const ImU32 ropes[3] = {IM_COL32(0xD8, 0x30, 0x30, 0xFF), IM_COL32(0xF0, 0xF0, 0xF0, 0xFF),
                            IM_COL32(0x30, 0x50, 0xD0, 0xFF)};
    for (float px : {0.14f, 0.86f})
        dl->AddRectFilled(ImVec2(min.x + w * px - 4, top - h * 0.3f),
                          ImVec2(min.x + w * px + 4, top + h * 0.02f), IM_COL32(0xB0, 0xB0, 0xB8, 0xFF), 2);
    for (int i = 0; i < 3; ++i) {
        // Counted from the lowest rope up, so the colours run red, white, blue from bottom to top,
        // at 8%, 16% and 24% of the height above the ring's top. The posts reach 30%.
        float y = top - h * (0.08f + 0.08f * static_cast<float>(i));
        dl->AddLine(ImVec2(min.x + w * 0.14f, y), ImVec2(min.x + w * 0.86f, y), ropes[i], 3.0f);
    }
}

void DrawArena(ImDrawList* dl, ImVec2 min, ImVec2 max, float time, float excitement) {
    DrawArenaBack(dl, min, max);
    // The crowd stands behind the ring: clipped at its top edge.
    dl->PushClipRect(min, ImVec2(max.x, ArenaRingTop(min, max)), true);
    // Both callbacks capture locals by reference, which holds because they are called before this
    // returns. In a low arena the clip matters: at height 200 the last row's bodies reach about
    // 122 while the ring's top is at 110.
    EachCrowdMember(
        min, max, time, excitement,
        [&](int row, ImVec2 c, int tone) {
            const CrowdColors colors = CrowdTone(row, tone);
            DrawCrowdHead(dl, c, CrowdRadius(row), colors.head);
            DrawCrowdBody(dl, c, CrowdRadius(row), colors.body);
        },
        [&](ImVec2 p) { DrawCrowdFlash(dl, p); });
    // Must come before the front layer, whose posts extend below the ring's top and would lose
    // their feet to the crowd's clip.
    dl->PopClipRect();
    DrawArenaFront(dl, min, max);
}

}  // namespace ringcraft
