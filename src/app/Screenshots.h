// The screenshot tour: a seeded game played through every screen, one PNG of the canvas each, while counting
// the glyphs the font lacked.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ringcraft {

struct ScreenshotOptions {
    std::string contentDir;  // empty: FindContentDir()
    std::string dataDir;     // empty: a fresh temporary folder, removed afterwards; else it must be empty
    std::uint64_t seed = 42;
    std::string language;  // a language code ("ru"); empty: the game's default
    // How long after the frame that saw a fight's moment its screenshot is taken, on the animation clock
    // (negative: the tour's own times, 0.15 s into a punch and 1.1 s into a knock-down). Fixed, so the
    // pictures are the same every run.
    float motionSeconds = -1;
};

struct ScreenshotShot {
    std::string file;                  // the PNG written
    std::vector<std::string> screens;  // the screen ids shown in it
    std::vector<std::string> dialogs;  // the dialog kinds shown, bottom to top
    int glyphMisses = 0;
    std::vector<std::string> overflows;     // texts that did not fit their box even wrapped and shrunk
    std::vector<std::string> smallTargets;  // controls under the 44 px a fingertip needs
    std::vector<std::string> unlabelled;    // controls labelled with their own id, for want of a text
    std::vector<std::string> texts;         // every text drawn, colour tags taken out, in drawing order
    float overhang = 0;                     // how far the content runs below the window; 0 needs no scrolling
    std::vector<std::string> placed;        // the controls drawn, by id
    std::vector<std::string> outside;       // controls not wholly on the canvas and in their window's view
};

struct ScreenshotReport {
    std::vector<ScreenshotShot> shots;
    std::set<unsigned> missingGlyphs;
    std::vector<std::string> errors;  // steps that could not be taken
    bool ok() const { return errors.empty(); }
};

// Plays the tour and writes "<outDir>/<nn>-<name>.png". SDL video must be available (the dummy driver does).
ScreenshotReport RunScreenshotTour(const std::string& outDir, const ScreenshotOptions& options);

}  // namespace ringcraft
