// Save files: the tutorial gate, byte-identical round trips, damaged files set aside, DeleteAll, atomic
// writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/AllUnlockedCards.h"
#include "economy/BankData.h"
#include "economy/BankHandler.h"
#include "persistence/SerializableDictionary.h"
#include "persistence/SerializationHandler.h"
#include "rankings/RankHandler.h"
#include "support/MemoryStore.h"
#include "support/RecordingShell.h"
#include "support/TestGame.h"

namespace ringcraft {
namespace {

namespace fs = std::filesystem;
using testing::TestGame;

// These tests check save files as real bytes on disk. ReadAll and WriteAll go around the store
// that SerializationHandler writes through, so a test can plant any content before a load and see
// exactly what a save left behind. The fixture's game() supplies the preferences and the file
// store, and tests that need a stored player record to be read set Tutorial_Step to 13 first. The
// last two tests do without the fixture: one calls the dictionary's JSON hooks directly, the other
// expects the process to die when no store is attached.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An ofstream does not create missing folders, so the parent is made first. The stream is a
// temporary, closed at the end of its statement, so the bytes are in the file before the next load
// looks for them.
void WriteAll(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class SaveFiles : public TestGame {};

// Each gated record: its folder, a file holding a recognisable stored record, and whether the load saw it.
struct GatedRecord {
    const char* name;
    std::string (*folder)();
    const char* file;
    // Raw JSON written to the file as it stands, without passing through the handler's own save
    // code.
    std::string stored;
    // A plain function pointer, so the lambdas in the table must capture nothing and can reach the
    // handler only through its static methods.
    bool (*loadSawStored)();
};

// Prize money is the one non-zero field, and 4321 is the value the gate test looks for to tell
// this stored record from a fresh one.
const char* const kBankWith4321 =
    R"({"_boxerSalaries":0,"_staffSalaries":0,"_fightCosts":0,"_gymCosts":0,"_equipmentCosts":0,"_packCosts":0,)"
    R"("_skipFightTimeCost":0,"_sponsorship":0,"_prizeMoney":4321,"_objectives":0,"_investments":0})";

// Both conditions must hold before a stored file is read. The four cases pair a present or absent
// folder with step 12 or 13, and only a present folder at step 13 may show the stored record. The
// two mixed cases prove that neither condition is enough alone.
TEST_F(SaveFiles, TutorialGateIsOnFolderAndStep) {
    const std::vector<GatedRecord> records = {
        {"PlayerData", [] { return SerializationHandler::playerDataLocation(); }, "PlayerData.json",
         R"({"_playerName":"Stored","_boxers":[],"_cash":777,"_gymLevel":1,"_sponsorLevel":0})",
         [] { return SerializationHandler::LoadPlayerData()._playerName == "Stored"; }},
        {"BankData", [] { return SerializationHandler::bankDataLocation(); }, "BankData.json", kBankWith4321,
         [] { return SerializationHandler::LoadBankData()._prizeMoney == 4321; }},
        {"CardData", [] { return SerializationHandler::CardDataLocation(); }, "CardData.json",
         R"({"unlockedBoxerCardList":[{"ID":3,"FirstName":"Stored"}]})",
         [] { return SerializationHandler::ReloadUnlockCardData().unlockedBoxerCardList.size() == 1; }},
        {"PackData", [] { return SerializationHandler::PackDataLocation(); }, "PackData.json",
         R"({"basicPackCount":9})",
         [] { return SerializationHandler::ReloadPlayerPackDataJson().has_value(); }},
    };
    struct Case {
        bool folder;
        int step;
        bool expectRead;
    };
    const Case cases[] = {{false, 12, false}, {false, 13, false}, {true, 12, false}, {true, 13, true}};
    for (const auto& r : records) {
        for (const auto& c : cases) {
            std::string folder = r.folder();
            // All cases share one disk location. Without this, a folder left by an earlier case
            // would turn a folder=false case into a folder=true one.
            fs::remove_all(folder);
            // WriteAll makes the folder as a side effect, so a false flag leaves neither folder
            // nor file. The two parts are joined without a separator because the location already
            // ends in one.
            if (c.folder) WriteAll(folder + r.file, r.stored);
            game().prefs().SetInt("Tutorial_Step", c.step);
            EXPECT_EQ(r.loadSawStored(), c.expectRead)
                << r.name << " folder=" << c.folder << " step=" << c.step;
        }
    }
}

// Here both gate conditions pass but there is no file to read, so the load must fall back to a new
// record instead of failing.
TEST_F(SaveFiles, FolderWithoutFileGivesFreshRecord) {
    game().prefs().SetInt("Tutorial_Step", 13);
    fs::remove_all(SerializationHandler::playerDataLocation());
    fs::create_directories(SerializationHandler::playerDataLocation());
    PlayerData p = SerializationHandler::LoadPlayerData();
    EXPECT_EQ(p._playerName, "Player");
    EXPECT_EQ(p._gymLevel, 1);
}

TEST_F(SaveFiles, SaveLoadSaveGivesIdenticalBytes) {
    game().prefs().SetInt("Tutorial_Step", 13);
    PlayerData p = PlayerData::NewGame();
    // Quotes need escaping in JSON and the last character is two bytes of UTF-8, so a fault in
    // either would change the bytes on the second save.
    p._playerName = "Round \"Trip\" \xC3\xA9";
    p._cash = 12345;
    // The repeated 3 must survive: owned equipment is a list with duplicates, not a set.
    p._ownedEquipment = {3, 3, 7};
    SerializationHandler::SavePlayerData(p);
    const std::string path = SerializationHandler::playerDataLocation() + "PlayerData.json";
    std::string first = ReadAll(path);
    // The loaded record is saved again unchanged, so a lost field, a different field order or
    // other number formatting shows up as a byte difference.
    SerializationHandler::SavePlayerData(SerializationHandler::LoadPlayerData());
    EXPECT_EQ(ReadAll(path), first);
    EXPECT_EQ(first.find('\n'), std::string::npos) << "save files are compact";
}

// For each kind of damage the load must return a fresh record, free the original name and keep the
// damaged bytes whole under a new name, so the player's data can still be examined.
TEST_F(SaveFiles, DamagedFilesAreSetAsideNotOverwritten) {
    game().prefs().SetInt("Tutorial_Step", 13);
    const std::string path = SerializationHandler::playerDataLocation() + "PlayerData.json";
    const std::vector<std::string> damaged = {
        R"({"_playerName":"Trunc)",  // truncated
        R"({"_playerName":42})",     // wrong type
        std::string(64, '\0'),       // a file of zeros
        "\xFF\xFE{}",                // invalid UTF-8
        "[1,2,3]",                   // not an object
    };
    for (const auto& bytes : damaged) {
        // Clears files set aside by the previous round, or the count below would grow with each
        // case. The folder must already exist, since directory_iterator throws on a missing one.
        for (const auto& e : fs::directory_iterator(SerializationHandler::playerDataLocation()))
            fs::remove(e.path());
        WriteAll(path, bytes);
        PlayerData p = SerializationHandler::LoadPlayerData();
        EXPECT_EQ(p._playerName, "Player");
        EXPECT_FALSE(fs::exists(path)) << "the damaged file is moved away before anything is written";
        int asides = 0;
        for (const auto& e : fs::directory_iterator(SerializationHandler::playerDataLocation())) {
            // With a start position of 0, rfind can match only at the front, so this is a prefix
            // test. Whatever follows "corrupt-" is left open.
            if (e.path().filename().string().rfind("PlayerData.json.corrupt-", 0) == 0) {
                ++asides;
                EXPECT_EQ(ReadAll(e.path().string()), bytes);
            }
        }
        EXPECT_EQ(asides, 1);
    }
}

// A save that fails at any of these four stages must leave the file with cash 100 untouched, while
// the store keeps the record with cash 999 for a later try.
TEST_F(SaveFiles, InterruptedWriteKeepsOldFile) {
    game().prefs().SetInt("Tutorial_Step", 13);
    PlayerData p = PlayerData::NewGame();
    p._cash = 100;
    SerializationHandler::SavePlayerData(p);
    const std::string path = SerializationHandler::playerDataLocation() + "PlayerData.json";
    const std::string before = ReadAll(path);
    for (WriteStage failAt :
         {WriteStage::OpenTemp, WriteStage::WriteTemp, WriteStage::SyncTemp, WriteStage::Rename}) {
        game().files().SetFaultInjector([failAt](WriteStage s, const std::string&) { return s == failAt; });
        p._cash = 999;
        EXPECT_NO_THROW(SerializationHandler::SavePlayerData(p));  // kept unsaved, never thrown at the game
        EXPECT_TRUE(game().files().HasUnsaved());
        // The fault is lifted but nothing is retried yet, so the disk must still hold the old
        // bytes.
        game().files().SetFaultInjector({});
        // ReadAll looks at the disk itself. A read through the store could answer with the bytes
        // it still holds unsaved.
        EXPECT_EQ(ReadAll(path), before);
    }
    // With no fault in the way the held record lands, and its cash of 999 makes the file differ
    // from the one saved with 100.
    game().files().RetryUnsaved();
    EXPECT_FALSE(game().files().HasUnsaved());
    EXPECT_NE(ReadAll(path), before);
    int files = 0;
    for (const auto& e : fs::directory_iterator(SerializationHandler::playerDataLocation())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(SaveFiles, DeleteAllKeepsCardAndPackFolders) {
    auto& prefs = game().prefs();
    prefs.SetString("language", "de");
    prefs.SetFloat("VolumeMaster", -10.0f);
    SerializationHandler::SavePlayerData(PlayerData::NewGame());
    SerializationHandler::SaveBankData(BankData{});
    // These three are planted as empty objects because only the removal of their folders is
    // checked, not their content.
    WriteAll(SerializationHandler::rankDataLocation() + "RankData.json", "{}");
    WriteAll(SerializationHandler::objectiveDataLocation() + "3.json", "{}");
    WriteAll(SerializationHandler::opponentBoxerDataLocation() + "OpponentBoxerData.json", "{}");
    SerializationHandler::SaveUnlockedCardsData(AllUnlockedCards{});
    SerializationHandler::SavePackDataJson(Json::object());

    SerializationHandler::DeleteAll();

    for (auto folder :
         {SerializationHandler::bankDataLocation(), SerializationHandler::objectiveDataLocation(),
          SerializationHandler::playerDataLocation(), SerializationHandler::rankDataLocation(),
          SerializationHandler::opponentBoxerDataLocation()})
        EXPECT_FALSE(fs::exists(folder)) << folder;
    EXPECT_TRUE(fs::exists(SerializationHandler::CardDataLocation() + "CardData.json"));
    EXPECT_TRUE(fs::exists(SerializationHandler::PackDataLocation() + "PackData.json"));
    // Preferences are wiped although the card and pack files stay, so afterwards the card file
    // exists without its UnlockCard key.
    EXPECT_FALSE(prefs.HasKey("language"));
    EXPECT_FALSE(prefs.HasKey("VolumeMaster"));
    EXPECT_FALSE(prefs.HasKey(GameUtils::UnlockCard));
}

// Loading has a side effect here: with the whole bank folder gone, the first read must create both
// the folder and the file.
TEST_F(SaveFiles, FilterBankDataIsWrittenOnFirstRead) {
    const std::string path = SerializationHandler::bankDataLocation() + "FilterBankData.json";
    fs::remove_all(SerializationHandler::bankDataLocation());
    SerializationHandler::LoadFilterBankData();
    EXPECT_TRUE(fs::exists(path));
}

TEST(SerializableDictionaryTest, HooksRoundTripAndRepeatedKeys) {
    StringStringDictionary d;
    d.dictionary.Set("b", "2");
    d.dictionary.Set("a", "1");
    d.dictionary.Set("c", "3");
    Json j;
    to_json(j, d);
    // Keys and values are written as two parallel arrays in the order of insertion, b, a, c, not
    // sorted.
    EXPECT_EQ(DumpCompact(j), R"({"keys":["b","a","c"],"values":["2","1","3"]})");
    StringStringDictionary back;
    from_json(j, back);
    EXPECT_EQ(back.dictionary.Count(), 3u);
    EXPECT_EQ(*back.dictionary.Find("a"), "1");
    // The two lists only carry data to and from JSON. After from_json the entries live in the
    // dictionary alone.
    EXPECT_TRUE(back.keys.empty());
    EXPECT_TRUE(back.values.empty());

    StringStringDictionary rep;
    // On a repeated key the later value wins: "k" is first set to "first", then overwritten, which
    // leaves one entry.
    from_json(Json::parse(R"({"keys":["k","k"],"values":["first","later"]})"), rep);
    EXPECT_EQ(rep.dictionary.Count(), 1u);
    EXPECT_EQ(*rep.dictionary.Find("k"), "later");
}

// A record saved or read with no store attached stops the program instead of living in memory unsaved, so
// a part built outside a Game without a store is found at once.
TEST(UnattachedStoreDeathTest, ARecordSavedOrReadWithoutAStoreStopsLoudly) {
    const struct {
        const char* what;
        // Text that must appear in the dying process's error output; EXPECT_DEATH treats it as a
        // regular expression.
        const char* line;
        std::function<void()> use;
    } cases[] = {
        {"player record", "before the Game attached its store", [] { PlayerData().Save(); }},
        {"rank record read", "before the Game attached its store",
         [] {
             // Drops any cached ranks, so that Data() has to go to the store.
             RankHandler::ResetCache();
             RankHandler::Data();
         }},
        {"bank booking", "before the Game attached its store",
         [] {
             testing::RecordingShell shell;
             PlayerData player;
             BankHandler bank(player);
             bank.Transaction(BankTransactionIncoming::PrizeMoney, 1);
         }},
        {"preference", "preferences were used before the Game attached them",
         [] { GameUtils::SetIntValue("ObjectiveSet", 1); }},
    };
    // EXPECT_DEATH runs each use in a child process, so the test itself survives to try the next
    // case, and nothing the child changed carries over.
    for (const auto& c : cases) EXPECT_DEATH(c.use(), c.line) << c.what;
    // The same saves go through once a store is attached.
    testing::MemoryStore store;
    PlayerData().Save();
    EXPECT_TRUE(store.files().FileExists(SerializationHandler::playerDataLocation() + "PlayerData.json"));
}

}  // namespace
}  // namespace ringcraft
