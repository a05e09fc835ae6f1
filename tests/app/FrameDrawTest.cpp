// The cheaper drawing paths of the desktop renderer against the plain ones, on SDL's software renderer:
// rounded fills cut into pieces, draw lists handed over a command's vertices at a time, the cached arena.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/ArenaCache.h"
#include "app/DrawSubmit.h"
#include "app/FightArt.h"
#include "app/LayerCache.h"
#include "app/Widgets.h"

namespace ringcraft {
namespace {

// Paints the same shapes twice through Dear ImGui draw lists, once by a plain path and once by a
// cheaper one, and compares the pixels read back from a software renderer. The fixture's Render
// carries each picture: it fills a draw list through a callback, clears the surface, submits the
// list and returns the frame as packed RGBA. The caches draw on that same renderer while the
// callback runs, which is why the callback comes before the clear. Tests that build a list without
// Render look at its vertices, its commands or the renderer's state instead of pixels.
constexpr int kW = 360, kH = 420;

// An ImGui frame (for the draw lists' shared data) and a software renderer on a surface of its own.
class FrameDraw : public ::testing::Test {
  protected:
    // The order matters: the context comes first, the atlas is built before NewFrame, which
    // requires built fonts, and the renderer exists before the first texture is made on it.
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing written to the working folder
        io.DisplaySize = ImVec2(kW, kH);
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        // Called for its side effect of building the font atlas; the returned pixels and sizes are
        // not used afterwards.
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        ImGui::NewFrame();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // Shapes are drawn with the font atlas bound, as ImGui draws them: here a white one.
        white_ = Texture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
    }
    // Runs even when an ASSERT in SetUp gave up half way, hence the null checks. Textures go
    // before their renderer, and the renderer before the surface it draws into. EndFrame closes
    // the frame SetUp opened, before the context is destroyed.
    void TearDown() override {
        if (white_) SDL_DestroyTexture(white_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        ImGui::EndFrame();
        ImGui::DestroyContext(ctx_);
    }

    // What `paint` draws over the background, as the canvas would show it, at `density` pixels a unit.
    std::vector<Uint32> Render(const std::function<void(ImDrawList*)>& paint, float density = 1.0f,
                               const std::function<void(ImDrawData*)>& submit = nullptr) {
        // The inverse of the density, so 2 pixels a unit gives a font scale of 0.5. The value
        // stays in the io after the call, and the next Render sets it anew.
        ImGui::GetIO().FontGlobalScale = 1.0f / density;
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        // Set after the reset, which puts the flags back to the shared defaults. With 16-bit
        // indices a list can pass 65 536 vertices only by starting new vertex offsets.
        list.Flags |= ImDrawListFlags_AllowVtxOffset;
        // Coordinates are in units, not pixels: at density 2 the list covers 180 by 210 units,
        // which the render scale below stretches to the full 360 by 420 pixels.
        list.PushClipRect(ImVec2(0, 0), ImVec2(kW / density, kH / density));
        list.PushTextureID(reinterpret_cast<ImTextureID>(white_));
        // Must run before the target is cleared: a cache may bake its texture on this renderer
        // here, and the frame's own drawing starts only afterwards.
        paint(&list);
        ImDrawList* lists[] = {&list};
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.TotalVtxCount = list.VtxBuffer.Size;
        data.TotalIdxCount = list.IdxBuffer.Size;
        data.DisplaySize = ImVec2(kW / density, kH / density);
        data.FramebufferScale = ImVec2(1, 1);
        SDL_RenderSetScale(renderer_, 1, 1);
        SDL_SetRenderDrawColor(renderer_, 0x12, 0x14, 0x1C, 0xFF);
        SDL_RenderClear(renderer_);
        SDL_RenderSetScale(renderer_, density, density);
        if (submit)
            submit(&data);
        else
            SubmitDrawData(renderer_, &data);
        // Back to one pixel a unit before reading, so no density is carried over into the readback
        // or the next picture.
        SDL_RenderSetScale(renderer_, 1, 1);
        std::vector<Uint32> pixels(static_cast<std::size_t>(kW * kH));
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), kW * 4),
                  0)
            << SDL_GetError();
        return pixels;
    }

    // Fills a blended texture by asking for the colour at each texel, row by row, as 0xRRGGBBAA.
    // The caller owns the result and must destroy it before the renderer goes.
    SDL_Texture* Texture(int w, int h, const std::function<Uint32(int, int)>& colour) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
        std::vector<Uint32> px(static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = colour(x, y);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
    // Four colours in quarters, so a picture drawn wrongly shows.
    SDL_Texture* Checker() {
        // The row picks 0 or 2 and the column adds 0 or 1: texel (40, 10) gives 0 + 1, the green
        // top right quarter.
        return Texture(64, 64, [](int x, int y) {
            const Uint32 quarters[4] = {0xE03020FF, 0x20C040FF, 0x3050E0FF, 0xF0F0F0FF};
            return quarters[(y < 32 ? 0 : 2) + (x < 32 ? 0 : 1)];
        });
    }

    // Largest difference in any one colour channel. Shifts 8, 16 and 24 read blue, green and red;
    // the low byte, alpha, is left out. 0x1E2230FF against 0x1E2630FF gives 4.
    static int Diff(Uint32 a, Uint32 b) {
        int m = 0;
        for (int s = 8; s < 32; s += 8)
            m = std::max(m, std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)));
        return m;
    }

    // All four start null so that TearDown can tell how far SetUp got. The fixture owns them, and
    // white_ belongs to renderer_.
    ImGuiContext* ctx_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* white_ = nullptr;
};

