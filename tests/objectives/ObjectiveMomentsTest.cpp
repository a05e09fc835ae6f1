// Every moment that reports to the objectives, driven through the game's own operations: the fight engine,
// booking, hiring, fitting, the pack shop and the event review. Each must move its objective.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "economy/PackSystemManager.h"
#include "events/EventReview.h"
#include "fight/FightFixture.h"
#include "objectives/ObjectiveHandler.h"
#include "platform/Log.h"
#include "rankings/RankHandler.h"
#include "ui/screens/PackListUI.h"

namespace ringcraft::testing {
namespace {

class ObjectiveMomentsTest;

struct Moment {
    std::string name;
    int set;        // "ObjectiveSet" in play
    int objective;  // the objective the moment reports to
    bool advances;  // false: a moment the objective must not count
    std::function<void(ObjectiveMomentsTest&)> act;
};

// Test names and failures show the moment's name.
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class ObjectiveMomentsTest : public FightFixture, public ::testing::WithParamInterface<Moment> {
  public:
    using FightFixture::Fund;
    using FightFixture::gh;
    using FightFixture::NonSpongeId;
    using FightFixture::Opponents;
    using FightFixture::P;
    using FightFixture::pd;
    using FightFixture::Pool;
    using FightFixture::Sign;
    using FightFixture::SignAndGet;
    using TestGame::game;

    void SetUp() override {
        FightFixture::SetUp();
        game().prefs().SetInt("Tutorial_Step", 13);
        game().prefs().SetInt("isFirstFight", 1);
        UseSet(GetParam().set);
    }

    void UseSet(int set) {
        game().prefs().SetInt("ObjectiveSet", set);
        GameData::Instance()->ResetObjectiveInGameData(gh().DefaultGameDataSo().DefaultGameData());
        pd().SetUnlockedObjectives({});
    }

    // The objective's own counter (its last field), or -1 once it is unlocked today.
    int Progress(int id) {
        if (game().objectives().IsUnlocked(id)) return -1;
        auto o = game().objectives().GetObjective(id);
        EXPECT_NE(o, nullptr) << id;
        if (!o) return 0;
        const Json j = o->ToJson();
        return std::prev(j.end())->get<int>();
    }

    // A computer boxer of the player's boxer's division and tier: the champion, or any other.
    std::int32_t SameTable(const Boxer& mine, bool champion) {
        const std::int32_t champ = RankHandler::GetChampId(mine.Weight, mine.LevelOfBoxer);
        if (champion) return champ;
        for (const Boxer& b : GameData::Instance()->AllBoxers())
            if (!b.Buyable && b.Weight == mine.Weight && b.LevelOfBoxer == mine.LevelOfBoxer &&
                b.ID != champ && !b.IsRetired)
                return b.ID;
        ADD_FAILURE() << "no computer boxer shares the table";
        return -1;
    }

    // Books the first pool boxer against `opponent` (-1: the first computer boxer) and fights the pattern.
    void Bout(const std::string& pattern, bool mainEvent, std::int32_t opponent = -1, bool leave = true,
              const std::function<void()>& beforeBooking = {}) {
        playerId = Sign(0).ID;
        if (beforeBooking) beforeBooking();
        opponentId = opponent >= 0 ? opponent : Opponents().at(0).ID;
        ASSERT_TRUE(gh().AddFight(playerId, opponentId, mainEvent, "Objective Night", -1));
        const ringcraft::Fight f = pd().UpcomingFights().back();
        engine->StartFight(&f, [this] { ++finishActions; });
        ASSERT_TRUE(engine->CurrentlyFighting);
        FightPattern(pattern);
        ASSERT_NE(engine->CurFight()->Result, FightResult::Waiting);
        if (leave) engine->FinishFight();
    }

    // Buys pack n through the shop and plays the opening out.
    void BuyPack(std::int32_t n) {
        Fund(1'000'000);
        game().ui().OpenPackScreen();
        PackListUI& shop = *static_cast<PackListUI*>(game().ui().Screen("packList"));
        ASSERT_EQ(shop.allPackButtons[static_cast<std::size_t>(n - 1)].Press(), ControlResult::Done);
        ASSERT_EQ(shop.confirmOpen.Press(), ControlResult::Done);
        game().Advance(10);
    }

    // A won main event graded C (the rating objective of the second set): the hype puts the value at 85.
    void GradeC() {
        Bout("WWW", true);
        ASSERT_FALSE(pd().PastEvents().empty());
        UpcomingEvents& ev = pd()._pastEvents.back();
        ringcraft::Fight& main = ev._mainFight;
        const double base = 50.0 + RankHandler::GetRankFromBoxer(*main.OtherBoxer()) -
                            RankHandler::GetRankFromBoxer(*main.PlayerBoxer());
        ASSERT_GT(base, 0.0);
        main._hype = static_cast<float>(85.0 / (10.0 * base));
        std::int32_t grade = 0;
        EventReview(game().bank(), game().objectives()).Settle(ev, &grade);
        EXPECT_EQ(EventReview::GradeLetter(ev._eventGrade), "C");
    }
};

const std::vector<Moment>& Moments() {
    using T = ObjectiveMomentsTest;
    static const std::vector<Moment> moments = {
        {"WonFight", 1, 1, true, [](T& t) { t.Bout("WWW", false); }},
        {"WonMainFight", 2, 6, true, [](T& t) { t.Bout("WWW", true); }},
        {"WinLeavesTheBoxerRankedFirst", 3, 11, true,
         [](T& t) {
             t.Bout("WWW", false, t.SameTable(t.Pool().at(0), false), true, [&t] {
                 RankHandler::SetAsChamp(t.P());
                 ASSERT_EQ(RankHandler::GetRankFromBoxer(t.P()), 1);
             });
         }},
        {"TitleTakenFromTheChampion", 3, 11, true,
         [](T& t) {
             // Counted while the result is settled, before the player leaves the fight screen.
             const Boxer pool = t.Pool().at(0);
             t.Bout("WWW", false, t.SameTable(pool, true), false);
         }},
        {"LostFight", 1, 5, true, [](T& t) { t.Bout("LLL", false); }},
        {"MainEventCreated", 1, 2, true,
         [](T& t) {
             const std::int32_t mine = t.Sign(0).ID;
             ASSERT_TRUE(t.gh().AddFight(mine, t.Opponents().at(0).ID, true, "Showtime", -1));
         }},
        {"SecondMainEventCounts", 2, 10, true,
         [](T& t) {
             const std::int32_t mine = t.Sign(0).ID;
             ASSERT_TRUE(t.gh().AddFight(mine, t.Opponents().at(0).ID, true, "Busy", -1));
         }},
        {"UndercardIsNoMainEvent", 1, 2, false,
         [](T& t) {
             const std::int32_t mine = t.Sign(0).ID;
             ASSERT_TRUE(t.gh().AddFight(mine, t.Opponents().at(0).ID, false, "Single", -1));
         }},
        {"CoachHired", 2, 7, true,
         [](T& t) {
             const Coach c = GameData::Instance()->AllCoaches().at(0);
             t.Fund(c.CurrentPay + 1);
             t.gh().AddCoach(c);
             ASSERT_TRUE(t.gh().OwnsCoach(c));
         }},
        {"PhysioHired", 2, 7, true,
         [](T& t) {
             const Physio p = GameData::Instance()->AllPhysios().at(0);
             t.Fund(p.CurrentPay + 1);
             t.gh().AddPhysio(p);
         }},
        {"MatchMakerHired", 2, 7, true,
         [](T& t) {
             const MatchMaker m = GameData::Instance()->AllMatchMakers().at(0);
             t.Fund(m.CurrentPay + 1);
             t.gh().AddMatchMaker(m);
         }},
        {"PrManagerHired", 2, 7, true,
         [](T& t) {
             const PRManager r = GameData::Instance()->AllPRManagers().at(0);
             t.Fund(r.CurrentPay + 1);
             t.gh().AddPRManager(r);
         }},
        {"EquipmentFitted", 1, 3, true,
         [](T& t) {
             Boxer& mine = t.SignAndGet(0);
             const std::int32_t item = t.NonSpongeId();
             t.pd().SetOwnedEquipment({item});
             mine.AddEquipment(item, t.game().objectives());
         }},
        {"BasicBoxerPack", 1, 4, true, [](T& t) { t.BuyPack(1); }},
        {"AdvancedBoxerPack", 1, 4, true, [](T& t) { t.BuyPack(2); }},
        {"ExpertBoxerPack", 1, 4, true, [](T& t) { t.BuyPack(3); }},
        {"EquipmentPackIsNoBoxerPack", 1, 4, false, [](T& t) { t.BuyPack(4); }},
        {"BasicStaffPack", 1, 4, true, [](T& t) { t.BuyPack(5); }},
        {"AdvancedStaffPack", 1, 4, true, [](T& t) { t.BuyPack(6); }},
        {"MainEventGraded", 2, 9, true, [](T& t) { t.GradeC(); }},
    };
    return moments;
}

TEST_P(ObjectiveMomentsTest, TheMomentMovesItsObjective) {
    const Moment& m = GetParam();
    const int before = Progress(m.objective);
    ASSERT_EQ(before, 0);
    m.act(*this);
    if (m.advances) {
        const int after = Progress(m.objective);
        EXPECT_TRUE(after == -1 || after > before)
            << m.name << ": objective " << m.objective << " still at " << after;
    } else {
        EXPECT_EQ(Progress(m.objective), before) << m.name;
    }
}

INSTANTIATE_TEST_SUITE_P(WhoReportsWhat, ObjectiveMomentsTest, ::testing::ValuesIn(Moments()),
                         [](const ::testing::TestParamInfo<Moment>& info) { return info.param.name; });

// The day's five other objectives done through play: the "exactly five unlocked" objective follows.
class CleanSweepTest : public ObjectiveMomentsTest {};

TEST_P(CleanSweepTest, FiveUnlockedUnlocksTheSixth) {
    // Set 1: two wins, a main event, a fitting, a boxer pack and a loss.
    Bout("WWW", true);  // a win and a main event created
    Bout("WWW", false);
    Boxer& mine = Mine(playerId);
    const std::int32_t item = NonSpongeId();
    pd().SetOwnedEquipment({item});
    mine.AddEquipment(item, game().objectives());
    BuyPack(1);
    for (int id = 1; id <= 4; ++id) EXPECT_TRUE(game().objectives().IsUnlocked(id)) << id;
    EXPECT_FALSE(game().objectives().IsUnlocked(0));
    Bout("LLL", false);
    EXPECT_TRUE(game().objectives().IsUnlocked(5));
    EXPECT_TRUE(game().objectives().IsUnlocked(0));
}

INSTANTIATE_TEST_SUITE_P(FirstSet, CleanSweepTest, ::testing::Values(Moment{"Set1", 1, 0, true, nullptr}),
                         [](const ::testing::TestParamInfo<Moment>& info) { return info.param.name; });

// A report that nobody connected is an error the start refuses and the log names, never a silent skip.
class UnconnectedReportTest : public PlayerFixture {};

TEST_F(UnconnectedReportTest, IsListedAndLoggedWhenReached) {
    EXPECT_TRUE(gh().UnconnectedReports().empty());
    gh().hooks.objectiveEventCreated = nullptr;
    EXPECT_EQ(gh().UnconnectedReports(), std::vector<std::string>{"objectiveEventCreated"});

    std::vector<std::string> errors;
    const int sink = Logger::Current().AddSink([&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    const std::int32_t mine = Sign(0).ID;
    ASSERT_TRUE(gh().AddFight(mine, Opponents().at(0).ID, true, "Unheard", -1));
    Logger::Current().RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("objectiveEventCreated"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace ringcraft::testing
