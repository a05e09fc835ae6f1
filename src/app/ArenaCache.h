// The fight arena kept as textures: the still back drawn once, the crowd from one small picture a row.
#pragma once
#include <imgui.h>

#include <array>
#include <functional>

struct SDL_Renderer;
struct SDL_Texture;

namespace ringcraft {

// The software rasteriser pays for every triangle's bounding box, and the arena is thousands of them: the
// parts that never move are baked into a texture and drawn as one copy, and each crowd member is one small
// picture of its own colours, copied as it stands (a tinted copy takes SDL's slow per-pixel path). Without
// a renderer (or when a texture cannot be made) it draws the arena shape by shape.
class ArenaCache {
  public:
    explicit ArenaCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ArenaCache();
    ArenaCache(const ArenaCache&) = delete;
    ArenaCache& operator=(const ArenaCache&) = delete;

    // As DrawArena: the arena filling [min, max] at `time`, the crowd as excited as `excitement` (0..1).
    void Draw(ImDrawList* dl, ImVec2 min, ImVec2 max, float time, float excitement);
    bool Baked() const { return back_ != nullptr; }

  private:
    bool Prepare(ImVec2 size, float density);
    void Release();
    // A texture of `size` canvas units at `density` pixels a unit, cleared to transparent, with what `paint`
    // draws into it (through Paint); `opaque` asks for the canvas' own layout without alpha.
    SDL_Texture* Bake(ImVec2 size, float density, bool opaque, const std::function<void()>& paint);
    // Inside Bake: the shapes `paint` draws from (0, 0), handed over in `mode`.
    void Paint(ImVec2 size, int mode, const std::function<void(ImDrawList*)>& paint);

    SDL_Renderer* renderer_;
    struct Cell {
        float y = 0, w = 0, h = 0, centre = 0;  // in canvas units; `centre` the head's, from the top
    };
    SDL_Texture* back_ = nullptr;
    SDL_Texture* crowd_ = nullptr;
    std::array<Cell, 6> cells_{};  // a row of the crowd a row of the atlas, one picture a tone
    Cell flash_{};                 // a camera flash, under them
    ImVec2 atlas_{1, 1};
    ImVec2 size_{0, 0};
    float density_ = 0;
    bool failed_ = false;
};

}  // namespace ringcraft