// One box to fill: opposite corners and rounding in units, with density turning them into pixels.
// Flags of 0 mean that all corners are rounded, as in ImGui.
struct RoundCase {
    ImVec2 a, b;
    float rounding;
    ImDrawFlags flags;
    ImU32 color;
    float density;
};

// Signed distance of a pixel centre to the rounded box's edge, in pixels (negative inside).
float EdgeDistance(const RoundCase& c, float px, float py) {
    // Works in pixels throughout, with the box as a centre and half sizes, so that one formula
    // serves all four quadrants. Only the corner in the pixel's own quadrant decides the radius.
    const float d = c.density;
    const float ax = c.a.x * d, ay = c.a.y * d, bx = c.b.x * d, by = c.b.y * d;
    const float cx = (ax + bx) / 2, cy = (ay + by) / 2, hx = (bx - ax) / 2, hy = (by - ay) / 2;
    const bool left = px < cx, top = py < cy;
    ImDrawFlags corner =
        top ? (left ? ImDrawFlags_RoundCornersTopLeft : ImDrawFlags_RoundCornersTopRight)
            : (left ? ImDrawFlags_RoundCornersBottomLeft : ImDrawFlags_RoundCornersBottomRight);
    const ImDrawFlags flags =
        (c.flags & ImDrawFlags_RoundCornersMask_) ? c.flags : ImDrawFlags_RoundCornersAll;
    // A radius cannot exceed half the shorter side: the box from x 50 to 70.5 asks for 20 and gets
    // 10.25. A corner that is not flagged is square, with radius 0.
    const float r = (flags & corner) ? std::min(c.rounding * d, std::min(hx, hy)) : 0.0f;
    // Distances past the inner box that is left when the radius is taken off each side. For the
    // first case, pixel centre (160.5, 40.5) has qy = 29.95 - 29.75 = 0.2 and a negative qx, so
    // the result is 0.2 - 10 = -9.8, which is its depth below the top edge at 30.7.
    const float qx = std::abs(px - cx) - (hx - r), qy = std::abs(py - cy) - (hy - r);
    const float out = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return out + std::min(std::max(qx, qy), 0.0f) - r;
}

