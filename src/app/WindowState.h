// Where the window was and how big, kept in a small file in the data folder between runs.
#pragma once
#include <optional>
#include <string>

namespace ringcraft {

struct WindowState {
    int x = -1, y = -1;  // -1 (both): centred on the screen
    int width = 540, height = 960;
    bool fullscreen = false;
};

// Reads "<dataDir>/window.json"; nothing when absent or unreadable. Sizes are kept sane (at least 270×480).
std::optional<WindowState> LoadWindowState(const std::string& dataDir);
bool SaveWindowState(const std::string& dataDir, const WindowState& state);

}  // namespace ringcraft
