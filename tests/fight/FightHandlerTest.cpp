// The fight engine: rounds and results, settlement, tiers and titles, leaving the fight, the quit path.
#include <gtest/gtest.h>

#include <set>

#include "core/Format.h"
#include "fight/FightFixture.h"
#include "platform/Random.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

using R = FightResult;
using S = BoxingStyle;

TEST(FightRules, StyleMatchupsAndGamePlans) {
    // Each style beats one style and is beaten by one; every other pairing is even.
    struct Row {
        // `plans` is compared as a whole array, so the order counts too. In each row the boxer's
        // own style comes first, followed by two others.
        S style, beats, beatenBy;
        std::array<S, 3> plans;
    } rows[] = {
        {S::Powerhouse, S::InFighter, S::Counter_Puncher, {S::Powerhouse, S::Unconventional, S::InFighter}},
        {S::Counter_Puncher, S::Powerhouse, S::OutFighter, {S::Counter_Puncher, S::OutFighter, S::Textbook}},
        {S::OutFighter,
         S::Counter_Puncher,
         S::Unconventional,
         {S::OutFighter, S::Counter_Puncher, S::Textbook}},
        {S::InFighter, S::Textbook, S::Powerhouse, {S::InFighter, S::Powerhouse, S::Unconventional}},
        {S::Unconventional, S::OutFighter, S::Textbook, {S::Unconventional, S::InFighter, S::Powerhouse}},
        {S::Textbook, S::Unconventional, S::InFighter, {S::Textbook, S::Counter_Puncher, S::OutFighter}},
    };
    for (const Row& r : rows) {
        // The cast relies on the six styles being numbered 0 to 5. With six rows this checks all
        // 36 pairings, a style against itself included.
        for (int o = 0; o < 6; ++o) {
            const S other = static_cast<S>(o);
            // Powerhouse, for example, expects 0.05 against InFighter, -0.05 against
            // Counter_Puncher and 0 against the other four. The comparison is exact, so StyleBonus
            // has to return these very float values and not a sum that comes close.
            const float expected = other == r.beats ? 0.05f : other == r.beatenBy ? -0.05f : 0.0f;
            EXPECT_EQ(FightHandler::StyleBonus(r.style, other), expected) << ToString(r.style) << " v " << o;
        }
        Boxer b;
        b.Style = r.style;
        EXPECT_EQ(b.AlternativeStyles(), r.plans) << ToString(r.style);
    }
}

TEST(FightRules, RandomPunchKeepsCoversApart) {
    // A fixed seed makes the 800 draws the same on every run, so a rare punch cannot be missed by
    // chance on one run and found on another.
    Random random(7);
    SetFightRandom(&random);
    std::set<BoxerPunch> plain, covered;
    for (int i = 0; i < 400; ++i) {
        plain.insert(FightHandler::RandomPunch(false));
        covered.insert(FightHandler::RandomPunch(true));
    }
    // The engine was given a pointer to a local object, so it has to be cleared before this
    // function returns or later tests would draw from a dead generator.
    SetFightRandom(nullptr);
    EXPECT_EQ(plain.size(), 8u);
    // The set is ordered, so this reads the highest plain punch. The covers are numbered after
    // Straight, which means a cover drawn without cover would show up here.
    EXPECT_EQ(*plain.rbegin(), BoxerPunch::Straight);
    EXPECT_EQ(covered,
              (std::set<BoxerPunch>{BoxerPunch::coverUp, BoxerPunch::coverDown, BoxerPunch::leanBack}));
}

// Leaves `withScreen` at false, so these tests run the engine without a fight screen.
class FightHandlerTest : public FightFixture {};

