// A game that starts the way a player's does (loader, start screen, the tutorial's decision), driven through
// the automation driver on a temporary data folder that survives restarts.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliDriver.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "support/TestGame.h"
#include "ui/screens/LoadNextScene.h"
#include "ui/screens/StartScreenUI.h"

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
        driver_ = std::make_unique<CliDriver>(host_);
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
    GameHost& host() { return host_; }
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

    // The first shown, usable control whose id starts with `prefix` and has no further dot.
    static std::string First(const Json& look, const std::string& prefix) {
        for (const auto& c : look["controls"]) {
            const std::string id = c["id"];
            if (c["visible"] == true && c["enabled"] == true && id.rfind(prefix, 0) == 0 &&
                id.find('.', prefix.size()) == std::string::npos)
                return id;
        }
        return {};
    }
    static bool Usable(const Json& look, const std::string& id) {
        for (const auto& c : look["controls"])
            if (c["id"] == id) return c["visible"] == true && c["enabled"] == true;
        return false;
    }
    static bool Shows(const Json& look, const std::string& screen) {
        for (const auto& s : look["screens"])
            if (s == screen) return true;
        return false;
    }
    // One move, on the screen `look` shows, of a player who does what the mentor says: the top dialog
    // confirmed (the log-in declined), otherwise the control the screen points to; a new event is named
    // `eventName`. Waits a little when nothing can be pressed yet.
    void FollowTheMentor(const Json& look, const std::string& eventName) {
        const Json dialogs = look["dialogs"];
        if (!dialogs.empty()) {
            MustPress(dialogs.back()["kind"] == "login" ? "dialog.close" : "dialog.continue");
            return;
        }
        std::string id;
        if (Shows(look, "mainEventNamePopup")) {
            ASSERT_EQ(Send({{"cmd", "type"}, {"id", "eventName.input"}, {"text", eventName}})["ok"], true);
            id = "eventName.confirm";
        } else if (Shows(look, "packReveal")) {
            if (Usable(look, "packs.reveal.back")) id = "packs.reveal.back";
        } else if (Shows(look, "packList")) {
            id = Usable(look, "packs.open") ? "packs.open" : "packs.buy.1";
        } else if (Shows(look, "staff")) {
            if (Usable(look, "staff.confirm")) id = "staff.confirm";
        } else if (Shows(look, "bookFightMenu")) {
            for (const char* prefix : {"bookFight.opponent.", "bookFight.tier.", "bookFight.boxer."})
                if (id.empty()) id = First(look, prefix);
            if (Usable(look, "bookFight.offer")) id = "bookFight.offer";
            if (id.rfind("bookFight.tier.", 0) == 0) id = "bookFight.tier.Domestic";
        } else if (Shows(look, "boxerLevel")) {
            id = "boxerLevel.tier.Domestic";
        } else if (Shows(look, "eventInfo")) {
            id = "eventInfo.addUndercard";
        } else if (Shows(look, "fightInfo")) {
            id = Usable(look, "fightInfo.addEvent") ? "fightInfo.addEvent" : First(look, "events.row.");
        } else if (Shows(look, "settings")) {
            for (const auto& c : look["controls"]) {
                const std::string cid = c["id"];
                if (c["visible"] == true && cid.size() > 5 && cid.compare(cid.size() - 5, 5, ".back") == 0)
                    id = cid;
            }
        }
        if (id.empty()) {
            Advance(0.5);
            return;
        }
        MustPress(id);
    }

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
    GameHost host_;
    std::unique_ptr<Game>& game_ = host_.current;
    std::unique_ptr<CliDriver> driver_;
};

}  // namespace ringcraft::testing
