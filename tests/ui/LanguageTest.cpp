// Language files: the line format, bad input, the English fallback and lookups.
#include <gtest/gtest.h>

#include <optional>

#include "ui/UiFixture.h"
#include "ui/widgets/TranslationText.h"

namespace ringcraft::testing {
namespace {

using LanguageTest = UiFixture;

// Each case feeds a whole file, held in one string, to ReadLines and then checks one key and the
// number of error lines. The expected text is what the table stores, not what a lookup returns, so
// the tilde case still shows its tilde.
TEST_F(LanguageTest, LineFormat) {
    struct Case {
        const char* name;
        std::string file;
        std::string key;
        std::optional<std::string> stored;  // nothing: the key is absent
        int errors;
    };
    // Only the first comma parts key from text, so `k,a, b, "c"` stores `a, b, "c"`. Comments,
    // empty lines and lines with an empty key are dropped without an error; a line with no comma
    // and a repeated key cost one error each. In the surrogate case the three bytes are replaced
    // one by one, which gives three replacement characters.
    const Case cases[] = {
        {"commas and quotes stay in the text", "k,a, b, \"c\"", "k", "a, b, \"c\"", 0},
        {"empty text", "k,", "k", "", 0},
        {"comment", "#k,text", "#k", std::nullopt, 0},
        {"no key", ",text", "", std::nullopt, 0},
        {"slash n is a break at load", "k,one/ntwo", "k", "one\ntwo", 0},
        {"tilde is kept until lookup", "k,one~two", "k", "one~two", 0},
        {"CR LF", "a,1\r\nk,2\r\n", "k", "2", 0},
        {"CR alone and empty lines", "a,1\r\r\n\nk,2", "k", "2", 0},
        {"no comma skipped", "broken line\nk,2", "k", "2", 1},
        {"repeated key keeps the later", "k,1\nk,2", "k", "2", 1},
        {"invalid UTF-8 replaced",
         "k,a\xFF"
         "b\xC0",
         "k",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD",
         0},
        {"overlong and surrogate bytes replaced", "k,\xED\xA0\x80", "k",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 0},
        {"good multibyte kept", "k,\xD0\x9F\xE2\x80\x94\xF0\x9F\x98\x80", "k",
         "\xD0\x9F\xE2\x80\x94\xF0\x9F\x98\x80", 0},
        {"byte-order mark dropped", "\xEF\xBB\xBFk,1", "k", "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nearly every case uses the key k, so a leftover entry could be found by the next case or
        // counted there as a repeated key.
        language->stringStringStore.dictionary.Clear();
        errorLines.clear();
        // The result is true even for the cases that log an error: a bad line costs that line, not
        // the file.
        EXPECT_TRUE(language->ReadLines(c.file, "Languages/lang_t"));
        const std::string* got = language->m_Texts().Find(c.key);
        // An optional that holds an empty string still counts as set, so `k,` must be found with
        // empty text and not be absent.
        if (c.stored) {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(*got, *c.stored);
        } else {
            EXPECT_EQ(got, nullptr);
        }
        EXPECT_EQ(static_cast<int>(errorLines.size()), c.errors);
    }
}

TEST_F(LanguageTest, ErrorsNameTheFileAndLine) {
    language->stringStringStore.dictionary.Clear();
    language->ReadLines("a,1\r\nno comma here\r\na,2", "Languages/lang_t");
    ASSERT_EQ(errorLines.size(), 2u);
    EXPECT_NE(errorLines[0].find("Languages/lang_t line 2"), std::string::npos) << errorLines[0];
    EXPECT_NE(errorLines[1].find("Languages/lang_t line 3"), std::string::npos) << errorLines[1];
}

// The first line is valid and puts the size four bytes over the limit. An empty table afterwards
// shows that the size is checked before any line is stored, and the refusal logs one error for the
// whole file.
TEST_F(LanguageTest, OversizedFileIsRefused) {
    language->stringStringStore.dictionary.Clear();
    std::string big = "k,1\n" + std::string(LanguageHandler::kMaxFileBytes, 'x');
    EXPECT_FALSE(language->ReadLines(big, "Languages/lang_big"));
    EXPECT_TRUE(language->m_Texts().Empty());
    EXPECT_EQ(errorLines.size(), 1u);
}

// The steps build on each other in one handler: French loads, an unknown code falls back to
// English, and then a French file that exists but is too big falls back as well.
TEST_F(LanguageTest, LoadsTheStoredLanguageOrFallsBackToEnglish) {
    text.Put("Languages/lang_fr", "button.continue,Continuer\nonly.fr,Oui");
    prefs.SetString("language", "fr");
    language->LocalizedFunction();
    EXPECT_EQ(language->GetText("button.continue"), "Continuer");
    EXPECT_TRUE(Logged(debugLines, "Current Language : Languages/lang_fr"));

    prefs.SetString("language", "xx");  // no such file
    language->LocalizedFunction();
    EXPECT_EQ(language->GetText("button.continue"), "Continue");
    EXPECT_FALSE(language->HasText("only.fr"));  // the table was cleared first

    prefs.SetString("language", "fr");
    // One byte over the limit is enough. The file is there, so this reaches the fallback through a
    // refused read and not through a missing file.
    text.Put("Languages/lang_fr", std::string(LanguageHandler::kMaxFileBytes + 1, 'x'));
    language->LocalizedFunction();
    EXPECT_EQ(language->GetText("button.continue"), "Continue");
}

// With no stored language the load writes "en" to the preferences. These resources hold no English
// file either, so the fallback finds nothing and the table stays empty.
TEST_F(LanguageTest, MissingPreferenceStoresEnglishAndNoFilesLeaveAnEmptyTable) {
    prefs.DeleteAll();
    MemoryTextResources none;
    LanguageHandler empty(prefs, none);
    empty.LocalizedFunction();
    EXPECT_EQ(prefs.GetString("language"), "en");
    EXPECT_TRUE(empty.m_Texts().Empty());
}

TEST_F(LanguageTest, LookupTurnsTildesIntoBreaksAndReportsUnknownKeys) {
    language->ReadLines("k,one~two", "t");
    EXPECT_EQ(language->GetText("k"), "one\ntwo");
    // Starts the count afresh, so the one error expected below belongs to the failed lookup.
    errorLines.clear();
    EXPECT_EQ(language->GetText("no.such.key"), "Unknown Text");
    ASSERT_EQ(errorLines.size(), 1u);
    EXPECT_EQ(errorLines[0], "Can not find text for key \"no.such.key\"");
}

// An empty key gives a fixed label. A found text goes through the formatter even without
// arguments, which turns `{{0}}` into `{0}`. An unknown key shows the lookup's own replacement
// text.
TEST_F(LanguageTest, TranslationTextFormatsWithoutArguments) {
    language->ReadLines("braces,Use {{0}} here", "t");
    Control label("x.label", ControlKind::Text);
    TranslationText(std::string()).Apply(label, *language);
    EXPECT_EQ(label.text, "Key not set");
    TranslationText("braces").Apply(label, *language);
    EXPECT_EQ(label.text, "Use {0} here");
    TranslationText("no.such.key").Apply(label, *language);
    EXPECT_EQ(label.text, "Unknown Text");
}

TEST_F(LanguageTest, EnglishFileReadsCleanlyAndHasTheDialogKeys) {
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    LanguageHandler english(prefs, content);
    prefs.SetString("language", "en");
    errorLines.clear();
    english.LocalizedFunction();
    // The message after `<<` is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
    for (const char* key :
         {"button.watchad", "button.buy", "text.watch", "text.addevent", "button.continue", "button.close",
          "button.yes", "button.no", "button.rate", "button.later", "button.upgrade"})
        EXPECT_TRUE(english.HasText(key)) << key;
}

}  // namespace
}  // namespace ringcraft::testing