TEST_F(FightHandlerTest, StartIgnoresAFightThatIsNotBookedAndResetsOnStart) {
    Fight stray = Book();
    // Book returns a copy. Moving its time leaves the real booking untouched and makes a fight
    // that matches no upcoming one.
    stray._timeToHappen += 1;
    engine->StartFight(&stray, {});
    engine->StartFight(nullptr, {});
    EXPECT_FALSE(engine->CurrentlyFighting);
    EXPECT_EQ(engine->CurFight(), nullptr);

    const Fight booked = pd().UpcomingFights().back();
    // Set to something other than 0 first, so that the check on CurStyle below proves StartFight
    // resets the plan.
    engine->SetFightStyle(2);
    engine->StartFight(&booked, {});
    EXPECT_TRUE(engine->CurrentlyFighting);
    ASSERT_NE(engine->CurFight(), nullptr);
    EXPECT_EQ(*engine->CurFight(), booked);
    EXPECT_EQ(engine->CurStyle(), 0);
    EXPECT_EQ(engine->PlayerBoxerStartRank, RankHandler::GetRankFromBoxer(P()));
    // An unranked boxer has the rank just past the end of the table: in a division of 20 ranks
    // that would be 21.
    EXPECT_EQ(engine->isUnranked, engine->PlayerBoxerStartRank ==
                                      RankHandler::AmountOfRanksInDivision(P().Weight, P().LevelOfBoxer) + 1);
    EXPECT_EQ(engine->PlayerBoxerStartLevel, P().LevelOfBoxer);
    EXPECT_EQ(game().sound().CallNames().back(), "PlayCrowdBeforeSound");
}

struct PatternCase {
    // When false, the preference is left unset and the rule that the first fight is won stays in
    // force, whatever the rigging says.
    bool firstFightDone;
    const char* pattern;  // the rigged rounds
    // Can be shorter than `pattern`, because FightPattern stops once the result is decided, and
    // can differ from it in a first fight.
    const char* fought;   // the rounds recorded
    R result;
};

class FightPatternTest : public FightFixture, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(FightPatternTest, DecidesAndSettlesOnce) {
    const PatternCase c = GetParam();
    BookAndStart(c.firstFightDone);
    // Copied while the result is still Waiting, since settling moves the record out of the
    // upcoming fights.
    const Fight booked = *engine->CurFight();
    const std::int32_t cashBefore = pd().Cash();
    const std::int32_t winsBefore = P().Wins, lostBefore = P().Losts;

    FightPattern(c.pattern);

    std::string fought;
    for (bool won : engine->RoundResults()) fought += won ? 'W' : 'L';
    EXPECT_EQ(fought, c.fought);
    EXPECT_EQ(engine->CurFight()->Result, c.result);
    EXPECT_FALSE(engine->ResultFound());

    // Settled: moved to the past with its event, purse paid, records updated.
    EXPECT_TRUE(pd().UpcomingFights().empty());
    ASSERT_EQ(pd().PastFights().size(), 1u);
    // `booked` still says Waiting, so this equality does not depend on the result. That is why the
    // result is checked separately on the next line.
    EXPECT_EQ(pd().PastFights()[0], booked);
    EXPECT_EQ(pd().PastFights()[0].Result, c.result);
    EXPECT_TRUE(pd().UpcomingEvents().empty());
    ASSERT_EQ(pd().PastEvents().size(), 1u);
    EXPECT_EQ(pd().PastEvents()[0].mainFight().Result, c.result);
    const bool won = c.result == R::Win || c.result == R::WinKO;
    Fight record = booked;
    // Both sides are paid: the winner's boxer brings the full purse and a beaten one the losing
    // purse. Cash was read after booking, so the difference holds nothing but the settlement.
    EXPECT_EQ(pd().Cash() - cashBefore, won ? record.Purse() : record.LosingPurse());
    EXPECT_EQ(P().Wins - winsBefore, won ? 1 : 0);
    EXPECT_EQ(P().Losts - lostBefore, won ? 0 : 1);

