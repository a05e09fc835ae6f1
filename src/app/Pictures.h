// The picture cache: every picture id the screens name, drawn by code once and kept as a texture.
#pragma once
#include <map>
#include <string>

#include "app/PictureArt.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ringcraft {

// How a picture id looks: "boxer.portrait:12" takes the boxer's nationality, gender, division and card level.
PortraitLook LookForPicture(const std::string& kind, int number);

class PictureCache {
  public:
    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The texture of a picture id; null for an empty or unknown one. Besides the game's own ids the renderer
    // asks for "pack:N", "pack.grey:N", "hand:0" and "flag.nation:N".
    SDL_Texture* Get(const std::string& id);
    // The wide pictures (cards, packs, flags) are not square: width over height.
    static float Aspect(const std::string& id);
    std::size_t Size() const { return cache_.size(); }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    SDL_Texture* Upload(const Canvas& canvas);
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> cache_;
};

}  // namespace ringcraft
