// Buying and drawing packs, their stocks and prices, and the pools kept across restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/PlayerFixture.h"
#include "economy/PackSystemManager.h"
#include "economy/UnloackCardList.h"
#include "objectives/ObjectiveHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/PackListUI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/BoxerCardScaleEffect.h"

namespace ringcraft::testing {
namespace {

// Buys packs the way a player does and checks what the draw leaves behind in pools, stocks, cash,
// collection and save file. A purchase goes from the shop button to the confirmation, then through
// the charge and the draw to the reveal screen, whose back button leads on. Tests often replace a
// manager pool with a few authored cards, which makes a random draw's outcome countable. Pack ids
// start at 1 and button positions at 0, so pack 5 is button 4. The shop must be opened after cash
// or stock changes, so that its buttons reflect them.
class PackSystemTest : public PlayerFixture {
  protected:
    // A finished tutorial: every pack of the shop may be bought.
    void SetUp() override {
        PlayerFixture::SetUp();
        SerializationHandler::Prefs().SetInt("Tutorial_Step", 13);
    }
    PackSystemManager& packs() { return game().packs(); }
    const PackSystemData& authored() { return packs().Authored(); }
    // The cast relies on the ui registering the shop under this name; nothing is checked at run
    // time.
    PackListUI& shop() { return *static_cast<PackListUI*>(game().ui().Screen("packList")); }
    PackRevealUI& reveal() { return shop().reveal; }
    DialogBoxUI& dialogs() { return game().ui().DialogBox; }
    std::string PackFile() { return SerializationHandler::PackDataLocation() + "PackData.json"; }