    // A later call changes nothing.
    const std::int32_t cashAfter = pd().Cash();
    // The result is already decided here. If RunRound settled again, the purse would be paid twice
    // and a second past fight would appear.
    engine->RunRound(true);
    EXPECT_EQ(pd().Cash(), cashAfter);
    EXPECT_EQ(pd().PastFights().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rounds, FightPatternTest,
                         ::testing::Values(PatternCase{false, "LLLLLLL", "WWW", R::WinKO},
                                           PatternCase{true, "WWW", "WWW", R::WinKO},
                                           PatternCase{true, "LLL", "LLL", R::LoseKO},
                                           PatternCase{true, "WLWLWLW", "WLWLWLW", R::Win},
                                           PatternCase{true, "LWLWLWL", "LWLWLWL", R::Lose},
                                           PatternCase{true, "WWLWLLL", "WWLWLLL", R::LoseKO}));

struct TierCase {
    BoxingLevel player, opponent;
    const char* pattern;
    BoxingLevel playerAfter;
};

class FightTierTest : public FightFixture, public ::testing::WithParamInterface<TierCase> {};

TEST_P(FightTierTest, PlayerTakesTheOpponentsTier) {
    const TierCase c = GetParam();
    game().prefs().SetInt("isFirstFight", 1);
    // An opponent of the wanted tier that holds no title.
    std::size_t index = 0;
    const auto opponents = Opponents();
    // Champions are skipped because a title changing hands would follow other rules than the plain
    // change of tier tested here.
    while (index < opponents.size() &&
           (opponents[index].LevelOfBoxer != c.opponent ||
            RankHandler::GetChampId(opponents[index].Weight, opponents[index].LevelOfBoxer) ==
                opponents[index].ID))
        ++index;
    ASSERT_LT(index, opponents.size());
    const Fight f = Book(true, 0, index);
    // Has to follow Book, which signs the boxer and sets the ids that P() and O() look up. Sharing
    // a weight puts both boxers in the same division.
    P().Weight = O().Weight;
    P().LevelOfBoxer = c.player;
    // Read before the fight, so that the last check can show a tier change alone leaves the
    // opponent's table with the same champion.
    const std::int32_t champ = RankHandler::GetChampId(O().Weight, c.opponent);
    engine->StartFight(&f, {});
    FightPattern(c.pattern);
    EXPECT_EQ(P().LevelOfBoxer, c.playerAfter);
    EXPECT_EQ(O().LevelOfBoxer, c.opponent);
    EXPECT_EQ(RankHandler::GetChampId(O().Weight, c.opponent), champ);
}

// The move works in both directions: a National boxer who beats a Continental one goes up, and a
// Continental boxer who loses to a National one goes down. With equal tiers nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Tiers, FightTierTest,
    ::testing::Values(TierCase{BoxingLevel::National, BoxingLevel::Continental, "WWW",
                               BoxingLevel::Continental},
                      TierCase{BoxingLevel::Continental, BoxingLevel::National, "LLL", BoxingLevel::National},
                      TierCase{BoxingLevel::Domestic, BoxingLevel::Domestic, "WWW", BoxingLevel::Domestic}));

class FightTitleTest : public FightFixture {
  protected:
    // Books the player's boxer against the champion of the first table that has one.
    void BookAgainstChampion(bool aboveDomestic = false) {
        game().prefs().SetInt("isFirstFight", 1);
        const auto opponents = Opponents();
        for (std::size_t i = 0; i < opponents.size(); ++i) {
            if (RankHandler::GetChampId(opponents[i].Weight, opponents[i].LevelOfBoxer) != opponents[i].ID)
                continue;
            // Domestic is the lowest tier, so a test that needs a tier below the champion's has to
            // pass over it.
            if (aboveDomestic && opponents[i].LevelOfBoxer == BoxingLevel::Domestic) continue;
            booked = Book(true, 0, i);
            // Weight and tier are copied so that the player's boxer stands in the very table whose
            // title the opponent holds.
            P().Weight = O().Weight;
            P().LevelOfBoxer = O().LevelOfBoxer;
            return;
        }
        FAIL() << "no champion among the computer boxers";
    }
    // Kept as a member because the tests hand its address to StartFight after the helper has
    // returned.
    Fight booked;
};

TEST_F(FightTitleTest, BeatingTheChampionTakesTheTitle) {
    BookAgainstChampion();
    engine->StartFight(&booked, {});
    FightPattern("WWW");
    EXPECT_EQ(RankHandler::GetChampId(P().Weight, P().LevelOfBoxer), playerId);
}

TEST_F(FightTitleTest, ChampionLosingInItsTierHandsTheTitleOver) {
    BookAgainstChampion();
    // Takes the title from the computer champion before the start, so the loss has something to
    // hand back. It must come after the helper has set the weight and tier, which pick the table.
    RankHandler::SetAsChamp(P());
    ASSERT_EQ(RankHandler::GetChampId(P().Weight, P().LevelOfBoxer), playerId);
    engine->StartFight(&booked, {});
    FightPattern("LLL");
    EXPECT_EQ(RankHandler::GetChampId(P().Weight, P().LevelOfBoxer), opponentId);
}

