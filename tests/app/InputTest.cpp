// Keyboard input reaching the screens: Esc acts as the shown screen's back button or closes the top dialog,
// Enter confirms the top dialog. Keys are injected at the ImGuiIO level, as the headless window gets no
// focus.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>

#include "app/App.h"
#include "app/Widgets.h"
#include "support/TestGame.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

// A screen with one back button whose presses are counted.
class BackScreen : public UI {
  public:
    BackScreen(UIHandler& nav, bool usable) : UI(nav) {
        back.interactable = usable;
        back.AddListener([this] { ++presses; });
        Nav().RegisterScreen(this);
    }
    std::string Name() const override { return "testBack"; }
    std::vector<Control*> Controls() override { return {&back}; }
    Control back{"testBack.back", ControlKind::Button, "Back"};
    int presses = 0;
};

class DesktopWindow : public testing::TestGame {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        TestGame::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        app_ = std::make_unique<DesktopApp>(host(), AppOptions{dataDir(), RINGCRAFT_CONTENT_DIR, false});
        ASSERT_TRUE(app_->ok()) << app_->error();
        app_->beforeFrame = [this](ImGuiIO& io) {
            io.KeysDown[SDL_SCANCODE_ESCAPE] = key_ == SDL_SCANCODE_ESCAPE;
            io.KeysDown[SDL_SCANCODE_RETURN] = key_ == SDL_SCANCODE_RETURN;
        };
        app_->Frame(0);
    }
    void TearDown() override {
        app_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        TestGame::TearDown();
    }
    // One frame with the key down, one with it up again.
    void Tap(SDL_Scancode key) {
        key_ = key;
        app_->Frame(0);
        key_ = SDL_SCANCODE_UNKNOWN;
        app_->Frame(0);
    }
    bool Shown(const std::string& name) {
        for (UI* s : game().ui().ShownScreens())
            if (s->Name() == name) return true;
        return false;
    }

    std::unique_ptr<DesktopApp> app_;
    SDL_Scancode key_ = SDL_SCANCODE_UNKNOWN;
};

TEST_F(DesktopWindow, EscapePressesTheScreensOwnBackButtonOnlyWhenUsable) {
    UIHandler& ui = game().ui();
    ui.HideEverything();
    {
        BackScreen usable(game().ui(), true);
        usable.Show();
        Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(usable.presses, 1);
    }
    {
        // A switched-off back button (the tutorial, a fight holding the player) keeps the player there:
        // Esc neither presses it nor walks the history behind it.
        ui.GoToMainMenu();
        ui.OpenStore();
        ui.HideEverything();
        BackScreen locked(game().ui(), false);
        locked.Show();
        Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(locked.presses, 0);
        EXPECT_TRUE(locked.IsShown());
        EXPECT_FALSE(Shown("mainMenu"));
    }
}

TEST_F(DesktopWindow, EscapeWithoutBackButtonGoesBackInTheHistory) {
    UIHandler& ui = game().ui();
    ui.GoToMainMenu();
    ui.OpenStore();
    ASSERT_TRUE(Shown("store"));
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Shown("mainMenu"));
    EXPECT_FALSE(Shown("store"));
}

TEST_F(DesktopWindow, DialogKeysAnswerTheTopDialog) {
    UIHandler& ui = game().ui();
    ui.GoToMainMenu();
    int yes = 0, no = 0;
    ui.ShowQuestionDialogNoKey(
        "Sure?",
        [&] {
            ++yes;
            ui.HideDialog();
        },
        [&] {
            ++no;
            ui.HideDialog();
        });
    // Esc is the dialog's close button, and nothing underneath hears it.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(ui.DialogBox.Top(), nullptr);
    EXPECT_TRUE(Shown("mainMenu"));

    ui.ShowQuestionDialogNoKey(
        "Again?",
        [&] {
            ++yes;
            ui.HideDialog();
        },
        [&] {
            ++no;
            ui.HideDialog();
        });
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(ui.DialogBox.Top(), nullptr);

    // A dialog with only a continue button waits for its answer: Esc does not skip its action.
    ui.ShowDialogNoKey("Read this", [&] {
        ++yes;
        ui.HideDialog();
    });
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_NE(ui.DialogBox.Top(), nullptr);
    EXPECT_EQ(yes, 1);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(yes, 2);
    EXPECT_EQ(ui.DialogBox.Top(), nullptr);
}

