// The language dialog's flags: each offered language shows its own country's flag, whatever the order.
#include <gtest/gtest.h>

#include <string>

#include "app/PictureArt.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {
namespace {

struct FlagCase {
    const char* code;
    // Points as fractions of the flag and the colour each must have.
    struct Probe {
        // Both stay below 1: an x of 1.0 would give column 72, already the first pixel of the next
        // row.
        float x, y;
        // Red, green, blue, alpha from the high byte down, so 0x000000FF is opaque black.
        Rgba colour;
    };
    std::vector<Probe> probes;
};

TEST(LanguageFlag, EachLanguageShowsItsOwnFlag) {
    const std::vector<FlagCase> cases{
        {"en", {{0.5f, 0.5f, 0xC8102EFF}, {0.5f, 0.05f, 0xC8102EFF}, {0.3f, 0.15f, 0x012169FF}}},
        {"es", {{0.5f, 0.1f, 0xAA151BFF}, {0.5f, 0.5f, 0xF1BF00FF}, {0.5f, 0.9f, 0xAA151BFF}}},
        {"pt", {{0.1f, 0.5f, 0x006600FF}, {0.9f, 0.5f, 0xFF0000FF}, {0.4f, 0.5f, 0xFFCC00FF}}},
        {"fr", {{0.1f, 0.5f, 0x0055A4FF}, {0.5f, 0.5f, 0xFFFFFFFF}, {0.9f, 0.5f, 0xEF4135FF}}},
        {"de", {{0.5f, 0.1f, 0x000000FF}, {0.5f, 0.5f, 0xDD0000FF}, {0.5f, 0.9f, 0xFFCE00FF}}},
        {"ru", {{0.5f, 0.1f, 0xFFFFFFFF}, {0.5f, 0.5f, 0x0039A6FF}, {0.5f, 0.9f, 0xD52B1EFF}}},
    };
    const int w = 72, h = 48;
    for (const FlagCase& fc : cases) {
        // Looked up by code, so reordering kLanguages cannot break the test; -1 means not found.
        int index = -1;
        for (std::size_t i = 0; i < std::size(LanguageHandler::kLanguages); ++i)
            if (std::string(LanguageHandler::kLanguages[i]) == fc.code) index = static_cast<int>(i);
        // Stops the whole test here, so -1 never reaches DrawLanguageFlag.
        ASSERT_GE(index, 0) << fc.code << " is not offered";
        const Canvas flag = DrawLanguageFlag(index, w, h);
        for (const auto& p : fc.probes) {
            // The cast drops the fraction: 0.5, 0.9 becomes column 36, row 43, which is px[43 * 72
            // + 36] = px[3132].
            const int x = static_cast<int>(p.x * w), y = static_cast<int>(p.y * h);
            // The match is exact, so a probe must sit clear of blended edges.
            EXPECT_EQ(flag.px[static_cast<std::size_t>(y * w + x)], p.colour)
                << fc.code << " at " << p.x << "," << p.y;
        }
    }
}

}  // namespace
}  // namespace ringcraft
