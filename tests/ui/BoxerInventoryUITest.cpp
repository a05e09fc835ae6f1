// The people inventory in its three modes, the booking desk's boxer choice built from it, and where a box
// leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerFixture.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/screens/BoxerInventoryUI.h"
#include "ui/screens/CoachInfoViewUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

// These tests put boxers into known states, show an inventory and compare the boxes it builds with
// the ids expected. Stable() signs the boxers and edits them through Owned(), which reaches the
// game's own records; what it hands back are copies made at signing, good for ids and names but
// stale for followers and status. The inventory's two constructor flags pick the mode: true, false
// is the main list, false, true the booking list and false, false the coaches. Ids() reduces the
// boxes to their ids, so content and order are checked in one comparison.
class BoxerInventoryUITest : public PlayerFixture {
  protected:
    UIHandler& ui() { return game().ui(); }
    Boxer& Owned(std::int32_t id) {
        for (Boxer& b : gh().AllOwnedBoxers())
            if (b.ID == id) return b;
        // ADD_FAILURE marks the test failed but does not leave the function, so a reference must
        // still be returned; front() needs at least one owned boxer.
        ADD_FAILURE() << "not owned: " << id;
        return gh().AllOwnedBoxers().front();
    }
    // Four signed boxers with distinct followers: 0 fewest, 3 most. Boxer 1 is injured, boxer 2 booked,
    // boxer 3 retired.
    std::vector<Boxer> Stable() {
        std::vector<Boxer> signed_;
        for (std::size_t k = 0; k < 4; ++k) signed_.push_back(Sign(k));
        // Followers become 1000, 2000, 3000 and 4000, the reverse of the order in which the
        // booking list shows them.
        for (std::size_t k = 0; k < 4; ++k) Owned(signed_[k].ID).followers = 1000 * static_cast<int>(k + 1);
        // An injury time one day ahead keeps boxer 1 injured for the whole run of the test.
        Owned(signed_[1].ID).SetLastInjuryTime(DateTime::Now().AddDays(1));
        EXPECT_TRUE(gh().AddFight(Owned(signed_[2].ID), Opponents().at(0), false, "", -1));
        Owned(signed_[3].ID).IsRetired = true;
        return signed_;
    }
    // A template because boxes and newBoxes hold different types; a coach's box also carries its
    // id in BoxerID.
    template <typename Box>
    static std::vector<std::int32_t> Ids(const std::vector<Box>& boxes) {
        std::vector<std::int32_t> ids;
        for (const Box& b : boxes) ids.push_back(b.BoxerID);
        return ids;
    }
    // With no dialog open this gives an empty string, so a comparison fails normally instead of
    // following a null pointer.
    std::string TopMessage() {
        return ui().DialogBox.Top() ? ui().DialogBox.Top()->Message.text : std::string();
    }
};

TEST_F(BoxerInventoryUITest, EachModeListsItsPeople) {
    const std::vector<Boxer> s = Stable();
    const Boxer free = Sign(4);
    // 2500 lies between the followers of boxers 1 and 2, so sorting by followers moves this boxer
    // away from its place in signing order.
    Owned(free.ID).followers = 2500;

    // Main: every boxer that is not retired, in stable order, by first name.
    BoxerInventoryUI main(ui(), true, false);
    main.Show();
    EXPECT_EQ(Ids(main.boxes), (std::vector<std::int32_t>{s[0].ID, s[1].ID, s[2].ID, free.ID}));
    EXPECT_EQ(main.boxes[0].row.text, s[0].FirstName);
    EXPECT_EQ(main.boxes[0].row.id, "boxerInventory.box." + std::to_string(s[0].ID));
    EXPECT_TRUE(main.newBoxes.empty());

    // Booking: neither injured nor booked, most followers first; retirement is not what keeps a boxer out.
    BoxerInventoryUI booking(ui(), false, true);
    booking.Show();
    // Of 4000, 3000, 2500, 2000 and 1000 followers, the booked 3000 and the injured 2000 drop out,
    // which leaves 4000, 2500, 1000.
    EXPECT_EQ(Ids(booking.newBoxes), (std::vector<std::int32_t>{s[3].ID, free.ID, s[0].ID}));
    // Index 1 is the box of the boxer signed last, second after the retired one with 4000
    // followers.
    const NewBoxerBoxUI& top = booking.newBoxes[1];
    const Boxer& owned = Owned(free.ID);
    EXPECT_EQ(top.followers, 2500);
    EXPECT_EQ(top.record, owned.Record());
    EXPECT_EQ(top.rank, RankHandler::GetRankFromBoxer(owned));
    EXPECT_EQ(top.pay, "$" + std::to_string(owned.StartingPay));
    EXPECT_EQ(top.row.value["pay"], top.pay);
    EXPECT_TRUE(booking.boxes.empty());

    // Coaches: the player's owned coaches.
    const std::vector<Coach> coaches = GameData::Instance()->AllCoaches();
    // Coach 2 is put before coach 0 so that the list is seen to follow the owned order and not the
    // order of AllCoaches().
    pd().SetOwnedCoaches({coaches.at(2).ID, coaches.at(0).ID});
    BoxerInventoryUI coachInventory(ui(), false, false);
    coachInventory.Show();
    EXPECT_EQ(Ids(coachInventory.boxes), (std::vector<std::int32_t>{coaches[2].ID, coaches[0].ID}));
    EXPECT_EQ(coachInventory.boxes[0].row.text, coaches[2].FirstName);

    // Hidden, the boxes go.
    main.Hide();
    EXPECT_TRUE(main.boxes.empty());
}

