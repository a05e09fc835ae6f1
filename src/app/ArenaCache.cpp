// The fight arena drawn from cached textures.
#include "app/ArenaCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/DrawSubmit.h"
#include "app/FightArt.h"

namespace ringcraft {

namespace {

constexpr int kGapPx = 2;  // between the crowd pictures, so no cell samples its neighbour

// A picture's cell, in whole pixels so it is copied one to one.
int CellPx(float units, float density) { return static_cast<int>(std::ceil(units * density)); }

}  // namespace

ArenaCache::~ArenaCache() { Release(); }

void ArenaCache::Release() {
    if (back_) SDL_DestroyTexture(back_);
    if (crowd_) SDL_DestroyTexture(crowd_);
    back_ = crowd_ = nullptr;
}

SDL_Texture* ArenaCache::Bake(ImVec2 size, float density, bool blend,
                              const std::function<void(ImDrawList*)>& paint) {
    const int pw = std::max(1, static_cast<int>(std::lround(size.x * density)));
    const int ph = std::max(1, static_cast<int>(std::lround(size.y * density)));
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    // Untextured shapes: the line texture belongs to the font atlas.
    list.Flags &= ~ImDrawListFlags_AntiAliasedLinesUseTex;
    list.PushClipRect(ImVec2(0, 0), size);
    paint(&list);

    SDL_Texture* oldTarget = SDL_GetRenderTarget(renderer_);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    bool ok = SDL_SetRenderTarget(renderer_, texture) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderSetScale(renderer_, density, density);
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

bool ArenaCache::Prepare(ImVec2 size, float density) {
    if (back_ && crowd_ && size.x == size_.x && size.y == size_.y && density == density_) return true;
    Release();
    size_ = size;
    density_ = density;
    back_ = Bake(size, density, true, [&](ImDrawList* dl) { DrawArenaBack(dl, ImVec2(0, 0), size); });
    // The back covers its whole box: copied over what is under it rather than blended, a plain copy of rows.
    if (back_) SDL_SetTextureBlendMode(back_, SDL_BLENDMODE_NONE);

    // One atlas for the crowd, a column a row: the head over the body, white, tinted when drawn.
    float x = 0, bodyY = 0, height = 0;
    for (int row = 0; row < kCrowdRows; ++row) {
        const float r = CrowdRadius(row);
        Cell& c = cells_[static_cast<std::size_t>(row)];
        c.w = static_cast<float>(CellPx(2 * r + 2, density)) / density;
        c.headH = static_cast<float>(CellPx(2 * r + 2, density)) / density;
        c.bodyH = static_cast<float>(CellPx(1.8f * r + 2, density)) / density;
        c.x = x;
        x += c.w + kGapPx / density;
        bodyY = std::max(bodyY, c.headH + kGapPx / density);
    }
    for (Cell& c : cells_) height = std::max(height, bodyY + c.bodyH);
    atlas_ = ImVec2(x, height);
    bodyY_ = bodyY;
    crowd_ = Bake(atlas_, density, false, [&](ImDrawList* dl) {
        for (int row = 0; row < kCrowdRows; ++row) {
            const Cell& c = cells_[static_cast<std::size_t>(row)];
            const float r = CrowdRadius(row);
            DrawCrowdHead(dl, ImVec2(c.x + c.w * 0.5f, c.headH * 0.5f), r, IM_COL32_WHITE);
            // The body hangs from 0.6 radii under the head's centre.
            DrawCrowdBody(dl, ImVec2(c.x + c.w * 0.5f, bodyY + 1 - r * 0.6f), r, IM_COL32_WHITE);
        }
    });
    if (!back_ || !crowd_) {
        Release();
        failed_ = true;  // shape by shape from now on
        return false;
    }
    return true;
}

void ArenaCache::Draw(ImDrawList* dl, ImVec2 min, ImVec2 max, float time, float excitement) {
    const float scale = ImGui::GetIO().FontGlobalScale;
    const float density = scale > 0 ? 1.0f / scale : 1.0f;
    const ImVec2 size(max.x - min.x, max.y - min.y);
    if (!renderer_ || failed_ || size.x < 1 || size.y < 1 || !Prepare(size, density)) {
        DrawArena(dl, min, max, time, excitement);
        return;
    }
    dl->AddImage(reinterpret_cast<ImTextureID>(back_), min, max);
    dl->PushClipRect(min, ImVec2(max.x, ArenaRingTop(min, max)), true);
    std::vector<ImVec2> flashes;
    const ImTextureID crowd = reinterpret_cast<ImTextureID>(crowd_);
    auto uv = [&](float x, float y) { return ImVec2(x / atlas_.x, y / atlas_.y); };
    EachCrowdMember(
        min, max, time, excitement,
        [&](int row, ImVec2 head, ImU32 headColor, ImU32 bodyColor) {
            const Cell& c = cells_[static_cast<std::size_t>(row)];
            const float r = CrowdRadius(row);
            // Whole pixels, so each picture is copied one to one.
            const float hx = std::round((head.x - c.w * 0.5f) * density_) / density_;
            const float hy = std::round((head.y - c.headH * 0.5f) * density_) / density_;
            dl->AddImage(crowd, ImVec2(hx, hy), ImVec2(hx + c.w, hy + c.headH), uv(c.x, 0),
                         uv(c.x + c.w, c.headH), headColor);
            const float by = std::round((head.y + r * 0.6f - 1) * density_) / density_;
            dl->AddImage(crowd, ImVec2(hx, by), ImVec2(hx + c.w, by + c.bodyH), uv(c.x, bodyY_),
                         uv(c.x + c.w, bodyY_ + c.bodyH), bodyColor);
        },
        [&](ImVec2 p) { flashes.push_back(p); });
    // The flashes after the crowd, so the pictures stay in one batch.
    for (ImVec2 p : flashes) dl->AddCircleFilled(p, 2.5f, IM_COL32(0xFF, 0xFF, 0xFF, 0xC0));
    dl->PopClipRect();
    DrawArenaFront(dl, min, max);
}

}  // namespace ringcraft
