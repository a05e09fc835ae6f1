// Words the game fills into localised texts: the plural rules of counted texts, the injury time in the
// languages whose grammar differs most, and the English words that must stay exactly as the game names them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "economy/Gym.h"
#include "fight/FightHandler.h"
#include "persistence/Json.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TextResources.h"
#include "shell/LanguageHandler.h"
#include "support/BareController.h"
#include "ui/screens/BoxerInfoViewUI.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/shell/EnumText.h"
#include "ui/widgets/CashBoxUI.h"

namespace ringcraft::testing {
namespace {

// PluralForm is static and works from the language code and the number alone, so these cases need
// no loaded file.
TEST(LanguagePluralTest, EachLanguagePicksItsForm) {
    struct Case {
        const char* language;
        long long n;
        const char* form;
    };
    // Russian looks at the last digits: 21 ends in 1 and takes "one", but 11 and 111 end in 11 and
    // take "many"; 22 takes "few", but 12 to 14 take "many". The sign is ignored, so -3 counts as
    // 3. French and Portuguese treat 0 like 1, and an unknown code follows the English rule.
    const Case cases[] = {
        {"ru", 1, "one"},   {"ru", 21, "one"},  {"ru", 101, "one"}, {"ru", 11, "many"},  {"ru", 111, "many"},
        {"ru", 2, "few"},   {"ru", 4, "few"},   {"ru", 22, "few"},  {"ru", 12, "many"},  {"ru", 14, "many"},
        {"ru", 5, "many"},  {"ru", 0, "many"},  {"ru", 25, "many"}, {"ru", -3, "few"},   {"en", 1, "one"},
        {"en", 0, "other"}, {"en", 2, "other"}, {"de", 1, "one"},   {"de", 21, "other"}, {"es", 1, "one"},
        {"fr", 0, "one"},   {"fr", 1, "one"},   {"fr", 2, "other"}, {"pt", 0, "one"},    {"pt", 2, "other"},
        {"xx", 1, "one"},   {"xx", 3, "other"},
    };
    // Both sides are C strings, so EXPECT_STREQ is needed to compare the characters; EXPECT_EQ
    // would compare the pointers.
    for (const Case& c : cases)
        EXPECT_STREQ(LanguageHandler::PluralForm(c.language, c.n), c.form) << c.language << " " << c.n;
}

// Gives each test its own logger, preferences and handler. The tests own the resources and pass
// them to Load, which makes that language the one the free text helpers read.
class LanguageWordsTest : public ::testing::Test {
  protected:
    // The sink captures this object and keeps error lines only, so a test can show that a load or
    // lookup went without complaint by finding errorLines empty.
    LanguageWordsTest() {
        logger.SetEchoToStderr(false);
        logger.AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errorLines.emplace_back(line);
        });
        Logger::SetCurrent(&logger);
    }
    // This body runs before the members are destroyed: the handler goes first, while a logger is
    // still current, and the current pointer is cleared before the logger itself ends.
    ~LanguageWordsTest() override {
        language.reset();
        Logger::SetCurrent(nullptr);
    }
    // The order matters. The preference must be set before LocalizedFunction, which reads it.
    // Install comes last because the assignment to `language` destroys the previous handler, which
    // takes itself out as it goes. Calling Load again therefore switches language within one test.
    void Load(const ITextResources& resources, const std::string& code) {
        language = std::make_unique<LanguageHandler>(prefs, resources);
        prefs.SetString("language", code);
        language->LocalizedFunction();
        LanguageHandler::Install(language.get());
    }

    Logger logger;
    std::vector<std::string> errorLines;
    Preferences prefs;
    // Declared after the preferences it is built on, so they outlive it.
    std::unique_ptr<LanguageHandler> language;
};

