// The desktop window and its frame loop.
#include "app/App.h"

#include <SDL_image.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "app/DrawSubmit.h"
#include "app/Fonts.h"
#include "app/Widgets.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "platform/FileStore.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {
constexpr float kDragThreshold = 12.0f;
// ImGui scrolls about five lines a wheel step.
constexpr float kPixelsPerWheelStep = 110.0f;
constexpr float kFontPixels = 21.0f;
// The menu's pictograms are drawn large; their own size keeps them sharp.
constexpr float kIconPixels = 40.0f;
// The canvas' pixels per unit: down to half (the smallest window), up to four times.
constexpr float kMinDensity = 0.5f, kMaxDensity = 4.0f;
// Frames a new window size must hold before the font is rasterised again for it.
constexpr int kSteadyFrames = 3;

// The canvas in the window's own layout without alpha (the picture is opaque): the software renderer then
// copies it to the window as plain memory and blends onto it on its fast paths, where a canvas with alpha
// takes its general per-pixel path for every picture and glyph.
SDL_Texture* MakeCanvas(SDL_Renderer* renderer, int w, int h) {
    if (SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h))
        return t;
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
}

void ApplyStyle() {
    ImGuiStyle& s = ImGui::GetStyle();
    ImGui::StyleColorsDark(&s);
    s.WindowRounding = 0;
    s.FrameRounding = 8;
    s.GrabRounding = 8;
    s.ScrollbarSize = 8;
    s.GrabMinSize = 28;
    s.ItemSpacing = ImVec2(8, 8);
    s.Colors[ImGuiCol_WindowBg] = ImColor(palette::Background);
    s.Colors[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    s.Colors[ImGuiCol_FrameBg] = ImColor(palette::PanelHigh);
    s.Colors[ImGuiCol_SliderGrab] = ImColor(palette::Accent);
    s.Colors[ImGuiCol_SliderGrabActive] = ImColor(palette::Accent);
    s.Colors[ImGuiCol_Text] = ImColor(palette::Text);
    s.Colors[ImGuiCol_NavHighlight] = ImColor(palette::Accent);
    s.Colors[ImGuiCol_ScrollbarGrab] = ImColor(palette::PanelHigh);
}
}  // namespace

