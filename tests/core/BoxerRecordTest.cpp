// Boxer and staff records without a running game: statistics, popularity, save-file fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Boxer.h"
#include "core/Equipment.h"
#include "core/Promoter.h"
#include "core/Sponsor.h"
#include "core/Staff.h"

namespace ringcraft {
namespace {

// Checks boxers, staff, promoters, sponsors, equipment and pictures as plain records, filled in by
// hand with no game behind them. Raw fields are set directly and then read through the accessors,
// which add personality shifts, pool adjustments and clamping. Other tests write a record to Json
// and read it into a second one, which shows what a save keeps and what it drops. Key order is
// part of the saved form, and this helper lists the keys in iteration order so that a moved or
// renamed field fails the comparison.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Gives the six base statistics the same value, so a difference between accessors can come from
// the personality alone. The fields hold raw values; the shift appears when Chin(), Power() and
// the others are called.
Boxer Base50(BoxerPersonality p) {
    Boxer b;
    b.Personality = p;
    b._chin = b._power = b._speed = b._technique = b._defense = b._stamina = 50.0f;
    return b;
}

// Each row gives the six effective values after a shift of 2 up or down from 50. Hot_Headed moves
// power to 52 and defense to 48, so its total stays 300, while Driven gains technique without a
// loss and totals 302.
TEST(BoxerRecord, PersonalityModifiers) {
    struct Case {
        BoxerPersonality personality;
        float chin, power, speed, technique, defense, stamina;
    };
    const Case cases[] = {
        {BoxerPersonality::Hot_Headed, 50, 52, 50, 50, 48, 50},
        {BoxerPersonality::Driven, 50, 50, 50, 52, 50, 50},
        {BoxerPersonality::Clown, 50, 50, 50, 48, 50, 50},
        {BoxerPersonality::Humble, 50, 48, 50, 50, 50, 50},
        {BoxerPersonality::Laid_Back, 48, 50, 52, 50, 50, 50},
        {BoxerPersonality::Trainer, 50, 50, 50, 50, 50, 52},
        {BoxerPersonality::Perfectionist, 50, 50, 50, 52, 50, 48},
    };
    for (const Case& c : cases) {
        // Names the personality in a failure message, since the assertions below are shared by the
        // seven rows.
        SCOPED_TRACE(ToString(c.personality));
        Boxer b = Base50(c.personality);
        EXPECT_EQ(b.Chin(), c.chin);
        EXPECT_EQ(b.Power(), c.power);
        EXPECT_EQ(b.Speed(), c.speed);
        EXPECT_EQ(b.Technique(), c.technique);
        EXPECT_EQ(b.Defense(), c.defense);
        EXPECT_EQ(b.Stamina(), c.stamina);
        // The total has to include the personality shifts, not the raw fields: Clown gives 298
        // although its six fields sum to 300. Exact float comparison works here because these
        // small whole numbers have exact float forms.
        EXPECT_EQ(b.AllStats(), c.chin + c.power + c.speed + c.technique + c.defense + c.stamina);
        // Nothing fitted: the equipment forms add nothing.
        EXPECT_EQ(b.AllStatsWithEquipment(), b.AllStats());
    }
}

// A pool boxer's popularity is the stored value plus adjustments for equipment, for being in the
// pool and for total statistics, held within 0 to 1. A total of 1500 adds no statistics term, so
// the first part shows the other two alone.
TEST(BoxerRecord, PopularityOfPoolAndOpponentBoxers) {
    Boxer b;
    b.Personality = BoxerPersonality::Driven;  // +2 technique, so the base values sum to 1498
    b._chin = b._power = b._speed = b._defense = b._stamina = 250.0f;
    b._technique = 248.0f;
    // Stops the test if the total is off, because the 0.43 expected below holds when the
    // statistics term is zero.
    ASSERT_EQ(b.AllStats(), 1500.0f);
    b._popularity = 0.4f;

    b.Buyable = true;
    EXPECT_EQ(b.Popularity(), 0.43f);  // 0.4 - 0.02 (nothing fitted) + 0.05
    // With Buyable off, neither the equipment deduction nor the pool bonus applies, and the stored
    // 0.4 comes back unchanged.
    b.Buyable = false;
    EXPECT_EQ(b.Popularity(), 0.4f);

    // Statistics terms and clamping for a pool boxer.
    struct Case {
        float each;  // all six base statistics (Driven adds 2 to technique)
        float popularity;
        float expected;
    };
    const Case cases[] = {
        {700.0f, 0.4f, 0.47f},  // 4202: +0.04
        {500.0f, 0.4f, 0.46f},  // 3002: +0.03
        {400.0f, 0.4f, 0.45f},  // 2402: +0.02
        {166.0f, 0.4f, 0.40f},  // 998: -0.03
        {100.0f, 0.0f, 0.0f},   // clamped at 0
        {700.0f, 0.99f, 1.0f},  // clamped at 1
    };
    // The first row works out as 0.4 - 0.02 + 0.05 + 0.04 = 0.47. In the last row the same terms
    // would lift 0.99 to 1.06, which is cut to 1.
    for (const Case& c : cases) {
        Boxer p;
        p.Buyable = true;
        p.Personality = BoxerPersonality::Driven;
        p._chin = p._power = p._speed = p._technique = p._defense = p._stamina = c.each;
        p._popularity = c.popularity;
        EXPECT_EQ(p.Popularity(), c.expected) << "stats " << p.AllStats();
    }

    // The upper limit also holds when the stored value itself is out of range; no pool term is
    // needed to reach it.
    Boxer opponent;
    opponent._popularity = 1.7f;
    EXPECT_EQ(opponent.Popularity(), 1.0f);
}

// Pins the saved layout of a boxer, then reads it back. _popularity and unLockStatus are given
// values here but are missing from the expected keys, since they live in memory and not in the
// save.
TEST(BoxerRecord, JsonKeysInDeclaredOrderAndMemoryOnlyFieldsDropped) {
    Boxer b = Base50(BoxerPersonality::Clown);
    b.ID = 7;
    b.FirstName = "Ada";
    b._profilePicture.id = "boxer.portrait:7";
    b._popularity = 0.8f;
    b.unLockStatus = true;
    b.Equipments = {3, 5};
    b._power = 0.4f;
    Json j;
    to_json(j, b);
    const std::vector<std::string> expected = {
        "ID",           "FirstName",       "LastName",    "NickName",     "StartingPay",
        "CurrentPay",   "MinimumGymLevel", "socialTag",   "followers",    "gender",
        "age",          "height",          "reach",       "nationality",  "_profilePicture",
        "_cardPicture", "Buyable",         "Style",       "Ambitions",    "Personality",
        "Bio",          "CurInjury",       "Weight",      "LevelOfBoxer", "NickNameAllighnment",
        "RankPoints",   "Fights",          "Wins",        "KOs",          "Losts",
        "Draw",         "LoseKOs",         "WinStreak",   "LoseStreak",   "_lastInjuryTime",
        "stance",       "discardValue",    "form",        "cardLevel",    "_fightRetirementAmount",
        "IsRetired",    "_chin",           "_power",      "_speed",       "_technique",
        "_defense",     "_stamina",        "overallStat", "Equipments"};
    // The expected list is not alphabetical, so this also requires a Json type that keeps
    // insertion order; one that sorts its keys would fail here.
    EXPECT_EQ(Keys(j), expected);
    EXPECT_EQ(j["_profilePicture"], Json::parse(R"({"ref":"boxer.portrait:7"})"));
    // Enumerations are saved as numbers. Reordering the BoxerPersonality values would change the
    // meaning of saves already written.
    EXPECT_EQ(j["Personality"], 2);
    // A float 0.4 widened to double would print as 0.4000000059604645. The writer has to keep the
    // short text, and line-for-line comparison with authored content depends on it.
    EXPECT_EQ(DumpCompact(j["_power"]), "0.4");

    // Read back into a record that had the memory-only fields set: they start afresh.
    Boxer back;
    back._popularity = 0.9f;
    back.unLockStatus = true;
    from_json(j, back);
    EXPECT_EQ(back._popularity, 0.0f);
    EXPECT_FALSE(back.unLockStatus);
    EXPECT_EQ(back._profilePicture.id, "boxer.portrait:7");
    EXPECT_EQ(back.Equipments, (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(back._power, 0.4f);
    EXPECT_EQ(back.Personality, BoxerPersonality::Clown);

    // Equipments may be absent; a wrong type is a damaged record.
    j.erase("Equipments");
    Boxer noEquipment;
    from_json(j, noEquipment);
    EXPECT_TRUE(noEquipment.Equipments.empty());
    // A missing Equipments list is tolerated, but text where a number belongs makes from_json
    // throw, so code that loads records has to be ready for the exception.
    j["Wins"] = "many";
    EXPECT_THROW(from_json(j, noEquipment), nlohmann::json::exception);
}

// Identity rests on the ID alone: two boxers with different names are equal while their IDs match.
TEST(BoxerRecord, IdentityAndTextForms) {
    Boxer a, b;
    a.ID = b.ID = 4;
    a.FirstName = "Ada";
    a.LastName = "Stone";
    b.FirstName = "Other";
    EXPECT_EQ(a, b);
    // The hash must come from the same ID that equality uses; otherwise equal boxers could land in
    // different buckets of an unordered container.
    EXPECT_EQ(std::hash<Boxer>{}(a), std::hash<std::int32_t>{}(4));
    b.ID = 5;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.ToString(), "ID: 4 - Ada Stone");

    Coach c;
    c.ID = 2;
    c.FirstName = "Max";
    c.LastName = "Ring";
    EXPECT_EQ(c.ToString(), "ID: 2 - Max Ring");
    Sponsor s;
    s.ID = 1;
    s.Name = "Acme";
    EXPECT_EQ(s.ToString(), "ID: 1 - Acme");
    Equipment e;
    e.ID = 9;
    e.Name = "Gloves";
    EXPECT_EQ(e.ToString(), "ID: 9 - Gloves");
}

TEST(BoxerRecord, StaffAndPromoterJsonRoundTrip) {
    Coach c;
    c.ID = 3;
    c._profilePicture.id = "coach.portrait:3";
    c.Knowledge = 0.7f;
    c.Style = CoachingStyle::LaidBack;
    Json jc;
    to_json(jc, c);
    EXPECT_EQ(Keys(jc).front(), "ID");
    // Positions count from zero, so the picture is the fifteenth key of a coach.
    EXPECT_EQ(Keys(jc).at(14), "_profilePicture");
    EXPECT_EQ(Keys(jc).back(), "cardLevel");
    Coach cb;
    from_json(jc, cb);
    EXPECT_EQ(cb.ProfilePicture().id, "coach.portrait:3");
    EXPECT_EQ(cb.Knowledge, 0.7f);
    EXPECT_EQ(cb.Style, CoachingStyle::LaidBack);

    Promoter p;
    p.ID = 1;
    p.Personality = PromoterPersonality::Torvin;
    p._promoterLevel = 2.5f;
    Boxer owned;
    owned.ID = 12;
    owned.Wins = 3;
    p.OwnedBoxers.push_back(owned);
    Json jp;
    to_json(jp, p);
    // A promoter's picture is saved as ProfilePicture, without the leading underscore that boxers
    // and coaches have. The spelling matters, because reading looks fields up by key.
    EXPECT_EQ(Keys(jp), (std::vector<std::string>{
                            "ID", "FirstName", "LastName", "ProfilePicture", "cardPicture", "OwnedBoxers",
                            "Personality", "Opinion", "noOfJourneymanBoxer", "noOfProspectBoxer",
                            "noOfHallOfFamermanBoxer", "noOfChampionBoxer", "gender", "nationality", "rank",
                            "promoterValue", "followers", "_promoterLevel"}));
    Promoter pb;
    from_json(jp, pb);
    // Owned boxers are nested whole inside the promoter, not saved as IDs. The size is asserted
    // first because the next line indexes the list.
    ASSERT_EQ(pb.OwnedBoxers.size(), 1u);
    EXPECT_EQ(pb.OwnedBoxers[0].Wins, 3);
    EXPECT_EQ(pb.Personality, PromoterPersonality::Torvin);
    EXPECT_EQ(pb.PromoterLevel(), 2.5f);
}

// An id is saved inside an object under "ref". The id "no-number" is not kept: it is written as an
// empty reference, so reading it back gives an empty picture.
TEST(BoxerRecord, PictureReferences) {
    struct Case {
        const char* id;
        const char* json;
        const char* readBack;
    };
    const Case cases[] = {
        {"boxer.card:12", R"({"ref":"boxer.card:12"})", "boxer.card:12"},
        {"", R"({"ref":""})", ""},
        {"no-number", R"({"ref":""})", ""},
    };
    for (const Case& c : cases) {
        Json j;
        to_json(j, Picture{c.id});
        EXPECT_EQ(j, Json::parse(c.json)) << c.id;
        // Starting from "stale" proves that reading overwrites the old id even when the saved
        // reference is empty.
        Picture back{"stale"};
        from_json(j, back);
        EXPECT_EQ(back.id, c.readBack);
    }
    Picture fromNumber{"stale"};
    // A value that is not an object clears the picture instead of throwing, unlike the wrongly
    // typed Wins of a boxer.
    from_json(Json(5), fromNumber);
    EXPECT_TRUE(fromNumber.Empty());
}

}  // namespace
}  // namespace ringcraft
