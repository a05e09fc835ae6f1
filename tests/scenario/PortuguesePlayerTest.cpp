// A new player who picks Portuguese in the tutorial's language dialog and plays the tutorial and its night
// through the driver: every text shown on the way reads Portuguese, the commentary included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/GameHandler.h"
#include "fight/FightHandler.h"
#include "scenario/StartUpFixture.h"
#include "ui/shell/TutorialHandler.h"

namespace ringcraft {
namespace {

using testing::StartUpGame;

// Lower-case words of three letters or more (letters outside ASCII count as letters).
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string cur;
    auto flush = [&] {
        if (cur.size() >= 3) words.push_back(cur);
        cur.clear();
    };
    for (unsigned char c : text) {
        if (std::isalpha(c) || c >= 0x80) {
            cur += static_cast<char>(std::tolower(c));
        } else {
            flush();
        }
    }
    flush();
    return words;
}

// Texts the game shows in English whatever the language, because their wording is fixed as it stands (not a
// text key): cut out before the words are checked.
const std::vector<std::regex>& FixedEnglish() {
    static const std::vector<std::regex> fixed = [] {
        std::vector<std::regex> r;
        for (const char* p :
             {// the opening lines and the end line of the commentary
              R"(The fight is beginning!)", R"(Seconds out\.\.\. Round 1!)",
              R"(The atmosphere is electric! The fight's about to start!)",
              R"(Two warriors about to go to work\.\.\.)",
              R"(Stay tuned for full coverage of this intriguing bout\.\.\.)", R"(The fight is over!)",
              // rows and panels written out in English
              R"(Stat- )", R"(Promoter \| )", R"(Purse - )", R"(per fight)",
              R"(Fights: |Wins: |Kos: |Loses: )", R"(Followers : |Overall Stats : )",
              R"(Followers: \+|Stats \(all\): \+)", R"(Loading: )", R"(Fight payout:|wods)", R"(Purchase )",
              R"(Upgrade your gym for )", R"(\b(Cruiser|Light|Welter|Middle|Heavy)weight\b)",
              R"(/ (Cruiser|Light|Welter|Middle|Heavy)$)",
              // time spans of the fight lists and the boxer's fight menu
              R"(\d+ (day|hour|minute)s?,? )", R"(less than a minute )", R"(\baway\b|\bago\b)", R"(\bvs\b)",
              // enumeration names shown as they are
              R"(\b(Powerhouse|Counter[-_]Puncher|OutFighter|InFighter|Unconventional|Textbook)\b)",
              R"(\b(WinKO|LoseKO|Win|Lose)\b)"})
            r.emplace_back(p);
        return r;
    }();
    return fixed;
}

class PortuguesePlayer : public StartUpGame {
  protected:
    void SetUp() override {
        StartUpGame::SetUp();
        // Names of people, sponsors and equipment are the content's own, in every language.
        std::ifstream roster(std::string(RINGCRAFT_CONTENT_DIR) + "/roster.json");
        const Json content = Json::parse(roster, nullptr, false);
        std::function<void(const Json&)> walk = [&](const Json& v) {
            if (v.is_object()) {
                for (const auto& [k, x] : v.items()) {
                    if (x.is_string() &&
                        (k == "FirstName" || k == "LastName" || k == "NickName" || k == "Name"))
                        for (const auto& w : Words(x.get<std::string>())) names_.insert(w);
                    walk(x);
                }
            } else if (v.is_array()) {
                for (const auto& x : v) walk(x);
            }
        };
        walk(content);
    }

    // The English words no Portuguese text uses: a shown text holding one of them was built in English.
    void LearnLanguages(const OrderedMap<std::string, std::string>& english) {
        const auto& portuguese = game().language().m_Texts();
        std::set<std::string> ptWords;
        for (const auto& [key, text] : portuguese)
            for (const auto& w : Words(text)) ptWords.insert(w);
        for (const auto& [key, text] : english) {
            const std::string* pt = portuguese.Find(key);
            if (pt && *pt != text) englishTexts_[Clean(text)] = key;
            for (const auto& w : Words(text))
                if (!ptWords.count(w) && !names_.count(w)) englishOnly_.insert(w);
        }
        // Plain English words of the interface that no English text happens to hold.
        for (const char* w :
             {"make", "offer", "book", "share", "get", "code", "fight", "game", "plan", "back"})
            if (!ptWords.count(w)) englishOnly_.insert(w);
    }

    static std::string Clean(std::string text) {
        text = std::regex_replace(text, std::regex("~"), "\n");
        text = std::regex_replace(text, std::regex("<[^>]*>"), "");
        return text;
    }

