// The fight's motion on the desktop: poses tween without a jump, a round's punch is thrown and taken, the
// knock-down has its flash, crowd and count, and the card and bars ease to what the screen shows.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "app/FightMotion.h"

namespace ringcraft {
namespace {

using P = SilhouettePosition;

float Distance(ImVec2 a, ImVec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The largest distance of any joint between two poses.
float PoseDistance(const Pose& a, const Pose& b) {
    const ImVec2 Pose::*joints[] = {&Pose::head,       &Pose::chest,     &Pose::pelvis,    &Pose::frontElbow,
                                    &Pose::frontGlove, &Pose::rearElbow, &Pose::rearGlove, &Pose::frontKnee,
                                    &Pose::frontFoot,  &Pose::rearKnee,  &Pose::rearFoot};
    float d = 0;
    for (auto j : joints) d = std::max(d, Distance(a.*j, b.*j));
    return d;
}

const Pose& Table(P p) { return PoseTable()[static_cast<std::size_t>(p)]; }

FightView View(P player, P opponent, std::size_t rounds = 0) {
    FightView v;
    v.pose = {player, opponent};
    v.shownRounds = rounds;
    return v;
}

// A round told: `byPlayer` landed `punch`, the poses the screen gives the exchange.
FightView Round(std::size_t n, bool byPlayer, BoxerPunch punch, P attacker, P defender = P::boxingStance) {
    FightView v = byPlayer ? View(attacker, defender, n) : View(defender, attacker, n);
    v.lastByPlayer = byPlayer;
    v.lastPunch = punch;
    return v;
}

// Breathing moves a standing boxer's joints by a little over a hundredth of his height.
constexpr float kBreath = 0.03f;

TEST(FightMotion, EveryChangeStartsFromWhereTheBoxerIsAndTweensIntoTheNewPose) {
    FightMotion m;
    m.Observe(View(P::initialGreeting, P::initialGreeting), 0.0f);
    // A fight's worth of changes, some of them landing mid-tween: at no change does a boxer jump.
    struct Step {
        float time;
        FightView view;
    };
    FightView down = View(P::victory, P::knockedDown, 4);
    down.knockdown = true;
    const std::vector<Step> steps = {
        {0.5f, View(P::boxingStance, P::boxingStance)},
        {2.0f, Round(1, true, BoxerPunch::Jab, P::jab)},
        {2.06f, Round(2, false, BoxerPunch::Uppercut, P::uppercut)},        // before the jab has landed
        {2.3f, Round(3, false, BoxerPunch::Left_Hook, P::leftHookToBody)},  // again, mid-step
        {4.0f, Round(4, true, BoxerPunch::coverDown, P::uppercut, P::coverDown)},
        {4.3f, down},
    };
    for (const Step& s : steps) {
        const Pose before[2] = {m.PoseOf(0, s.time), m.PoseOf(1, s.time)};
        const float stepBefore[2] = {m.StepOf(0, s.time), m.StepOf(1, s.time)};
        for (int again = 0; again < 2; ++again) {  // the same view a second time changes nothing either
            m.Observe(s.view, s.time);
            for (int side = 0; side < 2; ++side) {
                EXPECT_LT(PoseDistance(before[side], m.PoseOf(side, s.time)), 1e-4f)
                    << "side " << side << " at " << s.time;
                EXPECT_NEAR(stepBefore[side], m.StepOf(side, s.time), 1e-4f)
                    << "side " << side << " at " << s.time;
            }
        }
    }
    // Between the poses while it moves, in the new one once it has.
    FightMotion t;
    t.Observe(View(P::boxingStance, P::boxingStance), 0.0f);
    t.Observe(View(P::victory, P::loose), 1.0f);
    const float half = 1.0f + FightMotion::kTweenSeconds * 0.35f;
    EXPECT_GT(PoseDistance(t.PoseOf(0, half), Table(P::boxingStance)), 0.05f);
    EXPECT_GT(PoseDistance(t.PoseOf(0, half), Table(P::victory)), 0.05f);
    EXPECT_LT(PoseDistance(t.PoseOf(0, 1.0f + FightMotion::kTweenSeconds), Table(P::victory)), kBreath);
    EXPECT_LT(PoseDistance(t.PoseOf(1, 3.0f), Table(P::loose)), kBreath);
}

TEST(FightMotion, TheRoundsWinnerStepsInWithHisPunchAndTheOtherIsRockedByIt) {
    FightMotion m, still;  // `still` sees no round: its footwork is what the punch's step adds to
    m.Observe(View(P::boxingStance, P::boxingStance), 0.0f);
    still.Observe(View(P::boxingStance, P::boxingStance), 0.0f);
    const float t = 1.0f, lands = t + FightMotion::kPunchSeconds;
    m.Observe(Round(1, false, BoxerPunch::Straight, P::straight), t);
    // The opponent (side 1) throws: out in the punch's time, a step in behind it.
    EXPECT_LT(PoseDistance(m.PoseOf(1, lands), Table(P::straight)), kBreath);
    EXPECT_NEAR(m.StepOf(1, lands) - still.StepOf(1, lands), 0.08f, 0.005f);
    // Pushed back as it lands.
    EXPECT_LT(m.StepOf(0, lands + 0.1f), still.StepOf(0, lands + 0.1f) - 0.02f);
    // The player's boxer takes it as it lands, not before, and the burst marks where.
    EXPECT_EQ(m.Impact(0, t + 0.05f), 0.0f);
    EXPECT_EQ(m.Burst(0, t + 0.05f), 0.0f);
    EXPECT_GT(m.Impact(0, lands + 0.05f), 0.3f);
    EXPECT_GT(m.Burst(0, lands + 0.01f), 0.5f);
    EXPECT_EQ(m.Impact(1, lands + 0.05f), 0.0f);
    EXPECT_FALSE(m.HitToBody(0));
    // The head snaps back, away from the punch.
    EXPECT_LT(m.PoseOf(0, lands + 0.05f).head.x, Table(P::boxingStance).head.x - 0.01f);
    // Later the punch comes back into the guard, the step back out, and the hit has died away.
    const float later = t + 2.0f;
    EXPECT_LT(PoseDistance(m.PoseOf(1, later), Table(P::boxingStance)), kBreath);
    EXPECT_NEAR(m.StepOf(1, later), still.StepOf(1, later), 0.005f);
    EXPECT_LT(m.Impact(0, later), 0.01f);
    EXPECT_EQ(m.Burst(0, later), 0.0f);
}

TEST(FightMotion, HeavierPunchesRockHarderAndTheCoverTakesMostOfOne) {
    // In order of how hard each lands.
    const BoxerPunch order[] = {BoxerPunch::leanBack,  BoxerPunch::coverUp,  BoxerPunch::Jab,
                                BoxerPunch::JabToLeft, BoxerPunch::Straight, BoxerPunch::Left_Hook,
                                BoxerPunch::Uppercut};
    float last = 0;
    for (BoxerPunch punch : order) {
        FightMotion m;
        m.Observe(View(P::boxingStance, P::boxingStance), 0.0f);
        m.Observe(Round(1, true, punch, P::jab), 1.0f);
        const float impact = m.Impact(1, 1.0f + FightMotion::kPunchSeconds + 0.05f);
        EXPECT_GT(impact, last) << static_cast<int>(punch);
        last = impact;
    }
    // Shots to the body fold the boxer over instead.
    FightMotion m;
    m.Observe(View(P::boxingStance, P::boxingStance), 0.0f);
    m.Observe(Round(1, true, BoxerPunch::Right_Hook, P::rightHookToBody), 1.0f);
    EXPECT_TRUE(m.HitToBody(1));
    EXPECT_GT(m.PoseOf(1, 1.0f + FightMotion::kPunchSeconds + 0.05f).head.y,
              Table(P::boxingStance).head.y + 0.02f);
}

TEST(FightMotion, AKnockDownFlashesBringsTheCrowdUpAndIsCountedOut) {
    FightMotion m;
    m.Observe(Round(3, true, BoxerPunch::Overhand, P::overhand), 0.0f);
    const float calm = m.Excitement(5.0f);
    FightView down = View(P::victory, P::knockedDown, 3);
    down.knockdown = true;
    down.countFrom = 6;  // as the words under the ring count: "... 6, 7, 8, 9, 10!"
    const float t = 5.0f;
    m.Observe(down, t);
    EXPECT_FLOAT_EQ(m.Flash(t), 1.0f);
    EXPECT_GT(m.Flash(t + 0.1f), 0.0f);
    EXPECT_LT(m.Flash(t + 0.1f), 1.0f);
    EXPECT_EQ(m.Flash(t + FightMotion::kFlashSeconds + 0.01f), 0.0f);
    EXPECT_LT(calm, 0.9f);
    EXPECT_FLOAT_EQ(m.Excitement(t + 0.5f), 1.0f);
    // The count: nothing at once, then the words' numbers one at a time up to ten, where it stays; it
    // reaches ten about as the words are read, not seconds after them.
    EXPECT_EQ(m.Count(t), 0);
    std::vector<int> counted;
    float tenAt = 0;
    for (float s = t; s < t + 4.0f; s += 0.01f)
        if (const int c = m.Count(s); counted.empty() ? c > 0 : c != counted.back()) {
            counted.push_back(c);
            if (c == 10) tenAt = s - t;
        }
    EXPECT_EQ(counted, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_GT(tenAt, 1.0f);
    EXPECT_LT(tenAt, 1.6f);
    // The beaten boxer ends on the canvas.
    EXPECT_LT(PoseDistance(m.PoseOf(1, t + 2.0f), Table(P::knockedDown)), 1e-4f);

    // Seen for the first time already down (the screen drawn again later): no flash replayed, the count over.
    FightMotion late;
    late.Observe(down, 9.0f);
    EXPECT_EQ(late.Flash(9.0f), 0.0f);
    EXPECT_EQ(late.Count(9.0f), 10);
}

TEST(FightMotion, TheCountStartsWhereTheKnockDownsWordsStartIt) {
    const std::pair<const char*, int> cases[] = {
        {"DOWN! ... 6, 7, 8, 9, 10! Rocket cannot beat the count!", 6},
        {"AU TAPIS ! ... 6, 7, 8, 9, 10 ! Rocket ne se relève pas à temps !", 6},
        {"Round 3: 8, 9, 10 - out!", 8},  // the round's number is not part of the count
        {"7, 9, 10!", 9},                 // only the numbers climbing to ten
        {"He is down in round 10!", 10},  // ten alone
        {"DOWN! Rocket cannot beat the count!", 1},
        {"", 1},
    };
    for (const auto& [words, from] : cases) EXPECT_EQ(CountFromWords(words), from) << words;

    FightMotion m;
    m.Observe(Round(3, true, BoxerPunch::Overhand, P::overhand), 0.0f);
    FightView down = View(P::victory, P::knockedDown, 3);
    down.knockdown = true;  // words that count nothing: the whole count from one
    m.Observe(down, 1.0f);
    EXPECT_EQ(m.Count(1.0f + FightMotion::kCountDelay), 1);
    EXPECT_EQ(m.Count(20.0f), 10);
}

TEST(FightMotion, TheCardFillsEachRoundAsItIsToldAndANewFightStartsEmpty) {
    FightMotion m;
    m.Observe(Round(2, true, BoxerPunch::Jab, P::jab), 0.0f);  // two rounds already told when first seen
    EXPECT_EQ(m.RoundFill(0, 0.0f), 1.0f);
    EXPECT_EQ(m.RoundFill(1, 0.0f), 1.0f);
    EXPECT_EQ(m.RoundFill(2, 0.0f), 0.0f);
    m.Observe(Round(3, false, BoxerPunch::Jab, P::jab), 1.0f);
    EXPECT_EQ(m.RoundFill(2, 1.0f), 0.0f);
    EXPECT_GT(m.RoundFill(2, 1.0f + FightMotion::kFillSeconds / 2), 0.0f);
    EXPECT_LT(m.RoundFill(2, 1.0f + FightMotion::kFillSeconds / 2), 1.0f);
    EXPECT_EQ(m.RoundFill(2, 1.0f + FightMotion::kFillSeconds), 1.0f);
    EXPECT_EQ(m.RoundsShown(), 3u);

    FightView down = View(P::knockedDown, P::victory, 3);
    down.knockdown = true;
    m.Observe(down, 2.0f);
    // The next fight: nothing told, nobody down.
    m.Observe(View(P::boxingStance, P::boxingStance), 30.0f);
    EXPECT_EQ(m.RoundsShown(), 0u);
    EXPECT_FALSE(m.Knockdown());
    EXPECT_EQ(m.Count(30.0f), 0);
    EXPECT_EQ(m.Impact(0, 30.0f), 0.0f);
}

TEST(FightMotion, MomentumBarsEaseToTheScreensValue) {
    FightMotion m;
    FightView v = View(P::boxingStance, P::boxingStance);
    v.momentum = {0.0f, 1.0f / 3};
    m.Observe(v, 0.0f);
    EXPECT_FLOAT_EQ(m.Momentum(1, 0.0f), 1.0f / 3);  // as it stands when first seen
    v.momentum = {1.0f / 3, 0.0f};
    v.hurt = {false, true};
    m.Observe(v, 1.0f);
    EXPECT_FLOAT_EQ(m.Momentum(0, 1.0f), 0.0f);
    const float mid = m.Momentum(0, 1.0f + FightMotion::kBarSeconds / 2);
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f / 3);
    EXPECT_FLOAT_EQ(m.Momentum(0, 1.0f + FightMotion::kBarSeconds), 1.0f / 3);
    EXPECT_FLOAT_EQ(m.Momentum(1, 1.0f + FightMotion::kBarSeconds), 0.0f);
    // Changed on its way, the bar goes on from where it is.
    v.momentum = {2.0f / 3, 0.0f};
    m.Observe(v, 1.0f + FightMotion::kBarSeconds / 2);
    EXPECT_FLOAT_EQ(m.Momentum(0, 1.0f + FightMotion::kBarSeconds / 2), mid);
    EXPECT_TRUE(m.Hurt(1));
    EXPECT_FALSE(m.Hurt(0));
}

}  // namespace
}  // namespace ringcraft
