// A screen part drawn into a texture when it changes, copied as one picture when it does not.
#include "app/LayerCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/DrawSubmit.h"

namespace ringcraft {

namespace {

// FNV-1a over the list's bytes: what it draws, where, with which texture and clip.
std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::uint64_t KeyOf(const ImDrawList& list, int w, int h, float density, ImU32 under) {
    std::uint64_t key = 14695981039346656037ull;
    const int head[3] = {w, h, static_cast<int>(under)};
    key = Mix(key, head, sizeof(head));
    key = Mix(key, &density, sizeof(density));
    key = Mix(key, list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
    key = Mix(key, list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : list.CmdBuffer) {
        const void* texture = c.TextureId;
        const unsigned counts[3] = {c.VtxOffset, c.IdxOffset, c.ElemCount};
        key = Mix(key, &c.ClipRect, sizeof(c.ClipRect));
        key = Mix(key, &texture, sizeof(texture));
        key = Mix(key, counts, sizeof(counts));
        const bool callback = c.UserCallback != nullptr;
        key = Mix(key, &callback, sizeof(callback));
    }
    return key;
}

}  // namespace

LayerCache::~LayerCache() { Release(); }

void LayerCache::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    w_ = h_ = 0;
}

bool LayerCache::Bake(const ImDrawList& list, int w, int h, float density, ImU32 under) {
    const bool opaque = (under & IM_COL32_A_MASK) == IM_COL32_A_MASK;
    if (!texture_ || w != w_ || h != h_ || opaque != opaque_) {
        Release();
        // The layouts SDL copies fastest onto the canvas: its own when nothing shows through, else ARGB8888.
        texture_ = SDL_CreateTexture(renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture_) return false;
        SDL_SetTextureBlendMode(texture_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        w_ = w;
        h_ = h;
        opaque_ = opaque;
    }
    SDL_Texture* oldTarget = SDL_GetRenderTarget(renderer_);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    const bool ok = SDL_SetRenderTarget(renderer_, texture_) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, under & 0xFF, (under >> 8) & 0xFF, (under >> 16) & 0xFF,
                               under >> 24);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderSetScale(renderer_, density, density);
        const ImDrawList* lists[] = {&list};
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = const_cast<ImDrawList**>(lists);
        data.CmdListsCount = 1;
        data.TotalVtxCount = list.VtxBuffer.Size;
        data.TotalIdxCount = list.IdxBuffer.Size;
        data.DisplayPos = ImVec2(0, 0);
        data.DisplaySize = ImVec2(static_cast<float>(w) / density, static_cast<float>(h) / density);
        data.FramebufferScale = ImVec2(1, 1);
        SubmitDrawData(renderer_, &data);
    }
    SDL_SetRenderTarget(renderer_, oldTarget);
    SDL_RenderSetScale(renderer_, sx, sy);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (!ok) Release();
    return ok;
}

void LayerCache::Draw(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 under,
                      const std::function<void(ImDrawList*)>& paint) {
    const float scale = ImGui::GetIO().FontGlobalScale;
    const float density = scale > 0 ? 1.0f / scale : 1.0f;
    // Soft edges reach half a pixel past a shape's own: a unit more on each side keeps them.
    min = ImVec2(min.x - 1, min.y - 1);
    max = ImVec2(max.x + 1, max.y + 1);
    // The picture's corner on a whole pixel, so it is copied one to one and what it shows lands where the
    // shapes themselves would have.
    const ImVec2 origin(std::floor(min.x * density) / density, std::floor(min.y * density) / density);
    const int w = static_cast<int>(std::ceil((max.x - origin.x) * density));
    const int h = static_cast<int>(std::ceil((max.y - origin.y) * density));
    if (!renderer_ || failed_ || w < 1 || h < 1) {
        dl->PushClipRect(min, max, true);
        paint(dl);
        dl->PopClipRect();
        return;
    }
    const ImVec2 size(static_cast<float>(w) / density, static_cast<float>(h) / density);
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.Flags = dl->Flags;
    // Clipped to the picture from its corner: a clip starting inside it would lose up to a unit at the far
    // edge to the renderer's whole-unit clip rectangles.
    list.PushClipRect(origin, ImVec2(origin.x + size.x, origin.y + size.y));
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    paint(&list);
    list._PopUnusedDrawCmd();
    // Into the picture's own coordinates.
    for (ImDrawVert& v : list.VtxBuffer) {
        v.pos.x -= origin.x;
        v.pos.y -= origin.y;
    }
    for (ImDrawCmd& c : list.CmdBuffer) {
        c.ClipRect.x -= origin.x;
        c.ClipRect.z -= origin.x;
        c.ClipRect.y -= origin.y;
        c.ClipRect.w -= origin.y;
    }
    const std::uint64_t key = KeyOf(list, w, h, density, under);
    if (!texture_ || key != key_) {
        if (!Bake(list, w, h, density, under)) {
            failed_ = true;  // shape by shape from now on
            dl->PushClipRect(min, max, true);
            paint(dl);
            dl->PopClipRect();
            return;
        }
        key_ = key;
        ++bakes_;
    }
    dl->AddImage(reinterpret_cast<ImTextureID>(texture_), origin,
                 ImVec2(origin.x + size.x, origin.y + size.y));
}

}  // namespace ringcraft
