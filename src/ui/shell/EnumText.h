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

}  // namespace ringcraft
