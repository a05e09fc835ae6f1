// The screenshot tour run headless: every screen drawn, none blank, no glyph missing from the font, no text
// running out of its box and no control too small for a fingertip, in every language.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/Screenshots.h"
#include "persistence/Json.h"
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
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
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

// The fight-over page is one screen at 540x960: nothing to scroll to, and Finish wholly in the window.
// Returns whether the shot is that page.
bool ExpectFightOverOnOneScreen(const ScreenshotShot& shot) {
    if (shot.file.find("-fightSequence-over.png") == std::string::npos) return false;
    EXPECT_EQ(shot.overhang, 0.0f) << shot.file << ": the page runs below the window";
    EXPECT_NE(std::find(shot.placed.begin(), shot.placed.end(), "fight.finish"), shot.placed.end())
        << shot.file << ": no Finish drawn";
    for (const auto& id : shot.outside) ADD_FAILURE() << shot.file << ": " << id << " is not wholly in view";
    return true;
}

ScreenshotReport Tour(const std::string& outDir, const std::string& language) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ScreenshotReport failed;
        failed.errors.push_back(SDL_GetError());
        return failed;
    }
    ScreenshotOptions options;
    options.contentDir = RINGCRAFT_CONTENT_DIR;
    options.language = language;
    ScreenshotReport report = RunScreenshotTour(outDir, options);
    SDL_Quit();
    return report;
}

// The English tour's texts, shot by shot (the tours play the same seeded game, so shot n is the same screen).
const std::vector<std::vector<std::string>>& EnglishTexts() {
    static const std::vector<std::vector<std::string>> texts = [] {
        testing::TempDir out;
        std::vector<std::vector<std::string>> all;
        for (const auto& shot : Tour(out.path(), "en").shots) all.push_back(shot.texts);
        return all;
    }();
    return texts;
}

// The words of a text: runs of letters (any UTF-8 letter counts), apostrophes and hyphens.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || std::isalpha(c) || ((c == '\'' || c == '-') && !cur.empty())) {
            cur += ch;
        } else if (!cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Every word of the authored names (boxers, promoters, staff, sponsors, equipment): a text made of nothing
// else is a name, which every language shows as it is.
const std::set<std::string>& NameWords() {
    static const std::set<std::string> words = [] {
        std::set<std::string> out;
        std::ifstream in(std::string(RINGCRAFT_CONTENT_DIR) + "/roster.json");
        std::stringstream text;
        text << in.rdbuf();
        std::optional<Json> roster = ParseJson(text.str());
        std::function<void(const Json&)> walk = [&](const Json& v) {
            if (v.is_object()) {
                for (auto it = v.begin(); it != v.end(); ++it) {
                    // Equipment names are translated like any other text.
                    if (it.key() == "Equipments") continue;
                    if (it.value().is_string() && (it.key() == "FirstName" || it.key() == "LastName" ||
                                                   it.key() == "NickName" || it.key() == "Name")) {
                        for (const std::string& w : Words(it.value().get<std::string>())) out.insert(w);
                    } else {
                        walk(it.value());
                    }
                }
            } else if (v.is_array()) {
                for (const auto& x : v) walk(x);
            }
        };
        if (roster) walk(*roster);
        // The player's promoter before it is renamed, and the event the tour names.
        out.insert({"Player", "Friday", "Night", "Fights"});
        return out;
    }();
    return words;
}

// The words a translator rightly leaves as in English, per language ("*" for all), from the one list kept
// beside the language files.
std::map<std::string, std::set<std::string>> KeptTexts() {
    std::map<std::string, std::set<std::string>> kept;
    std::ifstream in(std::string(RINGCRAFT_CONTENT_DIR) + "/languages/kept_texts.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t a = line.find('|'), b = line.find('|', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        kept[line.substr(0, a)].insert(line.substr(a + 1, b - a - 1));
    }
    return kept;
}

// A text the player of another language must not meet: it reads as in English and has a word that is neither
// part of a name nor one of the words kept on purpose.
bool EnglishLeftover(const std::string& text, const std::set<std::string>& english,
                     const std::set<std::string>& kept) {
    if (!english.count(text)) return false;
    for (const std::string& w : Words(text))
        if (w.size() >= 2 && !NameWords().count(w) && !kept.count(w)) return true;
    return false;
}

// The whole tour once more in each other language: every letter of every translation has its glyph, every
// translation fits its box, and no text reads as it does in English.
class ScreenshotsIn : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenshotsIn, EveryScreenIsFinishedInItsLanguage) {
    const auto& english = EnglishTexts();
    testing::TempDir out;
    ScreenshotReport report = Tour(out.path(), GetParam());
    for (const auto& e : report.errors) ADD_FAILURE() << e;
    EXPECT_GT(report.shots.size(), 40u);
    ASSERT_EQ(report.shots.size(), english.size()) << "the tour took another path than in English";
    const auto kept = KeptTexts();
    std::set<std::string> keep = kept.count("*") ? kept.at("*") : std::set<std::string>{};
    if (kept.count(GetParam())) keep.insert(kept.at(GetParam()).begin(), kept.at(GetParam()).end());
    int fightOver = 0;
    for (std::size_t i = 0; i < report.shots.size(); ++i) {
        const auto& shot = report.shots[i];
        EXPECT_EQ(shot.glyphMisses, 0) << shot.file;
        ExpectFinished(shot);
        fightOver += ExpectFightOverOnOneScreen(shot);
        const std::set<std::string> en(english[i].begin(), english[i].end());
        std::set<std::string> reported;
        for (const auto& t : shot.texts)
            if (EnglishLeftover(t, en, keep) && reported.insert(t).second)
                ADD_FAILURE() << shot.file << ": reads as in English: \"" << t << "\"";
    }
    EXPECT_EQ(fightOver, 1);
    for (unsigned c : report.missingGlyphs) ADD_FAILURE() << "no glyph for U+" << std::hex << c;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotsIn, ::testing::Values("es", "pt", "fr", "de", "ru"));

