// The ranking rules: ranks, the boxer at a rank, table sizes, points won and lost, and champions.
#pragma once
#include <cstdint>

#include "core/Enums.h"
#include "rankings/RankData.h"

namespace ringcraft {

class Boxer;

class RankHandler {
  public:
    // The one ranking record; loaded (or created and saved) on first read.
    static RankData& Data();
    // Whether the record is loaded; asking loads nothing.
    static bool IsLoaded();
    // Stores the record and saves it.
    static void SetData(RankData data);
    // Saves the loaded record as it stands.
    static void Save();

    // Rank in the table of the boxer's Weight and LevelOfBoxer; table size + 1 when not in it.
    static std::int32_t GetRankFromBoxer(const Boxer& boxer);
    // The same by ID (player's boxers included); 0 when no boxer has the ID.
    static std::int32_t GetRankFromBoxer(std::int32_t boxerId);
    // The ID at that rank; 0 when nobody holds it.
    static std::int32_t GetBoxerIDFromRank(WeightDivision division, std::int32_t rank, BoxingLevel tier);
    // The boxer at that rank (player's boxers included); null when nobody holds it.
    static Boxer* GetBoxerFromRank(WeightDivision division, std::int32_t rank, BoxingLevel tier);

    // Points up to at most 100, saved; a boxer without an entry stays without (still saved).
    static void AddPoints(std::int32_t boxerId, std::int32_t amount);
    static void AddPoints(const Boxer& boxer, std::int32_t amount);
    // Points down to at least 1, saved.
    static void TakePoints(std::int32_t boxerId, std::int32_t amount);
    static void TakePoints(const Boxer& boxer, std::int32_t amount);

    // Makes the boxer champion of its current division and tier.
    static void SetAsChamp(const Boxer& boxer);
    // The champion, recording the rank-1 boxer first when none is recorded; 100 for an empty table.
    static std::int32_t GetChampId(WeightDivision division, BoxingLevel tier);
    // The boxer's ranking points; 0 without an entry.
    static std::int32_t GetPoints(std::int32_t boxerId);
    // The rank the boxer would hold in the table of its Weight and LevelOfBoxer with these points, everyone
    // else as they stand; nothing is changed or saved.
    static std::int32_t RankWithPoints(const Boxer& boxer, std::int32_t points);
    // The number of ranked boxers (at most 56 for Light, 86 otherwise).
    static std::int32_t AmountOfRanksInDivision(WeightDivision division, BoxingLevel tier);

    // Forgets the loaded record so the next use of Data loads it again.
    static void ResetLocalRankData();
    // The Game calls this at construction and destruction so each game starts without a loaded record.
    static void ResetCache();
};

}  // namespace ringcraft
