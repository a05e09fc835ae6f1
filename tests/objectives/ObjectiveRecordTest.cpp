// The ten objective kinds as records: names, JSON fields, unlocking, copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/Objective.h"

namespace ringcraft {
namespace {

// Runs the same checks over a table of objective kinds, where a row gives the kind string and the
// JSON keys of its target and its counter. Records are built by name through MakeObjective and
// filled through FromJson, so the tests touch both numbers only as JSON. ToJson then shows what
// CanUnlock did to the counter.
struct KindCase {
    const char* kind;
    const char* target;
    const char* counter;
};

// The keys must match character for character, odd spellings such as LooseFiightCount included.
// Three kinds share requiredCreateAmount, so only the counter key tells their records apart.
const KindCase kKinds[] = {
    {"WinFightObjective", "requiredWinAmount", "WinFightCount"},
    {"LooseFightObjective", "requiredLooseAmount", "LooseFiightCount"},
    {"WinMainEventObjective", "requiredMainEventAmount", "WinMainEventCount"},
    {"WonChampionshipObjective", "requiredWonChampionshipAmount", "WonChampionshipCount"},
    {"CreateEventObjective", "requiredCreateAmount", "createEventCount"},
    {"StaffObjective", "requiredCreateAmount", "staffCount"},
    {"AddNewEquipmentObjective", "requiredEquipmentAmount", "equipmentAmount"},
    {"BoxerPackObjective", "requiredPackAmount", "packCount"},
    {"RateEventObjective", "requiredEventRating", "rateEventRating"},
    {"ObjFiveObjective", "requiredCreateAmount", "ObjCount"},
};

// The kind must be a known one: the result of MakeObjective is used without a null check.
std::shared_ptr<Objective> Make(const KindCase& k, int target, int counter) {
    auto o = MakeObjective(k.kind);
    Json j = Json::object();
    j[k.target] = target;
    j[k.counter] = counter;
    o->FromJson(j);
    return o;
}

TEST(ObjectiveRecord, EveryKindHasItsNameAndFieldsInOrder) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        auto o = MakeObjective(k.kind);
        ASSERT_NE(o, nullptr);
        EXPECT_STREQ(o->KindName(), k.kind);
        o->ID = 4;
        o->Name = "objective.name04";
        o->Reward = 250;
        Json in = Json::object();
        in[k.target] = 3;
        in[k.counter] = 2;
        o->FromJson(in);
        Json j = o->ToJson();
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        // Vectors compare in order, so a moved key fails even when all six are present.
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"ID", "Name", "Description", "Reward", k.target, k.counter}));
        EXPECT_EQ(j[k.target], 3);
        EXPECT_EQ(j[k.counter], 2);

        // A copy is its own record, of the same kind.
        auto copy = o->Clone();
        EXPECT_STREQ(copy->KindName(), k.kind);
        // Only the counter is passed, so the copy must keep its Reward of 250 while the original
        // still counts 2.
        copy->FromJson(Json{{k.counter, 9}});
        EXPECT_EQ(o->ToJson()[k.counter], 2);
        EXPECT_EQ(copy->ToJson()["Reward"], 250);
    }
    EXPECT_EQ(MakeObjective("Objective"), nullptr);
    // Differs from a real kind only in its first letter, so the lookup must respect case.
    EXPECT_EQ(MakeObjective("winFightObjective"), nullptr);
    Objective base;
    EXPECT_FALSE(base.CanUnlock());
}

TEST(ObjectiveRecord, CanUnlockAtTargetAndStartsTheCounterAgain) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        const bool exact = std::string(k.kind) == "RateEventObjective";
        EXPECT_FALSE(Make(k, 2, 1)->CanUnlock());
        auto reached = Make(k, 2, 2);
        EXPECT_TRUE(reached->CanUnlock());
        // CanUnlock is more than a query: a true answer sets the counter to 0, so asking again
        // compares 0 with 2 and fails.
        EXPECT_EQ(reached->ToJson()[k.counter], 0);
        EXPECT_FALSE(reached->CanUnlock());
        // Past the target: counting kinds unlock, the grade kind wants the exact grade (an A is not a B).
        auto beyond = Make(k, 2, 1 + 2);
        // With 3 against a target of 2, the counting kinds unlock and the rating kind refuses,
        // keeping its 3.
        EXPECT_EQ(beyond->CanUnlock(), !exact);
        if (exact) {
            EXPECT_EQ(beyond->ToJson()[k.counter], 3);
            EXPECT_FALSE(Make(k, 2, 1)->CanUnlock());  // grade A (1) against target B (2)
        }
    }
}

TEST(ObjectiveRecord, WrongTypeInFileThrows) {
    auto o = MakeObjective("WinFightObjective");
    EXPECT_THROW(o->FromJson(Json{{"WinFightCount", "two"}}), nlohmann::json::exception);
    EXPECT_THROW(o->FromJson(Json::array()), nlohmann::json::exception);
}

}  // namespace
}  // namespace ringcraft
