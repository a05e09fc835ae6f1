// A part of a screen that is drawn as shapes and text every frame but reaches the canvas as one picture.
#pragma once
#include <imgui.h>

#include <cstdint>
#include <functional>

struct SDL_Renderer;
struct SDL_Texture;

namespace ringcraft {

// The software rasteriser spends most of a frame on the small triangles of text, rounded corners and
// outlines, each through a scratch picture of its own. A layer takes what `paint` draws into a list of its
// own, every frame (so the fit check still sees its texts), and draws it into a texture only when it
// differs from the last frame's: in between, the frame copies one picture. Without a renderer, or when a
// texture cannot be made, the shapes go to the frame as they are.
class LayerCache {
  public:
    explicit LayerCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // What `paint` draws inside [min, max] (screen units; from a unit further out it is cut off). `under` is
    // the colour under the box: opaque, the picture covers it and is copied without blending; with alpha 0,
    // what `paint` leaves empty shows through, and the soft edges fade into `under`'s colour.
    void Draw(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 under,
              const std::function<void(ImDrawList*)>& paint);
    // How many times the picture has been drawn again.
    int Bakes() const { return bakes_; }

  private:
    bool Bake(const ImDrawList& list, int w, int h, float density, ImU32 under);
    void Release();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int w_ = 0, h_ = 0;
    bool opaque_ = false;
    std::uint64_t key_ = 0;
    int bakes_ = 0;
    bool failed_ = false;
};

}  // namespace ringcraft
