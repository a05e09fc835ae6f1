// Enumeration names through the language table.
#include "ui/shell/EnumText.h"

#include "shell/LanguageHandler.h"

namespace ringcraft {

namespace {

// The key joins type and value, so the Heavy weight division looks up "enum.WeightDivision.Heavy".
std::string Lookup(const char* type, const char* name) {
    return Text(std::string("enum.") + type + "." + name);
}

}  // namespace

// #Type turns the macro argument into text, so the C++ name of the enumeration is part of every
// key: renaming one needs its language entries renamed too.
#define RINGCRAFT_ENUM_TEXT(Type) \
    std::string EnumText(Type v) { return Lookup(#Type, ToString(v)); }
RINGCRAFT_ENUM_TEXT(BoxerAmbition)
RINGCRAFT_ENUM_TEXT(BoxerBio)
RINGCRAFT_ENUM_TEXT(BoxerPersonality)
RINGCRAFT_ENUM_TEXT(BoxingStyle)
RINGCRAFT_ENUM_TEXT(CoachingStyle)
RINGCRAFT_ENUM_TEXT(FightResult)
RINGCRAFT_ENUM_TEXT(Specialization)
RINGCRAFT_ENUM_TEXT(Stance)
RINGCRAFT_ENUM_TEXT(StatImprovement)
RINGCRAFT_ENUM_TEXT(WeightDivision)
#undef RINGCRAFT_ENUM_TEXT

std::string TierText(BoxingLevel level) {
    switch (level) {
        case BoxingLevel::World:
            return Text("text.world");
        case BoxingLevel::Continental:
            return Text("text.continental");
        case BoxingLevel::National:
            return Text("text.national");
        case BoxingLevel::Domestic:
            return Text("text.domestic");
    }
    // Reached only by a value outside the four tiers, which then shows its ToString name instead
    // of a translation.
    return ToString(level);
}

std::string DivisionText(WeightDivision division) {
    switch (division) {
        case WeightDivision::Cruiser:
            return Text("division.Cruiser");
        case WeightDivision::Light:
            return Text("division.Light");
        case WeightDivision::Welter:
            return Text("division.Welter");
        case WeightDivision::Middle:
            return Text("division.Middle");
        case WeightDivision::Heavy:
            return Text("division.Heavy");
    }
    return "";
}

std::string StoredTierText(long long tier) {
    // Compared as long long before the cast, so a huge stored number is refused instead of being
    // narrowed into a valid tier. The test relies on World being the first tier and Domestic the
    // last, with no gaps between.
    const bool known = tier >= static_cast<long long>(BoxingLevel::World) &&
                       tier <= static_cast<long long>(BoxingLevel::Domestic);
    return TierText(known ? static_cast<BoxingLevel>(tier) : BoxingLevel::Domestic);
}

std::string StoredDivisionText(long long division) {
    // The same test as for tiers, with Cruiser as the first division and Heavy as the last.
    const bool known = division >= static_cast<long long>(WeightDivision::Cruiser) &&
                       division <= static_cast<long long>(WeightDivision::Heavy);
    return DivisionText(known ? static_cast<WeightDivision>(division) : WeightDivision::Heavy);
}

}  // namespace ringcraft