TEST_F(FrameDraw, RoundFillPaintsWhatTheFanPaintsAwayFromTheEdge) {
    // Fractional corners, partly rounded boxes and several densities vary where the pieces meet.
    // The translucent colours matter most: an overlap of two pieces would blend twice and show,
    // while an opaque fill would hide it.
    const RoundCase cases[] = {
        {{20.3f, 30.7f}, {300.6f, 110.2f}, 10, 0, IM_COL32(0x1E, 0x22, 0x30, 0xFF), 1.0f},
        {{10, 130},
         {200, 190},
         8,
         ImDrawFlags_RoundCornersTopLeft | ImDrawFlags_RoundCornersBottomRight,
         IM_COL32(0xF2, 0xB2, 0x33, 0x50),
         1.0f},
        {{15.5f, 40.25f}, {260.75f, 140.5f}, 20, 0, IM_COL32(0xF4, 0xF4, 0xF4, 0xF0), 1.25f},
        {{50, 200}, {70.5f, 330}, 20, 0, IM_COL32(0xD8, 0x43, 0x3B, 0xFF), 1.0f},  // narrower than two radii
        {{100.2f, 210.6f},
         {330.4f, 400.1f},
         16,
         ImDrawFlags_RoundCornersTop,
         IM_COL32(0x4C, 0xB8, 0x48, 0xC0),
         1.0f},
        {{30.1f, 20.1f}, {150.9f, 90.9f}, 12, 0, IM_COL32(0x2A, 0x30, 0x44, 0xFF), 2.0f},
    };
    for (const RoundCase& c : cases) {
        const auto fan = Render(
            [&](ImDrawList* dl) { dl->AddRectFilled(c.a, c.b, c.color, c.rounding, c.flags); }, c.density);
        const auto cut =
            Render([&](ImDrawList* dl) { RoundFill(dl, c.a, c.b, c.color, c.rounding, c.flags); }, c.density);
        int wrong = 0, inside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The half moves from the pixel's index to its centre. The band skipped around the
                // edge is 1.75 pixels each way at density 1 and 2.25 at density 2.
                const float e = EdgeDistance(c, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // The edge itself may fall a pixel either way, and its fringe is a unit (density pixels)
                // wide.
                if (std::abs(e) < 1.25f + 0.5f * c.density) continue;
                // Counted so that the test cannot pass with nothing compared inside the box.
                // Pixels outside are compared as well, where both pictures should show bare
                // background.
                if (e < 0) ++inside;
                if (Diff(fan[static_cast<std::size_t>(y * kW + x)],
                         cut[static_cast<std::size_t>(y * kW + x)]) > 3)
                    ++wrong;
            }
        EXPECT_GT(inside, 1000) << c.a.x << "," << c.a.y;
        // No seam between the pieces, no piece blended twice, no corner missing or turned.
        EXPECT_EQ(wrong, 0) << "box at " << c.a.x << "," << c.a.y << " density " << c.density;
    }
}

TEST_F(FrameDraw, RoundFillDrawsAPictureWhoseEdgeFringeLeavesTheTexture) {
    // SDL refuses a whole call when a texture coordinate falls outside 0..1; the fringe must not ask for one.
    SDL_Texture* t = Checker();
    const auto px = Render([&](ImDrawList* dl) {
        RoundFill(dl, ImVec2(40.4f, 40.4f), ImVec2(240.6f, 240.6f), IM_COL32_WHITE, 6, 0, t);
    });
    // Forces the alpha byte to FF, so that only the colour is compared with the constants below.
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * kW + x)] | 0xFF; };
    EXPECT_EQ(at(80, 80), 0xE03020FFu);
    EXPECT_EQ(at(200, 80), 0x20C040FFu);
    EXPECT_EQ(at(80, 200), 0x3050E0FFu);
    EXPECT_EQ(at(200, 200), 0xF0F0F0FFu);
    // This pixel's centre lies 0.1 inside the box's square corner but outside the arc of radius 6.
    EXPECT_EQ(at(40, 40), 0x12141CFFu);  // the rounded corner leaves the background
    SDL_DestroyTexture(t);
}