DesktopApp::DesktopApp(GameHost& host, AppOptions options) : host_(host), options_(std::move(options)) {
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) &&
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // Touch drives the ImGui mouse itself; SDL's synthetic mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    bool remembered = false;
    if (options_.rememberWindow && !options_.dataDir.empty())
        if (auto w = LoadWindowState(options_.dataDir)) windowState_ = *w, remembered = true;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        if (!remembered && windowState_.height > usable.h * 9 / 10) {
            // A first start on a small screen: the portrait window fits the screen's height.
            windowState_.height = std::max(480, usable.h * 9 / 10);
            windowState_.width = windowState_.height * 9 / 16;
        }
        // A place remembered on a screen that is gone (or off its edge) is forgotten.
        SDL_Rect placed{windowState_.x, windowState_.y, windowState_.width, windowState_.height}, seen;
        if (windowState_.x != -1 &&
            (!SDL_IntersectRect(&placed, &usable, &seen) || windowState_.y < usable.y))
            windowState_.x = windowState_.y = -1;
    }
    const int x = windowState_.x == -1 ? SDL_WINDOWPOS_CENTERED : windowState_.x;
    const int y = windowState_.y == -1 ? SDL_WINDOWPOS_CENTERED : windowState_.y;
    window_ = SDL_CreateWindow("Ringcraft", x, y, windowState_.width, windowState_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (windowState_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        error_ = std::string("window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 270, 480);
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdl_) {
        error_ = std::string("renderer: ") + SDL_GetError();
        return;
    }
    canvas_ = MakeCanvas(sdl_, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
    if (!canvas_) {
        error_ = std::string("canvas: ") + SDL_GetError();
        return;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is ours; nothing to remember
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ApplyStyle();
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(sdl_);
    MatchDensity();
    pictures_ = std::make_unique<PictureCache>(sdl_);
    screens_ = std::make_unique<ScreenRenderer>(*pictures_);
    ok_ = true;
}

DesktopApp::~DesktopApp() {
    RememberWindow();
    screens_.reset();
    pictures_.reset();
    if (imgui_) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
}

void DesktopApp::RememberWindow() {
    if (!window_ || !options_.rememberWindow || options_.dataDir.empty()) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    windowState_.fullscreen = full;
    if (!full) {
        SDL_GetWindowPosition(window_, &windowState_.x, &windowState_.y);
        SDL_GetWindowSize(window_, &windowState_.width, &windowState_.height);
    }
    SaveWindowState(options_.dataDir, windowState_);
}

void DesktopApp::ToggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        // Keep the windowed place to come back to.
        SDL_GetWindowPosition(window_, &windowState_.x, &windowState_.y);
        SDL_GetWindowSize(window_, &windowState_.width, &windowState_.height);
    }
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

SDL_Rect DesktopApp::CanvasRect() const {
    int w = static_cast<int>(kCanvasWidth), h = static_cast<int>(kCanvasHeight);
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    const float scale = std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
    SDL_Rect r;
    r.w = std::max(1, static_cast<int>(std::lround(kCanvasWidth * scale)));
    r.h = std::max(1, static_cast<int>(std::lround(kCanvasHeight * scale)));
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

float CanvasDensity(int canvasPixelsWide) {
    // Exactly the window's pixels: the canvas is copied to the window one to one, never resampled.
    const float ratio = static_cast<float>(std::max(canvasPixelsWide, 1)) / kCanvasWidth;
    return std::clamp(ratio, kMinDensity, kMaxDensity);
}

void DesktopApp::MatchDensity() {
    const float wanted = CanvasDensity(CanvasRect().w);
    if (wanted != density_ || !canvas_) {
        SDL_Texture* canvas = MakeCanvas(sdl_, static_cast<int>(std::lround(kCanvasWidth * wanted)),
                                         static_cast<int>(std::lround(kCanvasHeight * wanted)));
        if (canvas) {
            if (canvas_) SDL_DestroyTexture(canvas_);
            canvas_ = canvas;
            density_ = wanted;
            steadyFrames_ = 0;
        }
    } else if (steadyFrames_ < kSteadyFrames) {
        ++steadyFrames_;
    }
    // The glyphs are rasterised at the real pixel size and drawn scaled back, so the layout stays in canvas
    // units while text stays sharp. While the window is being dragged to a new size every frame has
    // another density: the font follows once the size has held for a few frames (drawn scaled until then).
    if (fontDensity_ == density_ || (fontDensity_ > 0 && steadyFrames_ < kSteadyFrames)) return;
    fontDensity_ = density_;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    LoadGameFont(*io.Fonts, options_.contentDir.empty() ? game().platform().contentDir : options_.contentDir,
                 kFontPixels * fontDensity_);
    LoadIconFont(*io.Fonts, kIconPixels * fontDensity_);
    io.FontGlobalScale = 1.0f / fontDensity_;
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_CreateFontsTexture();
}

ImVec2 DesktopApp::WindowToCanvas(float x, float y) const {
    // Window points to drawable pixels (high-DPI), then into the letterboxed canvas.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    const float px = x * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1));
    const float py = y * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1));
    const SDL_Rect r = CanvasRect();
    return ImVec2((px - static_cast<float>(r.x)) * kCanvasWidth / static_cast<float>(r.w),
                  (py - static_cast<float>(r.y)) * kCanvasHeight / static_cast<float>(r.h));
}

ImVec2 DesktopApp::CanvasToWindow(ImVec2 canvas) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    const SDL_Rect r = CanvasRect();
    const float px = static_cast<float>(r.x) + canvas.x * static_cast<float>(r.w) / kCanvasWidth;
    const float py = static_cast<float>(r.y) + canvas.y * static_cast<float>(r.h) / kCanvasHeight;
    return ImVec2(px * static_cast<float>(ww) / static_cast<float>(std::max(ow, 1)),
                  py * static_cast<float>(wh) / static_cast<float>(std::max(oh, 1)));
}

bool DesktopApp::HandleEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                continue;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == SDL_GetWindowID(window_))
                    open = false;
                if (e.window.event == SDL_WINDOWEVENT_LEAVE && !mouseDown_) mouseKnown_ = false;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    ToggleFullscreen();
                    continue;
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                mousePos_ = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                mouseKnown_ = true;
                continue;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                mousePos_ = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                mouseKnown_ = true;
                if (e.button.button != SDL_BUTTON_LEFT) continue;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    mouseDown_ = true;
                    mousePressSeen_ = mouseUpPending_ = false;
                } else if (mouseDown_) {
                    // A click shorter than a frame is still seen pressed for one frame first.
                    if (mousePressSeen_)
                        mouseDown_ = false;
                    else
                        mouseUpPending_ = true;
                }
                continue;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                ImVec2 p = WindowToCanvas(e.tfinger.x * static_cast<float>(ww),
                                          e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERDOWN) {
                    touchDown_ = touchActive_ = true;
                    touchDragged_ = touchPressSeen_ = touchUpPending_ = false;
                    touchStart_ = touchPos_ = p;
                } else if (e.type == SDL_FINGERMOTION && touchDown_) {
                    if (std::fabs(p.y - touchStart_.y) > kDragThreshold ||
                        std::fabs(p.x - touchStart_.x) > kDragThreshold)
                        touchDragged_ = true;
                    if (touchDragged_) touchWheel_ += (p.y - touchPos_.y) / kPixelsPerWheelStep;
                    touchPos_ = p;
                } else if (e.type == SDL_FINGERUP && touchDown_) {
                    // A tap shorter than a frame is still seen pressed for one frame first.
                    if (touchPressSeen_)
                        touchDown_ = false;
                    else
                        touchUpPending_ = true;
                }
                continue;
            }
            default:
                break;
        }
        ImGui_ImplSDL2_ProcessEvent(&e);
    }
    return open;
}

