// The shared test fixture.
#include "support/TestGame.h"

#include <unistd.h>

#include <atomic>

namespace ringcraft::testing {

// Gives a test game a fresh temporary folder and a manual clock. The folder name joins the process
// id and a counter, so parallel processes and several folders in one process stay apart. SetUp
// makes the folder before the Game that uses it, and Restart replaces the Game but keeps the
// folder.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("ringcraft-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    path_ = base.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
}

Platform MakeTestPlatform(const std::string& dataDir, std::uint64_t seed, bool memoryFiles) {
    PlatformOptions o;
    o.dataDir = dataDir;
    o.contentDir = RINGCRAFT_CONTENT_DIR;
    o.seed = seed;
    o.manualClock = true;
    o.manualClockUtc = TestStartUtc();
    o.utcOffsetMinutes = 0;
    o.logToFile = false;
    o.memoryFiles = memoryFiles;
    Platform p = MakePlatform(o);
    p.logger->SetEchoToStderr(false);
    return p;
}

void TestGame::SetUp() {
    dir_ = std::make_unique<TempDir>();
    game_ = std::make_unique<Game>(MakeTestPlatform(dir_->path(), 42, memoryFiles), GameStart::Direct);
    ASSERT_TRUE(game_->ok()) << game_->error();
}

void TestGame::TearDown() { game_.reset(); }

void TestGame::Restart() {
    // Read before the reset, as the clock goes with the game; a new platform starts at
    // TestStartUtc().
    Ticks now = clock().UtcNowTicks();
    game_->Quit();
    game_.reset();
    Platform p = MakeTestPlatform(dir_->path());
    p.manualClock()->Set(now);
    game_ = std::make_unique<Game>(std::move(p), GameStart::Direct);
    ASSERT_TRUE(game_->ok()) << game_->error();
}

}  // namespace ringcraft::testing
