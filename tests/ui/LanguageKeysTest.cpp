// The shipped language files: each loads cleanly, holds every English key with the same placeholders, and
// holds every key the code and the content look up (through tools/text_keys.py --check).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Format.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TextResources.h"
#include "shell/LanguageHandler.h"

namespace ringcraft::testing {
namespace {

// The argument indexes a text uses; "{{" and "}}" are literal braces.
std::set<int> Placeholders(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\{\{|\}\})"), "");
    std::set<int> found;
    static const std::regex placeholder(R"(\{(\d+)(,[^}:]*)?(:[^}]*)?\})");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert(std::stoi((*it)[1].str()));
    return found;
}

class LanguageFilesTest : public ::testing::Test {
  protected:
    LanguageFilesTest() : resources(RINGCRAFT_CONTENT_DIR) {
        logger.SetEchoToStderr(false);
        logger.AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errorLines.emplace_back(line);
        });
        Logger::SetCurrent(&logger);
        language = std::make_unique<LanguageHandler>(prefs, resources);
    }
    ~LanguageFilesTest() override {
        language.reset();
        Logger::SetCurrent(nullptr);
    }

    // The table of one language as the game loads it.
    OrderedMap<std::string, std::string> Load(const std::string& code) {
        prefs.SetString("language", code);
        language->LocalizedFunction();
        return language->m_Texts();
    }

    Logger logger;
    std::vector<std::string> errorLines;
    Preferences prefs;
    ContentTextResources resources;
    std::unique_ptr<LanguageHandler> language;
};

TEST_F(LanguageFilesTest, EveryLanguageHasEveryEnglishKeyWithTheSamePlaceholders) {
    const auto english = Load("en");
    ASSERT_FALSE(english.Empty());
    ASSERT_TRUE(errorLines.empty()) << errorLines.front();
    for (const char* code : LanguageHandler::kLanguages) {
        SCOPED_TRACE(code);
        // A missing file would silently load English instead, so the file itself must be there.
        ASSERT_TRUE(resources.Load(std::string("Languages/lang_") + code).has_value());
        errorLines.clear();
        const auto texts = Load(code);
        // Lines without a comma and repeated keys are logged by the loader.
        EXPECT_TRUE(errorLines.empty()) << errorLines.front();
        for (const auto& [key, englishText] : english) {
            const std::string* text = texts.Find(key);
            if (!text) {
                ADD_FAILURE() << "missing " << key;
                continue;
            }
            if (key.rfind("gym.missingfights.", 0) == 0) {
                // The count English leaves out for one fight comes as {2} (see EXTRA_ARGS in the key tool).
                std::set<int> allowed = Placeholders(englishText);
                allowed.insert(2);
                for (int i : Placeholders(*text)) EXPECT_TRUE(allowed.count(i)) << key << ": " << *text;
                continue;
            }
            EXPECT_EQ(Placeholders(*text), Placeholders(englishText)) << key << ": " << *text;
        }
    }
}

TEST_F(LanguageFilesTest, EveryCountedTextHasTheFormsItsLanguageUses) {
    // A family is an English ".one" with its ".other"; a form the rule picks but the file lacks would read
    // the ".other" text, which in Russian is the wrong case for most counts.
    std::set<std::string> families;
    for (const auto& [key, text] : Load("en")) {
        const std::size_t dot = key.rfind(".one");
        if (dot == std::string::npos || dot + 4 != key.size()) continue;
        if (language->HasText(key.substr(0, dot) + ".other")) families.insert(key.substr(0, dot));
    }
    ASSERT_FALSE(families.empty());
    for (const char* code : LanguageHandler::kLanguages) {
        SCOPED_TRACE(code);
        const auto texts = Load(code);
        for (const std::string& family : families)
            for (long long n = 0; n <= 112; ++n) {
                const std::string key = family + "." + LanguageHandler::PluralForm(code, n);
                EXPECT_NE(texts.Find(key), nullptr) << key << " (for " << n << ")";
                if (!texts.Find(key)) break;
            }
    }
}

TEST_F(LanguageFilesTest, EveryTextFormatsCleanly) {
    // A stray or unbalanced brace is only found when the text is formatted: the formatter logs it.
    for (const char* code : LanguageHandler::kLanguages) {
        SCOPED_TRACE(code);
        for (const auto& [key, text] : Load(code)) {
            errorLines.clear();
            const std::string out = FormatComposite(language->GetText(key), {"A", "B", "C", "D", 5, 6, 7});
            EXPECT_TRUE(errorLines.empty()) << code << " " << key << ": " << text;
            EXPECT_EQ(out.find("{0}"), std::string::npos) << key;
        }
    }
}

TEST_F(LanguageFilesTest, TheLanguagesReallyDiffer) {
    // Guards against a file that is a copy of English: its dialog buttons would read the same.
    const auto english = Load("en");
    for (const char* code : LanguageHandler::kLanguages) {
        if (std::string(code) == "en") continue;
        SCOPED_TRACE(code);
        const auto texts = Load(code);
        int same = 0, compared = 0;
        for (const char* key : {"button.continue", "button.close", "button.back", "text.victory",
                                "mainMenu.boxers", "header.mainevent", "button.confirm", "text.followers"}) {
            const std::string* text = texts.Find(key);
            ASSERT_NE(text, nullptr) << key;
            ++compared;
            same += *text == *english.Find(key) ? 1 : 0;
        }
        EXPECT_LT(same, compared / 2);
    }
}

// Runs the key tool with `options`; the exit status and what it printed on stdout.
std::pair<int, std::string> RunTool(const std::string& options) {
    const std::string root = std::string(RINGCRAFT_CONTENT_DIR) + "/..";
    const std::string command =
        "python3 '" + root + "/tools/text_keys.py' --root '" + root + "' " + options + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(TextKeysTool, EveryKeyTheGameLooksUpIsInEveryLanguage) {
    // 127 means no python3 or no tool, which must not pass as "all keys present".
    const auto [status, output] = RunTool("--check");
    EXPECT_EQ(status, 0) << output;
}

TEST(TextKeysTool, FindsTheComposedKeys) {
    // The check is only as good as the list: keys built at run time must be in it, expanded over their range.
    const auto [status, output] = RunTool("");
    ASSERT_EQ(status, 0);
    std::set<std::string> keys;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        keys.insert(output.substr(start, end - start));
    for (const char* key : {"round.description1",
                            "round.description12",
                            "round.later1",
                            "round.later12",
                            "punch.description1",
                            "punch.description18",
                            "punch.big0",
                            "punch.big5",
                            "decision.result3",
                            "ko.result2",
                            "Winnie.quote2",
                            "Barnaby.quote0",
                            "coach.Counter-Puncher",
                            "coach.Counter_Puncher",
                            "fightercomment.LoseKO4",
                            "sponsorcomment.WinKO2",
                            "text.injurytime",
                            "pack.name.7",
                            "objective.desc15",
                            "notification.alert03",
                            "string.lose02",
                            "mainMenu.boxers",
                            "title.tier.Domestic",
                            "title.weight.Cruiser",
                            "injury.time.hours.one",
                            "injury.time.minutes.other"})
        EXPECT_TRUE(keys.count(key)) << key;
    // Ranges end where the code's do.
    for (const char* key : {"round.description0", "round.description13", "round.later13",
                            "punch.description0", "punch.description19", "punch.big6", "ko.result3",
                            "fightercomment.Waiting0", "pack.name.0", "injury.time.hours"})
        EXPECT_FALSE(keys.count(key)) << key;
}

}  // namespace
}  // namespace ringcraft::testing
