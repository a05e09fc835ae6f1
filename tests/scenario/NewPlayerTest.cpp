// A new player from an empty data folder, through the driver: start screen, language, the whole tutorial,
// then a night booked from the main menu, fought and reviewed; a second start continues exactly there.
#include <gtest/gtest.h>

#include "core/GameHandler.h"
#include "scenario/StartUpFixture.h"
#include "ui/TutorialHandler.h"

namespace ringcraft {
namespace {

using testing::StartUpGame;

class NewPlayer : public StartUpGame {
protected:
    // The first shown, usable control whose id starts with `prefix` and has no further dot.
    std::string First(const Json& look, const std::string& prefix) {
        for (const auto& c : look["controls"]) {
            const std::string id = c["id"];
            if (c["visible"] == true && c["enabled"] == true && id.rfind(prefix, 0) == 0 &&
                id.find('.', prefix.size()) == std::string::npos)
                return id;
        }
        return {};
    }
    bool Usable(const Json& look, const std::string& id) {
        for (const auto& c : look["controls"])
            if (c["id"] == id) return c["visible"] == true && c["enabled"] == true;
        return false;
    }
    static bool Shows(const Json& look, const std::string& screen) {
        for (const auto& s : look["screens"])
            if (s == screen) return true;
        return false;
    }

    // One move of a player who does what the mentor says: the top dialog confirmed (the log-in declined),
    // otherwise the control the screen points to. Waits a little when nothing can be pressed yet.
    void Move(const std::string& eventName) {
        const Json look = Look();
        const Json dialogs = look["dialogs"];
        if (!dialogs.empty()) {
            MustPress(dialogs.back()["kind"] == "login" ? "dialog.close" : "dialog.continue");
            return;
        }
        std::string id;
        if (Shows(look, "mainEventNamePopup")) {
            ASSERT_EQ(Send({{"cmd", "type"}, {"id", "eventName.input"}, {"text", eventName}})["ok"], true);
            id = "eventName.confirm";
        } else if (Shows(look, "packReveal")) {
            if (Usable(look, "packs.reveal.back")) id = "packs.reveal.back";
        } else if (Shows(look, "packList")) {
            id = Usable(look, "packs.open") ? "packs.open" : "packs.buy.1";
        } else if (Shows(look, "staff")) {
            if (Usable(look, "staff.confirm")) id = "staff.confirm";
        } else if (Shows(look, "bookFightMenu")) {
            for (const char* prefix : {"bookFight.opponent.", "bookFight.tier.", "bookFight.boxer."})
                if (id.empty()) id = First(look, prefix);
            if (Usable(look, "bookFight.offer")) id = "bookFight.offer";
            if (id.rfind("bookFight.tier.", 0) == 0) id = "bookFight.tier.Domestic";
        } else if (Shows(look, "boxerLevel")) {
            id = "boxerLevel.tier.Domestic";
        } else if (Shows(look, "eventInfo")) {
            id = "eventInfo.addUndercard";
        } else if (Shows(look, "fightInfo")) {
            id = Usable(look, "fightInfo.addEvent") ? "fightInfo.addEvent" : First(look, "events.row.");
        } else if (Shows(look, "settings")) {
            for (const auto& c : look["controls"]) {
                const std::string cid = c["id"];
                if (c["visible"] == true && cid.size() > 5 && cid.compare(cid.size() - 5, 5, ".back") == 0) id = cid;
            }
        }
        if (id.empty()) {
            Advance(0.5);
            return;
        }
        MustPress(id);
    }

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
    ASSERT_TRUE(TutorialHandler::Instance()->IsTutorial);
    for (int guard = 0; guard < 250 && (Step() < 13 || !Dialogs().empty()); ++guard) Move("Tutorial Night");
    ASSERT_EQ(Step(), 13);
    EXPECT_FALSE(TutorialHandler::Instance()->IsTutorial);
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
    EXPECT_FALSE(TutorialHandler::Instance()->IsTutorial);
    const PlayerData& again = GameHandler::Instance()->PlayerData();
    EXPECT_EQ(again.Cash(), cash);
    EXPECT_EQ(again.Boxers().size(), boxers);
    EXPECT_EQ(again.PastEvents().size(), 2u);
    EXPECT_EQ(Step(), 13);
}

}  // namespace
}  // namespace ringcraft
