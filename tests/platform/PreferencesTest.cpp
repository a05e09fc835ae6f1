// Stored preferences: the file form, types kept across a reload, wrong types, damaged files set aside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DateTime.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace ringcraft {
namespace {

constexpr const char* kPath = "/data/Preferences.json";

class PreferencesTest : public ::testing::Test {
  protected:
    // The logger and the clock are global hooks, so each test installs its own. Errors are
    // collected for counting, and the fixed clock makes the name of a set-aside file predictable.
    void SetUp() override {
        logger_.SetEchoToStderr(false);
        logger_.AddSink([this](LogLevel level, std::string_view l) {
            if (level == LogLevel::Error) errors_.emplace_back(l);
        });
        Logger::SetCurrent(&logger_);
        DateTime::SetClock(&clock_);
    }
    void TearDown() override {
        // Both hooks point at members of this fixture and must be cleared before those are
        // destroyed.
        DateTime::SetClock(nullptr);
        Logger::SetCurrent(nullptr);
    }

    // 2027-01-04 10:00:00 UTC
    ManualClock clock_{DateTime(2027, 1, 4, 10, 0, 0).Ticks(), 60};
    Logger logger_;
    std::vector<std::string> errors_;
    // Preferences gets only a raw pointer to this store. The fixture owns it, and it outlives the
    // Preferences objects local to each test.
    std::unique_ptr<FileStore> store_ = MakeMemoryFileStore();
};

TEST_F(PreferencesTest, RoundTripKeepsTypesAndSortsTheFile) {
    Preferences prefs(store_.get(), kPath);
    // A missing file is a normal first start, so Load reports success; false is for damaged files.
    EXPECT_TRUE(prefs.Load());  // no file yet
    prefs.SetString("language", "fr \"quoted\"\n\u00e9");
    prefs.SetFloat("VolumeMusic", 0.0f);
    prefs.SetFloat("VolumeSFX", -12.5f);
    // 0.4f widened to double would print as 0.4000000059604645. The file must show 0.4, so the
    // value is written in the shortest form that reads back as the same float.
    prefs.SetFloat("VolumeMaster", 0.4f);
    prefs.SetInt("Tutorial_Step", 13);
    prefs.Flush();
    // Keys sort by byte value, so capitals come before "language". The float zero is written as
    // 0.0, which keeps it a float on reload, and the accented letter stays as plain UTF-8.
    EXPECT_EQ(store_->ReadFile(kPath),
              R"({"Tutorial_Step":13,"VolumeMaster":0.4,"VolumeMusic":0.0,"VolumeSFX":-12.5,)"
              R"("language":"fr \"quoted\"\n)"
              "\u00e9"
              R"("})");

    Preferences again(store_.get(), kPath);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("Tutorial_Step"), 13);
    EXPECT_EQ(again.GetFloat("VolumeMusic", 7.0f), 0.0f);  // a float zero is still a float
    EXPECT_EQ(again.GetFloat("VolumeMaster"), 0.4f);
    EXPECT_EQ(again.GetFloat("VolumeSFX"), -12.5f);
    EXPECT_EQ(again.GetString("language"), "fr \"quoted\"\n\u00e9");
    // Another type than stored reads as the default.
    EXPECT_EQ(again.GetInt("VolumeMusic", -1), -1);
    // A stored integer is not widened: the 13 is ignored and the default comes back.
    EXPECT_EQ(again.GetFloat("Tutorial_Step", 2.5f), 2.5f);
    EXPECT_EQ(again.GetString("Tutorial_Step", "none"), "none");
    EXPECT_EQ(again.GetInt("absent"), 0);
    EXPECT_FALSE(again.HasKey("absent"));
}

TEST_F(PreferencesTest, FlushWritesOnlyWhenChanged) {
    Preferences prefs(store_.get(), kPath);
    // Nothing was set, so not even an empty file is made.
    prefs.Flush();
    EXPECT_FALSE(store_->FileExists(kPath));
    prefs.SetInt("BuyCount", 1);
    prefs.Flush();
    prefs.Flush();
    EXPECT_EQ(store_->Stats().filesWritten, 1u);

    // Deleting a key that is not there does not count as a change, so the write count stays at 1.
    prefs.DeleteKey("missing");
    prefs.Flush();
    EXPECT_EQ(store_->Stats().filesWritten, 1u);
    // Clearing everything leaves a file holding an empty object; the file itself is not removed.
    prefs.DeleteAll();
    prefs.Flush();
    EXPECT_EQ(store_->ReadFile(kPath), "{}");
}

TEST_F(PreferencesTest, FailedFlushIsLoggedAndRetried) {
    Preferences prefs(store_.get(), kPath);
    prefs.SetInt("StarCount", 4);
    // Returning true makes the write fail at whichever stage asks first. Flush must log this once
    // and not throw.
    store_->SetFaultInjector([](WriteStage, const std::string&) { return true; });
    EXPECT_NO_THROW(prefs.Flush());
    EXPECT_EQ(errors_.size(), 1u);
    store_->SetFaultInjector(nullptr);
    // Nothing is set again in between, so the failed flush must have kept the change marked as
    // unsaved.
    prefs.Flush();
    EXPECT_EQ(store_->ReadFile(kPath), R"({"StarCount":4})");
}

TEST_F(PreferencesTest, DamagedFileIsSetAsideAndPreferencesStartEmpty) {
    const std::vector<std::string> damaged = {
        "{\"Tutorial_Step\":13",       // cut short
        "[1,2,3]",                     // not an object
        "{\"Tutorial_Step\":true}",    // a type the store does not hold
        "{\"BuyCount\":99999999999}",  // beyond int32
        "{\"a\":{\"nested\":1}}",
        std::string("{\"a\":\"\xff\"}"),  // invalid UTF-8
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        // The clock does not move between cases, so each one uses the same set-aside name; the
        // folder is emptied to keep an earlier case's file from being mistaken for this one's.
        store_->RemoveAll("/data");
        errors_.clear();
        store_->WriteFile(kPath, text);
        Preferences prefs(store_.get(), kPath);
        // Set before loading to show that a failed Load also drops values already in memory.
        prefs.SetInt("stale", 1);
        EXPECT_FALSE(prefs.Load());
        EXPECT_FALSE(prefs.HasKey("stale"));
        EXPECT_FALSE(prefs.HasKey("Tutorial_Step"));
        // The stamp is the fixture clock's moment, 2027-01-04 10:00:00, written without separators
        // inside each half.
        const std::string aside = std::string(kPath) + ".corrupt-20270104-100000";
        EXPECT_EQ(store_->ReadFile(aside), text);
        // The damaged file is moved, not copied, so the next start finds no file at the usual
        // path.
        EXPECT_FALSE(store_->FileExists(kPath));
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(kPath), std::string::npos) << errors_[0];
    }
}

TEST_F(PreferencesTest, WithoutStoreLivesInMemory) {
    Preferences prefs;
    EXPECT_TRUE(prefs.Load());
    prefs.SetInt("AppRating", 1);
    // With no store there is nowhere to write, so Flush does nothing and the value stays readable.
    prefs.Flush();
    EXPECT_EQ(prefs.GetInt("AppRating"), 1);
    EXPECT_EQ(prefs.ToJson().dump(), R"({"AppRating":1})");
}

}  // namespace
}  // namespace ringcraft