// The Russian file has no ".many" form. The count 5 picks "many", does not find it and reads
// "n.other", and this fallback logs no error.
TEST_F(LanguageWordsTest, ACountedTextFallsBackToOtherAndFollowsTheLoadedLanguage) {
    MemoryTextResources files;
    files.Put("Languages/lang_ru", "n.one,{0} one\nn.few,{0} few\nn.other,{0} other\n");
    files.Put("Languages/lang_en", "n.one,{0} item\nn.other,{0} items\n");
    Load(files, "ru");
    EXPECT_EQ(language->GetPluralText("n", 1), "{0} one");
    EXPECT_EQ(language->GetPluralText("n", 3), "{0} few");
    EXPECT_EQ(language->GetPluralText("n", 5), "{0} other");  // no ".many" in this file
    EXPECT_TRUE(errorLines.empty());

    // A language without a file reads English, and counts the English way.
    prefs.SetString("language", "xx");
    // The same handler loads again from the same files, so the plural rule has to change from
    // Russian to English along with the table.
    language->LocalizedFunction();
    // What is reported is the language whose file was read, not the code that was asked for.
    EXPECT_EQ(language->LoadedLanguage(), "en");
    EXPECT_EQ(language->GetPluralText("n", 0), "{0} items");
    EXPECT_EQ(language->GetPluralText("missing", 1), LanguageHandler::kUnknownText);
}

