// The commentary's variety: over a thousand seeded fights, in each language no authored text is in more than
// one line shown of twenty, and a knock-out is never closed by the judges. tools/commentary_variety.py prints
// the figures (it runs this test with RINGCRAFT_VARIETY_PRINT set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "fight/FightFixture.h"
#include "shell/LanguageHandler.h"

namespace ringcraft::testing {
namespace {

// The lines of one fight, each as the text keys it was made of.
struct FoughtFight {
    std::vector<std::vector<std::string>> lines;
    bool knockOut = false;
};

class CommentaryVariety : public FightFixture {
  protected:
    void SetUp() override {
        withScreen = true;
        memoryFiles = true;
        FightFixture::SetUp();
    }

    // Plays `fights` fights of one boxer against the computer boxers in turn.
    std::vector<FoughtFight> Play(int fights) {
        game().prefs().SetInt("isFirstFight", 1);  // past the first fight, which is always won
        std::vector<FoughtFight> out;
        engine->hooks.lineQueued = [&](const std::vector<std::string>& keys) {
            out.back().lines.push_back(keys);
        };
        const Fight first = Book();
        const std::size_t opponents = Opponents().size();
        for (int i = 0; i < fights; ++i) {
            const Fight* booked = &first;
            if (i > 0) {
                const std::int32_t other = Opponents().at(static_cast<std::size_t>(i) % opponents).ID;
                EXPECT_TRUE(gh().AddFight(playerId, other, false, "Fight Night", -1));
                booked = &pd().UpcomingFights().back();
            }
            const Fight f = *booked;
            out.emplace_back();
            engine->StartFight(&f, {});
            if (!engine->CurFight()) {
                ADD_FAILURE() << "fight " << i << " did not start";
                break;
            }
            // The radio opens each fight with the opening line.
            out.back().lines.push_back({"fight.opening" + std::to_string(screen->openingLine_)});
            for (int round = 0; round < 20 && engine->CurFight()->Result == FightResult::Waiting; ++round)
                engine->RunRound(true);
            const FightResult r = engine->CurFight()->Result;
            out.back().knockOut = r == FightResult::WinKO || r == FightResult::LoseKO;
            // A thousand past fights and events would make every later save longer: only the lines count
            // here.
            pd().SetPastFights({});
            pd().SetPastEvents({});
        }
        return out;
    }
};

TEST_F(CommentaryVariety, NoTextInMoreThanOneLineOfTwentyInAnyLanguage) {
    const int fights = 1000;
    const std::vector<FoughtFight> fought = Play(fights);
    std::size_t shown = 0, knockOuts = 0;
    for (const FoughtFight& f : fought) {
        shown += f.lines.size();
        knockOuts += f.knockOut;
    }
    ASSERT_GT(shown, static_cast<std::size_t>(fights) * 4);
    ASSERT_GT(knockOuts, 0u);
    ASSERT_LT(knockOuts, fought.size());

    for (const char* language : {"en", "ru", "de", "fr", "es", "pt"}) {
        SCOPED_TRACE(language);
        game().prefs().SetString("language", language);
        game().language().LocalizedFunction();
        ASSERT_EQ(game().language().LoadedLanguage(), language);
        // Counted by the text each key reads in this language: two keys translated alike count as one.
        std::map<std::string, std::size_t> counts;
        for (const FoughtFight& f : fought)
            for (const auto& line : f.lines)
                for (const std::string& key : line) ++counts[game().language().GetText(key)];
        std::string top;
        std::size_t topCount = 0;
        for (const auto& [text, n] : counts)
            if (n > topCount) {
                topCount = n;
                top = text;
            }
        const double share = static_cast<double>(topCount) / static_cast<double>(shown);
        if (std::getenv("RINGCRAFT_VARIETY_PRINT"))
            std::printf("%s: %zu lines shown over %d fights; most frequent %.2f%% \"%s\"\n", language, shown,
                        fights, share * 100.0, top.c_str());
        EXPECT_LE(share, 0.05) << "\"" << top << "\" is in " << topCount << " of " << shown << " lines";
    }

    // The judges have nothing to say about a fight that never reached them.
    game().prefs().SetString("language", "en");
    game().language().LocalizedFunction();
    for (const FoughtFight& f : fought) {
        if (!f.knockOut) continue;
        for (const auto& line : f.lines)
            for (const std::string& key : line)
                EXPECT_EQ(game().language().GetText(key).find("judge"), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace ringcraft::testing
