// The booking desk's rules without its screens: who may be offered, in which order, the title chance, the
// offer's time text, how a fight's cost is split over the ledger, and what an event name may hold.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Enums.h"

namespace ringcraft {

class Boxer;

// The three outgoing bookings that together make up a fight's cost.
struct FightCostShares {
    std::int32_t boxerSalaries = 0;
    std::int32_t staffSalaries = 0;
    std::int32_t fightCosts = 0;
};

class Booking {
  public:
    // How far above and below the player's boxer's rank the same tier is searched.
    static constexpr int kRankDistance = 6;
    // A higher tier is searched this much further down its table.
    static constexpr int kHigherTierShift = 10;
    // Events the player may still create today.
    static constexpr const char* kRemainingEventsKey = "remainingEvents";
    // Longest event name kept, in characters.
    static constexpr std::size_t kMaxEventNameLength = 40;

    // Everyone who may be offered to `player` in tier `tier`, in the four groups: computer boxers of the
    // player's tier near its rank, of a higher tier further down, of a lower tier at any rank, then the
    // player's other boxers. Each is in `tier` and `player`'s division, not `player`, not injured, without an
    // upcoming fight, and not that table's champion.
    static std::vector<Boxer*> Candidates(const Boxer& player, BoxingLevel tier);
    // The player's boxer ranked 1 or 2 fighting in its own tier may meet its champion (unless it is it).
    static bool CanFightChamp(const Boxer& player, BoxingLevel tier);
    // The candidates by rank (stable, so ties keep the group order), with the champion first when the title
    // chance holds and the champion is free and in `tier`.
    static std::vector<Boxer*> OpponentList(const Boxer& player, BoxingLevel tier);

    // "{0} hour{1} ", "{0} minute{1} " or "less than a minute " for the time left until a fight.
    static std::string TimeText(const TimeSpan& remaining);

    // The cost split as the ledger books it, from the selected staff and the player's boxer; the three
    // shares add up to `cost`.
    static FightCostShares SplitCost(std::int32_t cost, const Boxer& player);

    // What typing leaves of an event name: control characters dropped and at most kMaxEventNameLength
    // characters (never cutting a character in half). Everything else stays exactly as typed.
    static std::string TypedEventName(const std::string& typed);
    // The name an event is created with: the typed form, trimmed of spaces at both ends.
    static std::string CleanEventName(const std::string& typed);
};

}  // namespace ringcraft
