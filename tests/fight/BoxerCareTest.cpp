// Training under the coach, injuries and the physio, sponges, equipment fitting and the record text.
#include <gtest/gtest.h>

#include <set>

#include "fight/OutcomeFixture.h"
#include "objectives/ObjectiveHandler.h"
#include "platform/Random.h"
#include "shell/SoundHandler.h"

namespace ringcraft::testing {
namespace {

class BoxerCareTest : public OutcomeFixture {};

TEST_F(BoxerCareTest, TrainingStopsAtTenTimesTheCoachKnowledge) {
    coach() = Coach{};
    coach().Knowledge = 5;  // cap 50; the sum of the four stays at or below 150
    Boxer& b = SignAndGet(0);
    b.Personality = BoxerPersonality::Driven;  // Technique +2, nothing else
    b._power = 49;
    b._speed = 0;
    b._chin = 60;
    b._defense = 50;
    b._technique = 49;  // 51 with the modifier: already at the cap
    b._stamina = 10;
    for (int i = 0; i < 40; ++i) b.Train();

    EXPECT_EQ(b._power, 50);  // clamped at the cap
    EXPECT_EQ(b._speed, 50);  // trained up, then clamped
    EXPECT_EQ(b._chin, 60);   // at the cap already: untouched
    EXPECT_EQ(b._defense, 50);
    EXPECT_EQ(b._technique, 49);  // the modified value decides
    // Stamina is not clamped: the last step may pass the cap by up to three.
    EXPECT_GE(b._stamina, 50);
    EXPECT_LE(b._stamina, 52);
    EXPECT_EQ(PlayerFromFile().Boxers().at(0)._stamina, b._stamina);  // saved
}

TEST_F(BoxerCareTest, TrainingStepGrowsWithTheCoachTotal) {
    struct Case {
        float ability;  // with Knowledge 100 the total is 100 + ability
        int lo, hi;     // one training step: round(r / 6) + 0 or 1
    } cases[] = {{50, 1, 3}, {51, 5, 8}, {150, 5, 8}, {151, 10, 13}};
    Boxer& b = SignAndGet(0);
    for (const Case& c : cases) {
        coach() = Coach{};
        coach().Knowledge = 100;
        coach().Ability = c.ability;
        for (int i = 0; i < 20; ++i) {
            b._chin = 0;
            b.Personality = BoxerPersonality::Hot_Headed;
            b.Train();
            EXPECT_GE(b._chin, c.lo) << "ability " << c.ability;
            EXPECT_LE(b._chin, c.hi) << "ability " << c.ability;
        }
    }
}

TEST_F(BoxerCareTest, PhysioShortensInjuries) {
    struct Case {
        int prevention;
        double hours;
    } cases[] = {{0, 6}, {20, 6}, {21, 5.7}, {30, 5.7}, {31, 5.4}, {55, 4.68}, {90, 3}, {91, 2.7}};
    for (const Case& c : cases) {
        physio().injuryPrevention = c.prevention;
        EXPECT_NEAR(Boxer::InjuruRecoveryCalculation(6.0), c.hours, 1e-9) << c.prevention;
    }
}

TEST_F(BoxerCareTest, PhysioLowersTheInjuryChance) {
    // With injuryRecovery 95 a Lose injures when the draw is at most 0.075 * 0.45 = 0.03375.
    physio().injuryRecovery = 95;
    const Boxer authored = Opponents().at(0);
    bool sawBetween = false;  // a draw that only the unreduced chance would have injured
    bool sawInjury = false;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        const float draw = Random(seed).Value();
        Random random(seed);
        SetFightRandom(&random);
        Boxer b = authored;
        b.SetLastInjuryTime(DateTime::Now());
        b.InjuryPreventionCalculation(0.075f);
        EXPECT_EQ(b.IsInjured(), draw <= 0.03375f) << "seed " << seed << " draw " << draw;
        if (draw > 0.03375f && draw <= 0.075f) sawBetween = true;
        if (draw <= 0.03375f) sawInjury = true;
    }
    SetFightRandom(game().platform().random.get());
    EXPECT_TRUE(sawBetween);
    EXPECT_TRUE(sawInjury);
}

TEST_F(BoxerCareTest, InjuryKindLengthAndPopularity) {
    physio() = Physio{};
    Boxer b = Opponents().at(0);
    b.Equipments.clear();
    std::set<Injury> kinds;
    for (int i = 0; i < 60; ++i) {
        b._popularity = 0.5f;
        b.CauseInjury();
        EXPECT_FLOAT_EQ(b._popularity, 0.45f);
        const double hours = (b.LastInjuryTime() - DateTime::Now()).TotalHours();
        switch (b.CurInjury) {
            case Injury::BrokenLeg:
                EXPECT_NEAR(hours, 6, 1e-6);
                break;
            case Injury::BrokenHand:
                EXPECT_NEAR(hours, 3, 1e-6);
                break;
            case Injury::MuscleTear:
                EXPECT_NEAR(hours, 1, 1e-6);
                break;
        }
        EXPECT_TRUE(b.IsInjured());
        kinds.insert(b.CurInjury);
    }
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(game().sound().Channels().at("BoneBreak"), SoundClip::BoneBreak);
}

TEST_F(BoxerCareTest, JourneymanWithASpongeHealsAtOnce) {
    Boxer& b = SignAndGet(0);
    b.cardLevel = CardLevel::Journeyman;
    b.Equipments = {SpongeId()};
    b.CauseInjury();
    EXPECT_FALSE(b.IsInjured());
    EXPECT_EQ(b.LastInjuryTime(), DateTime::Now());
}

TEST_F(BoxerCareTest, SpongeShareByCardLevel) {
    struct Case {
        CardLevel level;
        double hoursLeft;  // of 2 hours
    } cases[] = {{CardLevel::Prospect, 1.5}, {CardLevel::Champion, 1.0}, {CardLevel::HallOfFamer, 0.5}};
    std::size_t k = 0;
    for (const Case& c : cases) {
        Boxer& b = SignAndGet(k++);
        b.Equipments.clear();
        b.cardLevel = c.level;
        b.SetLastInjuryTime(DateTime::Now().AddHours(2));
        pd().SetOwnedEquipment({SpongeId()});
        b.AddEquipment(SpongeId(), game().objectives());
        ASSERT_EQ(b.Equipments.size(), 1u);
        EXPECT_NEAR((b.LastInjuryTime() - DateTime::Now()).TotalHours(), c.hoursLeft, 1e-6);
    }
    // Not injured: nothing moves.
    Boxer& b = SignAndGet(k);
    b.cardLevel = CardLevel::Journeyman;
    const DateTime past = DateTime::Now().AddHours(-1);
    b.SetLastInjuryTime(past);
    b.CalculateInjuryTimeWithSponge();
    EXPECT_EQ(b.LastInjuryTime(), past);
}

// The day's equipment objective (ID 3 of the first set), given a target the test will not reach.
AddNewEquipmentObjective& EquipmentObjective(ObjectiveHandler& rules) {
    auto o = std::dynamic_pointer_cast<AddNewEquipmentObjective>(rules.GetObjective(3));
    EXPECT_NE(o, nullptr);
    o->requiredEquipmentAmount = 100;
    return *o;
}

TEST_F(BoxerCareTest, FifthPieceIsRefusedButEveryRequestCounts) {
    AddNewEquipmentObjective& objective = EquipmentObjective(game().objectives());
    Boxer& b = SignAndGet(0);
    const std::int32_t piece = NonSpongeId();
    pd().SetOwnedEquipment({piece});
    for (int i = 0; i < 5; ++i) b.AddEquipment(piece, game().objectives());
    EXPECT_EQ(b.Equipments, std::vector<std::int32_t>(4, piece));  // same slot twice is allowed
    EXPECT_EQ(PlayerFromFile().Boxers().at(0).Equipments.size(), 4u);
    EXPECT_EQ(objective.equipmentAmount, 5);

    pd().SetOwnedEquipment({});  // not in stock: refused, still counted
    Boxer& other = SignAndGet(1);
    other.AddEquipment(piece, game().objectives());
    EXPECT_TRUE(other.Equipments.empty());
    EXPECT_EQ(objective.equipmentAmount, 6);
}

TEST_F(BoxerCareTest, FittingUnlocksTheDaysObjective) {
    Boxer& b = SignAndGet(0);
    pd().SetOwnedEquipment({NonSpongeId()});
    b.AddEquipment(NonSpongeId(), game().objectives());  // objective 3 needs one fitting
    EXPECT_EQ(pd().UnlockedObjectives(), std::vector<std::int32_t>{3});
}

TEST_F(BoxerCareTest, EquipmentOnlyForThePlayersBoxers) {
    AddNewEquipmentObjective& objective = EquipmentObjective(game().objectives());
    Boxer other = Opponents().at(0);
    other.Equipments.clear();
    pd().SetOwnedEquipment({NonSpongeId()});
    other.AddEquipment(NonSpongeId(), game().objectives());
    EXPECT_TRUE(other.Equipments.empty());
    EXPECT_EQ(objective.equipmentAmount, 0);  // nothing at all happens

    Boxer& b = SignAndGet(0);
    const std::int32_t piece = NonSpongeId();
    b.Equipments = {piece, SpongeId(), piece};
    b.RemoveEquipment(piece);
    EXPECT_EQ(b.Equipments, (std::vector<std::int32_t>{SpongeId(), piece}));  // one occurrence
    b.RemoveEquipment(12345);
    EXPECT_EQ(b.Equipments.size(), 2u);
    EXPECT_EQ(PlayerFromFile().Boxers().at(0).Equipments.size(), 2u);
}

TEST_F(BoxerCareTest, RecordAndBoss) {
    Boxer b = Opponents().at(0);
    b.Wins = 12;
    b.KOs = 8;
    b.Losts = 3;
    b.LoseKOs = 1;
    EXPECT_EQ(b.Record(), "12(8)-3(1)");
    ASSERT_NE(b.Boss(), nullptr);
    EXPECT_EQ(b.Boss(), GameData::Instance()->GetPromoter(b));
}

}  // namespace
}  // namespace ringcraft::testing
