// A new player from an empty data folder, through the driver: start screen, language, the whole tutorial,
// then a night booked from the main menu, fought and reviewed; a second start continues exactly there.
#include <gtest/gtest.h>

#include "core/GameHandler.h"
#include "scenario/StartUpFixture.h"
#include "ui/shell/TutorialHandler.h"

namespace ringcraft {
namespace {

using testing::StartUpGame;

class NewPlayer : public StartUpGame {
  protected:
    void Move(const std::string& eventName) { FollowTheMentor(Look(), eventName); }

    void Book(const std::string& eventName) {
        MustPress("mainMenu.book");
        for (int guard = 0; guard < 30 && !On("mainMenu"); ++guard) Move(eventName);
        ASSERT_TRUE(On("mainMenu"));
    }

    // Lets the clock bring the booked nights: every announcement confirmed, every fight watched, every review
    // read and left.
    void PlayNights(std::size_t events) {
        for (int guard = 0; guard < 400 && reviews_ < static_cast<int>(events); ++guard) {
            const Json look = Look();
            if (!look["dialogs"].empty()) {
                MustPress("dialog.continue");
            } else if (Shows(look, "fightSequence")) {
                Press("fight.auto");
                Advance(40);
                MustPress("fight.finish");
            } else if (Shows(look, "mainEventReview")) {
                ++reviews_;
                MustPress("review.back");
            } else {
                Advance(30);
            }
        }
    }

    int reviews_ = 0;
};

TEST_F(NewPlayer, FromAnEmptyFolderThroughTheTutorialToAFoughtAndReviewedNight) {
    StartTutorial();
    ASSERT_TRUE(game().tutorial().IsTutorial);
    for (int guard = 0; guard < 250 && (Step() < 13 || !Dialogs().empty()); ++guard) Move("Tutorial Night");
    ASSERT_EQ(Step(), 13);
    EXPECT_FALSE(game().tutorial().IsTutorial);
    EXPECT_TRUE(On("mainMenu"));

    // What the tutorial leaves: the starting money spent on a first event of a main fight and an undercard,
    // boxers from the pack and the four staff.
    const PlayerData& p = GameHandler::Instance()->PlayerData();
    ASSERT_EQ(p.UpcomingEvents().size(), 1u);
    EXPECT_EQ(p.UpcomingEvents()[0].upEventsName(), "Tutorial Night");
    EXPECT_EQ(p.UpcomingEvents()[0].UndercardsFight().size(), 1u);
    EXPECT_EQ(p.UpcomingFights().size(), 2u);
    EXPECT_GE(p.Boxers().size(), 3u);
    EXPECT_EQ(p.OwnedCoaches().size(), 1u);
    EXPECT_EQ(p.OwnedPRManager().size(), 1u);

    // A player's own night, booked from the main menu.
    Book("Second Night");
    ASSERT_EQ(p.UpcomingEvents().size(), 2u);
    PlayNights(2);
    ASSERT_EQ(p.PastEvents().size(), 2u);
    EXPECT_TRUE(p.UpcomingFights().empty());
    EXPECT_EQ(p.PastFights().size(), 3u);
    EXPECT_EQ(reviews_, 2);
    for (const Fight& f : p.PastFights()) EXPECT_NE(f.Result, FightResult::Waiting);

    // The second start on the same folder: straight on from here, nothing asked again.
    const std::int32_t cash = p.Cash();
    const std::size_t boxers = p.Boxers().size();
    Restart();
    PressStart();
    EXPECT_TRUE(On("mainMenu"));
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(game().tutorial().IsTutorial);
    const PlayerData& again = GameHandler::Instance()->PlayerData();
    EXPECT_EQ(again.Cash(), cash);
    EXPECT_EQ(again.Boxers().size(), boxers);
    EXPECT_EQ(again.PastEvents().size(), 2u);
    EXPECT_EQ(Step(), 13);
}

}  // namespace
}  // namespace ringcraft
