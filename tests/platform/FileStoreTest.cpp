// The file stores: atomic writes under injected failures, read limits, setting files aside, batches.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileStore.h"
#include "platform/Log.h"

namespace ringcraft {
namespace {

namespace fs = std::filesystem;

// The disk and memory file stores are tested here through their common interface.
// FileStoreDiskTest covers what needs a real file system: atomic replacement, refused reads and
// names for files set aside. FileStoreBatchTest runs each of its cases on both stores, picked by a
// bool parameter, and the last test covers folders and paths in the memory store. A store answers
// reads with bytes it has not yet landed, so the failure test opens a second store on the same
// folder to see what truly reached the disk.
class FileStoreDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ringcraft-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        store_ = MakeDiskFileStore();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string P(const std::string& rel) const { return dir_ + "/" + rel; }
    // Directory order is unspecified, so the names are sorted to make comparisons stable. A
    // missing folder throws, so callers also prove that the folder exists.
    std::vector<std::string> Entries(const std::string& rel) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(P(rel))) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
    std::unique_ptr<FileStore> store_;
};

TEST_F(FileStoreDiskTest, WriteCreatesFoldersReplacesContentAndCounts) {
    store_->WriteFile(P("Bank/BankData.json"), "first");
    store_->WriteFile(P("Bank/BankData.json"), "second!");
    EXPECT_EQ(store_->ReadFile(P("Bank/BankData.json")), "second!");
    EXPECT_TRUE(store_->DirectoryExists(P("Bank")));
    // The folder holds the target and nothing else, so neither write left a temporary behind.
    EXPECT_EQ(Entries("Bank"), std::vector<std::string>{"BankData.json"});
    EXPECT_EQ(store_->Stats().filesWritten, 2u);
    // Both writes count in full: 5 bytes for "first" and 7 for "second!".
    EXPECT_EQ(store_->Stats().bytesWritten, 12u);
    EXPECT_EQ(store_->Stats().fsyncs, 4u);  // the file and its folder, each time
}

// Each stage is tried twice, once over an existing file and once where there was none. Going back
// means the old content in the first case and no file in the second.
TEST_F(FileStoreDiskTest, FailureAtAnyStageLeavesOldFileAndNoTemporary) {
    for (WriteStage stage : {WriteStage::OpenTemp, WriteStage::WriteTemp, WriteStage::SyncTemp,
                             WriteStage::Rename, WriteStage::SyncDir}) {
        SCOPED_TRACE(static_cast<int>(stage));
        for (bool hadOld : {true, false}) {
            const std::string path = P("Player/PlayerData.json");
            // The previous round left bytes unsaved in the store. Removing the folder drops those
            // as well as the files on disk, so each round starts empty.
            store_->RemoveAll(P("Player"));
            // The fault of the last round must be off here, or the setup write of the old content
            // would fail.
            store_->SetFaultInjector(nullptr);
            if (hadOld) store_->WriteFile(path, "old content");
            // Taken after the setup write, so the later comparison covers the failing write alone.
            const auto written = store_->Stats().filesWritten;
            store_->SetFaultInjector([stage](WriteStage s, const std::string&) { return s == stage; });
            try {
                store_->WriteFile(path, std::string(1000, 'n'));
                ADD_FAILURE() << "write did not fail";
            } catch (const IoError& e) {
                // The error text must name the target path, not just some temporary name.
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
            // On disk the old state; the store keeps the new bytes unsaved for its next try.
            const auto disk = MakeDiskFileStore();
            if (hadOld) {
                EXPECT_EQ(disk->ReadFile(path), "old content");
                EXPECT_EQ(Entries("Player"), std::vector<std::string>{"PlayerData.json"});
            } else {
                EXPECT_FALSE(disk->FileExists(path));
                // The folder itself remains after the failure; if it did not, listing it would
                // throw.
                EXPECT_TRUE(Entries("Player").empty());
            }
            // The same store returns the new bytes it holds, while the second store above sees
            // only the old state.
            EXPECT_EQ(store_->ReadFile(path), std::string(1000, 'n'));
            EXPECT_TRUE(store_->HasUnsaved());
            EXPECT_EQ(store_->Stats().filesWritten, written);
        }
    }
}

// Each refused read returns no value and puts the reason in why. Nothing is thrown, unlike the
// oversized write at the end.
TEST_F(FileStoreDiskTest, ReadRefusesWhatIsNotASmallRegularFile) {
    std::string why;
    EXPECT_FALSE(store_->ReadFile(P("missing.json"), &why));
    EXPECT_NE(why.find("missing.json"), std::string::npos);

    {  // a sparse file just over the cap
        std::ofstream big(P("big.json"));
    }
    // Growing the file this way sets its size without writing the data, so the test stays quick
    // however large the limit is. One byte over is the smallest size that must be refused.
    fs::resize_file(P("big.json"), FileStore::kMaxFileBytes + 1);
    // Emptied before each read, so that a message from an earlier refusal cannot satisfy the
    // check.
    why.clear();
    EXPECT_FALSE(store_->ReadFile(P("big.json"), &why));
    EXPECT_NE(why.find("limit"), std::string::npos) << why;

    fs::create_directories(P("folder.json"));
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo(P("pipe.json").c_str(), 0600), 0);
    for (const char* name : {"folder.json", "pipe.json"}) {
        why.clear();
        EXPECT_FALSE(store_->ReadFile(P(name), &why)) << name;  // a FIFO must not block the read
        EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    }

    // The limit applies to writes as well, or a file could be saved that no later read would
    // accept.
    EXPECT_THROW(store_->WriteFile(P("huge.json"), std::string(FileStore::kMaxFileBytes + 1, 'x')), IoError);
    // FileExists also reports held writes, so this shows that the oversized content was not kept
    // for a retry.
    EXPECT_FALSE(store_->FileExists(P("huge.json")));
}

