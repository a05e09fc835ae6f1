// The views of one person picked from a list, the coach page and the boxer view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Format.h"
#include "core/PlayerFixture.h"
#include "economy/UnloackCardList.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BoxerListUI.h"
#include "ui/screens/BoxerViewUI.h"
#include "ui/screens/CoachInfoViewUI.h"
#include "ui/screens/CoachViewUI.h"
#include "ui/screens/StaffViewUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

// Follows a person from a list box into the matching view, and from there to hiring or cancelling;
// the coach page is opened directly by id instead. Pressing a box fills the view and leaves the
// list open beneath it, so the tests hold references to both and check them together. The unlocked
// cards and the current member are set before a list opens, because they decide the order of the
// boxes and whether hiring is open. Engagements are checked through the current member in the
// cards.
class PersonViewsTest : public PlayerFixture {
  protected:
    UIHandler& ui() { return game().ui(); }
    UnloackCardList& cards() { return GameHandler::Instance()->Cards(); }
    GameData& db() { return *GameData::Instance(); }
    std::string Text(const std::string& key) { return LanguageHandler::Current().GetText(key); }
    // Keeps the order of the controls, so comparing the result checks their sequence as well as
    // their ids.
    static std::vector<std::string> Ids(const std::vector<Control>& controls) {
        std::vector<std::string> ids;
        for (const Control& c : controls) ids.push_back(c.id);
        return ids;
    }
};

TEST_F(PersonViewsTest, PressingABoxShowsThatKindsViewWithItsBarsAndHireClosedForTheCurrentMember) {
    // The list puts the current member first; the second box is someone else.
    struct Case {
        void (UIHandler::*open)();
        const char* list;
        const char* view;
        // The exact bar ids in display order; a missing, extra or moved bar fails the comparison.
        std::vector<std::string> bars;
    };
    const Case cases[] = {
        {&UIHandler::OpenCoachesMenu,
         "coaches",
         "coachView",
         {"coachView.bar.Knowledge", "coachView.bar.Ability", "coachView.bar.Communication",
          "coachView.bar.Discipline"}},
        {&UIHandler::OpenPhysioMenu,
         "physios",
         "physioView",
         {"physioView.bar.injuryRecovery", "physioView.bar.injuryPrevention"}},
        {&UIHandler::OpenMatchMakerMenu,
         "matchMakers",
         "matchMakerView",
         {"matchMakerView.bar.fightNegotiation", "matchMakerView.bar.fightScheduling"}},
        {&UIHandler::OpenPRManagerMenu,
         "prManagers",
         "prManagerView",
         {"prManagerView.bar.boxingFollowers", "prManagerView.bar.promoterFollowers"}},
    };
    // Two people of each kind give every list a second box to press. If the current member is
    // neither of them, the list shows that member as well, which is why the size check below asks
    // for at least two.
    cards()._unlockedCoachCardList = {db().AllCoaches().at(0), db().AllCoaches().at(1)};
    cards()._unlockedPhysioCardList = {db().AllPhysios().at(0), db().AllPhysios().at(1)};
    cards()._unlockedMatchMakerCardList = {db().AllMatchMakers().at(0), db().AllMatchMakers().at(1)};
    cards()._unlockedPRManagerCardList = {db().AllPRManagers().at(0), db().AllPRManagers().at(1)};
    for (const Case& c : cases) {
        (ui().*c.open)();
        auto& list = *static_cast<BoxerListUI*>(ui().Screen(c.list));
        auto& view = *static_cast<StaffViewUI*>(ui().Screen(c.view));
        SCOPED_TRACE(view.Name());
        ASSERT_GE(list.boxes.size(), 2u);

        list.PressBox(1);
        EXPECT_TRUE(view.IsShown());
        EXPECT_TRUE(list.IsShown());
        EXPECT_TRUE(view.interested.visible);
        EXPECT_FALSE(view.notInterested.visible);
        EXPECT_TRUE(view.cancelButton.interactable);
        // Checked against the box rather than a fixed id, since the order depends on who is
        // current and on pay.
        EXPECT_EQ(view.personId(), list.boxes[1].person.ID);
        EXPECT_TRUE(view.hireButton.interactable);
        EXPECT_EQ(Ids(view.bars), c.bars);
        // Bars hold a filled share, so each must be above 0 and at most 1.
        for (const Control& bar : view.bars) {
            EXPECT_GT(bar.value.get<float>(), 0.0f) << bar.id;
            EXPECT_LE(bar.value.get<float>(), 1.0f) << bar.id;
        }

        // The same view is filled again for another person, so hiring has to close here although
        // it was open a moment ago.
        list.PressBox(0);
        EXPECT_EQ(view.personId(), list.boxes[0].person.ID);
        EXPECT_FALSE(view.hireButton.interactable);

        // Not interested: no bars, and no way to cancel.
        view.Show(false);
        EXPECT_FALSE(view.cancelButton.interactable);
        // The bars can no longer be found by id, so they cannot be pressed in this state either.
        EXPECT_EQ(view.FindControl(c.bars[0]), nullptr);

        // A new list hides the view with everything else.
        ui().GoToMainMenu();
        EXPECT_FALSE(view.IsShown());
    }
}

