// Names of the shared enumerations and the reversal of a fight result.
#include "core/Enums.h"

#include <cstddef>

namespace ringcraft {

// Swaps within each pair, so a knockout stays a knockout: WinKO becomes LoseKO. Applying it twice
// to one of the five named results gives that result back.
FightResult Reverse(FightResult result) {
    // There is no default case, so compilers that check switches over enumerations can point out a
    // newly added result that has no reversal yet.
    switch (result) {
        case FightResult::Win:
            return FightResult::Lose;
        case FightResult::Lose:
            return FightResult::Win;
        case FightResult::WinKO:
            return FightResult::LoseKO;
        case FightResult::LoseKO:
            return FightResult::WinKO;
        case FightResult::Waiting:
            break;
    }
    // Reached by Waiting and also by a number outside the enumeration, such as 9, which therefore
    // counts as undecided.
    return FightResult::Waiting;
}

namespace {
// The value is used directly as an index, so each table must list its names in value order without
// gaps. The table length N is taken from the array itself, so the bounds check follows when a name
// is added.
template <typename E, std::size_t N>
const char* NameOf(E v, const char* const (&names)[N]) {
    auto i = static_cast<std::int32_t>(v);
    // The sign is tested first, because -1 turned into an unsigned size would be huge. With the
    // five fight results, 4 gives "Waiting", while 5 and -1 both give an empty string, so the
    // result is never null.
    return i >= 0 && static_cast<std::size_t>(i) < N ? names[i] : "";
}
}  // namespace

// The table is static and holds string literals, so the returned pointer stays valid for the whole
// run and must not be freed. The same goes for the overloads below.
const char* ToString(BankTransactionOutgoing v) {
    static const char* const names[] = {"BoxerSalaries",  "staffSalaries", "FightCosts",       "GymCosts",
                                        "EquipmentCosts", "PackCost",      "SkipFightTimeCost"};
    return NameOf(v, names);
}

const char* ToString(BankTransactionIncoming v) {
    static const char* const names[] = {"Sponsorship", "PrizeMoney", "Objectives", "Investments"};
    return NameOf(v, names);
}

// Underscores are kept as in the enumerators, so this is an identifier and not text laid out for
// display.
const char* ToString(BoxerAmbition v) {
    static const char* const names[] = {"World_Champion", "Provider", "Money", "Fans"};
    return NameOf(v, names);
}

// "None" is a real name for value 4. A number outside the table gives an empty string instead, so
// the two cases can be told apart.
const char* ToString(BoxerBelt v) {
    static const char* const names[] = {"Domestic", "Continental", "International", "World", "None"};
    return NameOf(v, names);
}

// Line breaks in the table are only layout. The index runs left to right through all rows, so
// "BornToFight" opens the second row at index 6.
const char* ToString(BoxerBio v) {
    static const char* const names[] = {
        "RichKid",     "StreetKid",           "BoxersSon", "LateComer",          "Olympian", "FamilyMan",
        "BornToFight", "Bareknuckle_Fighter", "MMA",       "Successful_Amateur", "Revenge",  "Boxing_Family",
        "None"};
    return NameOf(v, names);
}

const char* ToString(BoxerPersonality v) {
    static const char* const names[] = {"Hot_Headed", "Driven",  "Clown",        "Humble",
                                        "Laid_Back",  "Trainer", "Perfectionist"};
    return NameOf(v, names);
}

// Covers and the lean share the table with the punches, at indexes 8 to 10, and keep their
// lower-case first letters like the enumerators.
const char* ToString(BoxerPunch v) {
    static const char* const names[] = {"Jab",        "JabToLeft", "JabToRight", "Left_Hook",
                                        "Right_Hook", "Uppercut",  "Overhand",   "Straight",
                                        "coverUp",    "coverDown", "leanBack"};
    return NameOf(v, names);
}

// Runs from World at 0 down to Domestic at 3, while the belts start with Domestic at 0. A number
// from one enumeration must not be looked up in the other.
const char* ToString(BoxingLevel v) {
    static const char* const names[] = {"World", "Continental", "National", "Domestic"};
    return NameOf(v, names);
}

const char* ToString(BoxingStyle v) {
    static const char* const names[] = {"Powerhouse", "Counter_Puncher", "OutFighter",
                                        "InFighter",  "Unconventional",  "Textbook"};
    return NameOf(v, names);
}

// "Champion" is index 2 here but index 3 among the gym roles, so the name alone does not identify
// a value.
const char* ToString(CardLevel v) {
    static const char* const names[] = {"Journeyman", "Prospect", "Champion", "HallOfFamer"};
    return NameOf(v, names);
}

const char* ToString(CoachingStyle v) {
    static const char* const names[] = {"Dictator", "Friend", "LaidBack"};
    return NameOf(v, names);
}

const char* ToString(EquipmentType v) {
    static const char* const names[] = {"Gloves", "Boots", "Shorts", "MouthGuard",
                                        "Wraps",  "Socks", "Sponge"};
    return NameOf(v, names);
}

// The order must match the values that Reverse works on, with "Waiting" last at 4.
const char* ToString(FightResult v) {
    static const char* const names[] = {"Win", "Lose", "WinKO", "LoseKO", "Waiting"};
    return NameOf(v, names);
}

const char* ToString(Gender v) {
    static const char* const names[] = {"Male", "Female"};
    return NameOf(v, names);
}

const char* ToString(GymRole v) {
    static const char* const names[] = {"Rookie", "Pro", "Veteran", "Champion", "Legend"};
    return NameOf(v, names);
}

const char* ToString(GymScale v) {
    static const char* const names[] = {"VeryPoor", "Poor", "Average", "Good", "VeryGood", "Perfect"};
    return NameOf(v, names);
}

const char* ToString(Injury v) {
    static const char* const names[] = {"MuscleTear", "BrokenHand", "BrokenLeg"};
    return NameOf(v, names);
}

// The spelling follows the enumerators one for one, so a change to either has to be made in both
// places.
const char* ToString(Nationality v) {
    static const char* const names[] = {"American", "British",  "Maxican",    "French",   "Russian",
                                        "German",   "Filipino", "Australian", "Canadian", "Irish"};
    return NameOf(v, names);
}

const char* ToString(NicknameAllighnment v) {
    static const char* const names[] = {"Before", "Middle", "After"};
    return NameOf(v, names);
}

const char* ToString(PromoterOpinion v) {
    static const char* const names[] = {"Despise", "NotBothered", "Respects", "Admires"};
    return NameOf(v, names);
}

// "Player" at index 6 comes after the computer promoters, so a new name put before it would shift
// it away from its value.
const char* ToString(PromoterPersonality v) {
    static const char* const names[] = {"OldSchool", "Arrogant", "Friendly", "Maelis",
                                        "Torvin",    "Ederic",   "Player"};
    return NameOf(v, names);
}

const char* ToString(Specialization v) {
    static const char* const names[] = {"Defense", "Offense"};
    return NameOf(v, names);
}

const char* ToString(Stance v) {
    static const char* const names[] = {"Orthodox", "Southpaw", "Switchhitter"};
    return NameOf(v, names);
}

// Order differs from the strength styles below: "Defense" is index 4 here, while "DefenseStat" is
// index 2 there.
const char* ToString(StatImprovement v) {
    static const char* const names[] = {"Chin",    "Power",   "Speed",     "Technique",
                                        "Defense", "Stamina", "InjuryTime"};
    return NameOf(v, names);
}

const char* ToString(StrengthStyle v) {
    static const char* const names[] = {"InstantInjury", "PowerStat",     "DefenseStat", "ChinStat",
                                        "SpeedStat",     "TechniqueStat", "StaminaStat"};
    return NameOf(v, names);
}

// Value order is not order of weight, since "Cruiser" comes first at 0, ahead of "Light".
// Comparing the numbers does not tell which division is heavier.
const char* ToString(WeightDivision v) {
    static const char* const names[] = {"Cruiser", "Light", "Welter", "Middle", "Heavy"};
    return NameOf(v, names);
}

}  // namespace ringcraft
