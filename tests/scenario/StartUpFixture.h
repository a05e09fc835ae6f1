// A game that starts the way a player's does (loader, start screen, the tutorial's decision), driven through
// the automation driver on a temporary data folder that survives restarts.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliDriver.h"
#include "core/Game.h"
#include "support/TestGame.h"
#include "platform/Preferences.h"
#include "ui/LanguageHandler.h"
#include "ui/LoadNextScene.h"
#include "ui/StartScreenUI.h"

namespace ringcraft::testing {

class StartUpGame : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::make_unique<TempDir>();
        Boot(TestStartUtc());
    }
    void TearDown() override {
        driver_.reset();
        game_.reset();
    }

    void Boot(Ticks now) {
        Platform p = MakeTestPlatform(dir_->path());
        p.manualClock()->Set(now);
        game_ = std::make_unique<Game>(std::move(p));
        ASSERT_TRUE(game_->ok()) << game_->error();
        driver_ = std::make_unique<CliDriver>(*game_);
    }
    // Quits and starts the program again on the same data folder, the clock where it was.
    void Restart() {
        const Ticks now = game_->platform().manualClock()->UtcNowTicks();
        driver_.reset();
        game_->Quit();
        game_.reset();
        Boot(now);
    }

    Game& game() { return *game_; }
    Json Send(const Json& command) {
        auto reply = ParseJson(driver_->HandleLine(DumpCompact(command)));
        EXPECT_TRUE(reply.has_value());
        return reply ? *reply : Json::object();
    }
    Json Look() { return Send({{"cmd", "look"}}); }
    Json Press(const std::string& id) { return Send({{"cmd", "press"}, {"id", id}}); }
    void MustPress(const std::string& id) {
        Json r = Press(id);
        ASSERT_EQ(r["ok"], true) << id << ": " << r.dump();
    }
    void Advance(double seconds) { ASSERT_EQ(Send({{"cmd", "advance"}, {"seconds", seconds}})["ok"], true); }
    bool On(const std::string& screen) {
        const Json s = Look()["screens"];
        return std::find(s.begin(), s.end(), Json(screen)) != s.end();
    }
    Json Dialogs() { return Look()["dialogs"]; }
    // The top dialog's message, empty without one.
    std::string TopMessage() {
        const Json d = Dialogs();
        return d.empty() ? std::string() : d.back().value("message", std::string());
    }
    std::string Text(const std::string& key) { return game_->language().GetText(key); }
    int Step() { return game_->prefs().GetInt("Tutorial_Step", 0); }

    // Past the loader and the start screen's splash and countdown, then start.
    void PressStart() {
        Advance(LoadNextScene::kWaitSeconds + 0.5);
        Advance(StartScreenUI::kSplashSeconds + StartScreenUI::kCountdownSeconds + 0.5);
        MustPress("startScreen.start");
    }
    // PressStart, then the language dialog confirmed: the tutorial stands at step 0.
    void StartTutorial() {
        PressStart();
        ASSERT_EQ(Dialogs().back()["kind"], "language");
        MustPress("dialog.continue");
    }

    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<CliDriver> driver_;
};

}  // namespace ringcraft::testing
