// A game wired to the in-memory cloud service, on a data folder of its own ("a device"), with its log kept.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeCloudService.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "persistence/FireBaseHandler.h"
#include "platform/HttpClient.h"
#include "support/TestGame.h"

namespace ringcraft::testing {

class CloudGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        http_->responder = service_.Responder();
        devices_.push_back(std::make_unique<TempDir>());
        devices_.push_back(std::make_unique<TempDir>());
    }
    void TearDown() override {
        game_.reset();
        FireBaseHandler::OnSuccess.Clear();
        FireBaseHandler::OnFail.Clear();
    }

    const std::string& device(int n) const { return devices_[static_cast<std::size_t>(n)]->path(); }

    // Starts (or restarts) the game on device n; online unless `offline`.
    void StartOn(int n, bool offline = false, int tutorialStep = 13) {
        if (game_) {
            game_->Quit();
            game_.reset();
        }
        Platform p = MakeTestPlatform(device(n));
        if (!offline) {
            p.http = http_;
            p.cloudUrl = FakeCloudService::kBase;
        }
        p.prefs->SetInt("Tutorial_Step", tutorialStep);
        p.logger->AddSink([this](LogLevel, std::string_view line) { log_.emplace_back(line); });
        game_ = std::make_unique<Game>(std::move(p), GameStart::Direct);
        ASSERT_TRUE(game_->ok()) << game_->error();
    }

    // A few frames: every answer the fake has queued is handled.
    // Frames as a front end runs them: a reload the game asks for builds its successor.
    void Frames(double seconds = 0.3) { host_.Advance(seconds); }

    FireBaseHandler& cloud() { return game_->cloud(); }

    // Registers on the current device and waits for the answer.
    void Register(const std::string& email, const std::string& password = "secret1") {
        cloud().RegistrationFunction(email, password);
        Frames();
        ASSERT_TRUE(cloud().IsDeviceAuthentication) << email;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string FileOn(int n, const std::string& relative) const { return ReadFile(device(n) + relative); }

    bool LogContains(const std::string& text) const {
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    FakeCloudService service_;
    std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
    std::vector<std::unique_ptr<TempDir>> devices_;
    GameHost host_;
    std::unique_ptr<Game>& game_ = host_.current;
    std::vector<std::string> log_;
};

}  // namespace ringcraft::testing