TEST_F(FrameDraw, SubmittedListsMatchTheBackendPixelForPixel) {
    ASSERT_TRUE(ImGui_ImplSDLRenderer_Init(renderer_));
    SDL_Texture* t = Checker();
    // Each row's clip is 10 units narrower than the last, from 360 down to 250, so shapes are cut
    // at different places and the commands cannot share one clip.
    auto busy = [&](ImDrawList* dl) {
        // Many commands (clips and a picture in between) over one shared vertex buffer.
        for (int i = 0; i < 12; ++i) {
            const float y = 10.0f + 34.0f * static_cast<float>(i);
            dl->PushClipRect(ImVec2(0, y),
                             ImVec2(static_cast<float>(kW) - 10 * static_cast<float>(i), y + 30), true);
            dl->AddRectFilled(ImVec2(5, y), ImVec2(kW - 5, y + 28), IM_COL32(0x1E + i * 8, 0x22, 0x30, 0xFF),
                              8);
            dl->AddCircleFilled(ImVec2(30 + 20.0f * static_cast<float>(i), y + 14), 11,
                                IM_COL32(0xF2, 0xB2, 0x33, 0xC0));
            dl->AddImage(reinterpret_cast<ImTextureID>(t), ImVec2(200, y + 2), ImVec2(226, y + 26));
            dl->AddLine(ImVec2(0, y), ImVec2(kW, y + 28), IM_COL32(0xED, 0xED, 0xF2, 0xFF), 2.5f);
            // A see-through rectangle, square and rounded: filled as rectangles, blended as the triangles
            // are.
            dl->AddRectFilled(ImVec2(60.5f, y + 3.25f), ImVec2(190.25f, y + 25.5f),
                              IM_COL32(0xF4, 0xF4, 0xF4, 0x20 + 0x11 * i));
            RoundFill(dl, ImVec2(230, y + 2), ImVec2(340.5f, y + 27), IM_COL32(0xC8, 0x20, 0x2B, 0x99), 6);
            dl->PopClipRect();
        }
        // Past 65 536 vertices the list starts new vertex offsets.
        for (int i = 0; i < 1400; ++i)
            dl->AddCircleFilled(
                ImVec2(static_cast<float>(i % 40) * 9.0f, 300 + static_cast<float>(i / 40) * 3.0f), 6,
                IM_COL32(0x30, 0x50, 0xD0 + i % 32, 0xFF), 40);
    };
    // Shows that the list really crossed the 16-bit limit. The 1400 smoothed circles of 40
    // segments take 80 vertices each, 112 000 in all; without an offset the comparison would miss
    // that path.
    int offsets = 0;
    const auto backend = Render(busy, 1.0f, [&](ImDrawData* d) {
        for (const ImDrawCmd& c : d->CmdLists[0]->CmdBuffer) offsets += c.VtxOffset > 0;
        ImGui_ImplSDLRenderer_RenderDrawData(d);
    });
    const auto ours = Render(busy);
    EXPECT_GT(offsets, 0);
    // Exact equality, with no tolerance: both sides get the same shapes at the same scale, and
    // only the submitting differs.
    EXPECT_EQ(backend, ours);
    SDL_DestroyTexture(t);
    ImGui_ImplSDLRenderer_Shutdown();
}

TEST_F(FrameDraw, CachedArenaLooksLikeTheArenaDrawnShapeByShape) {
    const ImVec2 a(8, 10), b(352, 410);
    for (float excitement : {0.4f, 1.0f}) {
        const auto shapes = Render([&](ImDrawList* dl) { DrawArena(dl, a, b, 2.7f, excitement); });
        // A new cache for each excitement, so neither pass can reuse a picture baked for the
        // other.
        ArenaCache cache(renderer_);
        // Baked before the frame is drawn, as the screen does.
        const auto cached = Render([&](ImDrawList* dl) { cache.Draw(dl, a, b, 2.7f, excitement); });
        // Without this, a cache that fell back to plain shapes would match trivially.
        EXPECT_TRUE(cache.Baked());
        // Of the 151 200 pixels, fewer than 1512 may differ by more than 48 in a channel.
        int far = 0;
        for (std::size_t i = 0; i < shapes.size(); ++i) far += Diff(shapes[i], cached[i]) > 48;
        // Edges may land a pixel apart; a missing layer or a crowd in the wrong colours would not.
        EXPECT_LT(far, static_cast<int>(shapes.size()) / 100) << "excitement " << excitement;
    }
}