TEST_F(FightTitleTest, ChampionOfTheOpponentsTierLosingFromBelowSendsTheWinnerDown) {
    BookAgainstChampion(true);
    const BoxingLevel top = O().LevelOfBoxer;
    ASSERT_NE(top, BoxingLevel::Domestic);
    // Tiers are numbered from the top down, so adding one gives the next lower tier.
    const auto below = static_cast<BoxingLevel>(static_cast<int>(top) + 1);
    // The order matters: the title goes to the boxer's current tier, and only then is the boxer
    // lowered. The other way round would make it champion of the lower table.
    RankHandler::SetAsChamp(P());  // champion of the opponent's table
    P().LevelOfBoxer = below;
    engine->StartFight(&booked, {});
    FightPattern("LLL");
    EXPECT_EQ(P().LevelOfBoxer, top);
    // The two boxers swap tiers: the beaten champion takes the opponent's tier, while the winner
    // drops to the lower one and holds the title there.
    EXPECT_EQ(O().LevelOfBoxer, below);
    EXPECT_EQ(RankHandler::GetChampId(O().Weight, below), opponentId);
}

// One seeded fight, each line worked out from the draws in the engine's order.
class SeededFightTest : public FightFixture {
  protected:
    void SetUp() override {
        // Must be set before the base SetUp, which builds the screen only if the flag is already
        // true.
        withScreen = true;
        FightFixture::SetUp();
    }
};

