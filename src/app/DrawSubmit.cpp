// ImGui draw data to SDL_RenderGeometryRaw, one command's own vertex range at a time.
#include "app/DrawSubmit.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ringcraft {

namespace {

// One run of a command's triangles, with only the vertices it uses, its indices rebased onto the first.
void Submit(SDL_Renderer* renderer, SDL_Texture* texture, const ImDrawList* list, unsigned vtxOffset, const ImDrawIdx* idx,
            unsigned count, std::vector<int>& indices) {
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
    SDL_RenderGeometryRaw(renderer, texture, reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)), sizeof(ImDrawVert),
                          reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)), sizeof(ImDrawVert),
                          reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)), sizeof(ImDrawVert),
                          static_cast<int>(hi - lo + 1), indices.data(), static_cast<int>(count), sizeof(int));
}

}  // namespace

void SubmitDrawData(SDL_Renderer* renderer, const ImDrawData* data) {
    if (!renderer || !data || !data->Valid) return;
    float rsx = 1, rsy = 1;
    SDL_RenderGetScale(renderer, &rsx, &rsy);
    // A render scale set on the renderer scales the vertices already; otherwise the framebuffer scale does.
    const ImVec2 scale(rsx == 1.0f ? data->FramebufferScale.x : 1.0f, rsy == 1.0f ? data->FramebufferScale.y : 1.0f);
    const int fbW = static_cast<int>(data->DisplaySize.x * scale.x), fbH = static_cast<int>(data->DisplaySize.y * scale.y);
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
            const float x1 = std::min((cmd.ClipRect.z - data->DisplayPos.x) * scale.x, static_cast<float>(fbW));
            const float y1 = std::min((cmd.ClipRect.w - data->DisplayPos.y) * scale.y, static_cast<float>(fbH));
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
            SDL_RenderSetClipRect(renderer, &clip);

            SDL_Texture* texture = static_cast<SDL_Texture*>(cmd.GetTexID());
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            if (!texture || texture != atlas) {
                Submit(renderer, texture, list, cmd.VtxOffset, idx, cmd.ElemCount, indices);
                continue;
            }
            // Shapes sample the atlas' white pixel only: drawn untextured they take the software renderer's
            // fill paths (several times faster than its textured triangles); glyphs keep the atlas. Runs
            // stay in their order, so what overlaps still overlaps the same way.
            const ImDrawVert* vb = list->VtxBuffer.Data + cmd.VtxOffset;
            const int vtxLeft = list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset);
            auto plain = [&](unsigned tri) {
                for (unsigned k = 0; k < 3; ++k) {
                    const int i = idx[tri * 3 + k];
                    if (i >= vtxLeft || vb[i].uv.x != white.x || vb[i].uv.y != white.y) return false;
                }
                return true;
            };
            const unsigned triangles = cmd.ElemCount / 3;
            unsigned runStart = 0;
            bool runPlain = triangles > 0 && plain(0);
            for (unsigned t = 1; t <= triangles; ++t) {
                const bool p = t < triangles && plain(t);
                if (t < triangles && p == runPlain) continue;
                if (runPlain) SDL_SetRenderDrawBlendMode(renderer, atlasMode);
                Submit(renderer, runPlain ? nullptr : texture, list, cmd.VtxOffset, idx + runStart * 3, (t - runStart) * 3, indices);
                if (runPlain) SDL_SetRenderDrawBlendMode(renderer, drawMode);
                runStart = t;
                runPlain = p;
            }
        }
    }
    SDL_RenderSetViewport(renderer, &oldViewport);
    SDL_RenderSetClipRect(renderer, clipWas ? &oldClip : nullptr);
}

}  // namespace ringcraft
