// The game's font: DejaVu Sans with exactly the glyphs the game can show (every language file and every name
// of the roster), since the stock ranges miss the em dash, the numero sign and typographic quotes.
#pragma once
#include <string>

struct ImFontAtlas;
struct ImFont;

namespace ringcraft {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Every text of content/languages/lang_*.txt and every string of the roster, as one UTF-8 text.
std::string GameTextCorpus(const std::string& contentDir);
// Adds the font at `pixels` to the atlas with the corpus' glyphs; falls back to ImGui's own font (and says
// so on stderr) when the file is missing.
ImFont* LoadGameFont(ImFontAtlas& atlas, const std::string& contentDir, float pixels);

}  // namespace ringcraft
