// The person lists (order, outline, signing, engaging, refusals) and the staff screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/NegotiateHandler.h"
#include "economy/UnloackCardList.h"
#include "shell/LanguageHandler.h"
#include "support/TestGame.h"
#include "ui/screens/BoxerListUI.h"
#include "ui/screens/StaffScreenUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

using testing::TestGame;

// Drives the person lists and the staff screen through the UI handler, mostly by pressing controls
// by id, and checks what is shown and what the game state holds afterwards. Tests seed the
// unlocked cards, the current members and the cash first, since a list shows the cards as they
// stand when it is opened or refreshed. A press then runs from the control into the handlers, and
// its result is read back from the cards, the player data, the dialog box and the screens. The
// tutorial cases replace callbacks on the UI handler.
class PeopleScreensTest : public TestGame {
  protected:
    GameHandler& gh() { return *GameHandler::Instance(); }
    PlayerData& pd() { return gh().PlayerData(); }
    UIHandler& ui() { return game().ui(); }
    UnloackCardList& cards() { return GameHandler::Instance()->Cards(); }
    GameData& db() { return *GameData::Instance(); }
    // The cast is unchecked, so the screen passed in has to exist and be a BoxerListUI, as the
    // boxer list and the staff lists are.
    BoxerListUI& list(UI* field) { return *static_cast<BoxerListUI*>(field); }
    StaffScreenUI& staff() { return *static_cast<StaffScreenUI*>(ui().Screen("staff")); }
    // An unknown id records a failure and returns Hidden instead of dereferencing null, so a test
    // expecting Done or NotInteractable fails at its own line too.
    ControlResult Press(UI& screen, const std::string& id) {
        Control* c = screen.FindControl(id);
        if (!c) {
            ADD_FAILURE() << "no control " << id;
            return ControlResult::Hidden;
        }
        return c->Press();
    }
    std::vector<std::int32_t> RowIds(BoxerListUI& l) {
        std::vector<std::int32_t> ids;
        for (auto& box : l.boxes) ids.push_back(box.person.ID);
        return ids;
    }
    // Gives an empty string when no dialog is open, so a comparison with an expected message fails
    // instead of crashing.
    std::string TopMessage() {
        return ui().DialogBox.Top() ? ui().DialogBox.Top()->Message.text : std::string();
    }
};

// The main menu is opened first so that there is a screen to stay on; after all five refusals it
// has to be showing still.
TEST_F(PeopleScreensTest, TutorialRefusesEveryPersonList) {
    ui().isTutorialRunning = [] { return true; };
    ui().GoToMainMenu();
    struct Case {
        void (UIHandler::*open)();
        const char* id;
    };
    const Case cases[] = {{&UIHandler::OpenBoxersMenu, "boxers"},
                          {&UIHandler::OpenCoachesMenu, "coaches"},
                          {&UIHandler::OpenPhysioMenu, "physios"},
                          {&UIHandler::OpenMatchMakerMenu, "matchMakers"},
                          {&UIHandler::OpenPRManagerMenu, "prManagers"}};
    for (const Case& c : cases) {
        UI* screen = ui().Screen(c.id);
        ASSERT_NE(screen, nullptr);
        (ui().*c.open)();
        EXPECT_FALSE(screen->IsShown()) << screen->Name();
    }
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());
}

