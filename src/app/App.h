// The desktop window: an SDL window with a 540×960 portrait canvas scaled to fit with letterboxing, Dear
// ImGui over SDL_Renderer, mouse, touch and keyboard input, and a frame loop that steps the game in real
// time.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/Pictures.h"
#include "app/Renderer.h"
#include "app/WindowState.h"

struct ImGuiIO;

namespace ringcraft {

class Game;
class GameHost;
class UIHandler;

struct AppOptions {
    std::string dataDir;     // where the window's place is remembered; empty: not remembered
    std::string contentDir;  // for the font's glyph ranges
    bool rememberWindow = true;
};

class DesktopApp {
  public:
    DesktopApp(GameHost& host, AppOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Handles the waiting SDL events; false once the player closed the window.
    bool HandleEvents();
    // One frame: the game runs `dt` seconds of real time (capped, so a stalled window does not race the
    // routines), then the screens are drawn and presented and what the player did runs.
    void Frame(double dt);
    // Moves the animations' clock on by `seconds` without a game step: the screenshot tour shoots a moving
    // screen at a fixed animation time.
    void AdvanceFrameClock(double seconds) { time_ += std::max(seconds, 0.0); }
    double FrameClock() const { return time_; }
    // The next frame's canvas is written to `path` as PNG; false when it could not be.
    bool CaptureNextFrame(const std::string& path);
    const std::string& LastCaptureError() const { return captureError_; }

    // Runs after the backends read the input, before the frame: tests inject ImGuiIO input here.
    std::function<void(ImGuiIO&)> beforeFrame;

    ScreenRenderer& renderer() { return *screens_; }
    SDL_Window* window() { return window_; }
    void ToggleFullscreen();
    // The canvas rectangle inside the window's drawable area (letterboxed).
    SDL_Rect CanvasRect() const;
    // A canvas point in window coordinates (where a mouse event over it carries it).
    ImVec2 CanvasToWindow(ImVec2 canvas) const;
    // Drawable pixels per canvas unit the canvas is rendered at (1 in a 540-wide window, 2 in a 1080-wide
    // one or on a 2x screen).
    float Density() const { return density_; }

  private:
    void Draw();
    ImVec2 WindowToCanvas(float x, float y) const;
    void RememberWindow();
    // Re-renders the canvas (and the font) at the window's current pixel density when it changed.
    void MatchDensity();

    Game& game() const;
    GameHost& host_;
    AppOptions options_;
    bool ok_ = false;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    float density_ = 1.0f;
    float fontDensity_ = 0;  // the density the font atlas was rasterised at; 0 before the first
    int steadyFrames_ = 0;   // frames the density has held
    std::unique_ptr<PictureCache> pictures_;
    std::unique_ptr<ScreenRenderer> screens_;
    bool imgui_ = false;
    double time_ = 0;
    std::string capturePath_;
    std::string captureError_;
    bool captured_ = false;
    // The mouse as its events left it: the backend polls SDL's state, which only a focused window has.
    bool mouseKnown_ = false, mouseDown_ = false, mousePressSeen_ = false, mouseUpPending_ = false;
    ImVec2 mousePos_{0, 0};  // window coordinates
    // Touch: the finger drives the ImGui mouse; a drag scrolls and never clicks.
    bool touchDown_ = false, touchActive_ = false, touchDragged_ = false, touchPressSeen_ = false,
         touchUpPending_ = false;
    ImVec2 touchPos_{0, 0}, touchStart_{0, 0};
    float touchWheel_ = 0;
    WindowState windowState_;
};

// The pixel density the canvas is rendered at for a letterboxed canvas `canvasPixelsWide` drawable pixels
// wide: exactly its pixels per canvas unit, from 0.5 to 4.
float CanvasDensity(int canvasPixelsWide);

// Esc goes back (or closes the top dialog), Enter confirms the top dialog: queued on the renderer as the
// matching press. Call inside an ImGui frame.
void HandleShortcuts(UIHandler& ui, ScreenRenderer& renderer);

}  // namespace ringcraft
