// What a decided fight does to a boxer: record, streaks, statistic and follower gains, popularity, ranking
// points.
#include <algorithm>
#include <cmath>

#include "core/Boxer.h"
#include "core/GameHandler.h"
#include "core/Staff.h"
#include "economy/UnloackCardList.h"
#include "fight/FightRandom.h"
#include "platform/Random.h"
#include "rankings/RankData.h"
#include "rankings/RankHandler.h"

namespace ringcraft {

namespace {

// Round to a whole number, halves to even (the default rounding mode).
std::int32_t RoundEven(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// Halves go to even here too, so half of 0.01 becomes 0.00, which matters to AddPopularity.
float Round2(float v) { return std::nearbyint(v * 100.0f) / 100.0f; }

// 100 / rank; a rank of 0 never comes from the ranking rules, but must not divide by zero.
std::int32_t Share(std::int32_t rank) { return rank > 0 ? 100 / rank : 0; }

PRManager SelectedPRManager() { return GameHandler::Instance()->Cards().CurrentSelectedPRManager(); }

// Rows of the gain tables: the gap (or the lowest gap of the row) and the value per result.
struct GapRow {
    // The opponent's rank minus the boxer's own, so a negative gap means an opponent who stands
    // higher, and the rows pay more for beating one.
    std::int32_t gap;
    std::int32_t win, lose, winKO, loseKO;
};

// Rows ordered by gap; a gap below the first row uses the first, above the last uses the last, and a gap
// between two rows uses the lower row (rows "3, 4" and the like).
std::int32_t LookUp(const GapRow* rows, std::size_t count, FightResult result, std::int32_t gap) {
    // The -1 for equal ranks goes on through the callers' arithmetic: it yields no statistic
    // points, but counts as a tenth of a follower lost before the multipliers.
    if (result == FightResult::Waiting || gap == 0) return -1;
    const GapRow* row = &rows[0];
    // Keeps the last row that does not exceed the gap, so the rows must stay in ascending order. A
    // gap of 4 in the statistic table ends on row 3, and a gap of 25 on row 10.
    for (std::size_t i = 0; i < count; ++i)
        if (rows[i].gap <= gap) row = &rows[i];
    switch (result) {
        case FightResult::Win:
            return row->win;
        case FightResult::Lose:
            return row->lose;
        case FightResult::WinKO:
            return row->winKO;
        case FightResult::LoseKO:
            return row->loseKO;
        default:
            return -1;
    }
}

// Points to share out among the six statistics, before the card level's multiplier.
constexpr GapRow kStatRows[] = {
    {-10, 20, 4, 25, 2}, {-9, 15, 3, 20, 1}, {-8, 14, 3, 18, 1}, {-7, 12, 3, 16, 1}, {-6, 11, 3, 15, 1},
    {-5, 10, 2, 14, 1},  {-4, 10, 2, 13, 1}, {-3, 9, 2, 12, 1},  {-2, 8, 2, 11, 1},  {-1, 7, 2, 10, 1},
    {1, 7, 1, 10, 1},    {2, 6, 1, 9, 0},    {3, 6, 1, 8, 0},    {5, 5, 1, 7, 0},    {6, 4, 1, 6, 0},
    {8, 3, 1, 5, 0},     {10, 2, 0, 4, 0},
};

// Ten times the followers actually meant, because PopularityCalculation takes a tenth: 30000
// stands for 3000.
constexpr GapRow kFollowerRows[] = {
    {-10, 30000, 700, 50000, 300}, {-9, 25000, 600, 40000, 200}, {-8, 22000, 500, 32000, 150},
    {-7, 20000, 400, 28000, 100},  {-6, 15000, 300, 22000, 50},  {-5, 10000, 250, 15000, 0},
    {-4, 6000, 200, 10000, 0},     {-3, 4000, 150, 6000, 0},     {-2, 3000, 100, 4000, 0},
    {-1, 2000, 100, 3000, 0},      {1, 1800, 50, 2400, 0},       {2, 1400, 0, 1900, -50},
    {3, 1200, 0, 1700, -50},       {4, 900, 0, 1400, -100},      {5, 700, 0, 1000, -200},
    {6, 500, 0, 700, -250},        {7, 250, -50, 450, -300},     {8, 200, -100, 400, -350},
    {9, 150, -150, 300, -400},     {10, 100, -200, 300, -500},
};

// The PR manager's multiplier for a follower value above 20.
float FollowerMultiplier(std::int32_t f) {
    // Values of 20 or less are the caller's business. As the result is multiplied by the value
    // itself, the bands step sharply: 30 gives 36, and 31 gives 55.8.
    if (f <= 30) return 1.2f;
    if (f <= 40) return 1.8f;
    if (f <= 50) return 2.2f;
    if (f <= 60) return 3.0f;
    if (f <= 70) return 4.5f;
    if (f <= 80) return 5.2f;
    if (f <= 90) return 6.0f;
    return 8.0f;
}

// Resets the boxer's points entry, when it has one, to 100 / rank in the ranking store (saved by the
// AddPoints / TakePoints that follows).
void ResetPointsEntry(std::int32_t boxerId, std::int32_t rank) {
    RankData& data = RankHandler::Data();
    // Works on a copy, so the change only counts once it is set back below.
    auto points = data.BoxerPointsDictionary();
    auto it = points.find(boxerId);
    if (it == points.end()) return;
    it->second = Share(rank);
    data.SetBoxerPointsDictionary(points);
}

}  // namespace

// Applies one decided fight to this boxer. Each case first updates record and streak, then gains,
// popularity, ranking points and injury risk, and the streak rules and the save follow for all
// results. Waiting should not be passed: it skips the cases, yet the fight count still goes up.
void Boxer::UseFight(FightResult fight, std::int32_t opponentRank, bool isPlayer, const Boxer& oppoBoxer) {
    // The adjusted rank serves only the gain tables; the ranking points below use the real one. An
    // opponent ranked 20 counts as 5 from a higher tier and as 35 from a lower one. A result below
    // 1 is harmless, as the tables end at their first row.
    std::int32_t a = opponentRank;
    if (Buyable && !FightEngineIsUnranked()) {
        // A lower BoxingLevel value is a higher tier.
        if (oppoBoxer.LevelOfBoxer < LevelOfBoxer)
            a = opponentRank - 15;
        else if (oppoBoxer.LevelOfBoxer > LevelOfBoxer)
            a = opponentRank + 15;
    }
    // The rank before the fight, taken before any points change, because the ranking points are
    // worked out from the old standing.
    const std::int32_t p = RankHandler::GetRankFromBoxer(*this);
    if (isPlayer) Train();

    switch (fight) {
        case FightResult::Win:
            Wins += 1;
            WinStreak += 1;
            LoseStreak = 0;
            // Must come before AddPoints: it looks up the boxer's rank itself, and new points
            // could already have moved it.
            GetBoxerCardLevel(FightResult::Win, a);
            AddPopularity(0.01f);
            RankHandler::AddPoints(*this, CalculateWinRankPoints(p, opponentRank, oppoBoxer));
            InjuryPreventionCalculation(0.04f);
            UpdatePromoterFollowersByPrmanager(1.2f, isPlayer);
            break;
        case FightResult::Lose:
            Losts += 1;
            WinStreak = 0;
            LoseStreak += 1;
            GetBoxerCardLevel(FightResult::Lose, a);
            // Losses are taken off in full, while the gains through AddPopularity depend on the
            // boxer's personality.
            SetPopularity(_popularity - 0.03f);
            RankHandler::TakePoints(*this, CalculateLooseRankPoints(p, 1, oppoBoxer));
            InjuryPreventionCalculation(0.075f);
            UpdatePromoterFollowersByPrmanager(0.4f, isPlayer);
            break;
        case FightResult::WinKO:
            Wins += 1;
            KOs += 1;
            WinStreak += 1;
            LoseStreak = 0;
            GetBoxerCardLevel(FightResult::WinKO, a);
            AddPopularity(0.03f);
            RankHandler::AddPoints(*this, CalculateWinRankPoints(p, opponentRank, oppoBoxer));
            InjuryPreventionCalculation(0.02f);
            UpdatePromoterFollowersByPrmanager(1.4f, isPlayer);
            break;
        case FightResult::LoseKO:
            Losts += 1;
            LoseKOs += 1;
            WinStreak = 0;
            LoseStreak += 1;
            GetBoxerCardLevel(FightResult::LoseKO, a);
            SetPopularity(_popularity - 0.05f);
            RankHandler::TakePoints(*this, CalculateLooseRankPoints(p, 1, oppoBoxer));
            InjuryPreventionCalculation(0.075f);
            UpdatePromoterFollowersByPrmanager(0.2f, isPlayer);
            break;
        case FightResult::Waiting:
            break;
    }

    Fights += 1;
    // The streaks already include this fight, so the bonus falls on wins 5, 10, 15 and so on. The
    // test above zero is needed because 0 % 5 is 0 as well.
    if (WinStreak > 0 && WinStreak % 5 == 0) AddPopularity(0.05f);
    if (LoseStreak > 0 && LoseStreak % 3 == 0) SetPopularity(_popularity - 0.1f);
    // An injury has saved the boxer part-way; this save brings in what changed after it.
    SaveBoxer();
}

void Boxer::GetBoxerCardLevel(FightResult fightResult, std::int32_t opponentBoxerRank) {
    const CardLevel c = cardLevel;
    std::int32_t g = opponentBoxerRank - RankHandler::GetRankFromBoxer(*this);
    // Unranked fights keep the gap within -4 and 1, so a gap of -12 pays a win like -4, with 10
    // statistic points instead of 20.
    if (FightEngineIsUnranked()) g = std::clamp(g, -4, 1);
    StatCalculation(fightResult, c, g);
    PopularityCalculation(fightResult, c, g);
}

void Boxer::StatCalculation(FightResult fightResult, CardLevel cardlevel, std::int32_t diffRank) {
    // A Hall of Famer's win at a gap of -8 gives 14 * 1.25 = 17.5, rounded to 18; at -5 it gives
    // 12.5, rounded to 12.
    float x = static_cast<float>(GetStatPoint(fightResult, diffRank));
    switch (cardlevel) {
        case CardLevel::Journeyman:
            x *= 0.8f;
            break;
        case CardLevel::Prospect:
            x *= 1.0f;
            break;
        case CardLevel::Champion:
            x *= 1.15f;
            break;
        case CardLevel::HallOfFamer:
            x *= 1.25f;
            break;
        default:
            x *= 0.0f;
            break;
    }
    SetStat(RoundEven(x));
}

std::int32_t Boxer::GetStatPoint(FightResult fightResult, std::int32_t diffRank) {
    return LookUp(kStatRows, std::size(kStatRows), fightResult, diffRank);
}

void Boxer::SetStat(std::int32_t temp) {
    if (!Buyable) return;  // computer promoters' boxers never gain statistics
    const auto d = RandomlyDivided(temp);
    _power += static_cast<float>(d[0]);
    _technique += static_cast<float>(d[1]);
    _defense += static_cast<float>(d[2]);
    _speed += static_cast<float>(d[3]);
    _stamina += static_cast<float>(d[4]);
    _chin += static_cast<float>(d[5]);
    // The stored total must be renewed whenever a base statistic changes.
    overallStat = AllStats();
}

// Splits the points at random without losing any: the six counters add up to statPoint, and zero
// or less gives all zeros. 16 points put 2 in each counter and leave 4 to be drawn; 6 or fewer are
// drawn entirely.
std::array<std::int32_t, 6> Boxer::RandomlyDivided(std::int32_t statPoint) {
    std::array<std::int32_t, 6> counters{};
    if (statPoint <= 0) return counters;
    if (statPoint > 6) {
        for (auto& c : counters) c = statPoint / 6;
        statPoint %= 6;
    }
    Random& random = FightRandom();
    for (int i = 0; i < 5 && statPoint > 0; ++i) {
        // Each draw takes from what the earlier ones left, so the first counters tend to get more
        // of the remainder.
        const int r = random.Range(0, statPoint + 1);  // 0..statPoint inclusive
        counters[i] += r;
        statPoint -= r;
    }
    // The last counter, which SetStat gives to the chin, takes whatever is left and so keeps the
    // sum right.
    counters[5] += statPoint;
    return counters;
}

// Unlike SetStat, this applies to boxers that are not Buyable too. It does not save the boxer.
void Boxer::FunctionToAddStat(float tempValue) {
    _chin += tempValue;
    _power += tempValue;
    _speed += tempValue;
    _technique += tempValue;
    _defense += tempValue;
    _stamina += tempValue;
    overallStat = AllStats();
}

// Turns the table value into followers: a tenth of it, plus the PR manager's bonus, times the card
// level. A win at a gap of -5 with a boxingFollowers value of 50 gives 1000 + 132 = 1132, and a
// Champion's factor of 5 makes it 5660. The bonus is added first, so the card level multiplies it
// too.
void Boxer::PopularityCalculation(FightResult fightResult, CardLevel cardlevel, std::int32_t diffRank) {
    float x = 0.1f * static_cast<float>(GetPopularity(fightResult, diffRank));
    switch (fightResult) {
        case FightResult::Win:
            x = UpdateBoxerFollowersByPRManager(x, 1.2f);
            break;
        case FightResult::Lose:
            x = UpdateBoxerFollowersByPRManager(x, 0.35f);
            break;
        case FightResult::WinKO:
            x = UpdateBoxerFollowersByPRManager(x, 1.4f);
            break;
        case FightResult::LoseKO:
            x = UpdateBoxerFollowersByPRManager(x, 0.2f);
            break;
        case FightResult::Waiting:
            break;
    }
    switch (cardlevel) {
        case CardLevel::Journeyman:
            x *= 0.9f;
            break;
        case CardLevel::Prospect:
            x *= 1.0f;
            break;
        case CardLevel::Champion:
            x *= 5.0f;
            break;
        case CardLevel::HallOfFamer:
            x *= 11.0f;
            break;
        default:
            x *= 0.0f;
            break;
    }
    SetPopuLarity(x);
}

std::int32_t Boxer::GetPopularity(FightResult fightResult, std::int32_t diffRank) {
    return LookUp(kFollowerRows, std::size(kFollowerRows), fightResult, diffRank);
}

float Boxer::UpdateBoxerFollowersByPRManager(float _tempPoint, float offset) {
    const std::int32_t f = SelectedPRManager().boxingFollowers;
    if (f <= 20) return _tempPoint;
    // The bonus is positive even for a defeat, only with a smaller offset: a value of 50 adds 22
    // on a knockout loss, turning -50 into -28.
    return FollowerMultiplier(f) * static_cast<float>(f) * offset + _tempPoint;
}

void Boxer::SetPopuLarity(float point) { followers += RoundEven(point); }

void Boxer::AddPopularity(float percentage) {
    float amount = percentage;
    switch (Personality) {
        case BoxerPersonality::Clown:
        case BoxerPersonality::Humble:
            // Half the gain is rounded to hundredths before it is added or taken away, so 0.03
            // becomes 0.05 or 0.01, while 0.01 stays as it is for every personality.
            amount = percentage + Round2(0.5f * percentage);
            break;
        case BoxerPersonality::Driven:
        case BoxerPersonality::Trainer:
            amount = percentage - Round2(0.5f * percentage);
            break;
        default:
            break;
    }
    SetPopularity(Popularity() + amount);
}

// Takes the amount off as given, whatever the personality.
void Boxer::RemovePopularity(float percentage) { SetPopularity(_popularity - percentage); }

void Boxer::UpdatePromoterFollowersByPrmanager(float value, bool isPlayer) {
    if (!isPlayer) return;
    GameHandler* gh = GameHandler::Instance();
    const std::int32_t f = SelectedPRManager().promoterFollowers;
    // Unlike the boxer rule, 20 or less also takes the top multiplier.
    const float m = (f <= 20) ? 8.0f : FollowerMultiplier(f);
    Promoter& own = gh->PlayerData().OwnPromoter();
    // The fraction is dropped, not rounded: a value of 33 after a plain win gives 33 * 1.2 * 1.8 =
    // 71.28, so 71 followers.
    own.SetFollowers(own.Followers() +
                     static_cast<std::int32_t>(std::trunc(static_cast<float>(f) * value * m)));
}

std::int32_t Boxer::CalculateWinRankPoints(std::int32_t playerRank, std::int32_t oppoRank,
                                           const Boxer& oppoBoxer) {
    // The table size before the reset: a reset can rank a boxer that had 0 points, which would hide that
    // it fought unranked.
    const std::int32_t n = RankHandler::AmountOfRanksInDivision(Weight, LevelOfBoxer);
    ResetPointsEntry(ID, playerRank);
    // A rank one past the table means the boxer was unranked. It has no share of its own to set
    // against the opponent's, so it gets the full one.
    if (playerRank == n + 1) return Share(oppoRank);
    // Within a tier, beating an opponent of equal or lower standing earns nothing.
    if (oppoBoxer.LevelOfBoxer == LevelOfBoxer && oppoRank >= playerRank) return 0;
    // Rank 10 beating rank 5 earns 20 - 10 = 10, which on top of the entry reset to 10 makes the
    // share of rank 5. Whole-number division flattens the lower ranks: 34 to 50 all have a share
    // of 2.
    return Share(oppoRank) - Share(playerRank);
}

std::int32_t Boxer::CalculateLooseRankPoints(std::int32_t playerRank, std::int32_t decreaseNo,
                                             const Boxer& oppoBoxer) {
    ResetPointsEntry(ID, playerRank);
    // A Buyable boxer beaten by one from another tier gives up all but one point: at rank 10 that
    // is 9 of 10.
    if (oppoBoxer.LevelOfBoxer != LevelOfBoxer && Buyable) return Share(playerRank) - 1;
    // Otherwise the loss is the step down to the next share: from rank 4 by one place it is 25 -
    // 20 = 5.
    return Share(playerRank) - Share(playerRank + decreaseNo);
}

}  // namespace ringcraft