// The current coach gets the middle pay on purpose. By pay alone the order would be b (500), c
// (400), a (300), or the reverse, so c in first place can come only from being current.
TEST_F(PeopleScreensTest, StaffListPutsCurrentFirstThenPayOrder) {
    std::vector<Coach> all = db().AllCoaches();
    ASSERT_GE(all.size(), 3u);
    // These are copies, so changing their pay leaves the database records as they are.
    Coach a = all[0], b = all[1], c = all[2];
    a.StartingPay = 300;
    b.StartingPay = 500;
    c.StartingPay = 400;
    cards()._unlockedCoachCardList = {a, b, c};
    cards()._currentSelectedCoach = c;

    ui().OpenCoachesMenu();
    BoxerListUI& coaches = list(ui().Screen("coaches"));
    ASSERT_TRUE(coaches.IsShown());
    EXPECT_EQ(RowIds(coaches), (std::vector<std::int32_t>{c.ID, b.ID, a.ID}));
    for (auto& box : coaches.boxes) {
        const bool current = box.person.ID == c.ID;
        EXPECT_EQ(box.row.value["outline"].get<bool>(), current) << box.person.ID;
        EXPECT_EQ(box.action.interactable, !current) << box.person.ID;
        EXPECT_EQ(box.row.text, box.person.LastName);
    }
    // Three boxes of 220, 10 for each and 20 more: 660 + 30 + 20 = 710 while no box is pressed.
    EXPECT_FLOAT_EQ(coaches.contentWidth, 3 * 220 + 3 * 10 + 20);
    EXPECT_EQ(Press(coaches, "coaches.hire." + std::to_string(c.ID)), ControlResult::NotInteractable);

    // A current member outside the unlocked ones is still shown first.
    cards()._unlockedCoachCardList = {a, b};
    // The rows follow the changed card list after a refresh; c now comes from the current
    // selection alone.
    coaches.Refresh();
    EXPECT_EQ(RowIds(coaches), (std::vector<std::int32_t>{c.ID, b.ID, a.ID}));
}

// With no box pressed the second child is visible; a press hides it but still fills it with the
// pressed person's values.
TEST_F(PeopleScreensTest, PressingStaffBoxScrollsToItAndShowsItsValues) {
    std::vector<PRManager> all = db().AllPRManagers();
    ASSERT_GE(all.size(), 3u);
    cards()._unlockedPRManagerCardList = {all[0], all[1], all[2]};
    cards()._currentSelectedPRManager = all[0];
    ui().OpenPRManagerMenu();
    BoxerListUI& prs = list(ui().Screen("prManagers"));
    ASSERT_EQ(prs.boxes.size(), 3u);
    EXPECT_TRUE(prs.secondChild.visible);

    // Copied before the press, so the lookup at the end does not depend on what the press does to
    // the boxes.
    const PersonEntry last = prs.boxes[2].person;
    EXPECT_EQ(prs.boxes[2].row.Press(), ControlResult::Done);
    EXPECT_EQ(prs.boxes[2].dir, 1);
    EXPECT_EQ(prs.boxes[0].dir, -1);
    EXPECT_FLOAT_EQ(prs.rightMargin, 250);
    // A pressed box changes the sum: boxes count 200 instead of 220 and the right margin is
    // included, so 600 + 30 + 250 + 70 = 950.
    EXPECT_FLOAT_EQ(prs.contentWidth, 3 * 200 + 3 * 10 + 250 + 70);
    // Box 2 has two boxes before it, each 200 wide plus 10, so the content moves left by 2 * 210 =
    // 420.
    EXPECT_FLOAT_EQ(prs.scrollTarget, -420);
    EXPECT_FALSE(prs.secondChild.visible);
    EXPECT_EQ(prs.secondChild.value["boxingFollowers"].get<int>(),
              db().GetPRManager(last.ID)->boxingFollowers);

    // The right margin depends on the index of the pressed box: 250 for the last of three, 125 for
    // the middle one, 10 for the first.
    prs.PressBox(1);
    EXPECT_FLOAT_EQ(prs.rightMargin, 125);
    prs.PressBox(0);
    EXPECT_FLOAT_EQ(prs.rightMargin, 10);
}