TEST_F(SeededFightTest, CommentaryHitsAndResultFollowTheDraws) {
    game().prefs().SetInt("isFirstFight", 1);
    const Fight f = Book();
    P().Style = S::Powerhouse;
    O().Style = S::InFighter;  // Powerhouse beats InFighter: +0.05
    SetStats(P(), 60.0f);
    SetStats(O(), 62.0f);
    // Lowered to bring in both kinds of round. Without equipment d is 40 / (40 + 62), about 0.39,
    // and r2 runs up to 0.6, so roughly two rounds in three are covers.
    P()._defense = 40.0f;
    engine->StartFight(&f, {});
    // Copied after StartFight, so any draw made while starting is already behind it. Being a copy,
    // it can run ahead without moving the engine's own generator.
    Random mirror = *game().platform().random;
    LanguageHandler& lang = game().language();

    const float pAll = P().AllStatsWithEquipment(), oAll = O().AllStatsWithEquipment();
    const float s = pAll / (pAll + oAll);
    const float d = P().DefenseWithEquipment() / (P().DefenseWithEquipment() + O().DefenseWithEquipment());
    const char* plainNames[8] = {"Jab",        "Jab To Body", "Jab To Body", "Left Hook",
                                 "Right Hook", "Uppercut",    "Overhand",    "Straight"};
    const char* coverNames[3] = {"Jab", "Uppercut", "Straight"};  // coverUp, coverDown, leanBack

    std::vector<std::string> lines;
    std::vector<std::optional<bool>> hits;
    std::vector<BoxerPunch> punches;
    std::vector<int> swings;
    int won = 0, rounds = 0, winRun = 0, loseRun = 0;
    R result = R::Waiting;
    while (result == R::Waiting) {
        // Each round takes five draws: winner, cover, punch, template and phrase. Adding, dropping
        // or swapping one shifts every later value, so this loop must change together with the
        // engine.
        const float r1 = mirror.Range(0.2f, 0.75f);
        const float r2 = mirror.Range(0.0f, 0.6f);
        const bool cover = r2 <= d;
        // With s at 0.48 the limit is 0.53: a draw of 0.50 wins thanks to the plan, one of 0.45
        // would have won anyway, and one of 0.60 loses.
        const bool playerWins = r1 <= s + 0.05f;
        // The upper bound is left out: covers are 8 to 10 and plain punches 0 to 7, matching the
        // sizes of the two name tables.
        const int p = cover ? mirror.Range(8, 11) : mirror.Range(0, 8);
        const int t = mirror.Range(1, 13);
        const int n = mirror.Range(0, 36);
        // Odd rounds read the first twelve lines, even rounds the second; the phrase folds the draw onto
        // 1..18, the heavy punches' other half onto their own six.
        const std::string templateKey =
            (rounds % 2 == 0 ? "round.description" : "round.later") + std::to_string(t);
        // For n = 25 the fold gives 7: an uppercut then reads punch.big1 (7 % 6), a jab
        // punch.description7. For n = 0 it gives 18, so a heavy punch reads punch.big0. A heavy
        // punch with n from 1 to 18 uses the ordinary phrase.
        const int folded = n == 0 ? 18 : n > 18 ? n - 18 : n;
        const bool heavy = !cover && (p == 5 || p == 6);
        const std::string phraseKey = (n == 0 || n > 18) && heavy
                                          ? "punch.big" + std::to_string(folded % 6)
                                          : "punch.description" + std::to_string(folded);
        const std::string winner = playerWins ? P().NickName : O().NickName;
        const std::string loser = playerWins ? O().NickName : P().NickName;
        lines.push_back(FormatComposite(
            lang.GetText(templateKey),
            {winner, loser, lang.GetText(phraseKey), cover ? coverNames[p - 8] : plainNames[p], rounds + 1}));
        hits.push_back(playerWins);
        punches.push_back(static_cast<BoxerPunch>(p));
        // The plan won the round when the draw would have lost it without the plan's bonus.
        swings.push_back(playerWins && r1 > s ? 1 : 0);
        ++rounds;
        won += playerWins;
        winRun = playerWins ? winRun + 1 : 0;
        loseRun = playerWins ? 0 : loseRun + 1;
        // The knock-out checks come after the count so that they overrule it when the third
        // straight round is also the seventh.
        if (rounds >= 7) result = won < 4 ? R::Lose : R::Win;
        if (winRun >= 3) result = R::WinKO;
        if (loseRun >= 3) result = R::LoseKO;
    }
    // The closing line costs one more draw, from four texts on points or three for a knock-out.
    // The knock-out set depends on the round and the winner: a win in round 3 gives 4, even, so
    // ko.later; a loss in round 3 stays odd, so ko.result.
    if (result == R::Win || result == R::Lose)
        lines.push_back(FormatComposite(lang.GetText("decision.result" + std::to_string(mirror.Range(0, 4))),
                                        {result == R::Win ? P().NickName : O().NickName}));
    else
        lines.push_back(FormatComposite(
            lang.GetText(((rounds + (result == R::WinKO ? 1 : 0)) % 2 == 0 ? "ko.later" : "ko.result") +
                         std::to_string(mirror.Range(0, 3))),
            {result == R::WinKO ? P().NickName : O().NickName,
             result == R::WinKO ? O().NickName : P().NickName, rounds}));
    // The closing line belongs to no round, yet it gets an entry in both lists, which keeps them
    // as long as the list of lines.
    hits.push_back(std::nullopt);
    punches.push_back(BoxerPunch::Uppercut);

    const std::string pNick = P().NickName;
    while (engine->CurFight()->Result == R::Waiting) engine->RunRound(true);
    EXPECT_EQ(engine->CurFight()->Result, result);
    const std::vector<std::string> queued(engine->FightTexts().begin(), engine->FightTexts().end());
    EXPECT_EQ(queued, lines);
    EXPECT_EQ(std::vector<std::optional<bool>>(screen->playerHit.begin(), screen->playerHit.end()), hits);
    // What the screens are told of each round is what was drawn.
    ASSERT_EQ(engine->Rounds().size(), swings.size());
    // Runs over the rounds only, so the empty last entry of `hits` is never dereferenced.
    for (std::size_t i = 0; i < swings.size(); ++i) {
        const FightHandler::RoundRecord& r = engine->Rounds()[i];
        EXPECT_EQ(r.playerWon, *hits[i]) << i;
        EXPECT_EQ(r.punch, punches[i]) << i;
        EXPECT_FLOAT_EQ(r.planEdge, 0.05f) << i;
        EXPECT_EQ(r.planSwing, swings[i]) << i;
    }
    EXPECT_EQ(std::vector<BoxerPunch>(screen->punchType.begin(), screen->punchType.end()), punches);
    EXPECT_FALSE(screen->GamePlanButtonActive());
    // The bells: three once before the first round, one at the result.
    const auto& channels = game().sound().Channels();
    EXPECT_EQ(channels.at("TheeBells"), SoundClip::ThreeBells);
    EXPECT_EQ(channels.at("SingleBell"), SoundClip::SingleBell);
    // The channel shows which clip was played but not how often, so the calls are counted as well.
    int bells = 0;
    for (const SoundCall& call : game().sound().Calls()) bells += call.channel == "TheeBells";
    EXPECT_EQ(bells, 1);
}

