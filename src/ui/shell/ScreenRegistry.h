// Every screen the game builds, described once: its id, how it is built, where HideEverything hides it and
// how the navigation controller opens it. Adding a screen is its class plus one row in ScreenTable.cpp.
#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace ringcraft {

class Game;
class UI;

// Whether an opening shows the main-menu button.
enum class MenuButton { Hidden, Shown, UnlessTutorial };

// How UIHandler::Open shows a screen.
struct Opening {
    // The cash counter shows with it.
    bool cash = true;
    MenuButton menuButton = MenuButton::Shown;
    // A back entry that replays the opening is recorded.
    bool remembered = true;
    // While the tutorial runs the screen does not open.
    bool refusedInTutorial = false;
    // Opens over the screen below: nothing is hidden or remembered and the counters stay as they are.
    bool overlay = false;
};

struct ScreenDescription {
    using Builder = std::function<std::unique_ptr<UI>(Game&)>;
    ScreenDescription(std::string_view id_, Builder build_, int hideRank_ = 0, Opening opening_ = {})
        : id(id_), build(std::move(build_)), hideRank(hideRank_), opening(opening_) {}

    // The screen's Name(): the driver's screen id, the key of its desktop drawing.
    std::string_view id;
    // Builds the screen for the game; it registers with the navigation controller as it is made.
    Builder build;
    // HideEverything hides the screens from the lowest rank up; 0 never (overlays, pop-ups, the loader).
    int hideRank = 0;
    Opening opening;
};

// Every screen, in the order the game builds them (which is the order they register, are listed by the
// driver and drawn on the desktop).
const std::vector<ScreenDescription>& ScreenTable();
// The row of `id`, or null.
const ScreenDescription* FindScreen(std::string_view id);
// The ids HideEverything hides, in its order.
const std::vector<std::string_view>& HideOrder();

}  // namespace ringcraft
