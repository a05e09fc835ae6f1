// A sponsor: pays a fixed sum per fight once unlocked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Picture.h"
#include "persistence/Json.h"

namespace ringcraft {

// Holds a sponsor's terms as plain public fields and identifies it by ID alone, so records that
// differ in Name or fightPayout still compare equal when their IDs match.
class Sponsor {
  public:
    std::int32_t ID = 0;
    std::string Name;
    Picture ProfilePicture;
    std::int32_t minBoxers = 0;
    std::int32_t minGymRep = 0;
    std::int32_t fightPayout = 0;

    // "ID: {0} - {1}"
    std::string ToString() const;
    bool operator==(const Sponsor& o) const { return ID == o.ID; }
};

void to_json(Json& j, const Sponsor& s);
void from_json(const Json& j, Sponsor& s);

}  // namespace ringcraft

template <>
struct std::hash<ringcraft::Sponsor> {
    // Uses ID only, like operator==, since equal sponsors must hash alike.
    std::size_t operator()(const ringcraft::Sponsor& s) const noexcept {
        return std::hash<std::int32_t>{}(s.ID);
    }
};
