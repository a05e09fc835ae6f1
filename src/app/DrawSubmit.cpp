// ImGui draw data to SDL_RenderGeometryRaw, one command's own vertex range at a time.
#include "app/DrawSubmit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ringcraft {

namespace {

// One run of a command's triangles, with only the vertices it uses, its indices rebased onto the first.
void Submit(SDL_Renderer* renderer, SDL_Texture* texture, const ImDrawList* list, unsigned vtxOffset,
            const ImDrawIdx* idx, unsigned count, std::vector<int>& indices) {
    if (count == 0) return;
    unsigned lo = ~0u, hi = 0;
    for (unsigned i = 0; i < count; ++i) {
        lo = std::min<unsigned>(lo, idx[i]);
        hi = std::max<unsigned>(hi, idx[i]);
    }
    if (hi + vtxOffset >= static_cast<unsigned>(list->VtxBuffer.Size)) return;  // a broken list draws nothing
    indices.resize(count);
    for (unsigned i = 0; i < count; ++i) indices[i] = static_cast<int>(idx[i] - lo);
    const char* base = reinterpret_cast<const char*>(list->VtxBuffer.Data + vtxOffset + lo);
    SDL_RenderGeometryRaw(renderer, texture, reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)),
                          sizeof(ImDrawVert),
                          reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)),
                          sizeof(ImDrawVert), reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)),
                          sizeof(ImDrawVert), static_cast<int>(hi - lo + 1), indices.data(),
                          static_cast<int>(count), sizeof(int));
}

// Untextured shapes: their upright rectangles (two triangles a, b, c and a, c, d of one colour) as fills in
// the renderer's draw mode, which the software renderer writes a row at a time, where as triangles it
// blends every pixel, and a soft one through a scratch picture of each triangle's box (the same pixels; a
// knock-down's flash over the ring cost milliseconds that way). The rest as triangles, all in their order.
void SubmitShapes(SDL_Renderer* renderer, const ImDrawList* list, unsigned vtxOffset, const ImDrawIdx* idx,
                  unsigned count, std::vector<int>& indices) {
    const ImDrawVert* vb = list->VtxBuffer.Data + vtxOffset;
    const unsigned size = static_cast<unsigned>(list->VtxBuffer.Size) - vtxOffset;
    unsigned pending = 0;  // first index not handed over yet
    Uint8 r0 = 0, g0 = 0, b0 = 0, a0 = 0;
    SDL_GetRenderDrawColor(renderer, &r0, &g0, &b0, &a0);
    for (unsigned i = 0; i + 6 <= count; i += 3) {
        const unsigned a = idx[i], b = idx[i + 1], c = idx[i + 2], d = idx[i + 5];
        if (idx[i + 3] != a || idx[i + 4] != c || std::max({a, b, c, d}) >= size) continue;
        const ImDrawVert &va = vb[a], &vb1 = vb[b], &vc = vb[c], &vd = vb[d];
        if (va.col != vb1.col || va.col != vc.col || va.col != vd.col) continue;
        const bool upright =
            (va.pos.y == vb1.pos.y && vb1.pos.x == vc.pos.x && vc.pos.y == vd.pos.y &&
             vd.pos.x == va.pos.x) ||
            (va.pos.x == vb1.pos.x && vb1.pos.y == vc.pos.y && vc.pos.x == vd.pos.x && vd.pos.y == va.pos.y);
        if (!upright) continue;
        Submit(renderer, nullptr, list, vtxOffset, idx + pending, i - pending, indices);
        const float x0 = std::min(va.pos.x, vc.pos.x), x1 = std::max(va.pos.x, vc.pos.x);
        const float y0 = std::min(va.pos.y, vc.pos.y), y1 = std::max(va.pos.y, vc.pos.y);
        const SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
        const ImU32 col = va.col;
        SDL_SetRenderDrawColor(renderer, col & 0xFF, (col >> 8) & 0xFF, (col >> 16) & 0xFF,
                               (col >> 24) & 0xFF);
        SDL_RenderFillRectF(renderer, &rect);
        i += 3;
        pending = i + 3;
    }
    Submit(renderer, nullptr, list, vtxOffset, idx + pending, count - pending, indices);
    SDL_SetRenderDrawColor(renderer, r0, g0, b0, a0);
}