TEST_F(PersonViewsTest, CoachListOfPays300And500And400WithTheCurrent400ClosesHireOnlyForIt) {
    std::vector<Coach> all = db().AllCoaches();
    Coach a = all.at(0), b = all.at(1), c = all.at(2);
    a.StartingPay = 300;
    b.StartingPay = 500;
    c.StartingPay = 400;
    cards()._unlockedCoachCardList = {a, b, c};
    cards()._currentSelectedCoach = c;
    // The amount comes from the database record, because b is a copy whose pay was set to 500
    // above.
    Fund(db().GetCoach(b.ID)->StartingPay);  // engaging asks that the pay can be afforded
    ui().GoToMainMenu();
    ui().OpenCoachesMenu();
    auto& list = *static_cast<BoxerListUI*>(ui().Screen("coaches"));
    auto& view = *static_cast<CoachViewUI*>(ui().Screen("coachView"));
    ASSERT_EQ(list.boxes.size(), 3u);
    EXPECT_EQ(list.boxes[0].person.ID, c.ID);
    EXPECT_EQ(list.boxes[1].person.ID, b.ID);
    EXPECT_EQ(list.boxes[2].person.ID, a.ID);

    list.PressBox(0);
    EXPECT_FALSE(view.hireButton.interactable);
    // Pressing the closed button is turned down as well, so the current coach cannot be engaged a
    // second time from here.
    EXPECT_EQ(view.hireButton.Press(), ControlResult::NotInteractable);

    list.PressBox(1);
    EXPECT_TRUE(view.hireButton.interactable);
    EXPECT_FALSE(list.secondChild.visible);
    const Coach& shown = *db().GetCoach(b.ID);
    // The expected line is built from the language's own template, with the specialization put
    // into its placeholder.
    EXPECT_EQ(view.specialization.text,
              FormatComposite(Text("var.specialization"), {ToString(shown.Specilization)}));

    // Cancel closes the view and puts the list back at rest.
    ASSERT_EQ(view.cancelButton.Press(), ControlResult::Done);
    EXPECT_FALSE(view.IsShown());
    EXPECT_TRUE(list.secondChild.visible);
    // A direction of 0 is the resting state; cancelling clears what the press set on the box.
    EXPECT_EQ(list.boxes.at(1).dir, 0);

    // Cancel closed the view, so the box is pressed again to bring it back before hiring.
    list.PressBox(1);
    ASSERT_EQ(view.hireButton.Press(), ControlResult::Done);
    EXPECT_EQ(cards().CurrentSelectedCoach().ID, b.ID);
}

