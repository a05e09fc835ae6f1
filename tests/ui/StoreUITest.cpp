// The store's list and charged purchase, and the fitting overlay's offer, fitting and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "objectives/ObjectiveHandler.h"
#include "shell/LanguageHandler.h"
#include "support/TestGame.h"
#include "ui/screens/AddEquipmentUI.h"
#include "ui/screens/StoreUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

using testing::TestGame;

// Exercises buying in the store and fitting bought pieces to a boxer, pressing controls by id and
// then reading cash, stock, bank totals and worn gear. A purchase passes from a store item through
// a question dialog to the player's OwnedEquipment, and the fitting overlay builds its offer from
// that same list. The tests set cash and stock before opening a screen, since the offer is built
// on opening and affordability is checked on the press. The derived fixture adds checks on the
// roster items whose ids the fitting tests write out as numbers.
class StoreTest : public TestGame {
  protected:
    GameHandler& gh() { return *GameHandler::Instance(); }
    PlayerData& pd() { return gh().PlayerData(); }
    UIHandler& ui() { return game().ui(); }
    StoreUI& store() { return *static_cast<StoreUI*>(ui().Screen("store")); }
    AddEquipmentUI& fitting() { return *static_cast<AddEquipmentUI*>(ui().Screen("addEquipment")); }
    DialogBoxUI& dialogs() { return ui().DialogBox; }
    std::string TopMessage() { return dialogs().Top() ? dialogs().Top()->Message.text : std::string(); }
    const Equipment& Item(std::int32_t id) { return *GameData::Instance()->GetEquipment(id); }
    // Reads the bank's running total for this category, so a purchase shows up as a negative
    // amount.
    std::int32_t EquipmentCosts() {
        return BankHandler::Current().BankData().Outgoing(BankTransactionOutgoing::EquipmentCosts);
    }
    ControlResult Press(UI& screen, const std::string& id) {
        Control* c = screen.FindControl(id);
        // A missing control is recorded as a failure and reported as Hidden, which avoids a null
        // dereference and lets the test run on.
        if (!c) {
            ADD_FAILURE() << "no control " << id;
            return ControlResult::Hidden;
        }
        return c->Press();
    }
    // Keeps the order of the overlay and any repeated ids, because the tests compare both.
    std::vector<std::int32_t> OfferedIds() {
        std::vector<std::int32_t> ids;
        for (const auto& item : fitting().createdEquipEquipment) ids.push_back(item.equipment.ID);
        return ids;
    }
    // A pool boxer signed into the player's stable; the player's own record.
    Boxer& Signed(std::size_t k) {
        std::vector<Boxer> pool;
        for (const Boxer& b : GameData::Instance()->AllBoxers())
            if (b.Buyable) pool.push_back(b);
        const std::int32_t cash = pd().Cash();
        // The balance is set to the boxer's pay for the signing and put back afterwards, so the
        // cash a test has chosen is unaffected. An index beyond the pool throws through at().
        pd().SetCash(pool.at(k).CurrentPay);
        gh().AddBoxer(pool.at(k));
        pd().SetCash(cash);
        // This refers to the entry in the player's own list, so gear assigned through it is what
        // the game sees. Take it after signing, as the new boxer is the last entry.
        Boxer& held = pd().Boxers().back();
        // Starting without gear makes the worn rewards depend on the test alone.
        held.Equipments.clear();
        return held;
    }
};

// Roster items used below: 0 Canvas Mitts (Gloves, Power, Journeyman), 1 Sparring Gloves (Gloves, Power,
// Prospect), 3 Meteor Fists (Gloves, Power, HallOfFamer), 4 Gym Trainers (Boots, Speed, Journeyman),
// 5 Feather Boots (Boots, Speed), 8 Cotton Trunks (Shorts, Stamina, Journeyman), 12 Boil-in Guard
// (MouthGuard, Chin, Journeyman), 15 Bedrock Guard (MouthGuard, Chin, HallOfFamer), 16 Cloth Wraps (Wraps,
// Technique).
class AddEquipmentTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // These tie the literal ids to the properties the expectations rely on. A mismatch is
        // fatal here, so the test body does not run on changed data.
        ASSERT_EQ(Item(3).cardLevel, CardLevel::HallOfFamer);
        ASSERT_EQ(Item(15).Reward, StatImprovement::Chin);
        ASSERT_EQ(Item(5).Reward, StatImprovement::Speed);
    }
};

