// Hands ImGui's draw lists to an SDL renderer, each command with only the vertices it uses.
#pragma once
#include <imgui.h>

struct SDL_Renderer;

namespace ringcraft {

// As the SDL_Renderer backend's RenderDrawData, but SDL checks every vertex it is given on each call, and
// the backend gives every command the rest of its list: a list of many commands (each picture, each clip)
// cost that many passes over the whole buffer. Here each command passes just its own range.
void SubmitDrawData(SDL_Renderer* renderer, const ImDrawData* data);

}  // namespace ringcraft
