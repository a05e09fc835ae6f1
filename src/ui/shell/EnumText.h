// An enumeration value as the player reads it: the language's "enum.<Type>.<Value>" (English holds the
// value's own name), so screens that show a style, a division or a result show it in the player's language.
#pragma once
#include <string>

#include "core/Enums.h"

namespace ringcraft {

// One overload for each enumeration a screen shows; tools/text_keys.py reads this list.
std::string EnumText(BoxerAmbition v);
std::string EnumText(BoxerBio v);
std::string EnumText(BoxerPersonality v);
std::string EnumText(BoxingStyle v);
std::string EnumText(CoachingStyle v);
std::string EnumText(FightResult v);
std::string EnumText(Specialization v);
std::string EnumText(Stance v);
std::string EnumText(StatImprovement v);
std::string EnumText(WeightDivision v);

// A tier as the screens name it ("text.world", "text.continental", "text.national", "text.domestic").
std::string TierText(BoxingLevel level);
// A division as the rankings name it ("division.Heavy", ...); empty for a value out of range.
std::string DivisionText(WeightDivision division);
// A tier or a division kept as a number in a file of the game's own (news, career history): a number out of
// range reads as the lowest tier or the heaviest division, so an odd file still shows a name.
std::string StoredTierText(long long tier);
std::string StoredDivisionText(long long division);

}  // namespace ringcraft