Game& DesktopApp::game() const { return host_.game(); }

bool DesktopApp::CaptureNextFrame(const std::string& path) {
    capturePath_ = path;
    captureError_.clear();
    captured_ = false;
    FileBatch batch(game().files());
    Draw();
    return captured_;
}

void DesktopApp::Frame(double dt) {
    // One frame is one player action: the routines' step and the presses write each file once, together.
    FileBatch batch(game().files());
    if (dt > 0) host_.Advance(std::min(dt, 0.25));
    time_ += std::max(dt, 0.0);
    Draw();
}

void DesktopApp::Draw() {
    if (!ok_) return;
    MatchDensity();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The canvas is the display: a fixed portrait area, whatever the window's size.
    io.DisplaySize = ImVec2(kCanvasWidth, kCanvasHeight);
    // The density is applied by SDL's render scale on the canvas (this backend scales clip rectangles but
    // not vertices by the framebuffer scale, so that one stays 1).
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.MousePos = mouseKnown_ ? WindowToCanvas(mousePos_.x, mousePos_.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = mouseDown_;
    if (mouseDown_) {
        mousePressSeen_ = true;
        if (mouseUpPending_) mouseDown_ = mouseUpPending_ = false;
    }
    if (touchActive_) {
        io.MousePos = touchPos_;
        io.MouseDown[0] = touchDown_;
        io.MouseWheel += touchWheel_;
        touchWheel_ = 0;
        if (!touchDown_) {
            // The release frame: a drag lets go away from every button, so it never clicks.
            if (touchDragged_) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            touchActive_ = false;
        } else {
            touchPressSeen_ = true;
            if (touchUpPending_) touchDown_ = false;
        }
    }
    // Tab and Shift+Tab walk the focus like the arrows; Enter presses the focused button when no dialog
    // takes it.
    if (io.KeysDown[SDL_SCANCODE_TAB])
        io.NavInputs[io.KeyShift ? ImGuiNavInput_KeyUp_ : ImGuiNavInput_KeyDown_] = 1.0f;
    if ((io.KeysDown[SDL_SCANCODE_RETURN] || io.KeysDown[SDL_SCANCODE_KP_ENTER]) &&
        !game().ui().DialogBox.Top())
        io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
    if (beforeFrame) beforeFrame(io);
    ImGui::NewFrame();
    UIHandler& ui = game().ui();
    HandleShortcuts(ui, *screens_);
    screens_->Draw(ui, static_cast<float>(time_));
    ImGui::Render();

    SDL_SetRenderTarget(sdl_, canvas_);
    SDL_SetRenderDrawColor(sdl_, 0x12, 0x14, 0x1C, 0xFF);
    SDL_RenderClear(sdl_);
    SDL_RenderSetScale(sdl_, density_, density_);
    SubmitDrawData(sdl_, ImGui::GetDrawData());
    SDL_RenderSetScale(sdl_, 1, 1);
    if (!capturePath_.empty()) {
        // Read back before presenting: afterwards the target's content is undefined.
        int w = 0, h = 0;
        SDL_QueryTexture(canvas_, nullptr, nullptr, &w, &h);
        std::vector<Uint32> pixels(static_cast<std::size_t>(w * h));
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
            captureError_ = SDL_GetError();
        } else if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                                       SDL_PIXELFORMAT_RGBA32)) {
            if (IMG_SavePNG(s, capturePath_.c_str()) == 0)
                captured_ = true;
            else
                captureError_ = IMG_GetError();
            SDL_FreeSurface(s);
        } else {
            captureError_ = SDL_GetError();
        }
        capturePath_.clear();
    }
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0xFF);
    SDL_RenderClear(sdl_);
    // One canvas pixel to one window pixel: the canvas' own size in the letterboxed place (a pixel of
    // rounding between the two sides is not worth a resampled copy).
    SDL_Rect dst = CanvasRect();
    int cw = dst.w, ch = dst.h;
    SDL_QueryTexture(canvas_, nullptr, nullptr, &cw, &ch);
    dst.x += (dst.w - cw) / 2;
    dst.y += (dst.h - ch) / 2;
    dst.w = cw;
    dst.h = ch;
    SDL_RenderCopy(sdl_, canvas_, nullptr, &dst);
    SDL_RenderPresent(sdl_);
    pictures_->FrameDone();
    screens_->RunActions(ui);
}

}  // namespace ringcraft
