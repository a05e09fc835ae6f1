// A fresh Game for each test: manual clock at 2027-01-04 10:00 local (offset 0), seed 42, a temporary data
// folder, in-memory preferences and recording fakes, on the real authored content. It starts directly (no
// loader, no start screen): the saved state is loaded at once and a finished tutorial opens the main menu.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cli/Options.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "platform/Platform.h"

namespace ringcraft::testing {

// A temporary folder removed when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline Ticks TestStartUtc() { return *ParseClockArgument("2027-01-04T10:00:00", 0); }

// The platform a test game runs on; `dataDir` must exist.
Platform MakeTestPlatform(const std::string& dataDir, std::uint64_t seed = 42, bool memoryFiles = false);

class TestGame : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    Game& game() { return *game_; }
    // The owner the drivers and the desktop take: it rebuilds the game when a reload is asked for.
    GameHost& host() { return host_; }
    ManualClock& clock() { return *game_->platform().manualClock(); }
    RecordingNotifications& notifications() {
        return static_cast<RecordingNotifications&>(*game_->platform().notifications);
    }
    const std::string& dataDir() const { return dir_->path(); }
    // Takes the game down and starts a new one on the same data folder (a restart of the program).
    void Restart();

    // Saves kept in memory: for tests that play many fights and never read the folder.
    bool memoryFiles = false;
    std::unique_ptr<TempDir> dir_;
    GameHost host_;
    std::unique_ptr<Game>& game_ = host_.current;
};

}  // namespace ringcraft::testing
