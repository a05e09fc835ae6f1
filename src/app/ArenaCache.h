// The fight arena kept as textures: the still back drawn once, the crowd from one small picture a row.
#pragma once
#include <imgui.h>

#include <array>
#include <functional>

struct SDL_Renderer;
struct SDL_Texture;

namespace ringcraft {

// The software rasteriser pays for every triangle's bounding box, and the arena is thousands of them: the
// parts that never move are baked into a texture and drawn as one quad, and each crowd member becomes two
// tinted quads. Without a renderer (or when a texture cannot be made) it draws the arena shape by shape.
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
    // A texture of `size` canvas units at `density` pixels a unit with what `paint` draws from (0, 0);
    // `blend` false writes the shapes' own alpha, for pictures drawn later with a tint.
    SDL_Texture* Bake(ImVec2 size, float density, bool blend, const std::function<void(ImDrawList*)>& paint);

    SDL_Renderer* renderer_;
    struct Cell {
        float x = 0, w = 0, headH = 0, bodyH = 0;  // in canvas units
    };
    SDL_Texture* back_ = nullptr;
    SDL_Texture* crowd_ = nullptr;
    std::array<Cell, 6> cells_{};
    ImVec2 atlas_{1, 1};
    float bodyY_ = 0;
    ImVec2 size_{0, 0};
    float density_ = 0;
    bool failed_ = false;
};

}  // namespace ringcraft