    // Buys pack `id` through the shop's button and the confirmation box, then plays the opening out.
    void Buy(std::int32_t id) {
        game().ui().OpenPackScreen();
        ASSERT_EQ(shop().allPackButtons[static_cast<std::size_t>(id - 1)].Press(), ControlResult::Done);
        ASSERT_EQ(shop().confirmOpen.Press(), ControlResult::Done);
        game().Advance(10);
    }
    // A set drops the order, which draws and restarts may change, and leaves the identity of the
    // cards to compare.
    static std::set<std::int32_t> Ids(const std::vector<const BoxerSO*>& list) {
        std::set<std::int32_t> out;
        for (const BoxerSO* b : list) out.insert(b->Boxer.ID);
        return out;
    }
    std::set<std::int32_t> UnlockedBoxerIds() {
        std::set<std::int32_t> out;
        for (const Boxer& b : GameHandler::Instance()->Cards().UnlockedBoxerList()) out.insert(b.ID);
        return out;
    }
};

// A boxer pack gives up to three cards and takes them out of the pool, so five cards become 2 and
// then 0. The second pack is sold at full price with the two cards that are left.
TEST_F(PackSystemTest, FiveCardBasicPoolGivesThreeThenTwoAndStocksAndCashFollow) {
    // Copies the pointers of the first five authored cards, so the pool shrinks without altering
    // the authored list.
    std::vector<const BoxerSO*> five(authored().basicBoxerPackList.begin(),
                                     authored().basicBoxerPackList.begin() + 5);
    packs().basicBoxerPackList = five;
    const std::int32_t price = packs().basicBoxerPackCost;
    const std::int32_t stock = packs().basicBoxerPackCount;
    ASSERT_EQ(pd().Cash(), 0);
    // Exactly two packs' worth, so the cash must be one price after the first purchase and nothing
    // after the second.
    Fund(2 * price);

    Buy(1);
    EXPECT_EQ(packs().basicBoxerPackList.size(), 2u);
    EXPECT_EQ(packs().basicBoxerPackCount, stock - 1);
    EXPECT_EQ(pd().Cash(), price);
    // Bank totals of spending are negative, hence the minus before the price.
    EXPECT_EQ(BankHandler::Current().BankData().Outgoing(BankTransactionOutgoing::PackCost), -price);
    EXPECT_EQ(pd().Boxers().size(), 3u);
    EXPECT_EQ(UnlockedBoxerIds().size(), 3u);
    for (const Boxer& b : pd().Boxers()) EXPECT_TRUE(b.UnLockStatus()) << b.ID;  // revealed
    // Saved at once: the file holds the two left and the lowered stock.
    auto file = SerializationHandler::ReadJson(PackFile());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ((*file)["basicBoxerPackList"].size(), 2u);
    EXPECT_EQ((*file)["basicBoxerPackCount"], stock - 1);
    // The pack objective of the first set counted it.
    EXPECT_TRUE(game().objectives().IsUnlocked(4));

    // Noted before the second purchase, to prove later that the two cards left over are the ones
    // it handed out.
    const std::set<std::int32_t> left = Ids(packs().basicBoxerPackList);
    while (dialogs().Top()) game().ui().HideDialog();
    // Leaves the reveal, as a player would, before the shop is opened for the next purchase.
    ASSERT_EQ(reveal().backButton.Press(), ControlResult::Done);
    Buy(1);
    EXPECT_TRUE(packs().basicBoxerPackList.empty());
    EXPECT_EQ(packs().basicBoxerPackCount, stock - 2);
    EXPECT_EQ(pd().Boxers().size(), 5u);
    // The reveal list holds this opening's two cards and not the three of the opening before.
    EXPECT_EQ(reveal().unlockedCardList.size(), 2u);
    std::set<std::int32_t> all = UnlockedBoxerIds();
    // Five unlocked IDs equal to the original pool mean that no boxer was drawn twice and none was
    // lost.
    EXPECT_EQ(all, Ids(five));
    for (std::int32_t id : left) EXPECT_TRUE(all.count(id));

    // Nothing left: the pack is refused rather than charged for no card.
    Fund(price);
    packs().Confirmation(1);
    EXPECT_EQ(pd().Cash(), price);
    EXPECT_EQ(packs().basicBoxerPackCount, stock - 2);
    ASSERT_NE(dialogs().Top(), nullptr);
    EXPECT_EQ(dialogs().Top()->Message.text, LanguageHandler::Current().GetText("popup.packempty"));
}

// Equipment can be owned several times, so drawing it does not use up the pool. With a single item
// in the pool every draw must return it, and the copies can simply be counted.
TEST_F(PackSystemTest, EquipmentStaysInItsPoolAndKeepsTheStock) {
    const EquipmentSO* item = authored().equipmentsPackList.front();
    // Covers both purchases exactly, which is why the cash ends at 0: equipment packs are paid for
    // even though their stock does not fall.
    Fund(packs().equipmentPackCost + packs().mystryPackCost);

    // The equipment pack: four copies of the only item, pool and stock untouched, no objective told.
    packs().equipmentsPackList = {item};
    const std::int32_t equipmentStock = packs().equipmentsPackCount;
    Buy(4);
    EXPECT_EQ(std::count(pd().OwnedEquipment().begin(), pd().OwnedEquipment().end(), item->Equipment.ID), 4);
    EXPECT_EQ(GameHandler::Instance()->Cards().UnlockedEquipmentList().size(), 4u);
    EXPECT_EQ(packs().equipmentsPackList.size(), 1u);
    EXPECT_EQ(packs().equipmentsPackCount, equipmentStock);
    EXPECT_FALSE(game().objectives().IsUnlocked(4));

    // A mystery pack whose pool holds only equipment: the item stays and so does the stock.
    ASSERT_EQ(reveal().backButton.Press(), ControlResult::Done);
    // An empty Pack clears all card lists at once, so the one item put back is the sole possible
    // draw.
    packs().mysteryPackList = Pack{};
    packs().mysteryPackList.equipmentsList = {item};
    const std::int32_t mysteryStock = packs().mysteryPackCount;
    Buy(7);
    EXPECT_TRUE(packs().isEquipmentrevealed);
    EXPECT_EQ(packs().mysteryPackCount, mysteryStock);
    EXPECT_EQ(packs().mysteryPackList.equipmentsList.size(), 1u);
    // Four copies from the equipment pack and one from the mystery pack.
    EXPECT_EQ(std::count(pd().OwnedEquipment().begin(), pd().OwnedEquipment().end(), item->Equipment.ID), 5);
    EXPECT_EQ(pd().Cash(), 0);
}

TEST_F(PackSystemTest, StaffDrawsLeaveThePoolAndAnExhaustedPoolEndsTheDraw) {
    // One coach left and nothing else: the second draw ends without a card and the player is told.
    const CoachSO* coach = authored().basicStaffPackList.coachList.front();
    packs().basicStaffPackList = Pack{};
    packs().basicStaffPackList.coachList = {coach};
    const std::int32_t stock = packs().basicStaffPackCount;
    // The collection may already hold coaches at the start, so the test looks for one more and not
    // for a fixed number.
    const std::size_t coaches = GameHandler::Instance()->Cards().UnlockedCoachList().size();
    Fund(packs().basicStaffPackCost);

    game().ui().OpenPackScreen();
    // Position 4 is pack 5, the basic staff pack. The steps are written out instead of calling
    // Buy() because the dialog and the draw are examined before time moves on.
    ASSERT_EQ(shop().allPackButtons[4].Press(), ControlResult::Done);
    ASSERT_EQ(shop().confirmOpen.Press(), ControlResult::Done);
    ASSERT_NE(dialogs().Top(), nullptr);
    EXPECT_EQ(dialogs().Top()->Message.text, LanguageHandler::Current().GetText("popup.packempty"));
    ASSERT_EQ(packs().currentHybridList.size(), 1u);
    EXPECT_TRUE(packs().basicStaffPackList.coachList.empty());
    EXPECT_EQ(GameHandler::Instance()->Cards().UnlockedCoachList().size(), coaches + 1);
    EXPECT_EQ(GameHandler::Instance()->Cards().UnlockedCoachList().back().ID, coach->Coach.ID);
    // The stock falls by one although the draw ended early: a pack that gave at least one staff
    // card counts as sold.
    EXPECT_EQ(packs().basicStaffPackCount, stock - 1);
    // The reveal cards are checked after the opening has played out, and there is one, matching
    // the single card drawn.
    game().Advance(10);
    ASSERT_EQ(reveal().unlockedCardList.size(), 1u);
    EXPECT_EQ(reveal().unlockedCardList[0]->panel, "coach");
    EXPECT_EQ(reveal().unlockedCardList[0]->Text("title")->text, "Coach");
}

TEST_F(PackSystemTest, ShortCashChangesNothing) {
    const std::int32_t price = packs().basicBoxerPackCost;
    ASSERT_EQ(pd().Cash(), 0);
    Fund(price - 1);
    const std::size_t before = packs().basicBoxerPackList.size();
    const std::int32_t stock = packs().basicBoxerPackCount;

    game().ui().OpenPackScreen();
    // At one below the price the shop itself blocks the purchase, and the confirmation box does
    // not open.
    EXPECT_EQ(shop().allPackButtons[0].Press(), ControlResult::NotInteractable);
    EXPECT_FALSE(shop().ConfirmationShown());

    // A confirmation answered after the cash went (or a call that skips the button) is refused too.
    Fund(1);
    game().ui().OpenPackScreen();
    ASSERT_EQ(shop().allPackButtons[0].Press(), ControlResult::Done);
    // Takes one away while the box is open. The cash is therefore checked again on confirming, and
    // nothing may be drawn, charged or taken from stock.
    BankHandler::Current().Transaction(BankTransactionOutgoing::FightCosts, 1);
    // Done says that the button reacted, not that the pack was bought; the refusal shows in the
    // dialog below.
    ASSERT_EQ(shop().confirmOpen.Press(), ControlResult::Done);
    EXPECT_EQ(pd().Cash(), price - 1);
    EXPECT_EQ(packs().basicBoxerPackCount, stock);
    EXPECT_EQ(packs().basicBoxerPackList.size(), before);
    EXPECT_TRUE(pd().Boxers().empty());
    EXPECT_FALSE(packs().Opening());
    ASSERT_NE(dialogs().Top(), nullptr);
    EXPECT_EQ(dialogs().Top()->Message.text, LanguageHandler::Current().GetText("popup.cannotafford"));
}

TEST_F(PackSystemTest, ButtonsFollowStockAndCash) {
    // A price equal to the cash is affordable; afterwards every priced pack is disabled.
    packs().advancedStaffPackCount = 0;
    Fund(packs().basicBoxerPackCost);
    game().ui().OpenPackScreen();
    for (int pos = 0; pos < 7; ++pos) {
        // Position 5 is pack 6, whose stock was set to 0 above. The others depend on whether their
        // price fits into the cash.
        const bool expected = pos != 5 && packs().Price(pos + 1) <= packs().basicBoxerPackCost;
        EXPECT_EQ(shop().allPackButtons[static_cast<std::size_t>(pos)].interactable, expected) << pos;
        EXPECT_EQ(shop().packImageList[static_cast<std::size_t>(pos)].grey, !expected) << pos;
    }
    Fund(1000000);
    game().ui().OpenPackScreen();
    EXPECT_FALSE(shop().allPackButtons[5].interactable);  // out of stock whatever the cash

    // Spends the million again, so what remains is the price of the basic boxer pack and the
    // purchase below brings the cash to 0.
    BankHandler::Current().Transaction(BankTransactionOutgoing::FightCosts, 1000000);
    Buy(1);
    EXPECT_EQ(pd().Cash(), 0);
    ASSERT_EQ(reveal().backButton.Press(), ControlResult::Done);
    // Outside the tutorial the back button returns to the shop, which must have refreshed its
    // buttons for the empty cash without being opened by the test.
    ASSERT_TRUE(shop().IsShown());
    for (int pos = 0; pos < 7; ++pos)
        EXPECT_EQ(shop().allPackButtons[static_cast<std::size_t>(pos)].interactable,
                  packs().Price(pos + 1) <= 0)
            << pos;
}

// The three drawn boxers must stay out of the pools through an ordinary restart and through two
// kinds of damaged save file.
TEST_F(PackSystemTest, RestartKeepsThePoolsAndRebuildsDamagedOnesWithoutUnlockedCards) {
    Fund(packs().basicBoxerPackCost);
    Buy(1);
    const std::set<std::int32_t> unlocked = UnlockedBoxerIds();
    ASSERT_EQ(unlocked.size(), 3u);
    const std::set<std::int32_t> left = Ids(packs().basicBoxerPackList);
    const std::int32_t stock = packs().basicBoxerPackCount;

    // An intact file: the same cards come back (in a new order) with the stock.
    Restart();
    EXPECT_EQ(Ids(packs().basicBoxerPackList), left);
    EXPECT_EQ(packs().basicBoxerPackCount, stock);

    // References that no longer resolve, and a file that cannot be read at all: either way the pools are
    // rebuilt from the authored ones without the unlocked boxers.
    const std::set<std::int32_t> authoredIds = Ids(authored().basicBoxerPackList);
    std::set<std::int32_t> expected;
    // set_difference needs sorted input, which std::set provides. The result is the authored pool
    // without the three unlocked boxers.
    std::set_difference(authoredIds.begin(), authoredIds.end(), unlocked.begin(), unlocked.end(),
                        std::inserter(expected, expected.begin()));
    for (const bool garbage : {false, true}) {
        SCOPED_TRACE(garbage ? "unreadable file" : "unresolved references");
        if (garbage) {
            SerializationHandler::Files().WriteFile(PackFile(), "{not json");
        } else {
            Json j = *SerializationHandler::ReadJson(PackFile());
            // Every entry is kept but points to an ID that matches no card, so the file still
            // parses and the fault appears when the references are looked up.
            for (Json& e : j["basicBoxerPackList"]) e = Json{{"instanceID", -4242}};
            SerializationHandler::WriteJson(PackFile(), j);
        }
        Restart();
        EXPECT_EQ(Ids(packs().basicBoxerPackList), expected);
        EXPECT_EQ(packs().advancedBoxerPackList.size(), authored().advancedBoxerPackList.size());
        // The mystery pool can contain the same boxers, so the unlocked ones have to be filtered
        // out there as well.
        for (const BoxerSO* b : packs().mysteryPackList.boxerList) EXPECT_FALSE(unlocked.count(b->Boxer.ID));
        // With broken references the stock number in the file is still readable and is kept. The
        // unreadable file has no number to give back, so nothing is expected of the stock there.
        if (!garbage) {
            EXPECT_EQ(packs().basicBoxerPackCount, stock);
        }
    }
}

// In the tutorial the first pack is the one that can be pressed, and it opens without a
// confirmation. Leaving the reveal closes the shop too, where a normal purchase would return to
// it.
TEST_F(PackSystemTest, DuringTheTutorialThePackOpensAtOnceAndBackMovesTheTutorialOn) {
    SerializationHandler::Prefs().SetInt("Tutorial_Step", 4);
    // Starts at a value the game is not expected to send, so the check for 5 fails if the hook is
    // not called.
    int step = -1;
    game().ui().isTutorialRunning = [] { return true; };
    game().ui().setTutorialStep = [&step](int s) { step = s; };
    Fund(packs().basicBoxerPackCost);

    game().ui().OpenPackScreen();
    for (int pos = 0; pos < 7; ++pos)
        EXPECT_EQ(shop().allPackButtons[static_cast<std::size_t>(pos)].interactable, pos == 0) << pos;
    EXPECT_TRUE(shop().tutorialIndicator.visible);
    ASSERT_EQ(shop().allPackButtons[0].Press(), ControlResult::Done);
    EXPECT_FALSE(shop().ConfirmationShown());
    // Already opening and paid for directly after the press, before any time has passed.
    EXPECT_TRUE(packs().Opening());
    EXPECT_EQ(pd().Cash(), 0);
    game().Advance(10);
    ASSERT_EQ(reveal().backButton.Press(), ControlResult::Done);
    EXPECT_EQ(step, 5);
    EXPECT_FALSE(reveal().IsShown());
    EXPECT_FALSE(shop().IsShown());
    // The revealed cards are cleared on leaving, so the next opening starts with an empty list.
    EXPECT_TRUE(reveal().unlockedCardList.empty());
}

}  // namespace
}  // namespace ringcraft::testing
