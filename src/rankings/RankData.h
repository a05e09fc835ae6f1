// The ranking store: every boxer's ranking points, the twenty champions, and the ranking tables derived from
// them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "persistence/Json.h"

namespace ringcraft {

class Boxer;

// An insertion-ordered map of 32-bit keys to 32-bit values. The order matters: for points it is the tie-break
// of every table, for a table it is the rank order (so position i holds rank i + 1).
class RankMap {
  public:
    using value_type = std::pair<std::int32_t, std::int32_t>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    iterator find(std::int32_t key);
    const_iterator find(std::int32_t key) const;
    bool contains(std::int32_t key) const { return index_.count(key) != 0; }
    std::size_t count(std::int32_t key) const { return index_.count(key); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Inserts at the end when the key is new; an existing key keeps its place.
    std::int32_t& operator[](std::int32_t key);
    // False (and nothing changed) when the key is already there.
    bool insert(std::int32_t key, std::int32_t value);
    // The entry at a position in enumeration order; the caller checks the bound.
    const value_type& at_position(std::size_t i) const { return items_[i]; }
    void clear();
    void reserve(std::size_t n);

  private:
    std::vector<value_type> items_;
    std::unordered_map<std::int32_t, std::size_t> index_;
};

using PointsMap = RankMap;
using RankTable = RankMap;

class RankData {
  public:
    // The champion value meaning "no champion recorded".
    static constexpr std::int32_t NoChampion = 100;

    // A fresh record with empty lists and no champions.
    RankData() = default;
    // A new game's record: non-buyable boxers with their authored points, then buyable ones at 0.
    explicit RankData(const std::vector<Boxer>& allBoxers);
    static RankData FromBoxers(const std::vector<Boxer>& allBoxers) { return RankData(allBoxers); }

    // Table caches (boxer ID to rank, in rank order); never written. Empty means not computed yet.
    RankMap _lighWeightWorldRankingBoxerID;
    RankMap _lighWeightContinetalRankingBoxerID;
    RankMap _lighWeightNationalRankingBoxerID;
    RankMap _lighWeightDomesticRankingBoxerID;
    RankMap _middleWeightWorldRankingBoxerId;
    RankMap _middleWeightContinentalRankingBoxerId;
    RankMap _middleWeightNationalRankingBoxerId;
    RankMap _middleWeightDomesticRankingBoxerId;
    RankMap _heavyWeightWorldRankingBoxerId;
    RankMap _heavyWeightContinentalRankingBoxerId;
    RankMap _heavyWeightNationalRankingBoxerId;
    RankMap _heavyWeightDomesticRankingBoxerId;
    RankMap _cruiserWeightWorldRankingBoxerId;
    RankMap _cruiserWeightContinentalRankingBoxerId;
    RankMap _cruiserWeightNationalRankingBoxerId;
    RankMap _cruiserWeightDomesticRankingBoxerId;
    RankMap _welterWeightWorldRankingBoxerId;
    RankMap _welterWeightContinentalRankingBoxerId;
    RankMap _welterWeightNationalRankingBoxerId;
    RankMap _welterWeightDomesticRankingBoxerId;

    // Persisted, in this order.
    std::vector<std::int32_t> boxerIds;
    std::vector<std::int32_t> boxerPoints;
    std::int32_t _heavyWorldChampId = NoChampion;
    std::int32_t _heavyContinentalChampId = NoChampion;
    std::int32_t _heavyNationalChampId = NoChampion;
    std::int32_t _heavyDomesticChampId = NoChampion;
    std::int32_t _middleWorldChampId = NoChampion;
    std::int32_t _middleContinentalChampId = NoChampion;
    std::int32_t _middleNationalChampId = NoChampion;
    std::int32_t _middleDomesticChampId = NoChampion;
    std::int32_t _lightWorldChampId = NoChampion;
    std::int32_t _lightContinentalChampId = NoChampion;
    std::int32_t _lightNationalChampId = NoChampion;
    std::int32_t _lightDomesticChampId = NoChampion;
    std::int32_t _welterWorldChampId = NoChampion;
    std::int32_t _welterContinentalChampId = NoChampion;
    std::int32_t _welterNationalChampId = NoChampion;
    std::int32_t _welterDomesticChampId = NoChampion;
    std::int32_t _cruiserWorldChampId = NoChampion;
    std::int32_t _cruiserContinentalChampId = NoChampion;
    std::int32_t _cruiserNationalChampId = NoChampion;
    std::int32_t _cruiserDomesticChampId = NoChampion;

    // A new map of boxer ID to points, in list order. Read once, change, write back once.
    RankMap BoxerPointsDictionary() const;
    // Replaces the lists by the map, appends missing non-buyable boxers, drops every table cache. Does not
    // save.
    void SetBoxerPointsDictionary(const RankMap& points);

    // The largest rank a table gives: 56 for Light, 86 for the others.
    static std::int32_t Capacity(WeightDivision division);

    // The table of a division and tier (boxer ID to rank), computed and cached on first read.
    const RankMap& RankingTable(WeightDivision division, BoxingLevel tier);
    const RankMap& Table(WeightDivision division, BoxingLevel tier) { return RankingTable(division, tier); }
    // Rank to boxer ID, made anew at every read.
    std::map<std::int32_t, std::int32_t> InverseRankingTable(WeightDivision division, BoxingLevel tier);
    // The ID at a rank (0 when nobody holds it) and the number of ranked boxers, without building the
    // inverse.
    std::int32_t IdAtRank(WeightDivision division, BoxingLevel tier, std::int32_t rank);
    std::int32_t TableSize(WeightDivision division, BoxingLevel tier);

