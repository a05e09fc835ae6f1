// A batch's files land together on disk, and a save cut short by a crash is finished or dropped at start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/FileStore.h"

namespace ringcraft {
namespace {

namespace fs = std::filesystem;

class FileStoreJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ringcraft-journal-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        store_ = MakeDiskFileStore();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string P(const std::string& rel) const { return dir_ + "/" + rel; }
    static void Put(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int Leftovers() const {
        int n = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.find(".tmp-") != std::string::npos || name == ".commit-journal") ++n;
        }
        return n;
    }

    std::string dir_;
    std::unique_ptr<FileStore> store_;
};

TEST_F(FileStoreJournalTest, BatchWritesEveryFileOnceAndLeavesNothingBehind) {
    {
        FileBatch batch(*store_);
        store_->WriteFile(P("PlayerData/PlayerData.json"), "cash 1");
        store_->WriteFile(P("BankData/BankData.json"), "bank 1");
        store_->WriteFile(P("PlayerData/PlayerData.json"), "cash 2");
    }
    EXPECT_EQ(Get(P("PlayerData/PlayerData.json")), "cash 2");
    EXPECT_EQ(Get(P("BankData/BankData.json")), "bank 1");
    EXPECT_EQ(store_->Stats().filesWritten, 2u);
    EXPECT_EQ(Leftovers(), 0);
}

// What a kill leaves behind at each moment of a two-file save, and what the next start makes of it.
TEST_F(FileStoreJournalTest, RecoverFinishesAJournalledSaveAndDropsAnUnjournalledOne) {
    struct Case {
        const char* name;
        bool journal;
        bool tornLastLine;
        const char* player;
        const char* bank;
    } cases[] = {
        {"killed before the journal", false, false, "old cash", "old bank"},
        {"killed after the journal", true, false, "new cash", "new bank"},
        {"journal cut in its last line", true, true, "new cash", "old bank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Put(P("PlayerData/PlayerData.json"), "old cash");
        Put(P("BankData/BankData.json"), "old bank");
        const std::string t1 = P("PlayerData/PlayerData.json.tmp-1-1"), t2 = P("BankData/BankData.json.tmp-1-2");
        Put(t1, "new cash");
        Put(t2, "new bank");
        if (c.journal) {
            std::string text = t1 + "\t" + P("PlayerData/PlayerData.json") + "\n" + t2 + "\t" + P("BankData/BankData.json");
            if (!c.tornLastLine) text += "\n";
            Put(P(".commit-journal"), text);
        }
        store_->Recover(dir_);
        EXPECT_EQ(Get(P("PlayerData/PlayerData.json")), c.player);
        EXPECT_EQ(Get(P("BankData/BankData.json")), c.bank);
        EXPECT_EQ(Leftovers(), 0);
    }
}

TEST_F(FileStoreJournalTest, RenameFailureInABatchKeepsThatFileOldAndReportsIt) {
    Put(P("a/one.json"), "old one");
    Put(P("b/two.json"), "old two");
    store_->SetFaultInjector([&](WriteStage stage, const std::string& path) {
        return stage == WriteStage::Rename && path == P("b/two.json");
    });
    store_->BeginBatch();
    store_->WriteFile(P("a/one.json"), "new one");
    store_->WriteFile(P("b/two.json"), "new two");
    EXPECT_THROW(store_->CommitBatch(), IoError);
    EXPECT_EQ(Get(P("a/one.json")), "new one");
    EXPECT_EQ(Get(P("b/two.json")), "old two");
    EXPECT_EQ(Leftovers(), 0);
}

}  // namespace
}  // namespace ringcraft
