// The desktop's platform pieces: the notification schedule kept across runs, the canvas density, one file
// batch per frame, and the list entries the layouts are built from.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "app/App.h"
#include "app/DesktopNotifications.h"
#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "platform/FileStore.h"
#include "support/TestGame.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {
namespace {

ScheduledNotification Note(int id, Ticks at) { return {id, "Title " + std::to_string(id), "Body", at}; }

TEST(DesktopNotificationSchedule, OutlivesTheRunAndDeliversWhatCameDueOnTheNextStart) {
    auto files = MakeMemoryFileStore();
    const std::string path = "/data/" + std::string(DesktopNotifications::kFileName);
    {
        DesktopNotifications first(files.get(), path);
        first.Schedule(Note(1, 100));
        first.Schedule(Note(2, 500));
        first.Schedule(Note(3, 900));
        first.Cancel(3);
    }
    // The game was closed; it starts again at 200: the first is due, the second still waits.
    DesktopNotifications next(files.get(), path);
    ASSERT_EQ(next.Scheduled().size(), 2u);
    EXPECT_EQ(next.Scheduled().at(2).title, "Title 2");
    EXPECT_EQ(next.Deliver(200), 1);
    ASSERT_EQ(next.Scheduled().size(), 1u);
    // What was delivered is not delivered again after another restart.
    DesktopNotifications third(files.get(), path);
    ASSERT_EQ(third.Scheduled().size(), 1u);
    EXPECT_EQ(third.Scheduled().begin()->first, 2);
    EXPECT_EQ(third.Scheduled().begin()->second.fireAtUtc, 500);
}

TEST(DesktopNotificationSchedule, DamagedFileStartsEmptyAndIsReplacedOnTheNextChange) {
    auto files = MakeMemoryFileStore();
    const std::string path = "/data/notifications.json";
    for (const char* damaged : {"{not json", "{\"id\":1}", "[{\"id\":\"one\"},{\"id\":4,\"fireAtUtc\":7}]"}) {
        files->WriteFile(path, damaged);
        DesktopNotifications n(files.get(), path);
        // A bad entry is skipped, a good one next to it kept.
        const bool goodEntry = std::string(damaged).find("\"id\":4") != std::string::npos;
        EXPECT_EQ(n.Scheduled().size(), goodEntry ? 1u : 0u) << damaged;
        n.Schedule(Note(9, 50));
        DesktopNotifications reread(files.get(), path);
        EXPECT_TRUE(reread.Scheduled().count(9)) << damaged;
    }
}

TEST(DesktopCanvas, DensityIsTheDrawablePixelsPerUnit) {
    const struct {
        int pixelsWide;
        float density;
    } cases[] = {{100, 0.5f},  {270, 0.5f},  {405, 0.75f},          {540, 1.0f},
                 {567, 1.05f}, {1080, 2.0f}, {1100, 1100.0f / 540}, {5000, 4.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CanvasDensity(c.pixelsWide), c.density) << c.pixelsWide;
}

// A screen with one button that runs `onPress`.
class ActionScreen : public UI {
  public:
    ActionScreen(UIHandler& nav, std::function<void()> onPress) : UI(nav) {
        button.AddListener(std::move(onPress));
        Nav().RegisterScreen(this);
    }
    std::string Name() const override { return "testAction"; }
    std::vector<Control*> Controls() override { return {&button}; }
    Control button{"testAction.press", ControlKind::Button, "Press"};
};

class DesktopFrame : public testing::TestGame {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        TestGame::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        app_ = std::make_unique<DesktopApp>(host(), AppOptions{dataDir(), RINGCRAFT_CONTENT_DIR, false});
        ASSERT_TRUE(app_->ok()) << app_->error();
    }
    void TearDown() override {
        app_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        TestGame::TearDown();
    }
    std::unique_ptr<DesktopApp> app_;
};

TEST_F(DesktopFrame, OnePressWritesEachFileOnceWithItsLastContent) {
    const std::string path = dataDir() + "/frame-test.json";
    // A player action that saves the same record twice, as one that touches it from two places does.
    ActionScreen screen(game().ui(), [this, path] {
        game().files().WriteFile(path, "first");
        game().files().WriteFile(path, "second");
    });
    screen.Show();
    app_->Frame(0);
    const auto before = game().files().Stats().filesWritten;
    app_->renderer().Queue(PressAction("testAction.press"));
    app_->Frame(0.016);
    EXPECT_EQ(game().files().Stats().filesWritten - before, 1u);
    EXPECT_EQ(game().files().ReadFile(path).value_or(""), "second");
}

TEST_F(DesktopFrame, ABiggerWindowRendersTheCanvasAtItsPixelDensity) {
    SDL_SetWindowSize(app_->window(), 1080, 1920);
    for (int i = 0; i < 4; ++i) app_->Frame(0);
    ASSERT_EQ(app_->CanvasRect().w, 1080) << "the dummy video driver did not resize";
    EXPECT_FLOAT_EQ(app_->Density(), 2.0f);
    // The captured canvas has the denser pixels; the layout inside it is still the 540-wide one.
    const std::string png = dataDir() + "/dense.png";
    ASSERT_TRUE(app_->CaptureNextFrame(png)) << app_->LastCaptureError();
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    // The top bar's gold rule, 64 units down, lands 128 pixels down: the drawing is scaled, not cropped.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    auto pixel = [rgba](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(540, 128), (std::array<int, 3>{0xF2, 0xB2, 0x33}));
    EXPECT_NE(pixel(540, 64), (std::array<int, 3>{0xF2, 0xB2, 0x33}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    EXPECT_FLOAT_EQ(ImGui::GetIO().DisplaySize.x, 540.0f);
    // A size between the steps is drawn at its own pixels too, and the font follows once the size holds.
    SDL_SetWindowSize(app_->window(), 700, 1244);
    app_->Frame(0);
    EXPECT_FLOAT_EQ(app_->Density(), 700.0f / 540.0f);
    EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 0.5f)
        << "rasterised again while the size is still moving";
    for (int i = 0; i < 4; ++i) app_->Frame(0);
    EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 540.0f / 700.0f);
    const std::string between = dataDir() + "/between.png";
    ASSERT_TRUE(app_->CaptureNextFrame(between)) << app_->LastCaptureError();
    SDL_Surface* b = IMG_Load(between.c_str());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->w, 700);
    SDL_FreeSurface(b);
    // Back to a plain window: back to one pixel a unit.
    SDL_SetWindowSize(app_->window(), 540, 960);
    app_->Frame(0);
    EXPECT_FLOAT_EQ(app_->Density(), 1.0f);
}

TEST(DesktopLayout, EntriesGatherTheirFieldsAndSecondCopiesStandAlone) {
    Control a{"store.item.3", ControlKind::Button, ""}, an{"store.item.3.name", ControlKind::Text, "Gloves"},
        b{"store.item.3.2", ControlKind::Button, ""},
        bn{"store.item.3.2.name", ControlKind::Text, "Gloves again"},
        c{"store.item.12.price", ControlKind::Text, "$800"}, back{"store.back", ControlKind::Button, "Back"};
    std::vector<Control*> rest{&a, &an, &b, &bn, &c, &back};
    auto entries = layout::TakeEntries(rest, "store.item.");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "store.item.3");
    EXPECT_EQ(entries[0].Get(""), &a);
    EXPECT_EQ(entries[0].Text("name"), "Gloves");
    EXPECT_EQ(entries[1].key, "store.item.3.2");
    EXPECT_EQ(entries[1].Text("name"), "Gloves again");
    EXPECT_EQ(entries[2].key, "store.item.12");
    EXPECT_EQ(entries[2].Get(""), nullptr);
    EXPECT_EQ(entries[2].Text("price"), "$800");
    // What is not an entry stays for the rest of the layout.
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], &back);
}

}  // namespace
}  // namespace ringcraft