// The time is shown in one unit: whole hours if there is at least one, otherwise whole minutes,
// otherwise a text for less than a minute. The trailing space belongs to the expected text.
TEST_F(LanguageWordsTest, InjuryTimeReadsInTheLanguage) {
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    struct Case {
        const char* language;
        TimeSpan left;
        const char* text;
    };
    // One hour ten minutes reads as "1 час ", with the minutes dropped, and 26 hours stay hours
    // and do not become a day. The Russian counts reach each plural form: 21 hours takes the form
    // of 1, 22 minutes the form of 2, and 11 minutes the form of 5.
    const Case cases[] = {
        {"ru", TimeSpan(1, 10, 0), "1 час "},
        {"ru", TimeSpan(3, 0, 0), "3 часа "},
        {"ru", TimeSpan(5, 0, 0), "5 часов "},
        {"ru", TimeSpan(21, 0, 0), "21 час "},
        {"ru", TimeSpan(0, 1, 0), "1 минуту "},
        {"ru", TimeSpan(0, 22, 0), "22 минуты "},
        {"ru", TimeSpan(0, 11, 0), "11 минут "},
        {"ru", TimeSpan(0, 0, 40), "неполную минуту "},
        {"pt", TimeSpan(1, 0, 0), "1 hora "},
        {"pt", TimeSpan(2, 0, 0), "2 horas "},
        {"pt", TimeSpan(0, 1, 0), "1 minuto "},
        {"pt", TimeSpan(0, 0, 40), "menos de um minuto "},
        {"de", TimeSpan(0, 0, 40), "weniger als einer Minute "},
        // English reads exactly as before the words became keys.
        {"en", TimeSpan(1, 0, 0), "1 hour "},
        {"en", TimeSpan(26, 0, 0), "26 hours "},
        {"en", TimeSpan(0, 2, 0), "2 minutes "},
        {"en", TimeSpan(0, 0, 40), "less than a minute "},
    };
    for (const Case& c : cases) {
        Load(content, c.language);
        // InjuryTimeText is given no handler, so it depends on the one that Load has just
        // installed.
        EXPECT_EQ(BoxerInfoViewUI::InjuryTimeText(c.left), c.text) << c.language;
    }
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

// Compares the English file with the names in the code, so changing a name on one side alone fails
// here. The punch loop runs from 0 to leanBack; a value added after leanBack needs a new bound to
// be covered.
TEST_F(LanguageWordsTest, EnglishKeepsTheGamesOwnNamesForPunchesTiersAndDivisions) {
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    Load(content, "en");
    for (int p = 0; p <= static_cast<int>(BoxerPunch::leanBack); ++p) {
        const auto punch = static_cast<BoxerPunch>(p);
        // A cover is drawn only with cover, an attack only without.
        const bool cover = punch >= BoxerPunch::coverUp;
        EXPECT_EQ(language->GetText(FightHandler::PunchKey(punch)), FightHandler::PunchName(punch, cover))
            << p;
    }
    // The title texts are in capitals while ToString gives mixed case, so World is compared as
    // WORLD. The cast to unsigned char is needed because toupper is undefined for negative char
    // values.
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    // Tiers and divisions are listed by hand, so a new one is checked only once it is added to its
    // list.
    for (BoxingLevel level :
         {BoxingLevel::World, BoxingLevel::Continental, BoxingLevel::National, BoxingLevel::Domestic})
        EXPECT_EQ(language->GetText(std::string("title.tier.") + ToString(level)), upper(ToString(level)));
    for (WeightDivision weight : {WeightDivision::Cruiser, WeightDivision::Light, WeightDivision::Welter,
                                  WeightDivision::Middle, WeightDivision::Heavy})
        EXPECT_EQ(language->GetText(std::string("title.weight.") + ToString(weight)),
                  upper(ToString(weight)));
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

// Takes the ids and names from the shipped roster, so new equipment is covered without touching
// this test, and fails here until each of the other languages has a name for it.
TEST_F(LanguageWordsTest, EquipmentKeepsItsAuthoredNameInEnglishAndIsTranslatedElsewhere) {
    std::ifstream in(std::string(RINGCRAFT_CONTENT_DIR) + "/roster.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<Json> roster = ParseJson(text.str());
    // Stops the test before the optional is dereferenced if the roster did not parse or has no
    // such list.
    ASSERT_TRUE(roster && roster->contains("Equipments"));
    std::vector<std::pair<std::int32_t, std::string>> items;
    for (const Json& e : (*roster)["Equipments"])
        items.emplace_back(e["Equipment"]["ID"].get<std::int32_t>(),
                           e["Equipment"]["Name"].get<std::string>());
    // With no items the loops below would pass without checking anything.
    ASSERT_FALSE(items.empty());
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    Load(content, "en");
    for (const auto& [id, name] : items) EXPECT_EQ(EquipmentName(id, name), name) << id;
    // English is left out because there the shown name must equal the authored one, the opposite
    // of what this loop expects.
    for (const char* code : {"ru", "de", "fr", "es", "pt"}) {
        Load(content, code);
        for (const auto& [id, name] : items) {
            const std::string shown = EquipmentName(id, name);
            EXPECT_FALSE(shown.empty()) << code << " " << id;
            // Equality would mean that the authored name came through untranslated. A translation
            // spelled exactly like the English name fails here too.
            EXPECT_NE(shown, name) << code << " " << id;
        }
    }
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

// The quotation marks come from the loaded language, and the French ones also carry a no-break
// space on their inner sides.
TEST_F(LanguageWordsTest, NicknamesStandInTheLanguagesQuotationMarks) {
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    struct Case {
        const char* language;
        const char* full;
    } cases[] = {
        {"en", "Joe \"Iron {0}\" Doe"}, {"ru", "Joe «Iron {0}» Doe"},
        {"de", "Joe „Iron {0}“ Doe"},   {"fr", "Joe «\xC2\xA0Iron {0}\xC2\xA0» Doe"},
        {"es", "Joe «Iron {0}» Doe"},   {"pt", "Joe “Iron {0}” Doe"},
    };
    // A nickname with braces in it is put in as it stands, never read as a format.
    for (const Case& c : cases) {
        Load(content, c.language);
        // The `{0}` inside the nickname must survive. If the finished name were formatted once
        // more, the braces would be taken for an argument.
        EXPECT_EQ(FullName("Joe", "Iron {0}", "Doe"), c.full) << c.language;
    }
    // A language without quotation marks of its own uses straight ones.
    MemoryTextResources bare;
    // This file holds a single unrelated key, so nothing in it says how to quote.
    bare.Put("Languages/lang_en", "text.victory,Victory\n");
    Load(bare, "en");
    EXPECT_EQ(Quoted("Iron"), "\"Iron\"");
}

// The helpers write only in an installed language; one that goes takes itself out, and asking then is a
// wiring fault that stops the program instead of showing keys.
TEST(TextHelperDeathTest, ATextWithNoLanguageInstalledStopsTheProgram) {
    {
        // The inner block ends the handler's life before the checks below. Locals are destroyed in
        // reverse order, so the handler goes before the files and preferences it was built on.
        Preferences prefs;
        MemoryTextResources files;
        files.Put("Languages/lang_en", "text.victory,Victory\n");
        LanguageHandler language(prefs, files);
        language.LocalizedFunction();
        LanguageHandler::Install(&language);
        EXPECT_EQ(Text("text.victory"), "Victory");
    }
    // EXPECT_DEATH runs its statement in a child process and matches the text against what that
    // process writes to stderr, so this test carries on and can make the second check.
    EXPECT_DEATH(Text("text.victory"), "before a language was installed");
    EXPECT_DEATH(MoneyText(5), "before a language was installed");
}

// UpdateMoney only starts the count; the text is read after the controller has moved time past its
// end. Controller and counter are new for each language, so each count starts from a fresh
// counter.
TEST_F(LanguageWordsTest, TheCashCounterWritesItsNumberAsTheLanguageDoes) {
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    struct Case {
        const char* language;
        const char* shown;
    } cases[] = {{"en", "1234567"},
                 {"de", "1.234.567"},
                 {"ru",
                  "1\xC2\xA0"
                  "234\xC2\xA0"
                  "567"}};
    for (const Case& c : cases) {
        Load(content, c.language);
        BareController controller(*language);
        CashBoxUI counter;
        counter.UpdateMoney(1234567);
        controller.Advance(6.0);  // the count takes at most five seconds
        EXPECT_EQ(counter.CashText.text, c.shown) << c.language;

        // The next count starts from the amount, not from the text.
        EXPECT_EQ(counter.ShownAmount(), 1234567) << c.language;
    }
}

// Covers the helpers that write numbers, money, days and percentages. They take no handler, so
// each group of checks must follow a Load of its language.
TEST_F(LanguageWordsTest, NumbersAndMoneyReadAsEachLanguageWritesThem) {
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    const std::string nbsp = "\xC2\xA0";
    struct Case {
        const char* language;
        long long n;
        std::string number, money;
    };
    // Grouping and the place of the dollar sign vary separately. German writes 1500 as 1.500 with
    // the sign after it, Portuguese puts the sign in front with a space, and English puts it in
    // front without one, even before a minus: $-300. Russian leaves 5000 whole but splits 150000.
    const Case cases[] = {
        // English keeps the plain digits it has always shown.
        {"en", 12500, "12500", "$12500"},
        {"en", -300, "-300", "$-300"},
        {"de", 1500, "1.500", "1.500 $"},
        {"de", 999, "999", "999 $"},
        {"fr", 1500, "1" + nbsp + "500", "1" + nbsp + "500 $"},
        {"ru", 5000, "5000", "5000 $"},  // four digits stay whole in Russian and Spanish
        {"ru", 150000, "150" + nbsp + "000", "150" + nbsp + "000 $"},
        {"es", 25000, "25.000", "25.000 $"},
        {"pt", 1234567, "1.234.567", "$ 1.234.567"},
    };
    for (const Case& c : cases) {
        Load(content, c.language);
        EXPECT_EQ(NumberText(c.n), c.number) << c.language;
        EXPECT_EQ(MoneyText(c.n), c.money) << c.language;
    }
    // Days kept as "dd-MM-yyyy" (the news, the charts' axes) in each language's order and marks.
    Load(content, "de");
    // The pattern passed in has slashes, yet the German result has dots: the language's own
    // format, found by its key, takes precedence.
    EXPECT_EQ(DayText("03-01-2027", "format.date", "dd/MM/yyyy"), "03.01.2027");
    EXPECT_EQ(DayText("21-12-2026", "format.daymonth", "dd/MM"), "21.12.");
    // Text that cannot be read as a day comes back unchanged.
    EXPECT_EQ(DayText("not a day", "format.date", "dd/MM/yyyy"), "not a day");
    Load(content, "en");
    EXPECT_EQ(DayText("03-01-2027", "format.date", "dd/MM/yyyy"), "03/01/2027");
    EXPECT_EQ(DayText("21-12-2026", "format.daymonth", "dd/MM"), "21/12");
    Load(content, "fr");
    // Both the decimal mark and the gap before the percent sign follow the language.
    EXPECT_EQ(PercentText(12.5), "12,5 %");
    Load(content, "en");
    EXPECT_EQ(PercentText(12.5), "12.5%");
}

// The line is the total followed by the signed change in brackets, in one colour for a gain and
// another for a loss.
TEST_F(LanguageWordsTest, TheFightOverFollowersGroupTheirDigitsAsTheLanguageDoes) {
    // The screens that count followers, prices and statistics themselves write them through NumberText: the
    // fight-over line stands for them. English keeps its plain digits.
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    const std::string nbsp = "\xC2\xA0";
    struct Case {
        const char* language;
        std::int32_t followers, change;
        std::string shown;
    };
    // Total and change are grouped separately. In Russian 123456 is split while +1500 stays whole,
    // because it has only four digits. The plus is written out for a gain, and a loss carries its
    // own minus.
    const Case cases[] = {
        {"en", 123456, 1500, "123456<color=#4CB848FF>(+1500)</color>"},
        {"de", 123456, 1500, "123.456<color=#4CB848FF>(+1.500)</color>"},
        {"fr", 123456, -2500, "123" + nbsp + "456<color=#FF0000FF>(-2" + nbsp + "500)</color>"},
        {"ru", 123456, 1500, "123" + nbsp + "456<color=#4CB848FF>(+1500)</color>"},
    };
    for (const Case& c : cases) {
        Load(content, c.language);
        EXPECT_EQ(FightSequenceUI::FollowersText(c.followers, c.change), c.shown) << c.language;
    }
}

// The count both chooses the plural form and is written into the text: 21 takes the form of 1 and
// gives "21 бой", while 12 takes the form of 5 and gives "12 боёв".
TEST_F(LanguageWordsTest, TheGymCountsMissingFightsInEachLanguagesPluralForm) {
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    struct Case {
        const char* language;
        int missing;
        const char* part;
    };
    // Each part runs on past the noun to the comma or the next word. Without that, "1 fight" would
    // also match a wrong "1 fights".
    const Case cases[] = {
        {"ru", 1, "ещё 1 бой,"},
        {"ru", 3, "ещё 3 боя,"},
        {"ru", 5, "ещё 5 боёв,"},
        {"ru", 21, "ещё 21 бой,"},
        {"ru", 12, "ещё 12 боёв,"},
        {"fr", 1, "encore 1 combat avant"},
        {"fr", 2, "encore 2 combats avant"},
        {"en", 1, "another 1 fight before"},
        {"en", 3, "another 3 fights before"},
    };
    for (const Case& c : cases) {
        Load(content, c.language);
        // Only a part is searched for, so the rest of the message can be reworded freely. The
        // handler is passed in here and not taken from the installed one.
        EXPECT_NE(GymRoomHandler::MissingFightsMessage(c.missing, *language).find(c.part), std::string::npos)
            << c.language << " " << c.missing << ": "
            << GymRoomHandler::MissingFightsMessage(c.missing, *language);
    }
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

TEST_F(LanguageWordsTest, EnglishShowsEachEnumerationByItsOwnName) {
    // The names became keys; English must read them exactly as the values are named.
    ContentTextResources content(RINGCRAFT_CONTENT_DIR);
    Load(content, "en");
    // Each loop casts the numbers from 0 to the enumeration's last value, so it relies on values
    // without gaps and on the named bound staying last. A value added after that bound would go
    // unchecked.
    for (int v = 0; v <= static_cast<int>(BoxingStyle::Textbook); ++v)
        EXPECT_EQ(EnumText(static_cast<BoxingStyle>(v)), ToString(static_cast<BoxingStyle>(v)));
    for (int v = 0; v <= static_cast<int>(BoxerBio::None); ++v)
        EXPECT_EQ(EnumText(static_cast<BoxerBio>(v)), ToString(static_cast<BoxerBio>(v)));
    for (int v = 0; v <= static_cast<int>(StatImprovement::InjuryTime); ++v)
        EXPECT_EQ(EnumText(static_cast<StatImprovement>(v)), ToString(static_cast<StatImprovement>(v)));
    for (int v = 0; v <= static_cast<int>(FightResult::Waiting); ++v)
        EXPECT_EQ(EnumText(static_cast<FightResult>(v)), ToString(static_cast<FightResult>(v)));
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

}  // namespace
}  // namespace ringcraft::testing
