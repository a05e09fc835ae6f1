// Advancing, unlocking and rewarding the day's objectives.
#include <gtest/gtest.h>

#include "core/PlayerFixture.h"
#include "objectives/ObjectiveHandler.h"
#include "shell/SoundHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

class ObjectiveHandlerTest : public PlayerFixture {
  protected:
    template <typename T>
    std::shared_ptr<T> Active(int id) {
        auto o = std::dynamic_pointer_cast<T>(game().objectives().GetObjective(id));
        EXPECT_NE(o, nullptr) << id;
        return o;
    }
    DialogBoxUI& dialogs() { return game().ui().DialogBox; }
};

TEST_F(ObjectiveHandlerTest, OnlyTheMatchingLockedObjectivesAdvanceAndAreSaved) {
    // The first day's set: 0 and 1..5; objective 1 wins two fights, 5 loses one.
    auto win = Active<WinFightObjective>(1);
    auto lose = Active<LooseFightObjective>(5);
    EXPECT_EQ(game().objectives().GetObjective(8), nullptr);  // tomorrow's

    game().objectives().WinFight();
    EXPECT_EQ(win->WinFightCount, 1);
    EXPECT_EQ(lose->LooseFiightCount, 0);
    auto file = SerializationHandler::ReadJson(SerializationHandler::objectiveDataLocation() + "1.json");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ((*file)["WinFightCount"], 1);

    game().objectives().CheckAllObjectives();
    EXPECT_TRUE(pd().UnlockedObjectives().empty());  // 1 of 2

    game().objectives().WinFight();
    game().objectives().CheckAllObjectives();
    EXPECT_EQ(pd().UnlockedObjectives(), std::vector<std::int32_t>{1});
    EXPECT_EQ(win->WinFightCount, 0);  // reset in memory by the unlock
    game().objectives().WinFight();    // unlocked: no longer advances
    EXPECT_EQ(win->WinFightCount, 0);
    game().objectives().CheckAllObjectives();
    EXPECT_EQ(pd().UnlockedObjectives().size(), 1u);
}

TEST_F(ObjectiveHandlerTest, RewardIsPaidWhenTheDialogIsConfirmed) {
    auto lose = Active<LooseFightObjective>(5);
    const std::int32_t cash = pd().Cash();
    game().objectives().LooseFight();
    game().objectives().CheckAllObjectives();
    EXPECT_EQ(pd().UnlockedObjectives(), std::vector<std::int32_t>{5});
    EXPECT_EQ(game().sound().Channels().at("ObjectiveComplete"), SoundClip::ObjectiveComplete);
    ASSERT_NE(dialogs().Top(), nullptr);
    EXPECT_EQ(pd().Cash(), cash);  // not before the player confirms

    dialogs().Top()->ContinueButton.Press();
    EXPECT_EQ(pd().Cash(), cash + lose->Reward);
    EXPECT_EQ(dialogs().Top(), nullptr);
}

TEST_F(ObjectiveHandlerTest, RatingMatchesExactlyAndTheFifthUnlockCounts) {
    // Objective 0 counts a check with exactly five unlocked; the first set has 1..5 besides it.
    auto five = Active<ObjFiveObjective>(0);
    pd().SetUnlockedObjectives({1, 2, 3, 4});
    game().objectives().CheckAllObjectives();
    EXPECT_EQ(five->ObjCount, 0);

    game().objectives().LooseFight();  // the fifth
    game().objectives().CheckAllObjectives();
    EXPECT_EQ(pd().UnlockedObjectives(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 0}));

    // Set 3 holds rating objective 14 with target 2 (grade B).
    SerializationHandler::Prefs().SetInt("ObjectiveSet", 3);
    GameData::Instance()->ResetObjectiveInGameData(gh().DefaultGameDataSo().DefaultGameData());
    pd().SetUnlockedObjectives({});
    auto rate = Active<RateEventObjective>(14);
    game().objectives().RateEvent(1);  // an A does not count
    game().objectives().CheckAllObjectives();
    EXPECT_FALSE(game().objectives().IsUnlocked(14));
    game().objectives().RateEvent(2);
    game().objectives().CheckAllObjectives();
    EXPECT_TRUE(game().objectives().IsUnlocked(14));
}

}  // namespace
}  // namespace ringcraft::testing