TEST_F(PersonViewsTest, CoachPageShowsTheCoachAndItsChatEngagesIt) {
    const Coach current = cards().CurrentSelectedCoach();
    // Chooses a coach who is not the current one: the second entry if the current id is 0,
    // otherwise the first. This relies on the coach with id 0 being the first entry.
    const Coach coach = db().AllCoaches().at(current.ID == 0 ? 1 : 0);
    Fund(coach.StartingPay);
    ui().GoToMainMenu();
    ui().OpenCoachInfoView(coach.ID);
    auto& page = *static_cast<CoachInfoViewUI*>(ui().Screen("coachInfo"));
    ASSERT_TRUE(page.IsShown());
    EXPECT_EQ(page.name.text, coach.FirstName + " " + coach.LastName);
    EXPECT_EQ(page.picture.value, coach.ProfilePicture().id);
    EXPECT_EQ(page.specialization.text, ToString(coach.Specilization));
    EXPECT_EQ(page.style.text, ToString(coach.Style));
    ASSERT_EQ(page.bars.size(), 4u);
    EXPECT_EQ(page.bars[0].id, "coachInfo.bar.Knowledge");
    // Coach values run up to 100 and the bar takes a share of that: a Knowledge of 80 would fill
    // 0.8.
    EXPECT_FLOAT_EQ(page.bars[0].value.get<float>(), coach.Knowledge / 100.0f);
    EXPECT_EQ(page.bars[3].id, "coachInfo.bar.Discipline");
    // Each value explained, as on the coach's view.
    ASSERT_EQ(page.barHelps.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(page.barHelps[i].id, page.bars[i].id + ".help");
        // Takes what follows the last dot, so "coachInfo.bar.Knowledge" gives "Knowledge" and the
        // help key becomes "help.staff.Knowledge".
        const std::string value = page.bars[i].id.substr(page.bars[i].id.rfind('.') + 1);
        EXPECT_EQ(page.barHelps[i].value.value("help", std::string()), Text("help.staff." + value));
    }

    // The chat button makes this coach the current one without going through the list or its view.
    ASSERT_EQ(page.chat.Press(), ControlResult::Done);
    EXPECT_EQ(cards().CurrentSelectedCoach().ID, coach.ID);

    // A coach the database does not know shows nothing to talk to.
    ui().OpenCoachInfoView(100000);
    // The page still held the previous coach, so the name, bars and helps must be cleared and the
    // chat closed, or the old coach could be engaged from here.
    EXPECT_TRUE(page.name.text.empty());
    EXPECT_TRUE(page.bars.empty());
    EXPECT_TRUE(page.barHelps.empty());
    EXPECT_FALSE(page.chat.interactable);
}

TEST_F(PersonViewsTest, BoxerViewNamesTheDivisionAndHoldsTheBoxerTheListSigns) {
    auto& view = *static_cast<BoxerViewUI*>(ui().Screen("boxerView"));
    const std::pair<WeightDivision, const char*> names[] = {{WeightDivision::Cruiser, "Cruiserweight"},
                                                            {WeightDivision::Light, "Lightweight"},
                                                            {WeightDivision::Welter, "Welterweight"},
                                                            {WeightDivision::Middle, "Middleweight"},
                                                            {WeightDivision::Heavy, "Heavyweight"}};
    for (const auto& [division, name] : names) {
        // The division is set on the view directly, so each name can be checked without a boxer of
        // that weight.
        view.SetWeightDivision(division);
        EXPECT_EQ(view.weight.text, name);
    }

    const Boxer signed_ = Sign(0);
    ui().GoToMainMenu();
    ui().OpenBoxersMenu();
    auto& list = *static_cast<BoxerListUI*>(ui().Screen("boxers"));
    // The signed boxer is the one entry in the list, so box 0 is certain to be that boxer.
    ASSERT_EQ(list.boxes.size(), 1u);
    list.PressBox(0);
    EXPECT_EQ(view.boxerId(), signed_.ID);
    // The nickname stands in double quotes between first and last name, as in John "Ace" Smith.
    EXPECT_EQ(view.name.text, signed_.FirstName + " \"" + signed_.NickName + "\" " + signed_.LastName);
}

}  // namespace
}  // namespace ringcraft::testing
