// The screenshot tour run headless: every screen drawn, none blank, no glyph missing from the font, no text
// running out of its box and no control too small for a fingertip, in every language.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <set>

#include "app/Screenshots.h"
#include "support/TestGame.h"

namespace ringcraft {
namespace {

// Distinct colours of a PNG (0 when it cannot be read); a drawn screen has many, a blank one just one.
std::size_t DistinctColours(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return 0;
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 2) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; x += 2) colours.insert(row[x]);
    }
    SDL_FreeSurface(s);
    return colours.size();
}

// Every text inside its box, every label a text of the game's, and every control big enough to touch.
void ExpectFinished(const ScreenshotShot& shot) {
    for (const auto& o : shot.overflows) ADD_FAILURE() << shot.file << ": text does not fit: " << o;
    for (const auto& t : shot.smallTargets) ADD_FAILURE() << shot.file << ": touch target too small: " << t;
    for (const auto& u : shot.unlabelled) ADD_FAILURE() << shot.file << ": shown by its id, no text: " << u;
}

// The whole tour once more in each other language: every letter of every translation has its glyph, and every
// translation fits its box.
class ScreenshotsIn : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenshotsIn, EveryScreenIsFinishedWithEveryGlyph) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    testing::TempDir out;
    ScreenshotOptions options;
    options.contentDir = RINGCRAFT_CONTENT_DIR;
    options.language = GetParam();
    ScreenshotReport report = RunScreenshotTour(out.path(), options);
    SDL_Quit();
    for (const auto& e : report.errors) ADD_FAILURE() << e;
    EXPECT_GT(report.shots.size(), 40u);
    for (const auto& shot : report.shots) {
        EXPECT_EQ(shot.glyphMisses, 0) << shot.file;
        ExpectFinished(shot);
    }
    for (unsigned c : report.missingGlyphs) ADD_FAILURE() << "no glyph for U+" << std::hex << c;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotsIn, ::testing::Values("es", "pt", "fr", "de", "ru"));

TEST(Screenshots, EveryScreenIsDrawnFinishedWithEveryGlyph) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    testing::TempDir out;
    ScreenshotOptions options;
    options.contentDir = RINGCRAFT_CONTENT_DIR;
    ScreenshotReport report = RunScreenshotTour(out.path(), options);
    SDL_Quit();

    for (const auto& e : report.errors) ADD_FAILURE() << e;
    std::set<std::string> covered;
    for (const auto& shot : report.shots) {
        // The top bar, the screen's panels and text: far more than a handful of colours.
        EXPECT_GT(DistinctColours(shot.file), 20u) << shot.file;
        EXPECT_EQ(shot.glyphMisses, 0) << shot.file;
        ExpectFinished(shot);
        covered.insert(shot.screens.begin(), shot.screens.end());
        if (!shot.dialogs.empty()) covered.insert("dialogBox");
    }
    for (unsigned c : report.missingGlyphs) ADD_FAILURE() << "no glyph for U+" << std::hex << c;
    for (const char* id : {"mainMenu", "mainMenuButton", "cashBox", "dialogBox", "mainEventReview", "events",
                           "eventInfo", "bookFightMenu", "mainEventNamePopup", "gymView", "store", "addEquipment",
                           "packList", "packReveal", "objectives", "fightInfo", "eventHistory", "pastEvent", "boxers",
                           "coaches", "physios", "matchMakers", "prManagers", "staff", "rankings", "promoters",
                           "boxerLevel", "fightSequence", "startScreen", "settings", "boxerInfo", "houseAd",
                           "loader", "tutorialHand", "bank", "fightHistory", "coachInfo", "coachView", "physioView",
                           "matchMakerView", "prManagerView", "boxerView", "boxerInventory", "coachInventory"})
        EXPECT_TRUE(covered.count(id)) << id << " has no screenshot";
}

}  // namespace
}  // namespace ringcraft
