// The gym's floor plan drawn by code: one tile per room with its furniture, lit when the gym's level has it,
// dark with its opening level when not, and the moment a room switches on (a gold flash that fades).
#pragma once
#include <imgui.h>

#include <string>
#include <vector>

namespace ringcraft {

struct GymRoomTile {
    std::string id;    // "ring", "heavyBags", ...: the last part of the room's control id
    std::string name;  // the room's name as the screen gives it
    int level = 1;     // the level that switches it on
    bool lit = false;
};

// What the renderer remembers between frames about the gym: the rooms it last saw lit, and the room that
// switched on last with the time it did.
struct GymMoment {
    int seenLit = -1;  // -1: the gym not drawn yet
    int room = -1;
    float start = 0;
    // Takes in this frame's count of lit rooms; a count that grew while the player can see it starts the
    // moment for the newest room.
    void Observe(int litCount, bool visible, float time);
    // 1 at the moment's start, falling to 0 when it is over; 0 for every other room.
    float Intensity(int room, float time) const;
    static constexpr float kSeconds = 2.4f;
};

// One room's furniture in the square [min, min + size]: coloured when lit, a grey outline of it when not.
void DrawRoomFurniture(ImDrawList* dl, const std::string& roomId, ImVec2 min, float size, bool lit);
// The floor plan, two rooms a row, from the cursor across `width`; returns the height used.
float DrawGymFloor(ImDrawList* dl, ImVec2 origin, float width, const std::vector<GymRoomTile>& rooms,
                   const GymMoment& moment, float time);

}  // namespace ringcraft
