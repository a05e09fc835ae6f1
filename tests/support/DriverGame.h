// A test game played through the automation driver, one JSON line at a time, as a script plays it: the
// commands the driver tests share. A test makes `driver_` once its game is built (after a Restart too).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliDriver.h"
#include "persistence/Json.h"
#include "support/TestGame.h"

namespace ringcraft::testing {

class DriverGame : public TestGame {
  protected:
    Json Send(const Json& command) {
        auto reply = ParseJson(driver_->HandleLine(DumpCompact(command)));
        EXPECT_TRUE(reply.has_value());
        return reply ? *reply : Json::object();
    }
    bool TryPress(const std::string& id) { return Send({{"cmd", "press"}, {"id", id}})["ok"] == true; }
    void Press(const std::string& id) {
        Json r = Send({{"cmd", "press"}, {"id", id}});
        ASSERT_EQ(r["ok"], true) << id << ": " << r.dump();
    }
    void Type(const std::string& id, const std::string& text) {
        Json r = Send({{"cmd", "type"}, {"id", id}, {"text", text}});
        ASSERT_EQ(r["ok"], true) << id << ": " << r.dump();
    }
    Json Look() { return Send({{"cmd", "look"}}); }
    void Advance(double s) { ASSERT_EQ(Send({{"cmd", "advance"}, {"seconds", s}})["ok"], true); }
    bool DialogShown() { return !Look()["dialogs"].empty(); }
    std::vector<std::string> Screens() { return Look()["screens"].get<std::vector<std::string>>(); }
    bool On(const std::string& screen) {
        auto s = Screens();
        return std::find(s.begin(), s.end(), screen) != s.end();
    }
    // The first visible control whose id starts with `prefix` and has no further dot.
    std::string FirstRow(const std::string& prefix) {
        const Json screen = Look();
        for (const auto& c : screen["controls"]) {
            std::string id = c["id"];
            if (c["visible"] == true && id.rfind(prefix, 0) == 0 &&
                id.find('.', prefix.size()) == std::string::npos)
                return id;
        }
        return {};
    }
    // The control with this id among the shown screens, or null.
    static const Json* Find(const Json& look, const std::string& id) {
        for (const auto& c : look["controls"])
            if (c["id"] == id) return &c;
        return nullptr;
    }
    // Books an opponent for `boxer` from the booking desk that is open now.
    void BookFrom(std::int32_t boxer) {
        Press("bookFight.boxer." + std::to_string(boxer));
        Press("bookFight.tier.Domestic");
        std::string opponent = FirstRow("bookFight.opponent.");
        ASSERT_FALSE(opponent.empty());
        Press(opponent);
        Press("bookFight.offer");
    }

    std::unique_ptr<CliDriver> driver_;
};

}  // namespace ringcraft::testing