TEST_F(FileStoreDiskTest, MoveAsideAddsCounterWhenNameIsTaken) {
    const std::string path = P("Rank/RankData.json");
    store_->WriteFile(path, "bad 1");
    EXPECT_EQ(store_->MoveAside(path, "20270104-100000"), path + ".corrupt-20270104-100000");
    store_->WriteFile(path, "bad 2");
    // The same stamp is used twice. The first file keeps the plain name and the second gets "-2",
    // so no earlier damaged file is overwritten.
    EXPECT_EQ(store_->MoveAside(path, "20270104-100000"), path + ".corrupt-20270104-100000-2");
    EXPECT_FALSE(store_->FileExists(path));
    EXPECT_EQ(store_->ReadFile(path + ".corrupt-20270104-100000"), "bad 1");
    EXPECT_EQ(store_->ReadFile(path + ".corrupt-20270104-100000-2"), "bad 2");
    // Both files have been moved away by now; with nothing left to move, the result is an empty
    // string.
    EXPECT_EQ(store_->MoveAside(path, "x"), "");
}

// Batch behaviour is shared; run it on both stores.
class FileStoreBatchTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            std::string tmpl = (fs::temp_directory_path() / "ringcraft-batch-XXXXXX").string();
            ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
            root_ = tmpl;
            store_ = MakeDiskFileStore();
        } else {
            // Only a name inside the memory store. Nothing is created at this path on the real
            // disk, which is why TearDown skips it.
            root_ = "/data";
            store_ = MakeMemoryFileStore();
        }
    }
    void TearDown() override {
        if (GetParam()) fs::remove_all(root_);
    }
    std::string P(const std::string& rel) const { return root_ + "/" + rel; }

    std::string root_;
    std::unique_ptr<FileStore> store_;
};

TEST_P(FileStoreBatchTest, NestedBatchesHoldWritesUntilOutermostCommit) {
    store_->WriteFile(P("Bank/BankData.json"), "v0");
    // The write of "v0" is outside any batch and lands at once, so counting starts after it.
    const auto base = store_->Stats().filesWritten;
    {
        FileBatch outer(*store_);
        store_->WriteFile(P("Bank/BankData.json"), "v1");
        {
            FileBatch inner(*store_);
            store_->WriteFile(P("Player/PlayerData.json"), "p1");
            store_->WriteFile(P("Bank/BankData.json"), "v2");
        }
        // Held, yet visible to the game itself.
        EXPECT_EQ(store_->Stats().filesWritten, base);
        // The inner batch has ended by now, but its end only lowers the nesting; the outer one
        // still holds everything.
        EXPECT_EQ(store_->ReadFile(P("Bank/BankData.json")), "v2");
        EXPECT_TRUE(store_->FileExists(P("Player/PlayerData.json")));
        EXPECT_TRUE(store_->DirectoryExists(P("Player")));
    }
    // Three writes were held for two paths, "v1" being replaced by "v2", so the count rises by
    // two.
    EXPECT_EQ(store_->Stats().filesWritten, base + 2);  // each held file once
    EXPECT_EQ(store_->ReadFile(P("Bank/BankData.json")), "v2");
    EXPECT_EQ(store_->ReadFile(P("Player/PlayerData.json")), "p1");
}

TEST_P(FileStoreBatchTest, RemoveAllDropsHeldWritesBelowTheFolderOnly) {
    store_->WriteFile(P("Obj/1.json"), "on disk");
    store_->BeginBatch();
    store_->WriteFile(P("Obj/2.json"), "held");
    store_->WriteFile(P("Objective/3.json"), "sibling");  // shares a prefix, not the folder
    // RemoveAll acts at once even inside a batch: the landed 1.json and the held 2.json both go.
    // The comparison must be by folder, as a bare prefix test would take Objective with it.
    store_->RemoveAll(P("Obj/"));
    EXPECT_FALSE(store_->FileExists(P("Obj/2.json")));
    EXPECT_FALSE(store_->FileExists(P("Obj/1.json")));
    EXPECT_FALSE(store_->DirectoryExists(P("Obj")));
    // The commit must not bring back 2.json, whose held write was dropped.
    store_->CommitBatch();
    EXPECT_FALSE(store_->FileExists(P("Obj/2.json")));
    EXPECT_EQ(store_->ReadFile(P("Objective/3.json")), "sibling");
}

