// The fight arena drawn from cached textures.
#include "app/ArenaCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "app/DrawSubmit.h"
#include "app/FightArt.h"

namespace ringcraft {

namespace {

// Draws the arena by copying two baked textures, the opaque back and an atlas of crowd pictures,
// instead of submitting their shapes every frame. Draw asks Prepare for textures that match the
// current size and density. Prepare bakes them through Bake, which points the renderer at a new
// texture, and Paint, which submits ImGui shapes to it. Draw then adds images to the caller's list
// and leaves the front to DrawArenaFront. After a failed bake, failed_ sends Draw to DrawArena
// instead.
constexpr int kGapPx = 2;  // between the crowd pictures, so no cell samples its neighbour

// A picture's cell, in whole pixels so it is copied one to one.
int CellPx(float units, float density) { return static_cast<int>(std::ceil(units * density)); }

}  // namespace

// Must run while the renderer still exists, because destroying an SDL renderer frees its textures
// as well.
ArenaCache::~ArenaCache() { Release(); }

void ArenaCache::Release() {
    if (back_) SDL_DestroyTexture(back_);
    if (crowd_) SDL_DestroyTexture(crowd_);
    // With both pointers null, a second call, such as the destructor's after a failed bake,
    // destroys nothing twice.
    back_ = crowd_ = nullptr;
}

// Returns a texture the caller owns, or null when it can't be created or made the target. Pixels
// are units times density, at least one: 540 units at density 1.5 give 810. The renderer's target,
// scale, colour and blend mode are read first and put back afterwards, so a bake doesn't disturb
// the drawing around it.
SDL_Texture* ArenaCache::Bake(ImVec2 size, float density, bool opaque, const std::function<void()>& paint) {
    const int pw = std::max(1, static_cast<int>(std::lround(size.x * density)));
    const int ph = std::max(1, static_cast<int>(std::lround(size.y * density)));
    // The layouts SDL copies fastest onto the canvas: its own for what covers its box, ARGB8888 to blend.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                          SDL_TEXTUREACCESS_TARGET, pw, ph);
    if (!texture)
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
    if (!texture) return nullptr;
    // The back replaces what lies under it, while the crowd has to blend because its cells are
    // transparent around the figures.
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);

    SDL_Texture* oldTarget = SDL_GetRenderTarget(renderer_);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    const bool ok = SDL_SetRenderTarget(renderer_, texture) == 0;
    if (ok) {
        // Blending is off for the fills that Prepare's crowd painter starts with: under BLEND, a
        // fill with alpha 0 would leave no colour behind.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_RenderSetScale(renderer_, density, density);
        paint();
    }
    // The target goes back before the scale, because SDL changes the scale along with the target.
    SDL_SetRenderTarget(renderer_, oldTarget);
    SDL_RenderSetScale(renderer_, sx, sy);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (!ok) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// Records the shapes in a draw list of its own, wraps it by hand in ImDrawData and submits it at
// once. Call it from within Bake's painter, where the target and the density scale are set. The
// list is on the stack, so data is valid only during this call.
void ArenaCache::Paint(ImVec2 size, int mode, const std::function<void(ImDrawList*)>& paint) {
    ImDrawList list(ImGui::GetDrawListSharedData());
    // The reset also loads the initial flags from the shared data, so a flag can only be changed
    // after it.
    list._ResetForNewFrame();
    // Untextured shapes: the line texture belongs to the font atlas.
    list.Flags &= ~ImDrawListFlags_AntiAliasedLinesUseTex;
    list.PushClipRect(ImVec2(0, 0), size);
    paint(&list);
    SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(mode));
    ImDrawList* lists[] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    data.DisplayPos = ImVec2(0, 0);
    data.DisplaySize = size;
    data.FramebufferScale = ImVec2(1, 1);
    SubmitDrawData(renderer_, &data);
}

