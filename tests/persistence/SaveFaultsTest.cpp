// A played folder meets damaged and unreadable files: what is set aside, what the player is told, that the
// cash equals the bank after every start, and that lost preferences never cost a returning player the game.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/PlayerFixture.h"
#include "economy/UnloackCardList.h"
#include "platform/FileStore.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/TutorialHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The ways a file goes bad; "unreadable" is the system refusing the read (EACCES), the file itself whole.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& bytes)> make;  // unused for unreadable
    bool unreadable = false;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> all = {
        {"truncated", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"zeros", [](const std::string& b) { return std::string(b.size(), '\0'); }},
        {"empty object", [](const std::string&) { return std::string("{}"); }},
        {"wrong types",
         [](const std::string& b) {
             Json j = *ParseJson(b);
             for (const char* key : {"_cash", "_investments", "Tutorial_Step"})
                 if (j.contains(key)) j[key] = "lots";
             return DumpCompact(j);
         }},
        {"unreadable", nullptr, true},
    };
    return all;
}

class SaveFaultsTest : public testing::PlayerFixture {
  protected:
    // Two boxers signed and money moved: a returning player's folder, kept as a snapshot.
    void SetUp() override {
        PlayerFixture::SetUp();
        game().prefs().SetInt("Tutorial_Step", 13);
        Restart();
        Sign(0);
        Sign(1);
        BankHandler::Current().Transaction(BankTransactionOutgoing::GymCosts, 1234);
        game().Advance(1);
        cash_ = pd().Cash();
        boxers_ = pd().Boxers().size();
        cards_ = GameHandler::Instance()->Cards().UnlockedBoxerList().size();
        game_->Quit();
        game_.reset();
        snapshot_ = dataDir() + "-played";
        fs::remove_all(snapshot_);
        fs::copy(dataDir(), snapshot_, fs::copy_options::recursive);
    }
    void TearDown() override {
        PlayerFixture::TearDown();
        fs::remove_all(snapshot_);
    }

    // The played folder again with `rel` damaged, and a game started on it.
    void StartOn(const std::string& rel, const Damage& d) {
        game_.reset();
        fs::remove_all(dataDir());
        fs::copy(snapshot_, dataDir(), fs::copy_options::recursive);
        const std::string path = dataDir() + "/" + rel;
        if (!d.unreadable) WriteAll(path, d.make(ReadAll(path)));
        Platform p = testing::MakeTestPlatform(dataDir());
        if (d.unreadable) {
            const std::string denied = fs::path(path).lexically_normal().string();
            p.files->SetReadFaultInjector(
                [denied](const std::string& at) { return at == denied ? EACCES : 0; });
            p.prefs->Load();  // read again, now through the refusing layer
        }
        game_ = std::make_unique<Game>(std::move(p), GameStart::Direct);
        ASSERT_TRUE(game_->ok());
    }

    std::vector<std::string> SetAside(const std::string& rel) {
        std::vector<std::string> out;
        const fs::path file = fs::path(dataDir() + "/" + rel);
        for (const auto& e : fs::directory_iterator(file.parent_path()))
            if (e.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) == 0)
                out.push_back(e.path().string());
        return out;
    }

    bool Told(const char* key) {
        const std::string text = game().language().GetText(key);
        const std::string head = text.substr(0, std::min<std::size_t>(text.find('{'), 18));
        for (const auto& d : game().ui().DialogBox.DescribeDialogs())
            if (d["message"].get<std::string>().find(head) != std::string::npos) return true;
        return false;
    }

    std::string snapshot_;
    std::int32_t cash_ = 0;
    std::size_t boxers_ = 0, cards_ = 0;
};

