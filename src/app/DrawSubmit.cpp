// ImGui draw data to SDL_RenderGeometryRaw, one command's own vertex range at a time.
#include "app/DrawSubmit.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ringcraft {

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

            // The command's own vertices, its indices rebased onto the first of them.
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            unsigned lo = ~0u, hi = 0;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                lo = std::min<unsigned>(lo, idx[i]);
                hi = std::max<unsigned>(hi, idx[i]);
            }
            const unsigned first = cmd.VtxOffset + lo;
            if (hi + cmd.VtxOffset >= static_cast<unsigned>(list->VtxBuffer.Size)) continue;  // a broken list draws nothing
            indices.resize(cmd.ElemCount);
            for (unsigned i = 0; i < cmd.ElemCount; ++i) indices[i] = static_cast<int>(idx[i] - lo);
            const ImDrawVert* v = list->VtxBuffer.Data + first;
            const char* base = reinterpret_cast<const char*>(v);
            SDL_RenderGeometryRaw(renderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
                                  reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)), sizeof(ImDrawVert),
                                  reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)), sizeof(ImDrawVert),
                                  reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)), sizeof(ImDrawVert),
                                  static_cast<int>(hi - lo + 1), indices.data(), static_cast<int>(cmd.ElemCount), sizeof(int));
        }
    }
    SDL_RenderSetViewport(renderer, &oldViewport);
    SDL_RenderSetClipRect(renderer, clipWas ? &oldClip : nullptr);
}

}  // namespace ringcraft
