// A booked fight between two boxers: its moment, result, hype, cost and purses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/Boxer.h"
#include "core/DateTime.h"

namespace ringcraft {

class Fight {
  public:
    // `_hype` holds this until the hype is first computed.
    static constexpr float kUnsetHype = std::numeric_limits<float>::lowest();

    bool isMainFight = false;
    std::int32_t BoxerOneID = 0;
    std::int32_t BoxerTwoID = 0;
    FightResult Result = FightResult::Waiting;
    std::int64_t _timeToHappen = 0;
    std::int32_t _purse = 0;
    std::int32_t _losingPurse = 0;
    float _startPopularity = 0.0f;
    float _startFollowers = 0.0f;
    float _hype = kUnsetHype;

    // An empty record, as read back from a file.
    Fight() = default;
    // A new booking: settles the moment, the starting popularity and followers, and both purses.
    Fight(std::int32_t boxerOneID, std::int32_t boxerTwoID, bool isMainEvent, const std::string& eventName);

    DateTime TimeToHappen() const;
    void SetTimeToHappen(const DateTime& t);
    bool IsMainFight() const { return isMainFight; }
    void SetIsMainFight(bool v) { isMainFight = v; }
    float StartPopularity() const { return _startPopularity; }
    void SetStartPopularity(float v) { _startPopularity = v; }
    float StartFollowers() const { return _startFollowers; }
    void SetStartFollowers(float v) { _startFollowers = v; }

    // The player's boxer and the other one, looked up with the player's boxers included; null when the
    // database has no such boxer. Which side is the player's is decided on first use and kept.
    Boxer* PlayerBoxer() const;
    Boxer* OtherBoxer() const;

    // Computed on first read and stored (the unset marker, or 0 for the purses, means "not yet").
    float Hype();
    std::int32_t Purse();
    std::int32_t LosingPurse();
    // Recomputed on every read from the current staff.
    std::int32_t Cost() const;

    // The moment at which a new fight is to happen; `playerBoxer` is not used.
    static DateTime WaitTime(bool isMainEvent, const Boxer* playerBoxer, const std::string& eventName);

    // Same boxers in the same order and the same moment.
    bool operator==(const Fight& o) const {
        return BoxerOneID == o.BoxerOneID && BoxerTwoID == o.BoxerTwoID && _timeToHappen == o._timeToHappen;
    }

  private:
    // Which identifier is the player's: 0 undecided, 1 BoxerOneID, 2 BoxerTwoID. Not persisted.
    mutable int playerSide_ = 0;
    int PlayerSide() const;
};

void to_json(Json& j, const Fight& f);
void from_json(const Json& j, Fight& f);

}  // namespace ringcraft

template <>
struct std::hash<ringcraft::Fight> {
    std::size_t operator()(const ringcraft::Fight& f) const noexcept {
        return std::hash<std::int32_t>{}(f.BoxerOneID) + std::hash<std::int32_t>{}(f.BoxerTwoID) +
               std::hash<std::int64_t>{}(f._timeToHappen);
    }
};
