// Changing the language: every screen shown after the change reads the new language.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/PlayerFixture.h"
#include "platform/Preferences.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "support/TestGame.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

using LanguageSwitchTest = TestGame;

// Each screen's control texts right after it is shown.
std::map<std::string, std::vector<std::pair<std::string, std::string>>> ShowEveryScreen(UIHandler& ui) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> texts;
    for (UI* screen : ui.Screens()) {
        screen->Show();
        for (Control* c : screen->Controls())
            if (c && !c->text.empty()) texts[screen->Name()].emplace_back(c->id, c->text);
        screen->Hide();
    }
    return texts;
}

TEST_F(LanguageSwitchTest, ScreensShownAfterTheChangeReadTheNewLanguage) {
    LanguageHandler& language = game().language();
    std::map<std::string, std::string> english;
    for (const auto& [k, v] : language.m_Texts()) english[language.GetText(k)] = k;

    game().prefs().SetString("language", "de");
    language.LocalizedFunction();
    ASSERT_EQ(language.GetText("button.back"), "Zurück");

    std::vector<std::string> stale;
    for (const auto& [screen, controls] : ShowEveryScreen(game().ui())) {
        for (const auto& [id, text] : controls) {
            auto it = english.find(text);
            // A text that is still the English text of a key whose German text differs was set before the
            // change.
            if (it != english.end() && language.GetText(it->second) != text)
                stale.push_back(screen + " " + id + " (" + it->second + ")");
        }
    }
    std::string list;
    for (const auto& s : stale) list += "\n  " + s;
    EXPECT_TRUE(stale.empty()) << "still in English after the change:" << list;
}

using LanguageTitleLineTest = PlayerFixture;

TEST_F(LanguageTitleLineTest, AChampionsFightIsAnnouncedInTheChosenLanguage) {
    const Boxer mine = Sign(0);
    const Boxer* champion = RankHandler::GetBoxerFromRank(mine.Weight, 1, mine.LevelOfBoxer);
    ASSERT_NE(champion, nullptr);
    const Fight fight(mine.ID, champion->ID, false, "-----");
    LanguageHandler& language = game().language();
    game().prefs().SetString("language", "pt");
    language.LocalizedFunction();
    // The tier and the division are the language's words for the title, not the English names.
    const std::string expected =
        std::string("<color=green>") + mine.LastName + "</color> vs <color=green>" + champion->LastName +
        "</color>\nvalendo o cinturão " +
        language.GetText(std::string("title.tier.") + ToString(champion->LevelOfBoxer)) + " " +
        language.GetText(std::string("title.weight.") + ToString(champion->Weight)) + "!";
    EXPECT_EQ(GameClock::Announcement(fight), expected);
    EXPECT_EQ(expected.find(ToString(champion->Weight)), std::string::npos) << expected;
}

}  // namespace
}  // namespace ringcraft::testing
