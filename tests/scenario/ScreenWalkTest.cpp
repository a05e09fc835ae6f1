// Every screen reached from the main menu through the driver, checked, and left again by its back control.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "cli/CliDriver.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "economy/UnloackCardList.h"
#include "support/TestGame.h"

namespace ringcraft {
namespace {

using testing::TestGame;

class ScreenWalk : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        game().prefs().SetInt("Tutorial_Step", 13);
        BankHandler::Transaction(BankTransactionIncoming::Investments, 500000);
        UnloackCardList& cards = *UnloackCardList::Instance();
        GameData& data = *GameData::Instance();
        for (const auto& [id, b] : data.boxers)
            if (b.Buyable && b.LevelOfBoxer == BoxingLevel::Domestic && mine.size() < 4) {
                cards.AddUnlockedBoxerCard(b);
                mine.push_back(id);
            }
        ASSERT_EQ(mine.size(), 4u);
        cards.AddUnlockedCoachCard(*data.coaches.Find(1));
        cards.AddUnlockedPhysioCard(*data.physios.Find(1));
        cards.AddUnlockedMatchMakerCard(*data.matchMakers.Find(1));
        cards.AddUnlockedPRManagerCard(*data.prManagers.Find(1));
        cards.AddUnlockedEquipmentCard(*data.equipments.Find(0));
        cards.AddUnlockedEquipmentCard(*data.equipments.Find(1));
        Restart();
        driver_ = std::make_unique<CliDriver>(game());
        ASSERT_TRUE(On("mainMenu"));
    }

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
    Json Look() { return Send({{"cmd", "look"}}); }
    void Advance(double s) { ASSERT_EQ(Send({{"cmd", "advance"}, {"seconds", s}})["ok"], true); }
    std::vector<std::string> Screens() { return Look()["screens"].get<std::vector<std::string>>(); }
    bool On(const std::string& screen) {
        auto s = Screens();
        return std::find(s.begin(), s.end(), screen) != s.end();
    }
    // The first visible control whose id starts with `prefix` and has no further dot.
    std::string FirstRow(const std::string& prefix) {
        for (const auto& c : Look()["controls"]) {
            std::string id = c["id"];
            if (c["visible"] == true && id.rfind(prefix, 0) == 0 && id.find('.', prefix.size()) == std::string::npos)
                return id;
        }
        return {};
    }

    std::vector<std::int32_t> mine;
    std::unique_ptr<CliDriver> driver_;
};

TEST_F(ScreenWalk, Probe) {
    auto dump = [&](const char* what) {
        Json l = Look();
        std::cout << "== " << what << " screens=" << l["screens"].dump() << " dialogs=" << l["dialogs"].dump() << "\n";
        for (const auto& c : l["controls"]) std::cout << "   " << c.dump() << "\n";
    };
    dump("menu");
    for (const char* b : {"mainMenu.boxers", "mainMenu.staff", "mainMenu.fights", "mainMenu.events", "mainMenu.rankings",
                          "mainMenu.promoters", "mainMenu.finances", "mainMenu.bank", "mainMenu.store", "mainMenu.packs",
                          "mainMenu.gym", "mainMenu.objectives", "mainMenu.settings", "mainMenu.book"}) {
        Send({{"cmd", "press"}, {"id", "mainMenuButton.menu"}});
        Json r = Send({{"cmd", "press"}, {"id", b}});
        std::cout << b << " -> " << r.dump() << "\n";
        dump(b);
        game().ui().GoToMainMenu();
    }
}

}  // namespace
}  // namespace ringcraft