// Keeps the textures while size and density are unchanged, otherwise drops both and bakes again.
// On false neither texture is left.
bool ArenaCache::Prepare(ImVec2 size, float density) {
    if (back_ && crowd_ && size.x == size_.x && size.y == size_.y && density == density_) return true;
    Release();
    size_ = size;
    density_ = density;
    back_ = Bake(size, density, true, [&] {
        Paint(size, SDL_BLENDMODE_BLEND, [&](ImDrawList* dl) { DrawArenaBack(dl, ImVec2(0, 0), size); });
    });

    // The crowd's atlas: a row of pictures for each row of the crowd, one a tone, each the head over the
    // body in that tone's colours.
    static_assert(std::tuple_size_v<decltype(cells_)> == kCrowdRows);
    float y = 0, width = 0;
    for (int row = 0; row < kCrowdRows; ++row) {
        const float r = CrowdRadius(row);
        Cell& c = cells_[static_cast<std::size_t>(row)];
        // Rounded up to whole pixels, then back to units: radius 10 needs 22 units, which at
        // density 1.25 is 27.5 pixels, so 28, and c.w becomes 22.4.
        c.w = static_cast<float>(CellPx(2 * r + 2, density)) / density;
        c.centre = static_cast<float>(CellPx(r + 1, density)) / density;
        // The body hangs from 0.6 radii under the head's centre down to 2.4.
        c.h = static_cast<float>(CellPx(c.centre + 2.4f * r + 1, density)) / density;
        c.y = y;
        // Dividing by the density keeps the gap at two real pixels, so the next row also starts on
        // a whole pixel.
        y += c.h + kGapPx / density;
        width = std::max(width, kCrowdTones * (c.w + kGapPx / density));
    }
    flash_.w = flash_.h = static_cast<float>(CellPx(2 * kCrowdFlashRadius + 2, density)) / density;
    flash_.centre = flash_.h * 0.5f;
    flash_.y = y;
    y += flash_.h;
    atlas_ = ImVec2(width, y);
    auto cellX = [&](const Cell& c, int tone) { return static_cast<float>(tone) * (c.w + kGapPx / density); };
    crowd_ = Bake(atlas_, density, false, [&] {
        // Each picture starts in its body's colour, fully transparent, so the body's soft edge blends into
        // its own colour and nothing darker; then the heads are written as they are and the bodies blended
        // over them.
        for (int row = 0; row < kCrowdRows; ++row) {
            const Cell& c = cells_[static_cast<std::size_t>(row)];
            for (int tone = 0; tone < kCrowdTones; ++tone) {
                const ImU32 body = CrowdTone(row, tone).body;
                // ImGui's default colour packing has red in the lowest byte, then green and blue.
                SDL_SetRenderDrawColor(renderer_, body & 0xFF, (body >> 8) & 0xFF, (body >> 16) & 0xFF, 0);
                const SDL_FRect cell{cellX(c, tone), c.y, c.w, c.h};
                SDL_RenderFillRectF(renderer_, &cell);
            }
        }
        SDL_SetRenderDrawColor(renderer_, 0xFF, 0xFF, 0xFF, 0);
        const SDL_FRect flash{0, flash_.y, flash_.w, flash_.h};
        SDL_RenderFillRectF(renderer_, &flash);
        Paint(atlas_, SDL_BLENDMODE_NONE,
              [&](ImDrawList* dl) { DrawCrowdFlash(dl, ImVec2(flash_.w * 0.5f, flash_.y + flash_.centre)); });
        // Turns a drawer for one figure into a painter for the whole atlas, so heads and bodies
        // land on the same centres.
        auto each = [&](const std::function<void(ImDrawList*, ImVec2, float, CrowdColors)>& draw) {
            return [&, draw](ImDrawList* dl) {
                for (int row = 0; row < kCrowdRows; ++row) {
                    const Cell& c = cells_[static_cast<std::size_t>(row)];
                    for (int tone = 0; tone < kCrowdTones; ++tone)
                        draw(dl, ImVec2(cellX(c, tone) + c.w * 0.5f, c.y + c.centre), CrowdRadius(row),
                             CrowdTone(row, tone));
                }
            };
        };
        Paint(atlas_, SDL_BLENDMODE_NONE, each([](ImDrawList* dl, ImVec2 at, float r, CrowdColors colors) {
                  DrawCrowdHead(dl, at, r, colors.head);
              }));
        Paint(atlas_, SDL_BLENDMODE_BLEND, each([](ImDrawList* dl, ImVec2 at, float r, CrowdColors colors) {
                  DrawCrowdBody(dl, at, r, colors.body);
              }));
    });
    // Draw tests failed_ before it calls Prepare, so a later change of size brings no new attempt.
    if (!back_ || !crowd_) {
        Release();
        failed_ = true;  // shape by shape from now on
        return false;
    }
    return true;
}

void ArenaCache::Draw(ImDrawList* dl, ImVec2 min, ImVec2 max, float time, float excitement) {
    // DesktopApp sets this scale to one over the font's density, so the inverse recovers it: 0.5
    // gives 2. The font follows a resize only once the size has held for a few frames, which
    // spares a bake on every frame of a drag.
    const float scale = ImGui::GetIO().FontGlobalScale;
    const float density = scale > 0 ? 1.0f / scale : 1.0f;
    const ImVec2 size(max.x - min.x, max.y - min.y);
    if (!renderer_ || failed_ || size.x < 1 || size.y < 1 || !Prepare(size, density)) {
        DrawArena(dl, min, max, time, excitement);
        return;
    }
    dl->AddImage(reinterpret_cast<ImTextureID>(back_), min, max);
    // Keeps the crowd above the ring's top edge; the last argument intersects this with the clip
    // already in force.
    dl->PushClipRect(min, ImVec2(max.x, ArenaRingTop(min, max)), true);
    std::vector<ImVec2> flashes;
    const ImTextureID crowd = reinterpret_cast<ImTextureID>(crowd_);
    auto uv = [&](float x, float y) { return ImVec2(x / atlas_.x, y / atlas_.y); };
    EachCrowdMember(
        min, max, time, excitement,
        [&](int row, ImVec2 head, int tone) {
            const Cell& c = cells_[static_cast<std::size_t>(row)];
            // The clamp keeps an out-of-range tone on a baked column instead of sampling beyond
            // the row.
            const float u =
                static_cast<float>(std::clamp(tone, 0, kCrowdTones - 1)) * (c.w + kGapPx / density_);
            // Whole pixels, so each picture is copied one to one.
            const float x = std::round((head.x - c.w * 0.5f) * density_) / density_;
            // At density 2, a top edge at 10.3 is 20.6 pixels, rounds to 21 and is placed at 10.5.
            const float y = std::round((head.y - c.centre) * density_) / density_;
            dl->AddImage(crowd, ImVec2(x, y), ImVec2(x + c.w, y + c.h), uv(u, c.y), uv(u + c.w, c.y + c.h));
        },
        [&](ImVec2 p) { flashes.push_back(p); });
    // The flashes over the whole crowd.
    for (ImVec2 p : flashes) {
        const float x = std::round((p.x - flash_.w * 0.5f) * density_) / density_;
        const float y = std::round((p.y - flash_.centre) * density_) / density_;
        dl->AddImage(crowd, ImVec2(x, y), ImVec2(x + flash_.w, y + flash_.h), uv(0, flash_.y),
                     uv(flash_.w, flash_.y + flash_.h));
    }
    // The crowd's clip ends before the front is drawn, so the front isn't cut off at the ring's
    // top.
    dl->PopClipRect();
    DrawArenaFront(dl, min, max);
}

}  // namespace ringcraft