    // Records every text on screen and in the dialogs that reads English.
    void Inspect(const Json& look) {
        auto check = [&](const std::string& where, const std::string& raw) {
            if (raw.empty()) return;
            std::string text = Clean(raw);
            if (auto it = englishTexts_.find(text); it != englishTexts_.end()) {
                leaks_.insert(where + ": the English text of " + it->second);
                return;
            }
            for (const auto& fixed : FixedEnglish()) text = std::regex_replace(text, fixed, " ");
            for (const auto& w : Words(text))
                if (englishOnly_.count(w)) leaks_.insert(where + ": \"" + raw + "\" (" + w + ")");
        };
        // A picture's text names its art for the renderer; nobody reads it.
        for (const auto& c : look["controls"])
            if (c["visible"] == true && c["kind"] != "image") check(c["id"].get<std::string>(), c["text"]);
        for (const auto& d : look["dialogs"]) {
            check("dialog " + d["kind"].get<std::string>(), d.value("message", std::string()));
            for (const auto& c : d["controls"])
                if (c["visible"] == true) check("dialog " + c["id"].get<std::string>(), c["text"]);
        }
    }

    Json LookAndInspect() {
        const Json look = Look();
        Inspect(look);
        return look;
    }

    // One move of a player who does what the mentor says, every screen it sees inspected first.
    void Move() { FollowTheMentor(LookAndInspect(), "Noite de Estreia"); }

    std::set<std::string> names_;
    std::map<std::string, std::string> englishTexts_;  // English text -> its key, where Portuguese differs
    std::set<std::string> englishOnly_;
    std::set<std::string> leaks_;
    std::vector<std::string> commentary_;
};

TEST_F(PortuguesePlayer, ChoosesPortugueseAndPlaysTheFirstNightInPortuguese) {
    PressStart();
    // Nothing chosen yet: the start screen has loaded English.
    const OrderedMap<std::string, std::string> english = game().language().m_Texts();
    ASSERT_EQ(Dialogs().back()["kind"], "language");
    MustPress("dialog.flag.pt");
    MustPress("dialog.continue");
    ASSERT_EQ(game().prefs().GetString("language", ""), "pt");
    ASSERT_EQ(Text("button.back"), "Voltar");
    LearnLanguages(english);

    for (int guard = 0; guard < 250 && (Step() < 13 || !Dialogs().empty()); ++guard) Move();
    ASSERT_EQ(Step(), 13);
    const PlayerData& p = GameHandler::Instance()->PlayerData();
    ASSERT_EQ(p.UpcomingEvents().size(), 1u);

    // The night: every announcement confirmed, both fights watched line by line, the review read.
    bool reviewed = false;
    for (int guard = 0; guard < 400 && !reviewed; ++guard) {
        const Json look = LookAndInspect();
        if (!look["dialogs"].empty()) {
            MustPress("dialog.continue");
        } else if (Shows(look, "fightSequence")) {
            // The automatic commentary: one line every 2.1 s, each one read as it shows.
            Press("fight.auto");
            for (int second = 0; second < 45; ++second) {
                Advance(1);
                const Json now = LookAndInspect();
                for (const auto& c : now["controls"])
                    if (c["id"] == "fight.commentary" && c["visible"] == true &&
                        !c["text"].get<std::string>().empty())
                        if (commentary_.empty() || commentary_.back() != c["text"])
                            commentary_.push_back(c["text"]);
            }
            LookAndInspect();
            MustPress("fight.finish");
        } else if (Shows(look, "mainEventReview")) {
            reviewed = true;
            MustPress("review.back");
        } else {
            Advance(30);
        }
    }
    EXPECT_TRUE(reviewed);
    EXPECT_EQ(p.PastEvents().size(), 1u);

    std::string list;
    for (const auto& l : leaks_) list += "\n  " + l;
    EXPECT_TRUE(leaks_.empty()) << "English on the way:" << list;

    // The commentary: after the opening line, every round and every result is one of the Portuguese lines.
    std::vector<std::regex> lines;
    int rounds = 0;
    for (const auto& [key, text] : game().language().m_Texts()) {
        if (key.rfind("round.description", 0) != 0 && key.rfind("round.later", 0) != 0 &&
            key.rfind("decision.result", 0) != 0 && key.rfind("ko.later", 0) != 0 &&
            key.rfind("ko.result", 0) != 0)
            continue;
        const std::string escaped = std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
        lines.emplace_back(std::regex_replace(escaped, std::regex(R"(\\\{\d+\\\})"), ".+"));
    }
    ASSERT_GE(lines.size(), 19u);
    const auto& opening = FightHandler::OpeningLines();
    for (const std::string& line : commentary_) {
        if (std::find(opening.begin(), opening.end(), line) != opening.end()) continue;
        ++rounds;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::regex& r) { return std::regex_match(line, r); }))
            << "not a Portuguese commentary line: " << line;
    }
    // Two fights of at least three rounds and a result each.
    EXPECT_GE(rounds, 8);
}

}  // namespace
}  // namespace ringcraft
