// The renderer: draws every shown screen model into the 540×960 canvas, from its uniform control list, with
// dedicated layouts for the heaviest screens. It keeps no game state: presses are queued by control id while
// drawing and run after the frame, so an action that rebuilds a screen never pulls controls from under it.
#pragma once
#include <imgui.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/FightMotion.h"
#include "app/GymArt.h"

namespace ringcraft {

class Control;
struct FrameRecord;
class DialogBoxUI;
class FightSequenceUI;
class Game;
class ArenaCache;
class LayerCache;
class PictureCache;
class UI;
class UIHandler;

inline constexpr float kCanvasWidth = 540.0f;
inline constexpr float kCanvasHeight = 960.0f;
inline constexpr float kTopBarHeight = 64.0f;

struct ControlAction {
    enum class Kind { Press, Set, Type } kind = Kind::Press;
    std::string id;
    float value = 0;
    std::string text;
};
inline ControlAction PressAction(std::string id) {
    return {ControlAction::Kind::Press, std::move(id), 0, {}};
}

// Consecutive controls that belong to one list entry ("store.item.3", "store.item.3.name", ...).
struct ControlGroup {
    std::string key;
    std::vector<Control*> members;
    Control* Main() const;  // the member whose id is the key, if any
    Control* Child(const std::string& suffix) const;
};
// The entry key of an id: its first three parts when the third starts with a digit ("events.row.5"), else
// the id itself.
std::string GroupKey(const std::string& id);
std::vector<ControlGroup> GroupControls(const std::vector<Control*>& controls);
// The picture id a control carries: its value as a string, or the value's "picture".
std::string PictureOf(const Control& c);

class ScreenRenderer {
  public:
    explicit ScreenRenderer(PictureCache& pictures);
    ~ScreenRenderer();

    // One frame of every shown screen and the dialogs; call between ImGui::NewFrame and ImGui::Render.
    void Draw(UIHandler& ui, float time);
    // Runs what the player did this frame; call after ImGui::Render.
    void RunActions(UIHandler& ui);
    // Queues an action on a reachable control (the keyboard shortcuts use it too).
    void Queue(ControlAction action) { actions_.push_back(std::move(action)); }
    const std::vector<ControlAction>& Pending() const { return actions_; }
    // Where the last frame drew each control, and what did not fit.
    const FrameRecord& Record() const;

    PictureCache& pictures() { return pictures_; }
    // The navigation controller whose screens Draw is drawing; outside Draw it stops the program.
    UIHandler& ui() const;
    // The frame's time in seconds, for the layouts' animations.
    float Time() const { return time_; }
    GymMoment& gymMoment() { return gymMoment_; }
    // The gym's own arena picture, baked once (the fight's is another size).
    ArenaCache& gymArena();

    // Widgets bound to a control: they queue the control's action.
    void Button(Control& c, ImVec2 size = ImVec2(0, 0), bool accent = false);
    void ControlWidget(Control& c);
    void Group(const ControlGroup& g);
    void Generic(const std::vector<Control*>& controls);
    // A figure on a line of its own with its explanation's "?" beside it, at the line's end.
    void FigureRow(Control& figure, Control& help);
    // Generic, but a text directly followed by its help button (`<id>.help`) goes on one row with it.
    void GenericWithFigures(const std::vector<Control*>& controls);

  private:
    void TopBar(UIHandler& ui);
    void Screen(UI& screen, float time);
    void Dialogs(DialogBoxUI& box);
    void Overlay(UI& screen, float time);

    // Dedicated layouts (ScreenDraws.cpp).
    void MainMenu(UI& screen);
    void StartScreen(UI& screen, float time);
    void Fight(FightSequenceUI& screen, float time);
    // The radio's ring, boxers and strip (ScreenDrawsFight.cpp); takes the controls it draws out of `rest`.
    void FightRing(FightSequenceUI& screen, std::vector<Control*>& rest, float time);
    void Rankings(UI& screen);
    void Booking(UI& screen);
    void PackList(UI& screen);
    void PackReveal(UI& screen);

    PictureCache& pictures_;
    UIHandler* ui_ = nullptr;            // set for the length of Draw
    std::unique_ptr<ArenaCache> arena_;  // made on the first fight
    // The fight radio's bubble, card, momentum and plan line, each a picture redrawn when it changes.
    std::array<std::unique_ptr<LayerCache>, 4> fightLayers_;
    LayerCache& fightLayer(std::size_t i);
    std::vector<ControlAction> actions_;
    const void* lastDialog_ = nullptr;  // the top dialog last frame, to hand it the focus once
    float time_ = 0;
    GymMoment gymMoment_;
    FightMotion fightMotion_;
    std::unique_ptr<ArenaCache> gymArena_;
};

// Every control the player can reach now: the top dialog's when a dialog is up, else the shown screens'.
std::vector<Control*> ReachableControls(UIHandler& ui);
// The screen ids drawn as overlays over the others.
bool IsOverlay(const std::string& screenName);

}  // namespace ringcraft