TEST_F(PeopleScreensTest, SigningFromBoxerListResetsPayAndEngagesCurrentStaff) {
    std::vector<Boxer> two;
    // Each pass adds one boxer or ends the test, so this takes ids 0 and 1 and needs both in the
    // database.
    for (std::int32_t id = 0; two.size() < 2; ++id) {
        Boxer* b = db().GetBoxer(id, false);
        ASSERT_NE(b, nullptr);
        Boxer copy = *b;
        copy.CurrentPay = 0;
        two.push_back(copy);
    }
    two[0].overallStat = 100;
    two[1].overallStat = 900;
    // Starts away from the starting pay, so that the reset done by signing can be seen.
    two[0].CurrentPay = two[0].StartingPay + 777;
    pd().SetBoxers(two);
    pd().SetCash(1000000);  // the staff engaged with the signing are paid from it
    // With no coach owned beforehand, the one found after the signing must have been engaged by
    // it.
    ASSERT_TRUE(pd().OwnedCoaches().empty());

    ui().GoToMainMenu();
    ui().OpenBoxersMenu();
    BoxerListUI& boxers = list(ui().Screen("boxers"));
    ASSERT_TRUE(boxers.IsShown());
    EXPECT_TRUE(UIHandler::_isMainEvent);
    // The boxer with the higher overall stat comes first: 900 before 100.
    EXPECT_EQ(RowIds(boxers), (std::vector<std::int32_t>{two[1].ID, two[0].ID}));

    EXPECT_EQ(Press(boxers, "boxers.row." + std::to_string(two[0].ID)), ControlResult::Done);
    const Boxer* signed_ = db().GetBoxer(two[0].ID, true);
    ASSERT_NE(signed_, nullptr);
    EXPECT_EQ(signed_->CurrentPay, signed_->StartingPay);
    // Signing works on the boxer the player data already holds; a second entry for the same boxer
    // would make this 3.
    EXPECT_EQ(pd().Boxers().size(), 2u);
    EXPECT_EQ(pd().OwnedCoaches(), (std::vector<std::int32_t>{cards().CurrentSelectedCoach().ID}));
    EXPECT_EQ(pd().OwnedPRManager(), (std::vector<std::int32_t>{cards().CurrentSelectedPRManager().ID}));
    EXPECT_FALSE(boxers.IsShown());
}

TEST_F(PeopleScreensTest, EngagingFromStaffScreenMakesCurrentAndReturns) {
    ui().GoToMainMenu();
    ui().OpenStaffScreen();
    ASSERT_TRUE(staff().IsShown());
    EXPECT_TRUE(staff().confirmButton.interactable);
    EXPECT_FALSE(staff().tutorialMarker.visible);
    const std::int32_t before = cards().CurrentSelectedPhysio().ID;
    EXPECT_EQ(staff().physioButton.text, db().GetPhysio(before)->FirstName);

    std::vector<Physio> all = db().AllPhysios();
    // Picks someone other than the current physio: the second entry if the first is current,
    // otherwise the first. It refers into the local vector, which has to stay unchanged until the
    // test ends.
    const Physio& other = all[before == all[0].ID ? 1 : 0];
    cards()._unlockedPhysioCardList.push_back(other);
    // Exactly the starting pay, the least that lets the engagement through; one less is refused in
    // the next test.
    pd().SetCash(other.StartingPay);

    EXPECT_EQ(Press(staff(), "staff.physio"), ControlResult::Done);
    BoxerListUI& physios = list(ui().Screen("physios"));
    EXPECT_TRUE(physios.IsShown());
    EXPECT_FALSE(staff().IsShown());
    EXPECT_EQ(staff().currentStaffScreenID, 2);

    // Hiring makes the physio current, ends the negotiation and leads back to the staff screen.
    // The physio becomes owned with the confirm press further down.
    EXPECT_EQ(Press(physios, "physios.hire." + std::to_string(other.ID)), ControlResult::Done);
    EXPECT_EQ(cards().CurrentSelectedPhysio().ID, other.ID);
    EXPECT_FALSE(NegotiateHandler::Instance()->CurrentlyTalking);
    EXPECT_TRUE(staff().IsShown());
    EXPECT_EQ(staff().physioButton.text, other.FirstName);
    EXPECT_EQ(pd().Cash(), other.StartingPay);  // engaging takes no money

    EXPECT_EQ(Press(staff(), "staff.confirm"), ControlResult::Done);
    EXPECT_EQ(pd().OwnedPhysio(), (std::vector<std::int32_t>{other.ID}));
    EXPECT_EQ(pd().OwnedCoaches(), (std::vector<std::int32_t>{cards().CurrentSelectedCoach().ID}));
    EXPECT_FALSE(staff().IsShown());
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());
}