TEST_F(FightHandlerTest, LeavingAMainFightPaysSponsorsAndOffersTheAd) {
    BookAndStart();
    pd().SetSponsorLevel(10);
    FightPattern("WWW");
    std::int32_t payouts = 0;
    for (const Sponsor& s : gh().CurrentSponsors()) payouts += s.fightPayout * 10;
    ASSERT_GT(payouts, 0);
    // Read after the deciding round, when the purse is already in the cash, so the rise measured
    // below is the sponsors' money alone.
    const std::int32_t cash = pd().Cash();
    const std::int32_t purse = engine->CurFight()->Purse();

    engine->FinishFight();
    EXPECT_EQ(finishActions, 1);
    EXPECT_EQ(pd().Cash() - cash, payouts);
    EXPECT_TRUE(game().prefs().HasKey("isFirstFight"));
    EXPECT_EQ(engine->FightCount(), 1);
    EXPECT_TRUE(engine->CurrentlyFighting);  // the event review clears it
    DialogPopup* top = FindDialog(DialogKind::Question);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Message.text, game().language().GetText("text.doubleAds"));
    top->ContinueButton.Press();
    // Accepting the offer sends a request for twice the purse to the ad layer.
    EXPECT_EQ(ads().Requests(), std::vector<std::int32_t>{2 * purse});
}

TEST_F(FightHandlerTest, EveryThirdMainFightOffersTheFixedAd) {
    // Starts at two so that leaving this one fight makes the count three, which brings the fixed
    // offer of 1000 in place of the doubled purse.
    engine->SetFightCount(2);
    BookAndStart();
    FightPattern("LLL");
    engine->FinishFight();
    EXPECT_EQ(engine->FightCount(), 3);
    DialogPopup* top = FindDialog(DialogKind::Question);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Message.text, game().language().GetText("popup.query02"));
    top->ContinueButton.Press();
    EXPECT_EQ(ads().Requests(), std::vector<std::int32_t>{1000});
}

TEST_F(FightHandlerTest, LeavingAnUndercardEndsTheFightWithoutOffers) {
    // The second argument books an undercard: leaving it clears CurrentlyFighting at once and does
    // not add to the count that leads to the fixed ad.
    BookAndStart(true, false);
    FightPattern("WWW");
    engine->FinishFight();
    EXPECT_FALSE(engine->CurrentlyFighting);
    EXPECT_EQ(engine->FightCount(), 0);
    EXPECT_EQ(FindDialog(DialogKind::Question), nullptr);
}

TEST_F(FightHandlerTest, QuitSettlesAnAutomaticFightOnce) {
    BookAndStart();
    Rig(true);
    engine->RunRound(true);
    // One round is not enough for a result, so nothing has been paid yet and the whole purse falls
    // into the difference below.
    const std::int32_t cash = pd().Cash();
    const std::int32_t purse = engine->CurFight()->Purse();
    // Marks the fight as running by itself. Quit then plays the two rounds still missing, and
    // since the rigged stats remain, they complete three wins in a row.
    engine->OnFighting = true;
    game().Quit();
    EXPECT_EQ(engine->CurFight()->Result, R::WinKO);
    EXPECT_EQ(engine->RoundResults().size(), 3u);
    EXPECT_EQ(pd().Cash() - cash, purse);
    EXPECT_EQ(pd().PastFights().size(), 1u);
}

TEST_F(FightHandlerTest, QuitLeavesAFightThatWasNeverWatched) {
    BookAndStart();
    game().Quit();
    // Quitting must not decide a fight of which no round was played.
    EXPECT_EQ(engine->CurFight()->Result, R::Waiting);
    EXPECT_TRUE(engine->RoundResults().empty());
}

TEST_F(FightHandlerTest, AutomaticModeRunsARoundEveryInterval) {
    BookAndStart();
    Rig(true);
    engine->StartNextFightAfterInterval();
    EXPECT_EQ(engine->RoundResults().size(), 1u);  // at once
    // Together with the next step this pins the interval: nothing new after 2.0 seconds, a second
    // round by 2.15.
    game().Advance(2.0);
    EXPECT_EQ(engine->RoundResults().size(), 1u);
    game().Advance(0.15);
    EXPECT_EQ(engine->RoundResults().size(), 2u);
    engine->StopAllTheRoutines();
    // Long enough for another round if the routine were still running, and two wins have not yet
    // decided the fight, so the unchanged count comes from the stop.
    game().Advance(5.0);
    EXPECT_EQ(engine->RoundResults().size(), 2u);
}

}  // namespace
}  // namespace ringcraft::testing
