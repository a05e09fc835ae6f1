// Composite formatting: placeholders, numeric formats and their rounding, alignment, braces, bad formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Format.h"
#include "platform/Log.h"

namespace ringcraft {
namespace {

// Runs FormatComposite over tables of format, arguments and expected text, with Check comparing
// them row by row. The tables cover default texts, number formats, alignment and escaped braces.
// The last test also registers a logger, because a bad placeholder is left in the output and
// reported instead of stopping the caller.
struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

void Check(const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(FormatComposite(c.format, c.args), c.expected) << c.format;
}

// Without a number format, scientific notation takes over for very large and very small values:
// 0.0001234 is printed in full, but 0.00001234 becomes 1.234E-05. Negative zero loses its sign.
TEST(FormatTest, PlaceholdersAndDefaultTexts) {
    Check({
        {"{0}", {5}, "5"},
        {"{1} beats {0}", {"Ruiz", std::string("Cole")}, "Cole beats Ruiz"},
        {"{0}{0}", {-7}, "-7-7"},
        {"{0}", {0.4f}, "0.4"},
        {"{0}", {0.1f + 0.2f}, "0.3"},  // 7 significant digits for floats
        {"{0}", {0.1 + 0.2}, "0.3"},    // 15 for doubles
        {"{0}", {2.5}, "2.5"},
        {"{0}", {1e20}, "1E+20"},
        {"{0}", {0.00001234}, "1.234E-05"},
        {"{0}", {0.0001234}, "0.0001234"},
        {"{0}", {-0.0}, "0"},
        {"{0}", {INT64_MIN}, "-9223372036854775808"},
        {"{0}", {true}, "True"},
        {"{0:0.00}", {"text"}, "text"},  // a text ignores the number format
        {"no placeholders", {}, "no placeholders"},
    });
}

// A half rounds away from zero, judged on the decimal digits. The double 1.005 is really slightly
// less, but its 15-digit text ends in 5 and so gives 1.01. Scaling comes before rounding: 0.255 as
// a percentage is 25.5, hence 26%, and a trailing comma divides by 1000. A minus sign is dropped
// when the result rounds to zero.
TEST(FormatTest, NumericFormatsRoundHalfAwayFromZero) {
    Check({
        {"{0:0}", {2.5}, "3"},
        {"{0:0}", {-2.5}, "-3"},
        {"{0:0}", {0.5}, "1"},
        {"{0:0}", {0.4}, "0"},
        {"{0:0}", {-0.4}, "0"},
        {"{0:0.0}", {0.25}, "0.3"},
        {"{0:0.00}", {1.005}, "1.01"},  // decided on the printed digits, not the binary value
        {"{0:0.00}", {2.675f}, "2.68"},
        {"{0:0.00}", {12}, "12.00"},
        {"{0:0.00}", {9.999}, "10.00"},
        {"{0:F1}", {3}, "3.0"},
        {"{0:F1}", {-0.05}, "-0.1"},
        {"{0:F0}", {1.5}, "2"},
        {"{0:F}", {1.0}, "1.00"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N0}", {-1234.5}, "-1,235"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:N2}", {999.995}, "1,000.00"},
        {"{0:N0}", {999}, "999"},
        {"{0:#,0}", {1234567}, "1,234,567"},
        {"{0:#,0}", {0}, "0"},
        {"{0:#,0}", {-1000}, "-1,000"},
        {"{0:#,##0.00}", {1234.5}, "1,234.50"},
        {"{0:#.##}", {5}, "5"},
        {"{0:0.##}", {1.5}, "1.5"},
        {"{0:0.##}", {1.006}, "1.01"},
        {"{0:00}", {7}, "07"},
        {"{0:0%}", {0.255}, "26%"},
        {"{0:0,}", {12345}, "12"},
        {"{0:$#,0}", {2500}, "$2,500"},
        {"{0:0;(0)}", {-5}, "(5)"},
        {"{0:0;(0);zero}", {0}, "zero"},
        {"{0:P1}", {0.2555}, "25.6 %"},
        {"{0:D3}", {7}, "007"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
    });
}

// A positive width pads on the left and a negative one on the right, after the number has been
// formatted. Width is a minimum, so longer text is not cut. Doubled braces print one brace, which
// is why {{0}} ignores its argument.
TEST(FormatTest, AlignmentAndBraces) {
    Check({
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0,6:0.0}]", {3.14159}, "[   3.1]"},
        {"[{0,2}]", {"long"}, "[long]"},
        {"{{0}}", {1}, "{0}"},
        {"{{{0}}}", {7}, "{7}"},
        {"}}{{", {}, "}{"},
    });
}

TEST(FormatTest, MalformedPlaceholdersStayAsWrittenAndAreLoggedOnce) {
    Logger logger;
    logger.SetEchoToStderr(false);
    std::vector<std::string> errors;
    // The sink keeps errors alone, so messages at other levels cannot disturb the count.
    logger.AddSink([&](LogLevel level, std::string_view l) {
        if (level == LogLevel::Error) errors.emplace_back(l);
    });
    Logger::SetCurrent(&logger);

    // A bad placeholder does not spoil the rest: {1} has no argument and stays, while {0} beside
    // it is still filled. In the last row {0 is kept as text and {1} becomes 2, giving {02}.
    Check({
        {"{0", {1}, "{0"},
        {"a {x} b", {1}, "a {x} b"},
        {"{1} and {0}", {1}, "{1} and 1"},
        {"a}b", {}, "a}b"},
        {"{}", {1}, "{}"},
        {"{0,}", {1}, "{0,}"},
        {"{0 x}", {1}, "{0 x}"},
        {"{0:D2}", {1.5}, "{0:D2}"},
        {"{0:Q}", {1}, "{0:Q}"},
        {"{0,99999999}", {1}, "{0,99999999}"},
        {"{0{1}}", {1, 2}, "{02}"},
    });
    // Eleven formats give eleven errors, one per format string however many faults it holds.
    const size_t afterFirst = errors.size();
    EXPECT_EQ(afterFirst, 11u);
    EXPECT_NE(errors[2].find("{1} and {0}"), std::string::npos) << errors[2];

    // This format was reported above, so using it again adds nothing, and the well-formed one
    // after it has nothing to report.
    FormatComposite("a {x} b", {1});
    FormatComposite("{0} fine", {1});
    EXPECT_EQ(errors.size(), afterFirst);
    // The logger and the list its sink writes to are local, so they must be unregistered before
    // the test returns.
    Logger::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ringcraft