TEST_F(FrameDraw, BakingTheArenaLeavesTheRendererAsItFoundIt) {
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 200, 200);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(SDL_SetRenderTarget(renderer_, target), 0);
    // Set after the target is bound, because SDL resets the scale when it switches from the window
    // to a texture. The values here differ from the defaults, so a bake that restored defaults
    // would be caught.
    SDL_RenderSetScale(renderer_, 1.25f, 1.25f);
    SDL_SetRenderDrawColor(renderer_, 1, 2, 3, 4);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
    ArenaCache cache(renderer_);
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0, 0), ImVec2(kW, kH));
    // The list is never submitted; the call matters for the baking it does on the renderer.
    cache.Draw(&list, ImVec2(0, 0), ImVec2(300, 240), 0, 0.4f);
    EXPECT_TRUE(cache.Baked());
    EXPECT_EQ(SDL_GetRenderTarget(renderer_), target);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    EXPECT_EQ(sx, 1.25f);
    Uint8 r = 0, g = 0, bl = 0, al = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &bl, &al);
    EXPECT_EQ((std::vector<int>{r, g, bl, al}), (std::vector<int>{1, 2, 3, 4}));
    // Starts at a value other than the expected one, as do the scale and colour above, so a query
    // that writes nothing cannot pass.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_ADD);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
}

TEST_F(FrameDraw, ArenaWithoutARendererIsDrawnShapeByShape) {
    ArenaCache cache(nullptr);
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0, 0), ImVec2(kW, kH));
    cache.Draw(&list, ImVec2(0, 0), ImVec2(300, 240), 0, 0.4f);
    EXPECT_FALSE(cache.Baked());
    // A textured rectangle needs only 4 vertices, so a count this high means that the shapes
    // themselves went into the list.
    EXPECT_GT(list.VtxBuffer.Size, 1000);  // the crowd's own circles, not a texture
}

// What a layer might hold: a panel with an outline, a soft disc, a slanted line and a see-through bar.
void LayerShapes(ImDrawList* dl, ImVec2 at, ImU32 panel) {
    // The panel's size is repeated by the callers as the layer's box, so a change here must be
    // made there too.
    RoundFill(dl, at, ImVec2(at.x + 220.5f, at.y + 90.25f), panel, 12);
    dl->AddRect(ImVec2(at.x + 10, at.y + 10), ImVec2(at.x + 110, at.y + 60), IM_COL32(0xF2, 0xB2, 0x33, 0xFF),
                6, 0, 2.0f);
    dl->AddCircleFilled(ImVec2(at.x + 160, at.y + 45), 22, IM_COL32(0x1F, 0x4F, 0xB8, 0xC0));
    dl->AddLine(ImVec2(at.x + 5, at.y + 85), ImVec2(at.x + 215, at.y + 70), IM_COL32(0xED, 0xED, 0xF2, 0xFF),
                3);
    dl->AddRectFilled(ImVec2(at.x + 20, at.y + 68), ImVec2(at.x + 200, at.y + 80),
                      IM_COL32(0xD8, 0x43, 0x3B, 0x80));
}

TEST_F(FrameDraw, LayerLooksLikeItsShapesDrawnStraightOntoTheFrame) {
    // Gives the atlas the same white texture that Render binds by hand. It is cleared at the end
    // of the test, as white_ does not outlive the fixture.
    ImGui::GetIO().Fonts->TexID = reinterpret_cast<ImTextureID>(white_);
    const ImU32 panel = IM_COL32(0xF4, 0xF4, 0xF4, 0xFF);
    struct Case {
        float density;
        ImU32 under;  // opaque: the frame's own background; clear: over a backdrop that shows through
    };
    // The clear cases keep the panel's colour and drop only its alpha, giving 0x00F4F4F4 rather
    // than transparent black, so colour mixed in at a soft edge is not darkened.
    for (const Case c :
         {Case{1.0f, IM_COL32(0x12, 0x14, 0x1C, 0xFF)}, Case{2.0f, IM_COL32(0x12, 0x14, 0x1C, 0xFF)},
          Case{1.0f, panel & ~IM_COL32_A_MASK}, Case{2.0f, panel & ~IM_COL32_A_MASK}}) {
        const bool clear = (c.under & IM_COL32_A_MASK) == 0;
        const ImVec2 at(20.3f, 30.6f), end(at.x + 220.5f, at.y + 90.25f);
        auto backdrop = [&](ImDrawList* dl) {
            // The opaque cases paint nothing here, because Render already clears to the very
            // colour given as under.
            if (clear)
                dl->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(kW, kH), 0xFF203040, 0xFF806020, 0xFF2050A0,
                                            0xFF104010);
        };
        const auto direct = Render(
            [&](ImDrawList* dl) {
                backdrop(dl);
                LayerShapes(dl, at, panel);
            },
            c.density);
        LayerCache layer(renderer_);
        const auto layered = Render(
            [&](ImDrawList* dl) {
                backdrop(dl);
                layer.Draw(dl, at, end, c.under, [&](ImDrawList* l) { LayerShapes(l, at, panel); });
            },
            c.density);
        EXPECT_EQ(layer.Bakes(), 1);
        int far = 0;
        for (std::size_t i = 0; i < direct.size(); ++i) far += Diff(direct[i], layered[i]) > 24;
        // A picture a pixel off, or soft edges cut at the box or darkened, would show along every edge.
        EXPECT_LT(far, 40) << "density " << c.density << (clear ? ", see-through" : ", opaque");
    }
    ImGui::GetIO().Fonts->TexID = nullptr;
}