// A picture's upright rectangles (ImGui's image quads: a, b, c and a, c, d, one colour, the texture's
// coordinates growing with the position) as copies: the software renderer blits a copy a row at a time
// (one the texture's own size without scaling), where the same rectangle as two textured triangles is
// sampled and blended pixel by pixel. False, drawing nothing, when any part of the run is not such a
// rectangle.
bool SubmitImages(SDL_Renderer* renderer, SDL_Texture* texture, const ImDrawList* list, unsigned vtxOffset,
                  const ImDrawIdx* idx, unsigned count) {
    if (!texture || count == 0 || count % 6) return false;
    const ImDrawVert* vb = list->VtxBuffer.Data + vtxOffset;
    const unsigned size = static_cast<unsigned>(list->VtxBuffer.Size) - vtxOffset;
    for (unsigned i = 0; i < count; i += 6) {
        const unsigned a = idx[i], b = idx[i + 1], c = idx[i + 2], d = idx[i + 5];
        if (idx[i + 3] != a || idx[i + 4] != c || std::max({a, b, c, d}) >= size) return false;
        const ImDrawVert &va = vb[a], &vb1 = vb[b], &vc = vb[c], &vd = vb[d];
        if (va.col != vb1.col || va.col != vc.col || va.col != vd.col) return false;
        if (va.pos.y != vb1.pos.y || vb1.pos.x != vc.pos.x || vc.pos.y != vd.pos.y || vd.pos.x != va.pos.x ||
            va.pos.x >= vc.pos.x || va.pos.y >= vc.pos.y)
            return false;
        if (va.uv.y != vb1.uv.y || vb1.uv.x != vc.uv.x || vc.uv.y != vd.uv.y || vd.uv.x != va.uv.x ||
            va.uv.x >= vc.uv.x || va.uv.y >= vc.uv.y)
            return false;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    for (unsigned i = 0; i < count; i += 6) {
        const ImDrawVert &va = vb[idx[i]], &vc = vb[idx[i + 2]];
        const SDL_Rect src{static_cast<int>(std::lround(va.uv.x * static_cast<float>(tw))),
                           static_cast<int>(std::lround(va.uv.y * static_cast<float>(th))),
                           static_cast<int>(std::lround((vc.uv.x - va.uv.x) * static_cast<float>(tw))),
                           static_cast<int>(std::lround((vc.uv.y - va.uv.y) * static_cast<float>(th)))};
        const SDL_FRect dst{va.pos.x, va.pos.y, vc.pos.x - va.pos.x, vc.pos.y - va.pos.y};
        const ImU32 col = va.col;
        SDL_SetTextureColorMod(texture, col & 0xFF, (col >> 8) & 0xFF, (col >> 16) & 0xFF);
        SDL_SetTextureAlphaMod(texture, (col >> 24) & 0xFF);
        SDL_RenderCopyF(renderer, texture, &src, &dst);
    }
    SDL_SetTextureColorMod(texture, 0xFF, 0xFF, 0xFF);
    SDL_SetTextureAlphaMod(texture, 0xFF);
    return true;
}

}  // namespace