TEST_F(PeopleScreensTest, RefusedEngagementLeavesEverythingAsItWas) {
    std::vector<MatchMaker> all = db().AllMatchMakers();
    const std::int32_t before = cards().CurrentSelectedMatchMaker().ID;
    MatchMaker pricey = all[before == all[0].ID ? 1 : 0];
    ASSERT_GT(pricey.StartingPay, 0);
    cards()._unlockedMatchMakerCardList.push_back(pricey);
    // One short of the pay, just below the limit. The pay has to be above zero, or the cash set
    // here would be negative.
    pd().SetCash(pricey.StartingPay - 1);

    ui().GoToMainMenu();
    ui().OpenMatchMakerMenu();
    BoxerListUI& mms = list(ui().Screen("matchMakers"));
    // Done says that the button took the press, not that the engagement succeeded; the refusal
    // shows in the dialog and in the unchanged state.
    EXPECT_EQ(Press(mms, "matchMakers.hire." + std::to_string(pricey.ID)), ControlResult::Done);
    EXPECT_EQ(TopMessage(), LanguageHandler::Current().GetText("popup.cannotafford01"));
    EXPECT_EQ(cards().CurrentSelectedMatchMaker().ID, before);
    EXPECT_EQ(pd().Cash(), pricey.StartingPay - 1);
    EXPECT_TRUE(pd().OwnedMatchMaker().empty());
    EXPECT_FALSE(NegotiateHandler::Instance()->CurrentlyTalking);
    EXPECT_TRUE(mms.IsShown());
    EXPECT_FALSE(ui().Screen("staff")->IsShown());
}

TEST_F(PeopleScreensTest, StaffScreenInTutorialWaitsThenShowsListsTheTutorialWay) {
    std::vector<int> steps;
    pd().SetCash(1000000);
    ui().isTutorialRunning = [] { return true; };
    // Records each step the UI reports, so the test can check which steps came and in what order.
    ui().setTutorialStep = [&steps](int s) { steps.push_back(s); };
    ui().OpenStaffScreen();
    ASSERT_TRUE(staff().IsShown());
    EXPECT_FALSE(staff().backButton.interactable);
    EXPECT_FALSE(staff().confirmButton.interactable);
    EXPECT_TRUE(staff().tutorialMarker.visible);
    // Confirm is closed when the screen opens; within these 1.1 seconds step 9 is reported and the
    // button opens.
    game().Advance(1.1);
    EXPECT_EQ(steps, (std::vector<int>{9}));
    EXPECT_TRUE(staff().confirmButton.interactable);

    // The coach list opens despite the navigation's refusal, and a box walks through the four coach dialogs.
    EXPECT_EQ(Press(staff(), "staff.coach"), ControlResult::Done);
    BoxerListUI& coaches = list(ui().Screen("coaches"));
    ASSERT_TRUE(coaches.IsShown());
    EXPECT_TRUE(coaches.tutorialMode);
    coaches.PressBox(0);
    // Each Continue press brings up the next dialog, so the keys must stay in this order; after
    // the fourth nothing is left open.
    for (const char* key : {"popup.coach01", "popup.coach02", "popup.coach03", "popup.coach04"}) {
        EXPECT_EQ(TopMessage(), LanguageHandler::Current().GetText(key));
        ASSERT_EQ(ui().DialogBox.Top()->ContinueButton.Press(), ControlResult::Done);
    }
    EXPECT_EQ(ui().DialogBox.Top(), nullptr);

    ui().OpenStaffScreen();
    staff().OfferAllTheCurrentStaff();
    // Looks at the last step alone, so steps reported earlier do not matter here.
    EXPECT_EQ(steps.back(), 10);
    EXPECT_FALSE(staff().IsShown());
    EXPECT_EQ(pd().OwnedCoaches(), (std::vector<std::int32_t>{cards().CurrentSelectedCoach().ID}));
}

}  // namespace
}  // namespace ringcraft
