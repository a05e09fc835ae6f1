// The inline colour tags of game texts, as the renderer splits them into coloured runs.
#include <gtest/gtest.h>

#include "app/ColorText.h"
#include "app/Widgets.h"

namespace ringcraft {
namespace {

// Pins down how tagged text is split into coloured runs, how colour values are parsed and which
// strings count as a signed change. Each TagCase row drives one run of a parameterised test: its
// text and plain flag go to ParseColorTags, and the runs that come back must equal the row's. The
// other two tests call their functions directly.
struct TagCase {
    const char* text;
    bool plain;
    std::vector<TextRun> runs;
};

// GoogleTest finds PrintTo through the argument's namespace and uses it to show the row in its
// messages, so it must stay in the same namespace as TagCase.
void PrintTo(const TagCase& c, std::ostream* os) { *os << '"' << c.text << '"' << (c.plain ? " plain" : ""); }

class ColorTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(ColorTags, SplitIntoRuns) {
    const TagCase& c = GetParam();
    EXPECT_EQ(ParseColorTags(c.text, c.plain), c.runs) << c.text;
}

// Packed as 0xRRGGBBAA, so the last byte is alpha and FF is opaque.
constexpr Rgba kGreen = 0x008000FF, kRed = 0xFF0000FF, kBlue = 0x0000FFFF;

// A run without a colour carries nullopt. Closing a nested tag restores the outer colour: c is red
// again after the blue b, and d has none. Six hex digits get FF added as alpha, eight are taken as
// written. Neighbouring text of one colour joins into a single run, as in ab. A rejected opening
// tag stays as text and opens nothing, so the close after x is dropped as a stray.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorTags,
    ::testing::Values(TagCase{"Purse - $500", false, {{"Purse - $500", std::nullopt}}},
                      TagCase{"<color=green>Win</color> KO", false, {{"Win", kGreen}, {" KO", std::nullopt}}},
                      // The texts close with either case.
                      TagCase{"<color=green>Night</Color>!", false, {{"Night", kGreen}, {"!", std::nullopt}}},
                      TagCase{"<color=#4CB848FF>+4</color>", false, {{"+4", 0x4CB848FFu}}},
                      TagCase{"<color=#4CB848>+4</color>", false, {{"+4", 0x4CB848FFu}}},
                      TagCase{"<color=#80FF0000>faint</color>", false, {{"faint", 0x80FF0000u}}},
                      TagCase{"<color=red>a<color=blue>b</color>c</color>d",
                              false,
                              {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", std::nullopt}}},
                      // A colour never closed runs to the end; a stray close changes nothing.
                      TagCase{"<color=red>open", false, {{"open", kRed}}},
                      TagCase{"a</color>b", false, {{"ab", std::nullopt}}},
                      // Only well-formed known tags are markup; everything else is text as written.
                      TagCase{"<color=nope>x</color>", false, {{"<color=nope>x", std::nullopt}}},
                      TagCase{"<color=#12345>x", false, {{"<color=#12345>x", std::nullopt}}},
                      TagCase{"5 < 7 and 9 > 8", false, {{"5 < 7 and 9 > 8", std::nullopt}}},
                      TagCase{"<3", false, {{"<3", std::nullopt}}},
                      TagCase{"<b>Champ</b> <size=40>big</size>", false, {{"Champ big", std::nullopt}}},
                      // The player's own words are never read as markup.
                      TagCase{"<color=red>Mine</color>", true, {{"<color=red>Mine</color>", std::nullopt}}},
                      TagCase{"", false, {}}));

TEST(ColorValue, NamesAndHexForms) {
    EXPECT_EQ(ParseColorValue("grey"), 0x808080FFu);
    EXPECT_EQ(ParseColorValue("GREY"), 0x808080FFu);
    // Quotes around a value are dropped, and hex digits may be in either case.
    EXPECT_EQ(ParseColorValue("\"white\""), 0xFFFFFFFFu);
    EXPECT_EQ(ParseColorValue("#F2B233FF"), 0xF2B233FFu);
    EXPECT_EQ(ParseColorValue("#f2b233"), 0xF2B233FFu);
    // These give no colour: a digit outside hex, an empty string and a # with nothing after it.
    EXPECT_FALSE(ParseColorValue("#GG0000"));
    EXPECT_FALSE(ParseColorValue(""));
    EXPECT_FALSE(ParseColorValue("#"));
}

TEST(SignedFigure, ChangesInEveryLanguagesNumberForm) {
    // Kept apart and joined with + because a hex escape takes in every hex digit that follows, so
    // writing 039 straight after \xA0 would change the character.
    const std::string nbsp = "\xC2\xA0";
    struct Case {
        std::string run;
        bool change;
        std::string figure;
    };
    // A change needs a sign and then a number, with a currency sign allowed on either side, and
    // the figure comes back without its brackets. "+5 hours" fails for its trailing word and
    // "2049" for its missing sign.
    const Case cases[] = {
        {"(+244)", true, "+244"},
        {"-2", true, "-2"},
        {"+$2247", true, "+$2247"},
        {"(+1.039)", true, "+1.039"},                        // German, Portuguese, Spanish groups
        {"(+1" + nbsp + "039)", true, "+1" + nbsp + "039"},  // French and Russian groups
        {"(-2" + nbsp + "500)", true, "-2" + nbsp + "500"},
        {"+2.162 $", true, "+2.162 $"},  // money written "{0} $"
        {"+5 hours", false, ""},
        {"(+)", false, ""},
        {"2049", false, ""},
        {"+x1", false, ""},
    };
    for (const Case& c : cases) {
        std::string figure;
        EXPECT_EQ(SignedFigure(c.run, &figure), c.change) << c.run;
        // For a run that is no change, the content of figure is left unchecked.
        if (c.change) {
            EXPECT_EQ(figure, c.figure) << c.run;
        }
    }
}

}  // namespace
}  // namespace ringcraft
