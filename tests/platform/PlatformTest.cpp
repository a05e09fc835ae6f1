// The data and content folders, and a platform assembled from options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace ringcraft {
namespace {

namespace fs = std::filesystem;

// Sets or clears one environment variable for a scope.
class EnvGuard {
  public:
    // Keeps the name as a bare pointer, so the caller's string must outlive the guard; the tests
    // pass literals. A null value means the variable is cleared for the scope.
    EnvGuard(const char* name, const char* value) : name_(name) {
        // The old value is copied because the setenv or unsetenv call below may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    // Empty means the variable was not set before, which is different from set to an empty string:
    // the destructor unsets it in the first case and puts the empty string back in the second.
    std::optional<std::string> old_;
};

struct ScratchDir {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the path, so the constructor clears it first.
    fs::path path = fs::temp_directory_path() / ("ringcraft-platform-" + std::to_string(::getpid()));
    ScratchDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(PlatformTest, DefaultDataDirFollowsXdgThenHome) {
    // The trailing slash is deliberate: the expected paths below hold a single slash at the join.
    // This guard outlives the inner ones, so HOME stays fixed throughout the test.
    EnvGuard home("HOME", "/home/player/");
    {
        EnvGuard xdg("XDG_DATA_HOME", "/srv/data/");
        EXPECT_EQ(DefaultDataDir(), "/srv/data/ringcraft");
    }
    {
        EnvGuard xdg("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
        EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/ringcraft");
    }
    // With the variable cleared, the result is the same as for the relative path above: the folder
    // under HOME.
    EnvGuard xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/ringcraft");
}

TEST(PlatformTest, FindContentDirPrefersTheEnvironmentThenWalksUp) {
    {
        EnvGuard env("RINGCRAFT_CONTENT", "/opt/ringcraft/content/");
        EXPECT_EQ(FindContentDir(), "/opt/ringcraft/content");
    }
    EnvGuard env("RINGCRAFT_CONTENT", nullptr);
    std::string found = FindContentDir();
    // The result depends on where the test program runs, so either the system folder or a folder
    // holding "languages" is accepted.
    EXPECT_TRUE(found == "/usr/share/ringcraft/content" || fs::is_directory(fs::path(found) / "languages"))
        << found;
#ifdef RINGCRAFT_CONTENT_DIR
    // A build folder inside the source tree finds the tree's own content.
    fs::path exe = fs::read_symlink("/proc/self/exe");
    fs::path tree = fs::path(RINGCRAFT_CONTENT_DIR).parent_path();
    // rfind with position 0 is a prefix test. The added slash stops a sibling such as
    // /src/game-build from counting as inside /src/game.
    bool inside = exe.string().rfind(tree.string() + "/", 0) == 0;
    if (inside && fs::is_directory(fs::path(RINGCRAFT_CONTENT_DIR) / "languages")) {
        EXPECT_EQ(fs::path(found), fs::path(RINGCRAFT_CONTENT_DIR));
    }
#endif
}

TEST(PlatformTest, AProgramFindsTheInstalledContentThenItsTreeThenTheSourceTree) {
    ScratchDir scratch;
    // Creates the folder together with its "languages" subfolder, which is what the checks in the
    // test above take as the mark of a content folder.
    auto content = [&](const fs::path& dir) {
        fs::create_directories(scratch.path / dir / "languages");
        return (scratch.path / dir).string();
    };
    auto bin = [&](const fs::path& dir) {
        fs::create_directories(scratch.path / dir);
        return (scratch.path / dir).string();
    };
    // Made first and passed to the calls below, so the first two expectations show that nearer
    // content wins over a source tree that does exist.
    const std::string source = content("src-tree/content");
    // Installed under a prefix: the prefix's content, even with a source tree at hand.
    const std::string installed = content("prefix/share/ringcraft/content");
    EXPECT_EQ(FindContentDirFrom(bin("prefix/bin"), source), installed);
    // A build folder inside a tree: the tree's own content.
    const std::string tree = content("tree/content");
    EXPECT_EQ(FindContentDirFrom(bin("tree/build/src/cli"), source), tree);
    // A build folder anywhere else: the source tree it was built from.
    EXPECT_EQ(FindContentDirFrom(bin("elsewhere/src/cli"), source + "/"), source);
    // Nothing found: the system folder (whose absence the start-up reports).
    EXPECT_EQ(FindContentDirFrom(bin("elsewhere/src/cli"), (scratch.path / "gone").string()),
              "/usr/share/ringcraft/content");
}

TEST(PlatformTest, MakePlatformBuildsEveryMemberFromTheOptions) {
    ScratchDir scratch;
    fs::create_directories(scratch.path / "content" / "languages");
    std::ofstream(scratch.path / "content" / "languages" / "lang_en.txt") << "k=v\n";

    PlatformOptions o;
    // Neither "data" nor "nested" exists yet, and the path ends in a slash. MakePlatform has to
    // create both levels and drop the slash.
    o.dataDir = (scratch.path / "data" / "nested/").string();
    o.contentDir = (scratch.path / "content").string();
    o.seed = 77;
    o.manualClock = true;
    o.manualClockUtc = kUnixEpochTicks + 1000 * kTicksPerSecond;
    o.utcOffsetMinutes = 90;
    o.logToFile = true;
    Platform p = MakePlatform(o);

    EXPECT_EQ(p.dataDir, (scratch.path / "data" / "nested").string());
    EXPECT_TRUE(fs::is_directory(p.dataDir));
    ASSERT_NE(p.manualClock(), nullptr);
    EXPECT_EQ(p.clock->UtcNowTicks(), o.manualClockUtc);
    EXPECT_EQ(p.clock->LocalOffsetMinutes(0), 90);

    // A separate generator with the same seed must match on its first draw, which also shows that
    // assembling the platform used up no values.
    Random same(77);
    EXPECT_EQ(p.random->NextU64(), same.NextU64());
    ASSERT_NE(p.scheduler, nullptr);
    ASSERT_NE(p.notifications, nullptr);
    // The name is asked for as "Languages/lang_en", while the file on disk is
    // languages/lang_en.txt; the lookup has to bridge both the case and the extension.
    EXPECT_EQ(p.text->Load("Languages/lang_en"), std::optional<std::string>("k=v\n"));

    p.logger->SetEchoToStderr(false);
    p.logger->Write(LogLevel::Error, "hello");
    // Read while the logger still has the file open, so the line must have reached the file by the
    // time Write returns.
    std::ifstream log(p.dataDir + "/ringcraft.log");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "[ERROR] hello");

    ASSERT_NE(p.prefs, nullptr);
    p.prefs->SetInt("Probe", 3);
    p.prefs->Flush();
    EXPECT_TRUE(p.files->FileExists(p.dataDir + "/Preferences.json"));
    EXPECT_EQ(Logger::Registered(), nullptr);  // the Game registers the logger, not the assembly
}

TEST(PlatformTest, ClockSeedReplaysOnAManualClockAndMemoryFilesStayOffDisk) {
    ScratchDir scratch;
    PlatformOptions o;
    o.dataDir = (scratch.path / "mem").string();
    o.contentDir = scratch.path.string();
    o.manualClock = true;
    o.manualClockUtc = kUnixEpochTicks + 5 * kTicksPerDay;
    o.memoryFiles = true;
    o.logToFile = false;
    // No seed is set in the options, so it comes from the manual clock. Two platforms built at the
    // same tick must draw the same first number.
    Platform a = MakePlatform(o);
    Platform b = MakePlatform(o);
    auto first = a.random->NextU64();
    EXPECT_EQ(first, b.random->NextU64());
    // One tick later is enough to give another seed and so another first draw.
    o.manualClockUtc += 1;
    Platform c = MakePlatform(o);
    EXPECT_NE(first, c.random->NextU64());

    a.prefs->SetInt("Probe", 1);
    a.prefs->Flush();
    // The store reports the file while the real disk has none, so the flush went to memory only.
    EXPECT_TRUE(a.files->FileExists(a.dataDir + "/Preferences.json"));
    EXPECT_FALSE(fs::exists(a.dataDir + "/Preferences.json"));
    EXPECT_FALSE(fs::exists(a.dataDir + "/ringcraft.log"));
}

}  // namespace
}  // namespace ringcraft