void SubmitDrawData(SDL_Renderer* renderer, const ImDrawData* data) {
    if (!renderer || !data || !data->Valid) return;
    float rsx = 1, rsy = 1;
    SDL_RenderGetScale(renderer, &rsx, &rsy);
    // A render scale set on the renderer scales the vertices already; otherwise the framebuffer scale does.
    const ImVec2 scale(rsx == 1.0f ? data->FramebufferScale.x : 1.0f,
                       rsy == 1.0f ? data->FramebufferScale.y : 1.0f);
    const int fbW = static_cast<int>(data->DisplaySize.x * scale.x),
              fbH = static_cast<int>(data->DisplaySize.y * scale.y);
    if (fbW <= 0 || fbH <= 0) return;

    const bool clipWas = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_Rect oldViewport, oldClip;
    SDL_RenderGetViewport(renderer, &oldViewport);
    SDL_RenderGetClipRect(renderer, &oldClip);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);

    std::vector<int> indices;
    // Untextured triangles blend by the renderer's draw mode, textured ones by their texture's: the shapes
    // taken off the atlas blend as the atlas does.
    SDL_BlendMode drawMode = SDL_BLENDMODE_NONE, atlasMode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &drawMode);
    const ImGuiIO* io = ImGui::GetCurrentContext() ? &ImGui::GetIO() : nullptr;
    SDL_Texture* atlas = io && io->Fonts ? static_cast<SDL_Texture*>(io->Fonts->TexID) : nullptr;
    const ImVec2 white = io && io->Fonts ? io->Fonts->TexUvWhitePixel : ImVec2(-1, -1);
    if (atlas) SDL_GetTextureBlendMode(atlas, &atlasMode);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
                    SDL_RenderSetViewport(renderer, nullptr);
                    SDL_RenderSetClipRect(renderer, nullptr);
                } else {
                    cmd.UserCallback(list, &cmd);
                }
                continue;
            }
            if (cmd.ElemCount == 0) continue;
            const float x0 = std::max((cmd.ClipRect.x - data->DisplayPos.x) * scale.x, 0.0f);
            const float y0 = std::max((cmd.ClipRect.y - data->DisplayPos.y) * scale.y, 0.0f);
            const float x1 =
                std::min((cmd.ClipRect.z - data->DisplayPos.x) * scale.x, static_cast<float>(fbW));
            const float y1 =
                std::min((cmd.ClipRect.w - data->DisplayPos.y) * scale.y, static_cast<float>(fbH));
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                static_cast<int>(y1 - y0)};
            SDL_RenderSetClipRect(renderer, &clip);

            SDL_Texture* texture = static_cast<SDL_Texture*>(cmd.GetTexID());
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            if (!texture || texture != atlas) {
                if (!SubmitImages(renderer, texture, list, cmd.VtxOffset, idx, cmd.ElemCount))
                    Submit(renderer, texture, list, cmd.VtxOffset, idx, cmd.ElemCount, indices);
                continue;
            }
            // Shapes sample the atlas' white pixel only: drawn untextured they take the software renderer's
            // fill paths (several times faster than its textured triangles), and the opaque ones are not
            // blended at all; glyphs keep the atlas. Runs stay in their order, so what overlaps still
            // overlaps the same way.
            const ImDrawVert* vb = list->VtxBuffer.Data + cmd.VtxOffset;
            const int vtxLeft = list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset);
            enum Kind { Glyphs, Opaque, Blended };
            auto kind = [&](unsigned tri) {
                bool opaque = true;
                for (unsigned k = 0; k < 3; ++k) {
                    const int i = idx[tri * 3 + k];
                    if (i >= vtxLeft || vb[i].uv.x != white.x || vb[i].uv.y != white.y) return Glyphs;
                    opaque = opaque && (vb[i].col & IM_COL32_A_MASK) == IM_COL32_A_MASK;
                }
                return opaque ? Opaque : Blended;
            };
            const unsigned triangles = cmd.ElemCount / 3;
            unsigned runStart = 0;
            Kind run = triangles > 0 ? kind(0) : Glyphs;
            for (unsigned t = 1; t <= triangles; ++t) {
                const Kind k = t < triangles ? kind(t) : Glyphs;
                if (t < triangles && k == run) continue;
                if (run != Glyphs)
                    SDL_SetRenderDrawBlendMode(renderer, run == Opaque ? SDL_BLENDMODE_NONE : atlasMode);
                if (run != Glyphs)
                    SubmitShapes(renderer, list, cmd.VtxOffset, idx + runStart * 3, (t - runStart) * 3,
                                 indices);
                else
                    Submit(renderer, texture, list, cmd.VtxOffset, idx + runStart * 3, (t - runStart) * 3,
                           indices);
                if (run != Glyphs) SDL_SetRenderDrawBlendMode(renderer, drawMode);
                runStart = t;
                run = k;
            }
        }
    }
    SDL_RenderSetViewport(renderer, &oldViewport);
    SDL_RenderSetClipRect(renderer, clipWas ? &oldClip : nullptr);
}

}  // namespace ringcraft
