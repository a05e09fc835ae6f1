// The game's font: DejaVu Sans with exactly the glyphs the game can show (every language file and every name
// of the roster), since the stock ranges miss the em dash, the numero sign and typographic quotes.
#pragma once
#include <string>

struct ImFontAtlas;
struct ImFont;

namespace ringcraft {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The menu's pictograms (Debian's fonts-font-awesome, Font Awesome 4.7).
inline constexpr const char* kFontAwesome = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

// The pictograms the game draws, by their Font Awesome 4.7 code points.
namespace icon {
inline constexpr unsigned Fist = 0xF255, Users = 0xF0C0, IdCard = 0xF2C2, Calendar = 0xF073, History = 0xF1DA,
                          Trophy = 0xF091, Bullhorn = 0xF0A1, LineChart = 0xF201, Bank = 0xF19C,
                          Cart = 0xF07A, Gift = 0xF06B, Heartbeat = 0xF21E, Flag = 0xF11E, Cog = 0xF013,
                          Handshake = 0xF2B5, Lock = 0xF023, Star = 0xF005, Bolt = 0xF0E7, Newspaper = 0xF1EA;
}
// The marks of the good and the bad figures: a rise and a fall.
inline constexpr const char* kGoodSign = "\u25B2";
inline constexpr const char* kBadSign = "\u25BC";

// Every text of content/languages/lang_*.txt and every string of the roster, as one UTF-8 text.
std::string GameTextCorpus(const std::string& contentDir);
// Adds the font at `pixels` to the atlas with the corpus' glyphs; falls back to ImGui's own font (and says
// so on stderr) when the file is missing.
ImFont* LoadGameFont(ImFontAtlas& atlas, const std::string& contentDir, float pixels);
// Adds the pictogram font at `pixels` as a font of its own; null (and a line on stderr) when the file is
// missing, and the screens draw their plain marks instead.
ImFont* LoadIconFont(ImFontAtlas& atlas, float pixels);
// The pictogram font of the current atlas, or null.
ImFont*& IconFont();

}  // namespace ringcraft
