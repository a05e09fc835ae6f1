// Through the automation driver: buy a piece in the store, then fit it from the boxers list and the boxer's
// page, and read the change in the saved player record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "cli/CliDriver.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "support/DriverGame.h"

namespace ringcraft {
namespace {

using testing::DriverGame;

// Takes one piece of equipment from the store to a boxer using driver commands, as an outside user
// would. The game is first prepared through its objects, then restarted so that the driver works
// on state loaded from the saved data. The proof is the PlayerData record before and after
// fitting: the piece leaves the owned list and appears on the boxer.
class BoxerInfoCli : public DriverGame {
  protected:
    Json PlayerRecord() { return Send({{"cmd", "record"}, {"name", "PlayerData"}})["record"]; }
};

TEST_F(BoxerInfoCli, BuyInTheStoreThenFitFromTheBoxersPage) {
    // The step is stored ahead of the restart, because the main menu is expected straight after
    // it.
    game().prefs().SetInt("Tutorial_Step", 13);
    BankHandler::Current().Transaction(BankTransactionIncoming::Investments, 300000);
    std::int32_t boxer = -1;
    for (const auto& [id, b] : GameData::Instance()->boxers)
        if (b.Buyable) {
            GameHandler::Instance()->AddBoxer(b);
            boxer = id;
            break;
        }
    ASSERT_GE(boxer, 0);
    // The first authored item is taken, so the test depends on no particular ID.
    const std::int32_t item = GameData::Instance()->AllEquipment().front().ID;
    Restart();
    driver_ = std::make_unique<CliDriver>(host());
    ASSERT_TRUE(On("mainMenu"));

    Press("mainMenu.store");
    Press("store.item." + std::to_string(item));
    Press("dialog.continue");
    Json before = PlayerRecord();
    // Exactly one copy must be in stock, or the later count of 0 would not prove that fitting used
    // it up.
    ASSERT_EQ(std::count(before["_ownedEquipment"].begin(), before["_ownedEquipment"].end(), item), 1);

    Press("mainMenuButton.menu");
    Press("mainMenu.boxers");
    Press("boxers.row." + std::to_string(boxer));
    ASSERT_TRUE(On("boxerInfo"));
    Press("boxerInfo.page.1");
    Press("boxerInfo.equip.0");
    ASSERT_TRUE(On("addEquipment"));
    Press("addEquipment.item." + std::to_string(item));
    EXPECT_FALSE(On("addEquipment"));
    EXPECT_TRUE(On("boxerInfo"));

    Json after = PlayerRecord();
    EXPECT_EQ(std::count(after["_ownedEquipment"].begin(), after["_ownedEquipment"].end(), item), 0);
    bool fitted = false;
    // The comparison is with the whole list, so the boxer must wear this item and nothing else.
    for (const auto& b : after["_boxers"])
        if (b["ID"] == boxer) fitted = b["Equipments"] == Json::array({item});
    EXPECT_TRUE(fitted) << after["_boxers"].dump();
}

}  // namespace
}  // namespace ringcraft