TEST_F(BoxerInventoryUITest, TheDeskOffersOnlyTheBookingInventory) {
    const std::vector<Boxer> s = Stable();
    ui().GoToMainMenu();
    ui().OpenBookFightMenu(false, "", -1);
    auto& desk = *game().ui().ScreenAs<BookFightMenuUI>("bookFightMenu");
    std::vector<std::string> ids;
    for (const Control& c : desk.boxerButtons) ids.push_back(c.id);
    // The same filter and sorting as in the booking inventory: boxers 1 and 2 are missing, and
    // 4000 followers come before 1000.
    EXPECT_EQ(ids, (std::vector<std::string>{"bookFight.boxer." + std::to_string(s[3].ID),
                                             "bookFight.boxer." + std::to_string(s[0].ID)}));
    EXPECT_EQ(desk.boxerButtons[1].kind, ControlKind::Button);
}

TEST_F(BoxerInventoryUITest, BoxesLeadToThePersonAndSigningAddsToTheShownMainInventory) {
    const Boxer first = Sign(0);
    // The game's own main inventory: it takes the controller's signing hook.
    BoxerInventoryUI* main = nullptr;
    for (UI* s : ui().Screens())
        if (s->Name() == "boxerInventory") main = static_cast<BoxerInventoryUI*>(s);
    ASSERT_NE(main, nullptr);
    main->Show();
    ASSERT_EQ(main->boxes.size(), 1u);
    // Signed while the inventory is showing, with no second Show(), so the new box can only come
    // from the signing hook.
    const Boxer second = Sign(1);
    EXPECT_EQ(Ids(main->boxes), (std::vector<std::int32_t>{first.ID, second.ID}));

    // Pressing a box hides the inventory it belongs to and opens the page of that person.
    ASSERT_EQ(main->boxes[1].row.Press(), ControlResult::Done);
    EXPECT_FALSE(main->IsShown());
    ASSERT_NE(ui().Screen("boxerInfo"), nullptr);
    EXPECT_TRUE(ui().Screen("boxerInfo")->IsShown());

    const Coach coach = GameData::Instance()->AllCoaches().at(1);
    pd().SetOwnedCoaches({coach.ID});
    BoxerInventoryUI coaches(ui(), false, false);
    coaches.Show();
    ASSERT_EQ(coaches.boxes.size(), 1u);
    ASSERT_EQ(coaches.boxes[0].row.Press(), ControlResult::Done);
    auto& page = *static_cast<CoachInfoViewUI*>(ui().Screen("coachInfo"));
    EXPECT_TRUE(page.IsShown());
    EXPECT_EQ(page.coachId(), coach.ID);
}

TEST_F(BoxerInventoryUITest, TheTutorialSpeaksWhenTheBookingInventoryShowsForAMainEvent) {
    Sign(0);
    // The tutorial hook stays true for both calls below, so only the main event flag decides
    // whether the dialog appears.
    ui().isTutorialRunning = [] { return true; };
    ui().OpenBookFightMenu(false, "", -1);
    EXPECT_EQ(ui().DialogBox.Top(), nullptr);

    ui().OpenBookFightMenu(true, "-----", -1);
    EXPECT_EQ(TopMessage(), LanguageHandler::Current().GetText("dialog.tutorial18"));
    // The tutorial's continue action closes its own dialog; a dialog shown without an action would
    // stay open.
    ASSERT_EQ(ui().DialogBox.Top()->ContinueButton.Press(), ControlResult::Done);
    EXPECT_EQ(ui().DialogBox.Top(), nullptr);

    // An empty hook counts as no tutorial running, so even a main event opens without a dialog.
    ui().isTutorialRunning = nullptr;
    ui().OpenBookFightMenu(true, "-----", -1);
    EXPECT_EQ(ui().DialogBox.Top(), nullptr);
}

}  // namespace
}  // namespace ringcraft::testing