TEST(Screenshots, EveryScreenIsDrawnFinishedWithEveryGlyph) {
    testing::TempDir out;
    ScreenshotReport report = Tour(out.path(), "");

    for (const auto& e : report.errors) ADD_FAILURE() << e;
    std::set<std::string> covered;
    int fightOver = 0;
    for (const auto& shot : report.shots) {
        fightOver += ExpectFightOverOnOneScreen(shot);
        // The top bar, the screen's panels and text: far more than a handful of colours.
        EXPECT_GT(DistinctColours(shot.file), 20u) << shot.file;
        EXPECT_EQ(shot.glyphMisses, 0) << shot.file;
        ExpectFinished(shot);
        covered.insert(shot.screens.begin(), shot.screens.end());
        if (!shot.dialogs.empty()) covered.insert("dialogBox");
    }
    EXPECT_EQ(fightOver, 1);
    for (unsigned c : report.missingGlyphs) ADD_FAILURE() << "no glyph for U+" << std::hex << c;
    for (const char* id : {"mainMenu",
                           "mainMenuButton",
                           "cashBox",
                           "dialogBox",
                           "mainEventReview",
                           "events",
                           "eventInfo",
                           "bookFightMenu",
                           "mainEventNamePopup",
                           "gymView",
                           "store",
                           "addEquipment",
                           "packList",
                           "packReveal",
                           "objectives",
                           "fightInfo",
                           "eventHistory",
                           "pastEvent",
                           "boxers",
                           "coaches",
                           "physios",
                           "matchMakers",
                           "prManagers",
                           "staff",
                           "rankings",
                           "promoters",
                           "boxerLevel",
                           "fightSequence",
                           "startScreen",
                           "settings",
                           "boxerInfo",
                           "houseAd",
                           "loader",
                           "tutorialHand",
                           "bank",
                           "fightHistory",
                           "pastFight",
                           "coachInfo",
                           "coachView",
                           "physioView",
                           "matchMakerView",
                           "prManagerView",
                           "boxerView",
                           "boxerInventory",
                           "coachInventory"})
        EXPECT_TRUE(covered.count(id)) << id << " has no screenshot";
}

}  // namespace
}  // namespace ringcraft