TEST_F(FrameDraw, LayerIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    ImGui::GetIO().Fonts->TexID = reinterpret_cast<ImTextureID>(white_);
    LayerCache layer(renderer_);
    auto draw = [&](ImVec2 at, ImU32 panel) {
        return Render([&](ImDrawList* dl) {
            layer.Draw(dl, at, ImVec2(at.x + 220.5f, at.y + 90.25f), IM_COL32(0x12, 0x14, 0x1C, 0xFF),
                       [&](ImDrawList* l) { LayerShapes(l, at, panel); });
        });
    };
    const ImU32 grey = IM_COL32(0x2A, 0x30, 0x44, 0xFF), red = IM_COL32(0xC8, 0x20, 0x2B, 0xFF);
    draw(ImVec2(20, 30), grey);
    // An identical second draw must reuse the picture, so the count stays at 1.
    draw(ImVec2(20, 30), grey);
    EXPECT_EQ(layer.Bakes(), 1);
    draw(ImVec2(20, 30), red);
    EXPECT_EQ(layer.Bakes(), 2);
    // Moved, it lands where its shapes would.
    const auto moved = draw(ImVec2(60.5f, 150.25f), red);
    const auto direct = Render([&](ImDrawList* dl) { LayerShapes(dl, ImVec2(60.5f, 150.25f), red); });
    int far = 0;
    for (std::size_t i = 0; i < direct.size(); ++i) far += Diff(direct[i], moved[i]) > 24;
    EXPECT_LT(far, 40);
    // Read after the move, so the test does not fix whether moving to a fractional position bakes
    // again.
    const int bakes = layer.Bakes();
    draw(ImVec2(20, 30), grey);
    draw(ImVec2(20, 30), grey);
    // Going back to grey costs one bake for the two draws: the earlier grey picture was not kept,
    // and the second draw reuses the new one.
    EXPECT_EQ(layer.Bakes(), bakes + 1);
    ImGui::GetIO().Fonts->TexID = nullptr;
}

TEST_F(FrameDraw, LayerWithoutARendererDrawsItsShapesIntoTheFrame) {
    LayerCache layer(nullptr);
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0, 0), ImVec2(kW, kH));
    list.PushTextureID(reinterpret_cast<ImTextureID>(white_));
    layer.Draw(&list, ImVec2(10, 10), ImVec2(240, 110), IM_COL32(0x12, 0x14, 0x1C, 0xFF),
               [&](ImDrawList* l) { LayerShapes(l, ImVec2(10, 10), IM_COL32_WHITE); });
    EXPECT_EQ(layer.Bakes(), 0);
    EXPECT_GT(list.VtxBuffer.Size, 100);
    // Each command still uses the texture bound above, so no layer picture slipped into the list.
    for (const ImDrawCmd& c : list.CmdBuffer) EXPECT_EQ(c.TextureId, reinterpret_cast<ImTextureID>(white_));
}

}  // namespace
}  // namespace ringcraft
