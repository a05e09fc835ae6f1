// The picture cache: every picture id the screens name, drawn by code once and kept as a texture.
#pragma once
#include <cstdint>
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
    // The picture drawn for exactly `w` x `h` pixels when its art can be drawn at any size (the boxer and
    // staff cards, portraits, packs), so that it is copied one to one: sharper, and several times cheaper
    // than a texture scaled up every frame. One size is kept an id (the last asked for); other pictures, or
    // a size the art cannot take, give Get(id).
    SDL_Texture* GetSized(const std::string& id, int w, int h);
    // After a frame is presented: past kSizedKept drawn-to-size pictures, those the frame did not draw go,
    // the longest unused first (a card revealed once is not kept at full size for the whole session).
    void FrameDone();
    static constexpr std::size_t kSizedKept = 24;
    // The wide pictures (cards, packs, flags) are not square: width over height.
    static float Aspect(const std::string& id);
    std::size_t Size() const { return cache_.size(); }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    struct Sized {
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t frame = 0;  // the last frame that drew it
    };
    SDL_Texture* Upload(const Canvas& canvas);
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> cache_;
    std::map<std::string, Sized> sized_;
    std::uint64_t frame_ = 0;
};

}  // namespace ringcraft