TEST_F(StoreTest, ListsEveryItemInDatabaseOrderAndRebuildsOnEachShowing) {
    ui().OpenStore();
    // The second opening must replace the first list; appending would double the count checked
    // below.
    ui().OpenStore();
    const std::vector<Equipment> all = GameData::Instance()->AllEquipment();
    ASSERT_EQ(store().createdBuyEquipment.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(store().createdBuyEquipment[i].equipment.ID, all[i].ID);

    const auto& first = store().createdBuyEquipment[0];
    ASSERT_EQ(first.name.text, "Canvas Mitts");
    EXPECT_EQ(first.reward.text, "Power +4");
    EXPECT_EQ(first.price.text, "$800");
    EXPECT_EQ(first.button.id, "store.item.0");
    EXPECT_EQ(store().scrollPosition, 0.0f);
}

TEST_F(StoreTest, BuyingAsksThenChargesThePriceOnce) {
    const Equipment& mitts = Item(0);
    // Cash equal to the price is the smallest balance that can buy, and it leaves exactly 0.
    pd().SetCash(mitts.Costs);
    ui().OpenStore();

    ASSERT_EQ(Press(store(), "store.item.0"), ControlResult::Done);
    ASSERT_EQ(TopMessage(), "Purchase Canvas Mitts?");
    EXPECT_EQ(pd().Cash(), mitts.Costs);  // nothing before the answer
    // The popup is gone once the answer has been pressed, so neither the pointer nor the button
    // reference is used after that.
    DialogPopup* question = dialogs().Top();
    Control& yes = question->ContinueButton;
    yes.Press();

    EXPECT_EQ(dialogs().Top(), nullptr);
    EXPECT_EQ(pd().Cash(), 0);
    EXPECT_EQ(EquipmentCosts(), -mitts.Costs);  // charges are kept negative
    EXPECT_EQ(pd().OwnedEquipment(), std::vector<std::int32_t>{0});

    // No: nothing bought, nothing charged.
    pd().SetCash(mitts.Costs);
    // The cash covers the price again, so an unchanged balance is due to the No and not to a
    // refusal.
    Press(store(), "store.item.0");
    dialogs().Top()->CloseButton.Press();
    EXPECT_EQ(pd().Cash(), mitts.Costs);
    EXPECT_EQ(pd().OwnedEquipment(), std::vector<std::int32_t>{0});
}

TEST_F(StoreTest, ShortCashIsRefusedBeforeAskingAndAgainOnAStaleYes) {
    const Equipment& mitts = Item(0);
    // One below the price is the nearest refused balance: 799 for an item of $800.
    pd().SetCash(mitts.Costs - 1);
    ui().OpenStore();
    Press(store(), "store.item.0");
    ASSERT_EQ(dialogs().createdPopups.size(), 1u);
    EXPECT_EQ(TopMessage(), LanguageHandler::Current().GetText("popup.cannotafford"));
    // If the text were missing, both sides of the comparison above could hold the same
    // placeholder, so this rules that out.
    EXPECT_NE(TopMessage(), LanguageHandler::kUnknownText);
    dialogs().Top()->ContinueButton.Press();

    // Two questions asked while the cash covers one: the second yes is refused.
    pd().SetCash(mitts.Costs);
    // Both questions pass the check on asking because nothing has been charged yet. With 800 in
    // cash the first yes leaves 0, and the second has to check again or the item would be bought
    // twice.
    Press(store(), "store.item.0");
    Press(store(), "store.item.0");
    ASSERT_EQ(dialogs().createdPopups.size(), 2u);
    dialogs().Top()->ContinueButton.Press();
    dialogs().Top()->ContinueButton.Press();

    EXPECT_EQ(TopMessage(), LanguageHandler::Current().GetText("popup.cannotafford"));
    EXPECT_EQ(pd().Cash(), 0);
    EXPECT_EQ(EquipmentCosts(), -mitts.Costs);  // charges are kept negative
    EXPECT_EQ(pd().OwnedEquipment(), std::vector<std::int32_t>{0});
}

TEST_F(AddEquipmentTest, OfferIsOrderedByCardLevelThenSlotAndKeepsRepeats) {
    // Gloves 3 and guard 15 lead as HallOfFamer, the two Prospect gloves 1 follow, and the
    // Journeyman boots 4 come before trunks 8. The stock is listed out of order so that the
    // sorting shows.
    pd().SetOwnedEquipment({8, 1, 15, 4, 3, 1});
    Boxer& b = Signed(0);
    ui().OpenAddEquipmentMenu(b);

    // Stable sorts: by slot, then by card level from HallOfFamer down.
    EXPECT_EQ(OfferedIds(), (std::vector<std::int32_t>{3, 15, 1, 1, 4, 8}));
    EXPECT_TRUE(fitting().IsShown());
    EXPECT_FALSE(fitting().noEquipmentpanel.visible);
    EXPECT_NE(fitting().FindControl("addEquipment.item.1"), nullptr);
    // A repeated piece gets its own control, with the copy number appended to the id, so both
    // copies can be addressed.
    EXPECT_NE(fitting().FindControl("addEquipment.item.1.2"), nullptr);
    EXPECT_EQ(fitting().createdEquipEquipment[0].reward.text,
              LanguageHandler::Current().GetText("text.power") + " +22");
    EXPECT_NE(LanguageHandler::Current().GetText("text.power"), LanguageHandler::kUnknownText);
}

TEST_F(AddEquipmentTest, WornRewardsAreNotOfferedWhateverTheSlot) {
    pd().SetOwnedEquipment({1, 3, 4, 8, 15});
    Boxer& b = Signed(0);
    b.Equipments = {0, 5};  // Power and Speed worn
    ui().OpenAddEquipmentMenu(b);
    // Items 1 and 3 give Power and item 4 gives Speed, both already worn. That leaves Chin and
    // Stamina, with 15 first for its higher card level.
    EXPECT_EQ(OfferedIds(), (std::vector<std::int32_t>{15, 8}));
}

TEST_F(AddEquipmentTest, FittingTakesOnePieceOutOfStockAndCloses) {
    // Two copies of one id show that fitting removes a single entry and not every match.
    pd().SetOwnedEquipment({1, 1});
    Boxer& b = Signed(0);
    const std::int32_t id = b.ID;
    ui().OpenAddEquipmentMenu(b);

    ASSERT_EQ(Press(fitting(), "addEquipment.item.1"), ControlResult::Done);

    EXPECT_EQ(pd().Boxers().back().ID, id);
    EXPECT_EQ(pd().Boxers().back().Equipments, std::vector<std::int32_t>{1});
    EXPECT_EQ(pd().OwnedEquipment(), std::vector<std::int32_t>{1});
    EXPECT_FALSE(fitting().IsShown());
}

TEST_F(AddEquipmentTest, AFifthPieceIsRefusedButTheObjectiveCounts) {
    auto objective = std::dynamic_pointer_cast<AddNewEquipmentObjective>(game().objectives().GetObjective(3));
    ASSERT_NE(objective, nullptr);
    // A high target keeps the objective from being met by the one count added here.
    objective->requiredEquipmentAmount = 100;
    pd().SetOwnedEquipment({15});
    Boxer& b = Signed(0);
    // None of the four worn pieces gives Chin, so guard 15 is still offered and the refusal comes
    // from the number of pieces.
    b.Equipments = {0, 4, 8, 16};  // Power, Speed, Stamina, Technique
    const std::int32_t before = objective->equipmentAmount;
    ui().OpenAddEquipmentMenu(b);

    // The press reports Done although nothing is fitted, so the result alone does not tell whether
    // the piece was taken.
    ASSERT_EQ(Press(fitting(), "addEquipment.item.15"), ControlResult::Done);

    EXPECT_EQ(pd().Boxers().back().Equipments, (std::vector<std::int32_t>{0, 4, 8, 16}));
    EXPECT_EQ(pd().OwnedEquipment(), std::vector<std::int32_t>{15});
    EXPECT_EQ(objective->equipmentAmount, before + 1);
}

TEST_F(AddEquipmentTest, ABoxerNotThePlayersIsRefusedAndTheStockStays) {
    pd().SetOwnedEquipment({15});
    Boxer stranger;
    for (const Boxer& b : GameData::Instance()->AllBoxers())
        if (!b.Buyable) {
            // A copy of a boxer outside the buyable pool serves as one the player has not signed.
            // Its gear is cleared below so that the Chin reward is free and the item is offered.
            stranger = b;
            break;
        }
    stranger.Equipments.clear();
    ui().OpenAddEquipmentMenu(stranger);
    Press(fitting(), "addEquipment.item.15");
    EXPECT_EQ(pd().OwnedEquipment(), std::vector<std::int32_t>{15});
    EXPECT_TRUE(fitting().boxerToView.Equipments.empty());
    EXPECT_FALSE(fitting().IsShown());
}

TEST_F(AddEquipmentTest, TheEmptyPanelShowsOutsideTheTutorialOnly) {
    Boxer& b = Signed(0);
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "game");
        // The flag is captured by value, so the callback does not depend on the loop variable
        // after the round ends. Stock is empty in both rounds, which leaves the tutorial state as
        // the one difference.
        ui().isTutorialRunning = [tutorial] { return tutorial; };
        ui().OpenAddEquipmentMenu(b);
        EXPECT_TRUE(fitting().createdEquipEquipment.empty());
        EXPECT_EQ(fitting().noEquipmentpanel.visible, !tutorial);
    }
}

}  // namespace
}  // namespace ringcraft