// A failed file fails its whole batch: nothing of it lands, it all stays unsaved (and readable), and the
// next batch that writes anything lands it together with its own files.
TEST_P(FileStoreBatchTest, FailedFileInCommitKeepsTheWholeBatchUnsavedUntilTheNextOneLands) {
    store_->WriteFile(P("a.json"), "old a");
    store_->WriteFile(P("b.json"), "old b");
    std::vector<std::string> told;  // "" for recovered
    // The handler gets a pointer to the failure, or null once saving works again, which is
    // recorded as an empty string.
    store_->SetFailureHandler([&](const SaveFailure* f) { told.push_back(f ? f->message : ""); });
    store_->SetFaultInjector(
        [this](WriteStage s, const std::string& path) {
            // Only the rename of b.json fails, yet a.json must not land without it.
            return s == WriteStage::Rename && path == P("b.json");
        },
        ENOSPC);
    store_->BeginBatch();
    store_->WriteFile(P("a.json"), "new a");
    store_->WriteFile(P("b.json"), "new b");
    try {
        store_->CommitBatch();
        ADD_FAILURE() << "the commit should fail";
    } catch (const IoError& e) {
        EXPECT_EQ(e.err, ENOSPC);
    }
    ASSERT_TRUE(store_->Failure().has_value());
    EXPECT_EQ(store_->Failure()->err, ENOSPC);
    // Both files are listed, although just one of them failed.
    EXPECT_EQ(store_->UnsavedFiles(), (std::vector<std::string>{P("a.json"), P("b.json")}));
    EXPECT_EQ(store_->ReadFile(P("a.json")), "new a");  // the game reads what it holds

    // The scoped form never throws out of its destructor; the store tells of a spell of failures once.
    {
        FileBatch batch(*store_);
        // This batch takes along the unsaved a.json and b.json, so it fails on b.json again and
        // c.json joins the unsaved files.
        store_->WriteFile(P("c.json"), "new c");
    }
    EXPECT_EQ(told.size(), 1u);
    // Two commits have failed, but the handler was told just once.
    EXPECT_EQ(store_->Stats().failedSaves, 2u);
    {
        FileBatch nothing(*store_);  // a batch that writes nothing does not retry
    }
    EXPECT_EQ(store_->Stats().failedSaves, 2u);

    store_->SetFaultInjector(nullptr);
    {
        FileBatch batch(*store_);
        // Replaces the held "new a". The commit then lands it together with the held b.json and
        // c.json.
        store_->WriteFile(P("a.json"), "newer a");
    }
    EXPECT_FALSE(store_->HasUnsaved());
    EXPECT_FALSE(store_->Failure().has_value());
    // Exactly two messages in all: the first failure and the recovery.
    EXPECT_EQ(told, (std::vector<std::string>{told[0], ""}));
    EXPECT_EQ(store_->ReadFile(P("a.json")), "newer a");
    EXPECT_EQ(store_->ReadFile(P("b.json")), "new b");
    EXPECT_EQ(store_->ReadFile(P("c.json")), "new c");
    store_->CommitBatch();  // unbalanced commit: nothing happens

    // A file that could not be read is never written over.
    store_->Protect(P("b.json"), "it could not be read");
    EXPECT_THROW(store_->WriteFile(P("b.json"), "over it"), IoError);
    EXPECT_EQ(store_->ReadFile(P("b.json")), "over it");  // held for the game, never on disk
    store_->RemoveAll(P("b.json"));
}

// The name generator labels the runs Disk and Memory in test output instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Stores, FileStoreBatchTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Disk" : "Memory"; });

TEST(FileStoreMemoryTest, FoldersAndMoveAside) {
    auto store = MakeMemoryFileStore();
    // Creating a nested folder also creates its parents, and the closing slash makes no difference
    // to later lookups.
    store->CreateDirectories("/data/CardData/");
    EXPECT_TRUE(store->DirectoryExists("/data/CardData"));
    EXPECT_TRUE(store->DirectoryExists("/data"));
    EXPECT_FALSE(store->FileExists("/data/CardData"));
    std::string why;
    EXPECT_FALSE(store->ReadFile("/data/CardData", &why));
    EXPECT_NE(why.find("not a regular file"), std::string::npos);

    // The doubled slash is folded into one, so the file is found below under the ordinary
    // spelling.
    store->WriteFile("/data//PackData/PackData.json", "x");
    EXPECT_TRUE(store->FileExists("/data/PackData/PackData.json"));
    EXPECT_EQ(store->MoveAside("/data/PackData/PackData.json", "s"),
              "/data/PackData/PackData.json.corrupt-s");
    EXPECT_FALSE(store->FileExists("/data/PackData/PackData.json"));
    EXPECT_EQ(store->ReadFile("/data/PackData/PackData.json.corrupt-s"), "x");
    EXPECT_EQ(store->Stats().fsyncs, 0u);
}

}  // namespace
}  // namespace ringcraft
