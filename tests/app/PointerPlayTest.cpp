// A new player with only a mouse, then only a finger: SDL events pushed at the centre of each control as the
// last frame drew it, from the start screen through the tutorial to the first main event and its review.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/SdlAudio.h"
#include "app/Widgets.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "support/TestGame.h"
#include "ui/screens/DialogBoxUI.h"
#include "ui/shell/DialogPopup.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {
namespace {

enum class Pointer { Mouse, Finger };

class PointerPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        dir_ = std::make_unique<testing::TempDir>();
        Platform p = testing::MakeTestPlatform(dir_->path());
        p.manualClock()->Set(testing::TestStartUtc());
        // The real mixer on the dummy driver: it remembers what it played.
        auto audio = SdlAudioDevice::Open();
        ASSERT_TRUE(audio);
        audio_ = audio.get();
        p.audio = std::move(audio);
        game_ = std::make_unique<Game>(std::move(p));
        ASSERT_TRUE(game_->ok()) << game_->error();
        app_ = std::make_unique<DesktopApp>(host_, AppOptions{dir_->path(), RINGCRAFT_CONTENT_DIR, false});
        ASSERT_TRUE(app_->ok()) << app_->error();
        Frame();
    }
    void TearDown() override {
        app_.reset();
        if (game_) game_->Quit();
        game_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    UIHandler& ui() { return game_->ui(); }
    int Step() { return game_->prefs().GetInt("Tutorial_Step", 0); }

    // One frame of the window, the queued SDL events first.
    void Frame(double dt = 0) {
        ASSERT_TRUE(app_->HandleEvents());
        app_->Frame(dt);
    }
    // Time passes with the window drawing, as it does for a player who waits.
    void Wait(double seconds) {
        for (double left = seconds; left > 0; left -= 0.25) Frame(std::min(left, 0.25));
    }
    void LongWait(double seconds) {
        host_.Advance(seconds);
        Frame();
    }

    bool Shown(const std::string& name) {
        for (UI* s : ui().ShownScreens())
            if (s->Name() == name) return true;
        return false;
    }
    // Reading the screen as the player sees it: which controls are there and usable.
    Control* Usable(const std::string& id) {
        Control* c = FindControlIn(ReachableControls(ui()), id);
        return c && c->visible && c->interactable ? c : nullptr;
    }
    std::string First(const std::string& prefix) {
        for (Control* c : ReachableControls(ui()))
            if (c->visible && c->interactable && c->id.rfind(prefix, 0) == 0 &&
                c->id.find('.', prefix.size()) == std::string::npos)
                return c->id;
        return {};
    }
    std::string Last(const std::string& prefix) {
        std::string last;
        for (Control* c : ReachableControls(ui()))
            if (c->visible && c->interactable && c->id.rfind(prefix, 0) == 0 &&
                c->id.find('.', prefix.size()) == std::string::npos)
                last = c->id;
        return last;
    }
    // What is on the screen, for a failure's message.
    std::string Where() {
        std::string out = "screens:";
        for (UI* s : ui().ShownScreens()) out += " " + s->Name();
        if (!TopDialogKind().empty()) out += "; dialog: " + TopDialogKind();
        return out;
    }
    std::string TopDialogKind() {
        DialogPopup* top = ui().DialogBox.Top();
        return top ? DialogKindName(top->Kind()) : std::string();
    }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void MouseAt(ImVec2 canvas) {
        const ImVec2 w = app_->CanvasToWindow(canvas);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(app_->window());
        e.motion.x = static_cast<Sint32>(w.x);
        e.motion.y = static_cast<Sint32>(w.y);
        Push(e);
    }
    void MouseButton(ImVec2 canvas, bool down) {
        const ImVec2 w = app_->CanvasToWindow(canvas);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(app_->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(w.x);
        e.button.y = static_cast<Sint32>(w.y);
        Push(e);
    }
    void Finger(Uint32 type, ImVec2 canvas) {
        const ImVec2 w = app_->CanvasToWindow(canvas);
        int ww = 1, wh = 1;
        SDL_GetWindowSize(app_->window(), &ww, &wh);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.x = w.x / static_cast<float>(ww);
        e.tfinger.y = w.y / static_cast<float>(wh);
        e.tfinger.pressure = 1;
        Push(e);
    }

    // A point of the control that shows and that no smaller control drawn over it takes: its centre when
    // free. False when no part of it is in view.
    static bool FreePoint(const FrameRecord& record, const PlacedControl& p, ImVec2* at) {
        const float x0 = std::max({p.min.x, p.clipMin.x, 0.0f}),
                    x1 = std::min({p.max.x, p.clipMax.x, 540.0f});
        const float y0 = std::max({p.min.y, p.clipMin.y, 0.0f}),
                    y1 = std::min({p.max.y, p.clipMax.y, 960.0f});
        if (x1 - x0 < 4 || y1 - y0 < 4) return false;
        const float area = (p.max.x - p.min.x) * (p.max.y - p.min.y);
        auto free = [&](ImVec2 q) {
            for (const auto& o : record.placed) {
                if (&o == &p || o.id == p.id) continue;
                if ((o.max.x - o.min.x) * (o.max.y - o.min.y) >= area) continue;
                if (q.x >= o.min.x && q.x <= o.max.x && q.y >= o.min.y && q.y <= o.max.y) return false;
            }
            return true;
        };
        const ImVec2 centre((x0 + x1) / 2, (y0 + y1) / 2);
        if (free(centre)) return *at = centre, true;
        for (int j = 1; j < 8; ++j)
            for (int i = 1; i < 8; ++i) {
                ImVec2 q(x0 + (x1 - x0) * static_cast<float>(i) / 8,
                         y0 + (y1 - y0) * static_cast<float>(j) / 8);
                if (free(q)) return *at = q, true;
            }
        return false;
    }

    // Scrolls the control's window one step toward it: the wheel, or a finger dragging the list.
    void ScrollToward(const PlacedControl& p, Pointer how) {
        ++scrolls_;
        const ImVec2 mid((p.clipMin.x + p.clipMax.x) / 2, (p.clipMin.y + p.clipMax.y) / 2);
        const bool down = p.Centre().y > p.clipMax.y - 30;
        if (how == Pointer::Mouse) {
            MouseAt(mid);
            SDL_Event e{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = SDL_GetWindowID(app_->window());
            e.wheel.y = down ? -1 : 1;
            Push(e);
            Frame();
        } else {
            Finger(SDL_FINGERDOWN, mid);
            Frame();
            for (int k = 1; k <= 4; ++k) {
                Finger(SDL_FINGERMOTION,
                       ImVec2(mid.x, mid.y + (down ? -40.0f : 40.0f) * static_cast<float>(k)));
                Frame();
            }
            Finger(SDL_FINGERUP, ImVec2(mid.x, mid.y + (down ? -160.0f : 160.0f)));
            Frame();
        }
        Frame();
    }

    // Presses the control the way a player would: where the last frame drew it, scrolled into view first.
    void Tap(const std::string& id, Pointer how) {
        for (int tries = 0; tries < 40; ++tries) {
            // A player looks before tapping: a dialog that has just opened settles its size first.
            Frame();
            const FrameRecord& record = app_->renderer().Record();
            const PlacedControl* p = record.Find(id);
            ASSERT_NE(p, nullptr) << id << " is usable but was not drawn; " << Where();
            ImVec2 at;
            if (!FreePoint(record, *p, &at)) {
                const PlacedControl copy = *p;
                ScrollToward(copy, how);
                continue;
            }
            // The pointer must reach this very control, not something drawn over it.
            auto reached = [&] {
                const PlacedControl* now = app_->renderer().Record().Find(id);
                return now && (GImGui->HoveredId == now->item || GImGui->ActiveId == now->item);
            };
            if (how == Pointer::Mouse) {
                MouseAt(at);
                Frame();
                if (!reached()) continue;
                MouseButton(at, true);
                Frame();
                MouseButton(at, false);
            } else {
                Finger(SDL_FINGERDOWN, at);
                Frame();
                ASSERT_TRUE(reached()) << "the finger on " << id << " reaches something else; " << Where();
                Finger(SDL_FINGERUP, at);
            }
            Frame();
            Frame();
            return;
        }
        FAIL() << id << " never came into view or under the pointer; " << Where();
    }
    // Types into the field the way a player would: a tap into it, then the keyboard's text.
    void TypeInto(const std::string& id, const std::string& text, Pointer how) {
        Tap(id, how);
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(app_->window());
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text.c_str());
        Push(e);
        Frame();
        Frame();
    }

    // One move of a player who does what the mentor says, read off the screen: the top dialog confirmed (the
    // log-in declined), otherwise the control the screen asks for. Waits a little when nothing is usable yet.
    void Move(const std::string& eventName, Pointer how) {
        if (ui().DialogBox.Top()) {
            const std::string kind = TopDialogKind();
            if (kind == "language" && Usable("dialog.flag.de")) return Tap("dialog.flag.de", how);
            const char* answer = kind == "login" ? "dialog.close" : "dialog.continue";
            if (Usable(answer))
                Tap(answer, how);
            else
                Wait(0.5);
            return;
        }
        std::string id;
        if (Shown("mainEventNamePopup")) {
            Control* input = Usable("eventName.input");
            if (input && input->text != eventName) return TypeInto("eventName.input", eventName, how);
            id = "eventName.confirm";
        } else if (Shown("packReveal")) {
            if (Usable("packs.reveal.back")) id = "packs.reveal.back";
        } else if (Shown("packList")) {
            id = Usable("packs.open") ? "packs.open" : "packs.buy.1";
        } else if (Shown("staff")) {
            if (Usable("staff.confirm")) id = "staff.confirm";
        } else if (Shown("bookFightMenu")) {
            for (const char* prefix : {"bookFight.opponent.", "bookFight.tier.", "bookFight.boxer."})
                if (id.empty())
                    id = prefix == std::string("bookFight.opponent.") && lastOpponent_ ? Last(prefix)
                                                                                       : First(prefix);
            if (Usable("bookFight.offer")) id = "bookFight.offer";
            if (id.rfind("bookFight.tier.", 0) == 0) id = "bookFight.tier.Domestic";
        } else if (Shown("boxerLevel")) {
            id = "boxerLevel.tier.Domestic";
        } else if (Shown("eventInfo")) {
            id = "eventInfo.addUndercard";
        } else if (Shown("fightInfo")) {
            id = Usable("fightInfo.addEvent") ? "fightInfo.addEvent" : First("events.row.");
        } else if (Shown("startScreen")) {
            if (Usable("startScreen.start")) id = "startScreen.start";
        } else if (Shown("settings")) {
            for (Control* c : ReachableControls(ui()))
                if (c->visible && c->interactable && c->id.size() > 5 &&
                    c->id.compare(c->id.size() - 5, 5, ".back") == 0)
                    id = c->id;
        }
        if (id.empty() || !Usable(id)) return Wait(0.5);
        Tap(id, how);
    }

    std::unique_ptr<testing::TempDir> dir_;
    SdlAudioDevice* audio_ = nullptr;
    GameHost host_;
    std::unique_ptr<Game>& game_ = host_.current;
    std::unique_ptr<DesktopApp> app_;
    int scrolls_ = 0;
    bool lastOpponent_ = false;  // the bottom of the opponent list, which is out of view
};

TEST_F(PointerPlayer, MouseAloneTakesANewPlayerThroughTheTutorialToTheFirstNightAndItsReview) {
    // The loader, the splash and the countdown pass with the window drawing.
    Wait(10);
    ASSERT_TRUE(Shown("startScreen"));
    for (int guard = 0; guard < 400 && (Step() < 13 || ui().DialogBox.Top()); ++guard) {
        Move("Tutorial Night", Pointer::Mouse);
        if (HasFatalFailure()) return;
    }
    ASSERT_EQ(Step(), 13);
    EXPECT_EQ(game_->prefs().GetString("language", ""), "de");
    const PlayerData& p = GameHandler::Instance()->PlayerData();
    ASSERT_EQ(p.UpcomingEvents().size(), 1u);
    EXPECT_EQ(p.UpcomingEvents()[0].upEventsName(), "Tutorial Night");

    // The night comes: the announcement confirmed, the fights watched, the review read and left.
    bool reviewed = false;
    std::map<std::string, int> before = audio_->Played();
    for (int guard = 0; guard < 300 && !reviewed; ++guard) {
        if (ui().DialogBox.Top()) {
            if (Usable("dialog.continue"))
                Tap("dialog.continue", Pointer::Mouse);
            else
                Wait(0.5);
        } else if (Shown("fightSequence")) {
            if (Usable("fight.auto")) Tap("fight.auto", Pointer::Mouse);
            Wait(1);
            LongWait(40);
            if (Usable("fight.finish"))
                Tap("fight.finish", Pointer::Mouse);
            else
                Wait(1);
        } else if (Shown("houseAd")) {
            // The advert for the extra prize money runs its countdown before it can be closed.
            if (Usable("houseAd.close"))
                Tap("houseAd.close", Pointer::Mouse);
            else
                Wait(1);
        } else if (Shown("mainEventReview")) {
            Tap("review.back", Pointer::Mouse);
            reviewed = true;
        } else {
            LongWait(30);
        }
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(reviewed);
    EXPECT_EQ(p.PastEvents().size(), 1u);
    EXPECT_EQ(p.PastFights().size(), 2u);

    // The fights were heard: the bells and the crowd reached the mixer.
    auto played = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& [clip, times] : audio_->Played())
            if (clip.rfind(prefix, 0) == 0) n += times - (before.count(clip) ? before[clip] : 0);
        return n;
    };
    EXPECT_GT(played("ThreeBells") + played("SingleBell"), 0);
    EXPECT_GT(played("CrowdBeforeSound"), 0);
    EXPECT_GT(played("CrowdDuringSounds"), 0);
    EXPECT_GT(played("CrowdAfterSounds"), 0);
    EXPECT_GT(played("ButtonClick"), 0);

    // The offers after the night declined, then the menu: the stable opens as a screen of its own, and the
    // staff screen's coaches too.
    auto toMenu = [&] {
        for (int guard = 0; guard < 10 && !Shown("mainMenu"); ++guard) {
            if (ui().DialogBox.Top())
                Tap(Usable("dialog.close") ? "dialog.close" : "dialog.continue", Pointer::Mouse);
            else if (Usable("mainMenuButton.menu"))
                Tap("mainMenuButton.menu", Pointer::Mouse);
            else
                Wait(0.5);
        }
    };
    toMenu();
    ASSERT_TRUE(Shown("mainMenu")) << Where();
    Tap("mainMenu.stable", Pointer::Mouse);
    EXPECT_TRUE(Shown("boxerInventory"));
    EXPECT_FALSE(Shown("mainMenu"));
    toMenu();
    Tap("mainMenu.staff", Pointer::Mouse);
    ASSERT_TRUE(Shown("staff"));
    Tap("staff.coaches", Pointer::Mouse);
    EXPECT_TRUE(Shown("coachInventory"));
}

TEST_F(PointerPlayer, FingerAloneStartsTheGameAndBooksTheFirstEventFromTheBottomOfTheList) {
    Wait(10);
    for (int guard = 0; guard < 120 && !Shown("packReveal"); ++guard) {
        Move("Finger Night", Pointer::Finger);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(Shown("packReveal"));
    EXPECT_EQ(game_->prefs().GetString("language", ""), "de");
    EXPECT_GE(GameHandler::Instance()->PlayerData().Boxers().size(), 1u);
    // On to the booking desk, where the opponent wanted is at the bottom of a long list: a drag brings it up.
    lastOpponent_ = true;
    const PlayerData& p = GameHandler::Instance()->PlayerData();
    for (int guard = 0; guard < 200 && p.UpcomingEvents().empty(); ++guard) {
        Move("Finger Night", Pointer::Finger);
        if (HasFatalFailure()) return;
    }
    ASSERT_EQ(p.UpcomingEvents().size(), 1u);
    EXPECT_EQ(p.UpcomingEvents()[0].upEventsName(), "Finger Night");
    EXPECT_GT(scrolls_, 0);
}

}  // namespace
}  // namespace ringcraft
