// Fight records without a running game: identity, reversal, save-file fields and stored values.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "core/Fight.h"

namespace ringcraft {
namespace {

// Checks fight records on their own: what makes two fights equal, how a result is turned round,
// which fields are saved and when a stored value is kept. Fights are built by this helper from two
// boxer IDs and a moment in DateTime's binary form, the three fields that identify a fight. The
// remaining fields are set directly by the tests, so no boxers have to exist.
Fight Between(std::int32_t one, std::int32_t two, std::int64_t time) {
    Fight f;
    f.BoxerOneID = one;
    f.BoxerTwoID = two;
    f._timeToHappen = time;
    return f;
}

TEST(FightRecord, EqualityIsOrderedBoxersAndMoment) {
    const std::int64_t t = DateTime(2027, 1, 4, 20, 0, 0, 0, DateTimeKind::Local).ToBinary();
    Fight a = Between(1, 2, t);
    Fight same = Between(1, 2, t);
    // Purse and result change as a fight is settled, so they must not affect equality or the hash.
    same._purse = 999;
    same.Result = FightResult::Win;
    EXPECT_EQ(a, same);
    EXPECT_EQ(std::hash<Fight>{}(a), std::hash<Fight>{}(same));
    EXPECT_NE(a, Between(2, 1, t));  // the same boxers the other way round
    EXPECT_NE(a, Between(1, 2, t + 1));
    EXPECT_NE(a, Between(1, 3, t));
    // The first two count as one fight and the swapped pair as another, which leaves two entries.
    std::unordered_set<Fight> set{a, same, Between(2, 1, t)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(FightRecord, ReverseSwapsWinsAndLosses) {
    const std::pair<FightResult, FightResult> cases[] = {
        {FightResult::Win, FightResult::Lose},        {FightResult::Lose, FightResult::Win},
        {FightResult::WinKO, FightResult::LoseKO},    {FightResult::LoseKO, FightResult::WinKO},
        {FightResult::Waiting, FightResult::Waiting},
    };
    // Turns a result into the other boxer's view of it; a fight still waiting looks the same from
    // both sides.
    for (auto [in, out] : cases) EXPECT_EQ(Reverse(in), out) << ToString(in);
}

TEST(FightRecord, JsonKeysInOrderWithUnsetHype) {
    Fight f = Between(3, 8, DateTime(2027, 1, 4, 20, 0, 0, 0, DateTimeKind::Local).ToBinary());
    f._purse = 5000;
    f._startPopularity = 0.43f;
    Json j;
    to_json(j, f);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"isMainFight", "BoxerOneID", "BoxerTwoID", "Result",
                                              "_timeToHappen", "_purse", "_losingPurse", "_startPopularity",
                                              "_startFollowers", "_hype"}));
    // The result is saved as a number, so the order of FightResult is part of the save format.
    EXPECT_EQ(j["Result"], 4);
    EXPECT_EQ(DumpCompact(j["_startPopularity"]), "0.43");

    Fight back;
    // Set to something else first, so the check below passes only if the unset marker is really
    // read from the file.
    back._hype = 0.5f;
    from_json(j, back);
    // Equality covers just the boxers and the moment, so hype and purse need checks of their own.
    EXPECT_EQ(back, f);
    EXPECT_EQ(back._hype, Fight::kUnsetHype);  // the marker survives the file
    EXPECT_EQ(back._purse, 5000);
    EXPECT_EQ(back.TimeToHappen().Hour(), 20);
}

TEST(FightRecord, StoredValuesAreNeverRecomputed) {
    // Without a game there are no boxers or staff: anything computed would come out differently.
    Fight f = Between(1, 2, 0);
    // A purse of 0 or a hype of kUnsetHype asks for a calculation; these values are neither, so
    // they are returned as they stand.
    f._purse = 1234;
    f._losingPurse = 321;
    f._hype = 0.77f;
    EXPECT_EQ(f.Purse(), 1234);
    EXPECT_EQ(f.LosingPurse(), 321);
    EXPECT_EQ(f.Hype(), 0.77f);
}

}  // namespace
}  // namespace ringcraft
