// Loading the font with the glyph ranges the game's texts need.
#include "app/Fonts.h"

#include <imgui.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "persistence/Json.h"

namespace ringcraft {

namespace {

// A file that cannot be opened gives an empty string, so callers see a missing file as one with no
// text. Binary mode keeps the UTF-8 bytes as they are.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Walks arrays and objects to any depth and appends the string values. Object keys, numbers and
// nulls add nothing, and the line feed keeps neighbouring strings apart.
void Strings(const Json& j, std::string& out) {
    if (j.is_string()) {
        out += j.get_ref<const std::string&>();
        out += '\n';
    } else if (j.is_structured()) {
        for (const auto& item : j) Strings(item, out);
    }
}

}  // namespace

std::string GameTextCorpus(const std::string& contentDir) {
    std::string corpus;
    std::error_code ec;
    // With the error code passed in, a missing languages directory gives an empty loop instead of
    // an exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(contentDir) / "languages", ec)) {
        const std::string name = entry.path().filename().string();
        // A match at position 0 is a prefix test: "lang_en.txt" passes, "old_lang_en.txt" does
        // not.
        if (name.rfind("lang_", 0) == 0 && entry.path().extension() == ".txt")
            corpus += ReadAll(entry.path());
    }
    std::string error;
    // A roster that is missing or does not parse is passed over, and the corpus then holds the
    // language texts alone.
    if (auto roster = ParseJson(ReadAll(std::filesystem::path(contentDir) / "roster.json"), &error))
        Strings(*roster, corpus);
    return corpus;
}

// Call it before the atlas is built. The atlas owns the returned font.
ImFont* LoadGameFont(ImFontAtlas& atlas, const std::string& contentDir, float pixels) {
    if (!std::filesystem::exists(kDejaVuSans)) {
        std::fprintf(stderr, "ringcraft: %s not found; using the built-in font\n", kDejaVuSans);
        return atlas.AddFontDefault();
    }
    // The ranges must live until the atlas is built: keep them for the process.
    static ImVector<ImWchar> ranges;
    // BuildRanges appends and ends its list with a zero, so an old list left in place would stop a
    // second load at its own end. Clearing also frees the array an earlier atlas points to, which
    // must be built by then.
    ranges.clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas.GetGlyphRangesDefault());
    // The default ranges end at 0xFF, so marks such as the em dash (U+2014) are named here.
    // Repeats like the multiplication sign cost nothing, since the builder keeps one bit for each
    // code point.
    builder.AddText("$%…—–“”‘’№€•·×−");
    builder.AddText(kGoodSign);
    builder.AddText(kBadSign);
    const std::string corpus = GameTextCorpus(contentDir);
    builder.AddText(corpus.c_str(), corpus.c_str() + corpus.size());
    // Screens upper-case some texts (titles), which makes letters the files never hold: the whole Latin-1,
    // Latin Extended-A and basic Cyrillic letter blocks are in, both cases.
    for (ImWchar c = 0x00C0; c <= 0x017F; ++c) builder.AddChar(c);
    for (ImWchar c = 0x0400; c <= 0x045F; ++c) builder.AddChar(c);
    builder.BuildRanges(&ranges);
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    return atlas.AddFontFromFileTTF(kDejaVuSans, pixels, &config, ranges.Data);
}

// Returns a reference, so LoadIconFont writes the same pointer that the drawing code reads. It is
// null until a load succeeds.
ImFont*& IconFont() {
    static ImFont* font = nullptr;
    return font;
}

ImFont* LoadIconFont(ImFontAtlas& atlas, float pixels) {
    if (!std::filesystem::exists(kFontAwesome)) {
        std::fprintf(stderr, "ringcraft: %s not found; the menu goes without its pictograms\n", kFontAwesome);
        // Clearing the shared pointer keeps a font of an earlier atlas from being drawn with this
        // one.
        return IconFont() = nullptr;
    }
    // Only the pictograms the game draws: ImWchar is 16 bits here, and the whole block would be wasted atlas.
    static const ImWchar ranges[] = {icon::Fist,      icon::Fist,      icon::Users,
                                     icon::Users,     icon::IdCard,    icon::IdCard,
                                     icon::Calendar,  icon::Calendar,  icon::History,
                                     icon::History,   icon::Trophy,    icon::Trophy,
                                     icon::Bullhorn,  icon::Bullhorn,  icon::LineChart,
                                     icon::LineChart, icon::Bank,      icon::Bank,
                                     icon::Cart,      icon::Cart,      icon::Gift,
                                     icon::Gift,      icon::Heartbeat, icon::Heartbeat,
                                     icon::Flag,      icon::Flag,      icon::Cog,
                                     icon::Cog,       icon::Handshake, icon::Handshake,
                                     icon::Lock,      icon::Lock,      icon::Star,
                                     icon::Star,      icon::Bolt,      icon::Bolt,
                                     icon::Newspaper, icon::Newspaper, 0};
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    return IconFont() = atlas.AddFontFromFileTTF(kFontAwesome, pixels, &config, ranges);
}

}  // namespace ringcraft
