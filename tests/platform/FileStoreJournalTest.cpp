// A batch's files land together on disk, and a save cut short by a crash is finished or dropped at start.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/FileStore.h"

namespace ringcraft {
namespace {

namespace fs = std::filesystem;

// Batch commits and crash recovery of the disk store are tested here in a throwaway folder made
// anew for each test. Put and Get use plain streams instead of the store, so tests can lay out the
// files of an interrupted save by hand and check what is on disk, not what the store still holds.
// Batches run either through a FileBatch scope or through BeginBatch and CommitBatch, where a
// failed commit throws. Leftovers then tells whether temporaries or the journal remain.
class FileStoreJournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ringcraft-journal-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so dir_ can be taken from it only
        // afterwards.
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
    // A missing file reads as an empty string, so tests for absence must ask fs::exists instead.
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Searches subfolders too, because a temporary lies beside the file it will replace. Kept-old
    // files are not counted; the failure test looks for those itself.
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
    // Three writes but two files: the second write of PlayerData.json replaces the held first one,
    // so "cash 1" never reaches the disk.
    EXPECT_EQ(store_->Stats().filesWritten, 2u);
    EXPECT_EQ(Leftovers(), 0);
}

// What a kill leaves behind at each moment of a two-file save, and what the next start makes of it.
TEST_F(FileStoreJournalTest, RecoverFinishesAJournalledSaveAndDropsAnUnjournalledOne) {
    // The journal decides the outcome. Without it the temporaries are dropped and the old files
    // stay; with it each complete line is carried out.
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
        const std::string t1 = P("PlayerData/PlayerData.json.tmp-1-1"),
                          t2 = P("BankData/BankData.json.tmp-1-2");
        Put(t1, "new cash");
        Put(t2, "new bank");
        if (c.journal) {
            // One line per file: the temporary, a tab, the target and a newline.
            std::string text =
                t1 + "\t" + P("PlayerData/PlayerData.json") + "\n" + t2 + "\t" + P("BankData/BankData.json");
            // The closing newline marks a line as complete. Without it the bank line is ignored
            // and its temporary removed, while the whole player line before it still takes effect.
            if (!c.tornLastLine) text += "\n";
            Put(P(".commit-journal"), text);
        }
        store_->Recover(dir_);
        EXPECT_EQ(Get(P("PlayerData/PlayerData.json")), c.player);
        EXPECT_EQ(Get(P("BankData/BankData.json")), c.bank);
        EXPECT_EQ(Leftovers(), 0);
    }
}

// A failure at any stage of any file of a three-file batch (one file new) leaves the old set, never a mix,
// and no temporary, journal or kept-old file behind; the retry then lands the new set whole.
TEST_F(FileStoreJournalTest, FailureAtEveryStageOfABatchLeavesTheOldSetOrTheNewNeverAMix) {
    const std::vector<std::string> keys = {P("PlayerData/PlayerData.json"), P("BankData/BankData.json"),
                                           P("BankData/FilterBankData.json")};
    // Five stages times three files gives fifteen runs, each from a clean folder with a new store.
    for (WriteStage stage : {WriteStage::OpenTemp, WriteStage::WriteTemp, WriteStage::SyncTemp,
                             WriteStage::Rename, WriteStage::SyncDir}) {
        for (std::size_t failing = 0; failing < keys.size(); ++failing) {
            SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(stage) << ", file " << failing);
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            store_ = MakeDiskFileStore();
            Put(keys[0], "old cash");
            Put(keys[1], "old bank");  // the ledger is new in this batch
            // The lambda captures the loop variables by reference, so it must not be called after
            // this round; it is cleared before the retry.
            store_->SetFaultInjector(
                [&](WriteStage s, const std::string& path) { return s == stage && path == keys[failing]; });
            store_->BeginBatch();
            store_->WriteFile(keys[0], "new cash");
            store_->WriteFile(keys[1], "new bank");
            store_->WriteFile(keys[2], "new ledger");
            EXPECT_THROW(store_->CommitBatch(), IoError);
            EXPECT_EQ(Get(keys[0]), "old cash");
            EXPECT_EQ(Get(keys[1]), "old bank");
            // This file had no old version, so going back means it must not exist at all.
            EXPECT_FALSE(fs::exists(keys[2]));
            EXPECT_EQ(Leftovers(), 0);
            for (const auto& e : fs::recursive_directory_iterator(dir_))
                EXPECT_EQ(e.path().filename().string().find(".old-"), std::string::npos) << e.path();

            store_->SetFaultInjector(nullptr);
            // No content is passed again: the store lands the batch it kept from the failed
            // commit.
            store_->RetryUnsaved();
            EXPECT_EQ(Get(keys[0]), "new cash");
            EXPECT_EQ(Get(keys[1]), "new bank");
            EXPECT_EQ(Get(keys[2]), "new ledger");
            EXPECT_EQ(Leftovers(), 0);
        }
    }
}

// A real refusal of the system (a folder that cannot be written) fails the whole batch the same way.
TEST_F(FileStoreJournalTest, UnwritableFolderFailsTheWholeBatch) {
    // Permission bits do not stop root, so the refusal this test relies on would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    Put(P("a/one.json"), "old one");
    fs::create_directories(P("b"));
    // Read and execute let the folder be entered and listed, but no file can be created in it.
    fs::permissions(P("b"), fs::perms::owner_read | fs::perms::owner_exec);
    store_->BeginBatch();
    store_->WriteFile(P("a/one.json"), "new one");
    store_->WriteFile(P("b/two.json"), "new two");
    try {
        store_->CommitBatch();
        ADD_FAILURE() << "the commit should fail";
    } catch (const IoError& e) {
        EXPECT_EQ(e.err, EACCES);
    }
    // Write permission comes back before the checks, since TearDown could not delete a file left
    // in the folder without it.
    fs::permissions(P("b"), fs::perms::owner_all);
    // Its own folder was writable, yet this file stays old because the other one failed.
    EXPECT_EQ(Get(P("a/one.json")), "old one");
    EXPECT_FALSE(fs::exists(P("b/two.json")));
}

}  // namespace
}  // namespace ringcraft