TEST_F(DesktopWindow, MouseClickPressesTheButtonUnderIt) {
    // The menu button sits at the top left of the canvas whatever the screen; a click there opens the menu.
    UIHandler& ui = game().ui();
    ui.GoToMainMenu();
    ui.OpenStore();
    ASSERT_TRUE(Shown("mainMenuButton"));
    bool down = true;
    app_->beforeFrame = [&](ImGuiIO& io) {
        io.MousePos = ImVec2(60, 32);
        io.MouseDown[0] = down;
    };
    app_->Frame(0);
    down = false;
    app_->Frame(0);
    EXPECT_TRUE(Shown("mainMenu"));
    EXPECT_FALSE(Shown("store"));
}

TEST_F(DesktopWindow, GlyphsTheFontLacksAreCounted) {
    // The screenshot check leans on this count: the game's own texts load, a stray script does not.
    ImGui::GetIO().DisplaySize = ImVec2(540, 960);
    ImGui::NewFrame();
    ImGui::Begin("glyphs");
    Glyphs().Reset();
    RichText("<color=green>Café — №1 «Бокс»</color>", IM_COL32_WHITE, 400);
    EXPECT_EQ(Glyphs().misses, 0);
    RichText("\xE6\xBC\xA2 and \xE6\xBC\xA2", IM_COL32_WHITE, 400);  // a CJK ideograph, twice
    EXPECT_EQ(Glyphs().misses, 2);
    EXPECT_EQ(Glyphs().missing, std::set<unsigned>{0x6F22});
    ImGui::End();
    ImGui::EndFrame();
}

TEST_F(DesktopWindow, FrameRecordsWhereControlsWentAndWhatDidNotFit) {
    ImGui::GetIO().DisplaySize = ImVec2(540, 960);
    ImGui::NewFrame();
    ImGui::Begin("fit", nullptr, ImGuiWindowFlags_NoDecoration);
    Drawn().Reset();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Shrinking and wrapping make a sentence fit a roomy box; a narrow short box cannot take it.
    FittedText(dl, ImVec2(0, 0), ImVec2(300, 80), "Press here to sign the fight", IM_COL32_WHITE);
    EXPECT_TRUE(Drawn().overflows.empty());
    FittedText(dl, ImVec2(0, 0), ImVec2(60, 20), "Press here to sign the fight", IM_COL32_WHITE);
    ASSERT_EQ(Drawn().overflows.size(), 1u);
    EXPECT_NE(Drawn().overflows[0].find("sign the fight"), std::string::npos);
    // A word wider than its box even at the smallest size does not fit either.
    FittedText(dl, ImVec2(0, 0), ImVec2(50, 60), "Schwergewichtsweltmeisterschaft", IM_COL32_WHITE);
    EXPECT_EQ(Drawn().overflows.size(), 2u);

    // Buttons are placed where they were drawn; one narrower than a fingertip is reported.
    ImGui::SetCursorScreenPos(ImVec2(20, 100));
    GameButton("fit.wide", "Wide", ImVec2(200, 0), true);
    GameButton("fit.narrow", "x", ImVec2(30, 0), true);
    const PlacedControl* wide = Drawn().Find("fit.wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->min.x, 20);
    EXPECT_FLOAT_EQ(wide->min.y, 100);
    EXPECT_FLOAT_EQ(wide->max.y - wide->min.y, kTouchTarget);
    ASSERT_EQ(Drawn().smallTargets.size(), 1u);
    EXPECT_EQ(Drawn().smallTargets[0].rfind("fit.narrow", 0), 0u);
    EXPECT_EQ(Drawn().Find("fit.missing"), nullptr);
    ImGui::End();
    ImGui::EndFrame();
}

}  // namespace
}  // namespace ringcraft