    // The champion; with none recorded, the rank-1 boxer is recorded and saved (an empty table keeps 100).
    std::int32_t Champion(WeightDivision division, BoxingLevel tier);
    // The new champion gets 100 points, the former one the current number two's points; saves.
    void SetChampion(WeightDivision division, BoxingLevel tier, std::int32_t id);
    // The stored field as it stands, without recording anyone.
    std::int32_t& ChampionField(WeightDivision division, BoxingLevel tier);
    RankMap& Cache(WeightDivision division, BoxingLevel tier);

    void OnBeforeSerialize();
    void OnAfterDeserialize();

    // The named tables, inverse tables and champions.
#define RINGCRAFT_RANK_TABLE(TableName, InverseName, ChampName, Division, Tier)                      \
    const RankMap& TableName() { return RankingTable(WeightDivision::Division, BoxingLevel::Tier); } \
    std::map<std::int32_t, std::int32_t> InverseName() {                                             \
        return InverseRankingTable(WeightDivision::Division, BoxingLevel::Tier);                     \
    }                                                                                                \
    std::int32_t ChampName() { return Champion(WeightDivision::Division, BoxingLevel::Tier); }       \
    void Set##ChampName(std::int32_t id) { SetChampion(WeightDivision::Division, BoxingLevel::Tier, id); }
    RINGCRAFT_RANK_TABLE(LightWeightWorldRankingBoxerId, LightWeightWorldRankingBoxerRank, LightChampWorld,
                         Light, World)
    RINGCRAFT_RANK_TABLE(LightWeightContinetalRankingBoxerId, LightWeightContinentalRankingBoxerRank,
                         LightChampContinental, Light, Continental)
    RINGCRAFT_RANK_TABLE(LightWeightNationalRankingBoxerId, LightWeightNationalRankingBoxerRank,
                         LightChampNational, Light, National)
    RINGCRAFT_RANK_TABLE(LightWeightDomesticRankingBoxerId, LightWeightDomesticRankingBoxerRank,
                         LightChampDomestic, Light, Domestic)
    RINGCRAFT_RANK_TABLE(MiddleWeightWorldRankingBoxerId, MiddleWeightWorldRankingBoxerRank, MiddleChampWorld,
                         Middle, World)
    RINGCRAFT_RANK_TABLE(MiddleWeightContinentalRankingBoxerId, MiddleWeightContinentalRankingBoxerRank,
                         MiddleChampContinental, Middle, Continental)
    RINGCRAFT_RANK_TABLE(MiddleWeightNationalRankingBoxerId, MiddleWeightNationalRankingBoxerRank,
                         MiddleChampNational, Middle, National)
    RINGCRAFT_RANK_TABLE(MiddleWeightDomesticRankingBoxerId, MiddleWeightDomesticRankingBoxerRank,
                         MiddleChampDomestic, Middle, Domestic)
    RINGCRAFT_RANK_TABLE(HeavyWeightWorldRankingBoxerId, HeavyWeightWorldRankingBoxerRank, HeavyChampWorld,
                         Heavy, World)
    RINGCRAFT_RANK_TABLE(HeavyWeightContinentalRankingBoxerId, HeavyWeightContinentalRankingBoxerRank,
                         HeavyChampContinental, Heavy, Continental)
    RINGCRAFT_RANK_TABLE(HeavyWeightNationalRankingBoxerId, HeavyWeightNationalRankingBoxerRank,
                         HeavyChampNational, Heavy, National)
    RINGCRAFT_RANK_TABLE(HeavyWeightDomesticRankingBoxerId, HeavyWeightDomesticRankingBoxerRank,
                         HeavyChampDomestic, Heavy, Domestic)
    RINGCRAFT_RANK_TABLE(CruiserWeightWorldRankingBoxerId, CruiserWeightWorldRankingBoxerRank,
                         CruiserChampWorld, Cruiser, World)
    RINGCRAFT_RANK_TABLE(CruiserWeightContinentalRankingBoxerId, CruiserWeightContinentalRankingBoxerRank,
                         CruiserChampContinental, Cruiser, Continental)
    RINGCRAFT_RANK_TABLE(CruiserWeightNationalRankingBoxerId, CruiserWeightNationalRankingBoxerRank,
                         CruiserChampNational, Cruiser, National)
    RINGCRAFT_RANK_TABLE(CruiserWeightDomesticRankingBoxerId, CruiserWeightDomesticRankingBoxerRank,
                         CruiserChampDomestic, Cruiser, Domestic)
    RINGCRAFT_RANK_TABLE(WelterWeightWorldRankingBoxerId, WelterWeightWorldRankingBoxerRank, WelterChampWorld,
                         Welter, World)
    RINGCRAFT_RANK_TABLE(WelterWeightContinentalRankingBoxerId, WelterWeightContinentalRankingBoxerRank,
                         WelterChampContinental, Welter, Continental)
    RINGCRAFT_RANK_TABLE(WelterWeightNationalRankingBoxerId, WelterWeightNationalRankingBoxerRank,
                         WelterChampNational, Welter, National)
    RINGCRAFT_RANK_TABLE(WelterWeightDomesticRankingBoxerId, WelterWeightDomesticRankingBoxerRank,
                         WelterChampDomestic, Welter, Domestic)
#undef RINGCRAFT_RANK_TABLE

  private:
    void DropCaches();
};

// Writes the persisted fields with the before-write normalisation applied (the record itself is unchanged).
void to_json(Json& j, const RankData& d);
// Reads the persisted fields, then runs the after-read hook (which skips damaged entries).
void from_json(const Json& j, RankData& d);

}  // namespace ringcraft
