// Every enumeration the game world shares, with fixed integer values (they are what the save files hold).
#pragma once
#include <cstdint>

namespace ringcraft {

// The fixed underlying type keeps the stored width the same on each platform. New values belong at
// the end with a new number, together with a name at the same index in the table in Enums.cpp.
enum class BankTransactionOutgoing : std::int32_t {
    BoxerSalaries = 0,
    staffSalaries = 1,
    FightCosts = 2,
    GymCosts = 3,
    EquipmentCosts = 4,
    PackCost = 5,
    SkipFightTimeCost = 6
};
// Numbered separately from the outgoing kinds, so 2 means Objectives here and FightCosts there. A
// stored number needs its direction to be understood.
enum class BankTransactionIncoming : std::int32_t {
    Sponsorship = 0,
    PrizeMoney = 1,
    Objectives = 2,
    Investments = 3
};
enum class BoxerAmbition : std::int32_t { World_Champion = 0, Provider = 1, Money = 2, Fans = 3 };
// None is 4, not 0, so a zero-initialised belt reads as Domestic. Code that means "no belt" has to
// set None explicitly.
enum class BoxerBelt : std::int32_t { Domestic = 0, Continental = 1, International = 2, World = 3, None = 4 };
// As with belts, None is the last value, and a zero-initialised field reads as RichKid.
enum class BoxerBio : std::int32_t {
    RichKid = 0,
    StreetKid = 1,
    BoxersSon = 2,
    LateComer = 3,
    Olympian = 4,
    FamilyMan = 5,
    BornToFight = 6,
    Bareknuckle_Fighter = 7,
    MMA = 8,
    Successful_Amateur = 9,
    Revenge = 10,
    Boxing_Family = 11,
    None = 12
};
enum class BoxerPersonality : std::int32_t {
    Hot_Headed = 0,
    Driven = 1,
    Clown = 2,
    Humble = 3,
    Laid_Back = 4,
    Trainer = 5,
    Perfectionist = 6
};
// Values 0 to 7 are punches and 8 to 10 are defensive moves, so a range check can separate them as
// long as the order stays.
enum class BoxerPunch : std::int32_t {
    Jab = 0,
    JabToLeft = 1,
    JabToRight = 2,
    Left_Hook = 3,
    Right_Hook = 4,
    Uppercut = 5,
    Overhand = 6,
    Straight = 7,
    coverUp = 8,
    coverDown = 9,
    leanBack = 10
};
// Lower value = higher tier.
enum class BoxingLevel : std::int32_t { World = 0, Continental = 1, National = 2, Domestic = 3 };
// The numbers only identify a style and carry no ranking.
enum class BoxingStyle : std::int32_t {
    Powerhouse = 0,
    Counter_Puncher = 1,
    OutFighter = 2,
    InFighter = 3,
    Unconventional = 4,
    Textbook = 5
};
// Rises from Journeyman to HallOfFamer, the opposite direction to BoxingLevel. Journeyman, at 0,
// is also what a new Equipment starts with.
enum class CardLevel : std::int32_t { Journeyman = 0, Prospect = 1, Champion = 2, HallOfFamer = 3 };
enum class CoachingStyle : std::int32_t { Dictator = 0, Friend = 1, LaidBack = 2 };
enum class EquipmentType : std::int32_t {
    Gloves = 0,
    Boots = 1,
    Shorts = 2,
    MouthGuard = 3,
    Wraps = 4,
    Socks = 5,
    Sponge = 6
};
// Zero is Win, so a fight still to come must be given Waiting explicitly, as the Fight constructor
// does. A new result also needs a case in Reverse.
enum class FightResult : std::int32_t { Win = 0, Lose = 1, WinKO = 2, LoseKO = 3, Waiting = 4 };
enum class Gender : std::int32_t { Male = 0, Female = 1 };
enum class GymRole : std::int32_t { Rookie = 0, Pro = 1, Veteran = 2, Champion = 3, Legend = 4 };
// Goes from worst to best, so a higher number means a better gym.
enum class GymScale : std::int32_t {
    VeryPoor = 0,
    Poor = 1,
    Average = 2,
    Good = 3,
    VeryGood = 4,
    Perfect = 5
};
enum class Injury : std::int32_t { MuscleTear = 0, BrokenHand = 1, BrokenLeg = 2 };
// Only the number identifies the nationality in stored data, so reordering the list would change
// existing boxers.
enum class Nationality : std::int32_t {
    American = 0,
    British = 1,
    Maxican = 2,
    French = 3,
    Russian = 4,
    German = 5,
    Filipino = 6,
    Australian = 7,
    Canadian = 8,
    Irish = 9
};
enum class NicknameAllighnment : std::int32_t { Before = 0, Middle = 1, After = 2 };
// Ordered from the lowest regard to the highest, so comparisons between the underlying values are
// meaningful.
enum class PromoterOpinion : std::int32_t { Despise = 0, NotBothered = 1, Respects = 2, Admires = 3 };
// `Player` marks the player's own promoter; the others tie authored boxers to a computer promoter.
enum class PromoterPersonality : std::int32_t {
    OldSchool = 0,
    Arrogant = 1,
    Friendly = 2,
    Maelis = 3,
    Torvin = 4,
    Ederic = 5,
    Player = 6
};
// Defense is 0 here but 4 in StatImprovement, so casting between the two gives a different
// meaning.
enum class Specialization : std::int32_t { Defense = 0, Offense = 1 };
enum class Stance : std::int32_t { Orthodox = 0, Southpaw = 1, Switchhitter = 2 };
// Names what a piece of equipment raises, through Equipment::Reward. InjuryTime is included
// although the other six are boxer statistics.
enum class StatImprovement : std::int32_t {
    Chin = 0,
    Power = 1,
    Speed = 2,
    Technique = 3,
    Defense = 4,
    Stamina = 5,
    InjuryTime = 6
};
// Covers the same six statistics as StatImprovement but numbers them differently: Chin is 0 there
// and ChinStat is 3 here. Convert by name or with a switch, not with a cast.
enum class StrengthStyle : std::int32_t {
    InstantInjury = 0,
    PowerStat = 1,
    DefenseStat = 2,
    ChinStat = 3,
    SpeedStat = 4,
    TechniqueStat = 5,
    StaminaStat = 6
};
// The values are identifiers and do not follow body weight, as Cruiser is 0 and Heavy is 4.
enum class WeightDivision : std::int32_t { Cruiser = 0, Light = 1, Welter = 2, Middle = 3, Heavy = 4 };

// The result seen from the other boxer: wins and losses swap, Waiting stays.
FightResult Reverse(FightResult result);

// The value's name as written above ("Hot_Headed"); "" for a value outside the enumeration.
const char* ToString(BankTransactionOutgoing v);
// The argument's type picks the overload. Scoped enumerations do not convert from integers, so a
// raw number must first be cast to the intended enumeration.
const char* ToString(BankTransactionIncoming v);
const char* ToString(BoxerAmbition v);
const char* ToString(BoxerBelt v);
const char* ToString(BoxerBio v);
const char* ToString(BoxerPersonality v);
const char* ToString(BoxerPunch v);
const char* ToString(BoxingLevel v);
const char* ToString(BoxingStyle v);
const char* ToString(CardLevel v);
const char* ToString(CoachingStyle v);
const char* ToString(EquipmentType v);
const char* ToString(FightResult v);
const char* ToString(Gender v);
const char* ToString(GymRole v);
const char* ToString(GymScale v);
const char* ToString(Injury v);
const char* ToString(Nationality v);
const char* ToString(NicknameAllighnment v);
const char* ToString(PromoterOpinion v);
const char* ToString(PromoterPersonality v);
const char* ToString(Specialization v);
const char* ToString(Stance v);
const char* ToString(StatImprovement v);
const char* ToString(StrengthStyle v);
// Like the others, returns a pointer to constant text that the caller neither owns nor frees.
const char* ToString(WeightDivision v);

}  // namespace ringcraft
