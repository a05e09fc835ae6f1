// The staff half of the person lists: the entries of each kind of staff, and engaging one of them.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/screens/BoxerListUI.h"

namespace ringcraft {

class StaffListUI {
  public:
    // The collection's unlocked members of the kind, highest StartingPay first, the current member moved to
    // the front (added when it is not among the unlocked ones) and outlined. Empty for BOXER.
    static std::vector<PersonEntry> Entries(PersonType type);
    // True when `id` is the collection's current member of that kind.
    static bool IsCurrent(PersonType type, std::int32_t id);
    // Hands the database's member of that kind to the matching engagement; unknown ids are logged.
    static void Hire(PersonType type, std::int32_t id);
    // The person's values for the view (value bars and texts), as {name: value}.
    static Json Values(PersonType type, std::int32_t id);
};

}  // namespace ringcraft