TEST_F(SaveFaultsTest, DamagedOrUnreadablePlayerOrBankFile) {
    for (const char* rel : {"PlayerData/PlayerData.json", "BankData/BankData.json"}) {
        const bool playerFile = std::string(rel).rfind("Player", 0) == 0;
        for (const Damage& d : Damages()) {
            SCOPED_TRACE(std::string(rel) + ", " + d.name);
            const std::string original = ReadAll(snapshot_ + "/" + rel);
            StartOn(rel, d);

            // The cash always equals the bank's totals, and the money is kept: a lost player file takes the
            // bank's total, a lost bank is rebuilt from the ledger.
            EXPECT_EQ(pd().Cash(), BankHandler::Current().BankData().Net());
            EXPECT_EQ(pd().Cash(), cash_);
            if (d.unreadable) {
                EXPECT_TRUE(SetAside(rel).empty()) << "an unreadable file is not damaged";
                EXPECT_TRUE(Told("popup.saveunreadable"));
                // Play on: nothing is ever written over it, and the player hears that saving fails.
                Fund(100);
                game().Advance(1);
                game().Quit();
                EXPECT_EQ(ReadAll(dataDir() + "/" + rel), original);
                EXPECT_TRUE(game().files().HasUnsaved());
                EXPECT_TRUE(Told("popup.savefailed.permission"));
            } else {
                ASSERT_EQ(SetAside(rel).size(), 1u);
                EXPECT_NE(ReadAll(SetAside(rel)[0]), original);  // the damaged bytes, kept for a look
                EXPECT_TRUE(Told("popup.savedamaged"));
                EXPECT_EQ(pd().Boxers().size(), playerFile ? 0u : boxers_);
                // The next start reads what this one saved, and still agrees.
                Fund(100);
                game().Advance(1);
                Restart();
                EXPECT_EQ(pd().Cash(), cash_ + 100);
                EXPECT_EQ(pd().Cash(), BankHandler::Current().BankData().Net());
            }
        }
    }
}

// A cloud restore brings the player file without the bank: the cash read from the file stays, and the
// bank books the difference, so the two agree from then on.
TEST_F(SaveFaultsTest, PlayerFileAheadOfTheBankKeepsItsCash) {
    const std::string rel = "PlayerData/PlayerData.json";
    Damage raise{"raised", [](const std::string& b) {
                     Json j = *ParseJson(b);
                     j["_cash"] = j["_cash"].get<int>() + 5000;
                     return DumpCompact(j);
                 }};
    StartOn(rel, raise);
    EXPECT_EQ(pd().Cash(), cash_ + 5000);
    EXPECT_EQ(BankHandler::Current().BankData().Net(), cash_ + 5000);
    EXPECT_EQ(pd().Boxers().size(), boxers_);
}

// However the preferences are lost, the returning player keeps every save: the tutorial gate is decided from
// the player file on disk and the preferences that can be worked out are written again.
TEST_F(SaveFaultsTest, LostPreferencesKeepEverySave) {
    const std::vector<std::string> saves = {"PlayerData/PlayerData.json",   "BankData/BankData.json",
                                            "BankData/FilterBankData.json", "CardData/CardData.json",
                                            "PackData/PackData.json",       "RankData/RankData.json"};
    std::map<std::string, std::string> before;
    for (const auto& rel : saves) before[rel] = ReadAll(snapshot_ + "/" + rel);
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        StartOn("Preferences.json", d);
        EXPECT_EQ(game().prefs().GetInt("Tutorial_Step"), 13);
        EXPECT_TRUE(Told("popup.prefsrebuilt"));
        // The start button's decision: the main menu, not a new game over the saves.
        game().tutorial().StartWithDelay();
        game().Advance(1);
        EXPECT_EQ(pd().Boxers().size(), boxers_);
        EXPECT_EQ(pd().Cash(), cash_);
        EXPECT_EQ(GameHandler::Instance()->Cards().UnlockedBoxerList().size(), cards_);
        EXPECT_TRUE(game().prefs().HasKey("AllUnlockCard"));
        EXPECT_EQ(game().prefs().GetString("PackData"), "Pack Save");
        EXPECT_GE(game().prefs().GetInt("remainingEvents"), 1);
        EXPECT_GE(game().prefs().GetInt("ObjectiveSet"), 1);
        for (const auto& rel :
             {"PlayerData/PlayerData.json", "BankData/BankData.json", "RankData/RankData.json"})
            EXPECT_EQ(ReadAll(dataDir() + "/" + rel), before[rel]) << rel;
        if (d.unreadable)
            EXPECT_TRUE(SetAside("Preferences.json").empty());
        else  // a file that still reads is rewritten whole; only one that does not is set aside
            EXPECT_EQ(SetAside("Preferences.json").size(), d.make("{}") == "{}" ? 0u : 1u);
    }
}

// A new player's damaged preferences are no game to keep: the tutorial starts as on a first run.
TEST_F(SaveFaultsTest, LostPreferencesWithoutAGameStartTheTutorial) {
    fs::remove_all(snapshot_ + "/PlayerData");
    StartOn("Preferences.json", Damages()[1]);
    EXPECT_LT(game().prefs().GetInt("Tutorial_Step"), 13);
    EXPECT_TRUE(Told("popup.prefsdamaged"));
}

}  // namespace
}  // namespace ringcraft
