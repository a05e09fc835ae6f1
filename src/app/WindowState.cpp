// The window's remembered place and size.
#include "app/WindowState.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "persistence/Json.h"

namespace ringcraft {

namespace {
// Saves the window's place and size as a small JSON file and reads them back. Loading starts from
// a default WindowState and replaces only the fields found with the right type, so a missing or
// mistyped key costs that one value. Only a file that cannot be opened or does not hold a JSON
// object gives nothing at all.
std::string PathOf(const std::string& dataDir) { return dataDir + "/window.json"; }
}  // namespace

std::optional<WindowState> LoadWindowState(const std::string& dataDir) {
    std::ifstream in(PathOf(dataDir));
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    auto j = ParseJson(s.str());
    if (!j || !j->is_object()) return std::nullopt;
    WindowState w;
    auto num = [&](const char* k, int& out) {
        if (j->contains(k) && (*j)[k].is_number_integer()) out = (*j)[k].get<int>();
    };
    num("x", w.x);
    num("y", w.y);
    num("width", w.width);
    num("height", w.height);
    if (j->contains("fullscreen") && (*j)["fullscreen"].is_boolean())
        w.fullscreen = (*j)["fullscreen"].get<bool>();
    // A stored width of 100 comes back as 270 and one of 10000 as 8192; x and y are passed on as
    // read.
    w.width = std::clamp(w.width, 270, 8192);
    w.height = std::clamp(w.height, 480, 8192);
    return w;
}

bool SaveWindowState(const std::string& dataDir, const WindowState& w) {
    Json j = Json::object();
    j["x"] = w.x;
    j["y"] = w.y;
    j["width"] = w.width;
    j["height"] = w.height;
    j["fullscreen"] = w.fullscreen;
    // A small file of our own: written beside and renamed, so a crash never leaves half of it.
    const std::string path = PathOf(dataDir), tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        out << j.dump(2) << '\n';
        if (!out) return false;
    }
    // The inner block has closed the stream by now; Windows can refuse to rename a file that is
    // still open.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace ringcraft
