// The fight night drawn by code: the arena with its crowd, the ring, and the two silhouettes posed from joint
// tables for the five builds (the fight screen moves them between poses, see FightMotion).
#pragma once
#include <imgui.h>

#include <array>
#include <functional>
#include <string>

#include "ui/widgets/FighterSilhouette.h"

namespace ringcraft {

// Where a body part is, in a box one unit tall (0 head top, 1 feet), facing right.
struct Pose {
    ImVec2 head, chest, pelvis, frontElbow, frontGlove, rearElbow, rearGlove, frontKnee, frontFoot, rearKnee,
        rearFoot;
};
// By SilhouettePosition.
const std::array<Pose, kSilhouettePositionCount>& PoseTable();
// Joint by joint, `t` of the way from `a` (0) to `b` (1).
Pose BlendPoses(const Pose& a, const Pose& b, float t);

enum class Build { Welter, Middle, Cruiser, Heavy, Women };
// From the silhouette's authored name ("playerWelter", "opponentWomen").
Build BuildOf(const std::string& silhouetteName);

// One figure standing on `feet` (bottom centre), `height` tall; mirrored faces left. `tight` draws the limbs
// in short pieces and the round parts as fans from their centres: the same to the eye, and a fraction of the
// work for a software rasteriser, which visits every pixel of each triangle's bounding box.
void DrawFigure(ImDrawList* dl, const Pose& pose, Build build, ImVec2 feet, float height, bool mirrored,
                ImU32 gloveColor, ImU32 trunksColor, float opacity, bool tight = false);
// A filled circle as a fan from its centre with a one-pixel fringe: each triangle's bounding box hugs its own
// sliver, where ImGui's fan from a point on the rim gives every triangle a box as big as the circle's.
void TightDisc(ImDrawList* dl, ImVec2 centre, float radius, ImU32 color);
// Where the point `p` of a pose lands on screen for a figure drawn as DrawFigure draws it.
ImVec2 FigurePoint(ImVec2 p, Build build, ImVec2 feet, float height, bool mirrored);
// The arena, crowd and ring filling [min, max]; `excitement` 0..1 makes the crowd stand up and flash.
void DrawArena(ImDrawList* dl, ImVec2 min, ImVec2 max, float time, float excitement);

// The arena in its layers, so the parts that never move can be drawn once and kept: the back (roof, lights,
// apron and canvas), the crowd between, and the posts and ropes in front.
void DrawArenaBack(ImDrawList* dl, ImVec2 min, ImVec2 max);
void DrawArenaFront(ImDrawList* dl, ImVec2 min, ImVec2 max);
float ArenaRingTop(ImVec2 min, ImVec2 max);
inline constexpr int kCrowdRows = 6;
float CrowdRadius(int row);
// The crowd's clothes and faces come in a few tones a row, from the darkest (0) up.
inline constexpr int kCrowdTones = 32;
struct CrowdColors {
    ImU32 head, body;
};
CrowdColors CrowdTone(int row, int tone);
// Every member of the crowd as it stands at `time`: the row, the head's centre and the tone (CrowdTone).
using CrowdMember = std::function<void(int row, ImVec2 head, int tone)>;
using CrowdFlash = std::function<void(ImVec2 at)>;
void EachCrowdMember(ImVec2 min, ImVec2 max, float time, float excitement, const CrowdMember& member,
                     const CrowdFlash& flash);
void DrawCrowdHead(ImDrawList* dl, ImVec2 centre, float r, ImU32 color);
void DrawCrowdBody(ImDrawList* dl, ImVec2 headCentre, float r, ImU32 color);
// A camera flash in the crowd, and how far it reaches from its centre.
void DrawCrowdFlash(ImDrawList* dl, ImVec2 centre);
inline constexpr float kCrowdFlashRadius = 2.5f;

}  // namespace ringcraft
