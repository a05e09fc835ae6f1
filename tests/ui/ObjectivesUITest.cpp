// The objectives screen: one row per active objective, its progress, the completed mark and claiming.
#include <gtest/gtest.h>

#include "core/PlayerFixture.h"
#include "objectives/ObjectiveHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/ObjectivesUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

// Changes objectives through the game or directly, opens the objectives screen and reads its rows
// back. The screen builds its rows from the active set when it is shown, so progress has to be set
// before the opening and a later change needs another one. Claiming takes two steps: the row's
// button marks the objective as done and raises a dialog, and confirming that dialog pays the
// reward.
class ObjectivesUITest : public PlayerFixture {
  protected:
    ObjectivesUI& screen() { return *static_cast<ObjectivesUI*>(game().ui().Screen("objectives")); }
    const ObjectivesUI::ObjectiveItem& Row(std::int32_t id) {
        // createdItems turns an objective's ID into its place in items, and at() throws if it has
        // no row. Rows are rebuilt on opening, so the reference shouldn't be kept across one.
        return screen().items.at(screen().createdItems.at(id));
    }
    DialogBoxUI& dialogs() { return game().ui().DialogBox; }
    std::string Text(const std::string& key) { return LanguageHandler::Current().GetText(key); }
};

TEST_F(ObjectivesUITest, RowsFollowTheActiveSetWithTextsRewardAndProgress) {
    game().objectives().WinFight();  // objective 1: one of two wins
    game().ui().OpenObjectivesScreen();
    ASSERT_TRUE(screen().IsShown());
    ASSERT_EQ(screen().items.size(), 6u);
    const std::int32_t order[] = {0, 1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& item = screen().items[i];
        const auto objective = game().objectives().GetObjective(order[i]);
        EXPECT_EQ(item.id, order[i]);
        EXPECT_EQ(item.name.text, Text(objective->Name));
        // A missing key would give the same fallback text on both sides of the comparison above,
        // so that text is ruled out here.
        EXPECT_NE(item.name.text, "Unknown Text");
        EXPECT_EQ(item.description.text, Text(objective->Description));
        EXPECT_EQ(item.reward.text, "$" + std::to_string(objective->Reward));
        EXPECT_FALSE(item.completed.visible);
        EXPECT_FALSE(item.claim.visible);
    }
    EXPECT_EQ(Row(1).progress.text, "1/2");
    EXPECT_EQ(Row(1).row.id, "objectives.row.1");

    // The next day's set: rows are rebuilt when shown again.
    SerializationHandler::Prefs().SetInt("ObjectiveSet", 2);
    // Comes after the set number is stored, because the reset picks the objectives by it.
    GameData::Instance()->ResetObjectiveInGameData(gh().DefaultGameDataSo().DefaultGameData());
    game().ui().OpenObjectivesScreen();
    ASSERT_EQ(screen().items.size(), 6u);
    EXPECT_EQ(screen().items[1].id, 6);
    EXPECT_EQ(screen().items[5].id, 10);
}

TEST_F(ObjectivesUITest, AReachedObjectiveIsClaimedAndPaidOnlyWhenItsDialogIsConfirmed) {
    // Progress saved from an earlier run reaches the goal without a check having run.
    auto lose = std::dynamic_pointer_cast<LooseFightObjective>(game().objectives().GetObjective(5));
    ASSERT_NE(lose, nullptr);
    // Writing the counter directly goes past the handler, so the goal is reached while the
    // objective is still locked.
    lose->LooseFiightCount = lose->requiredLooseAmount;
    const std::int32_t cash = pd().Cash();

    game().ui().OpenObjectivesScreen();
    ASSERT_TRUE(Row(5).claim.visible);
    EXPECT_FALSE(Row(1).claim.visible);
    ASSERT_EQ(screen().FindControl("objectives.claim.5")->Press(), ControlResult::Done);
    EXPECT_TRUE(game().objectives().IsUnlocked(5));
    EXPECT_TRUE(Row(5).completed.visible);
    EXPECT_FALSE(Row(5).claim.visible);
    EXPECT_EQ(Row(5).progress.text, "1/1");  // the counter restarted in memory; the row shows it done
    // Pressing claim has unlocked the objective, but the cash stays the same until the dialog is
    // confirmed.
    EXPECT_EQ(pd().Cash(), cash);

    ASSERT_NE(dialogs().Top(), nullptr);
    EXPECT_NE(dialogs().Top()->Message.text.find(Text(lose->Name)), std::string::npos);
    ASSERT_EQ(dialogs().Top()->ContinueButton.Press(), ControlResult::Done);
    EXPECT_EQ(pd().Cash(), cash + lose->Reward);
}

TEST_F(ObjectivesUITest, RatingProgressCountsOnlyTheExactGrade) {
    SerializationHandler::Prefs().SetInt("ObjectiveSet", 3);
    GameData::Instance()->ResetObjectiveInGameData(gh().DefaultGameDataSo().DefaultGameData());
    auto rate = std::dynamic_pointer_cast<RateEventObjective>(game().objectives().GetObjective(14));
    ASSERT_NE(rate, nullptr);
    struct Case {
        std::int32_t grade;
        const char* progress;
        bool claim;
    };
    // One grade below the required number counts as 0 and the number itself as 1, so the rating is
    // tested for equality and not as a threshold.
    for (const Case c :
         {Case{rate->requiredEventRating - 1, "0/1", false}, Case{rate->requiredEventRating, "1/1", true}}) {
        SCOPED_TRACE(c.grade);
        rate->rateEventRating = c.grade;
        // Opened again for each case, so the row is rebuilt from the grade just set.
        game().ui().OpenObjectivesScreen();
        EXPECT_EQ(Row(14).progress.text, c.progress);
        EXPECT_EQ(Row(14).claim.visible, c.claim);
    }
}

}  // namespace
}  // namespace ringcraft::testing
