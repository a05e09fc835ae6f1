// The ranking store: points lists, champion fields, lazily computed tables and the save-file hooks.
#include "rankings/RankData.h"

#include <algorithm>
#include <unordered_set>

#include "core/Boxer.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"

namespace ringcraft {

// RankMap
// ----------------------------------------------------------------------------------------------------

RankMap::iterator RankMap::find(std::int32_t key) {
    // The index holds positions in items_, so a walk over the map keeps insertion order and a
    // lookup need not search the list.
    auto it = index_.find(key);
    return it == index_.end() ? items_.end() : items_.begin() + static_cast<std::ptrdiff_t>(it->second);
}

RankMap::const_iterator RankMap::find(std::int32_t key) const {
    auto it = index_.find(key);
    return it == index_.end() ? items_.end() : items_.begin() + static_cast<std::ptrdiff_t>(it->second);
}

// A missing key is added at the end with value 0. The reference points into the item list, so the
// next added key may make it invalid.
std::int32_t& RankMap::operator[](std::int32_t key) {
    auto it = index_.find(key);
    if (it != index_.end()) return items_[it->second].second;
    index_.emplace(key, items_.size());
    items_.emplace_back(key, 0);
    return items_.back().second;
}

// Unlike operator[], keeps the value already there and reports false; callers use this to let the
// first of repeated IDs win.
bool RankMap::insert(std::int32_t key, std::int32_t value) {
    if (index_.count(key)) return false;
    index_.emplace(key, items_.size());
    items_.emplace_back(key, value);
    return true;
}

void RankMap::clear() {
    items_.clear();
    index_.clear();
}

void RankMap::reserve(std::size_t n) {
    items_.reserve(n);
    index_.reserve(n);
}

// RankData
// ---------------------------------------------------------------------------------------------------

namespace {

// Both must match the enumerations and the rows and columns of the two tables below; Valid and the
// modulo in Cache rely on them.
constexpr std::size_t kDivisions = 5;
constexpr std::size_t kTiers = 4;

std::size_t Div(WeightDivision d) { return static_cast<std::size_t>(d); }
std::size_t Tier(BoxingLevel t) { return static_cast<std::size_t>(t); }
// A division or tier read from a damaged record may lie outside the enumerations: it has no table.
bool Valid(WeightDivision d, BoxingLevel t) { return Div(d) < kDivisions && Tier(t) < kTiers; }

// Indexed by WeightDivision (Cruiser, Light, Welter, Middle, Heavy), then BoxingLevel.
constexpr RankMap RankData::*kCaches[kDivisions][kTiers] = {
    {&RankData::_cruiserWeightWorldRankingBoxerId, &RankData::_cruiserWeightContinentalRankingBoxerId,
     &RankData::_cruiserWeightNationalRankingBoxerId, &RankData::_cruiserWeightDomesticRankingBoxerId},
    {&RankData::_lighWeightWorldRankingBoxerID, &RankData::_lighWeightContinetalRankingBoxerID,
     &RankData::_lighWeightNationalRankingBoxerID, &RankData::_lighWeightDomesticRankingBoxerID},
    {&RankData::_welterWeightWorldRankingBoxerId, &RankData::_welterWeightContinentalRankingBoxerId,
     &RankData::_welterWeightNationalRankingBoxerId, &RankData::_welterWeightDomesticRankingBoxerId},
    {&RankData::_middleWeightWorldRankingBoxerId, &RankData::_middleWeightContinentalRankingBoxerId,
     &RankData::_middleWeightNationalRankingBoxerId, &RankData::_middleWeightDomesticRankingBoxerId},
    {&RankData::_heavyWeightWorldRankingBoxerId, &RankData::_heavyWeightContinentalRankingBoxerId,
     &RankData::_heavyWeightNationalRankingBoxerId, &RankData::_heavyWeightDomesticRankingBoxerId},
};

// Same row and column order as kCaches, since both are picked with Div and Tier. A swapped pair
// would give one division another's champion.
constexpr std::int32_t RankData::*kChamps[kDivisions][kTiers] = {
    {&RankData::_cruiserWorldChampId, &RankData::_cruiserContinentalChampId,
     &RankData::_cruiserNationalChampId, &RankData::_cruiserDomesticChampId},
    {&RankData::_lightWorldChampId, &RankData::_lightContinentalChampId, &RankData::_lightNationalChampId,
     &RankData::_lightDomesticChampId},
    {&RankData::_welterWorldChampId, &RankData::_welterContinentalChampId, &RankData::_welterNationalChampId,
     &RankData::_welterDomesticChampId},
    {&RankData::_middleWorldChampId, &RankData::_middleContinentalChampId, &RankData::_middleNationalChampId,
     &RankData::_middleDomesticChampId},
    {&RankData::_heavyWorldChampId, &RankData::_heavyContinentalChampId, &RankData::_heavyNationalChampId,
     &RankData::_heavyDomesticChampId},
};

// Champion fields in their written order.
struct ChampKey {
    const char* key;
    std::int32_t RankData::*field;
};
// These names serve both writing and reading, so a renamed one no longer matches files already
// saved. The order differs from that of the enumerations and is not used for indexing.
const ChampKey kChampKeys[] = {
    {"_heavyWorldChampId", &RankData::_heavyWorldChampId},
    {"_heavyContinentalChampId", &RankData::_heavyContinentalChampId},
    {"_heavyNationalChampId", &RankData::_heavyNationalChampId},
    {"_heavyDomesticChampId", &RankData::_heavyDomesticChampId},
    {"_middleWorldChampId", &RankData::_middleWorldChampId},
    {"_middleContinentalChampId", &RankData::_middleContinentalChampId},
    {"_middleNationalChampId", &RankData::_middleNationalChampId},
    {"_middleDomesticChampId", &RankData::_middleDomesticChampId},
    {"_lightWorldChampId", &RankData::_lightWorldChampId},
    {"_lightContinentalChampId", &RankData::_lightContinentalChampId},
    {"_lightNationalChampId", &RankData::_lightNationalChampId},
    {"_lightDomesticChampId", &RankData::_lightDomesticChampId},
    {"_welterWorldChampId", &RankData::_welterWorldChampId},
    {"_welterContinentalChampId", &RankData::_welterContinentalChampId},
    {"_welterNationalChampId", &RankData::_welterNationalChampId},
    {"_welterDomesticChampId", &RankData::_welterDomesticChampId},
    {"_cruiserWorldChampId", &RankData::_cruiserWorldChampId},
    {"_cruiserContinentalChampId", &RankData::_cruiserContinentalChampId},
    {"_cruiserNationalChampId", &RankData::_cruiserNationalChampId},
    {"_cruiserDomesticChampId", &RankData::_cruiserDomesticChampId},
};

// The two lists, written before the champions.
constexpr std::tuple kListFields{
    JsonField{"boxerIds", &RankData::boxerIds},
    JsonField{"boxerPoints", &RankData::boxerPoints},
};

GameData* Database() { return GameData::Instance(); }

// Appends every non-buyable boxer of the database that has no entry, with its authored points.
void AppendMissing(std::vector<std::int32_t>& ids, std::vector<std::int32_t>& points) {
    GameData* db = Database();
    // IDs already listed are kept with their points, even if the authored points differ. New ones
    // go to the end, behind the others in ties.
    std::unordered_set<std::int32_t> present(ids.begin(), ids.end());
    for (const auto& [id, boxer] : db->boxers) {
        if (boxer.Buyable || present.count(boxer.ID)) continue;
        ids.push_back(boxer.ID);
        points.push_back(boxer.RankPoints);
        present.insert(boxer.ID);
    }
}

// Answers GetBoxer(id, true) for many IDs with one pass over the boxers instead of a search per ID: the
// player's record when the player owns the boxer, otherwise the boxer table's record.
class BoxerResolver {
  public:
    // The boxer table fills the map first and the player's boxers then replace entries with the
    // same ID. The map holds plain pointers into both, so a resolver is built for one call and not
    // kept.
    BoxerResolver() {
        GameHandler* gh = GameHandler::Instance();
        GameData* db = Database();
        byId_.reserve(db->boxers.Count());
        for (const auto& [id, boxer] : db->boxers) byId_.emplace(id, &boxer);
        for (const auto& [id, boxer] : gh->PlayerData().BoxersDictionary())
            if (boxer) byId_[id] = boxer;
    }
    const Boxer* Find(std::int32_t id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }

  private:
    std::unordered_map<std::int32_t, const Boxer*> byId_;
};

void SaveRecord(const RankData& d) { SerializationHandler::SaveRankData(d); }

}  // namespace

RankData::RankData(const std::vector<Boxer>& allBoxers) {
    boxerIds.reserve(allBoxers.size());
    boxerPoints.reserve(allBoxers.size());
    for (const Boxer& b : allBoxers) {
        if (b.Buyable) continue;
        boxerIds.push_back(b.ID);
        boxerPoints.push_back(b.RankPoints);
    }
    // Buyable boxers start unranked, behind everyone else in the tie-break order.
    for (const Boxer& b : allBoxers) {
        if (!b.Buyable) continue;
        boxerIds.push_back(b.ID);
        // RankingTable leaves out entries with 0 points, so a buyable boxer gets no rank until
        // points are set.
        boxerPoints.push_back(0);
    }
}

// The longest table allowed; boxers below that place keep their points but get no rank.
std::int32_t RankData::Capacity(WeightDivision division) {
    return division == WeightDivision::Light ? 56 : 86;
}

RankMap& RankData::Cache(WeightDivision division, BoxingLevel tier) {
    // The modulo only keeps an invalid value inside the array, where it would pick some other
    // table; so callers test Valid first.
    return this->*kCaches[Div(division) % kDivisions][Tier(tier) % kTiers];
}

std::int32_t& RankData::ChampionField(WeightDivision division, BoxingLevel tier) {
    return this->*kChamps[Div(division) % kDivisions][Tier(tier) % kTiers];
}

RankMap RankData::BoxerPointsDictionary() const {
    RankMap map;
    const std::size_t n = std::min(boxerIds.size(), boxerPoints.size());
    map.reserve(n);
    // A repeated ID keeps its first place and value.
    for (std::size_t i = 0; i < n; ++i) map.insert(boxerIds[i], boxerPoints[i]);
    return map;
}

// Replaces both lists in the order of the given map, which decides ties. Champion fields stay as
// they are, but the tables are dropped because any change of points can move ranks.
void RankData::SetBoxerPointsDictionary(const RankMap& points) {
    boxerIds.clear();
    boxerPoints.clear();
    boxerIds.reserve(points.size());
    boxerPoints.reserve(points.size());
    for (const auto& [id, p] : points) {
        boxerIds.push_back(id);
        boxerPoints.push_back(p);
    }
    AppendMissing(boxerIds, boxerPoints);
    DropCaches();
}

void RankData::DropCaches() {
    for (auto& row : kCaches)
        for (auto field : row) (this->*field).clear();
}

const RankMap& RankData::RankingTable(WeightDivision division, BoxingLevel tier) {
    static const RankMap kNoTable;
    if (!Valid(division, tier)) return kNoTable;
    RankMap& cache = Cache(division, tier);
    // An empty cache means "not built", so a table without boxers is worked out again on each
    // call. A filled one is returned as it is: a change of weight, level or retirement shows only
    // after the cache is cleared.
    if (!cache.empty()) return cache;

    const BoxerResolver boxers;
    struct Entry {
        std::int32_t id;
        std::int32_t points;
    };
    // For example, IDs 7, 3, 9 and 4 with 50, 80, 50 and 0 points come out as 3, 7, 9 with ranks
    // 1, 2, 3; 4 is left out.
    std::vector<Entry> entries;
    std::unordered_set<std::int32_t> seen;
    const std::size_t n = std::min(boxerIds.size(), boxerPoints.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t id = boxerIds[i];
        // Zero points means unranked. A repeated ID counts once, by its first entry that is not 0.
        if (boxerPoints[i] == 0 || !seen.insert(id).second) continue;
        const Boxer* b = boxers.Find(id);
        if (!b || b->Weight != division || b->LevelOfBoxer != tier || b->IsRetired) continue;
        entries.push_back({id, boxerPoints[i]});
    }
    // Stable: equal points keep the order of boxerIds.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.points > b.points; });
    const std::size_t cap = std::min(entries.size(), static_cast<std::size_t>(Capacity(division)));
    cache.reserve(cap);
    // Inserted in rank order, so position i holds rank i + 1; IdAtRank depends on this.
    for (std::size_t i = 0; i < cap; ++i) cache.insert(entries[i].id, static_cast<std::int32_t>(i + 1));
    return cache;
}

std::map<std::int32_t, std::int32_t> RankData::InverseRankingTable(WeightDivision division,
                                                                   BoxingLevel tier) {
    std::map<std::int32_t, std::int32_t> inverse;
    for (const auto& [id, rank] : RankingTable(division, tier)) inverse[rank] = id;
    return inverse;
}

// Returns 0 when nobody holds the rank; rank 1 is read from position 0.
std::int32_t RankData::IdAtRank(WeightDivision division, BoxingLevel tier, std::int32_t rank) {
    const RankMap& table = RankingTable(division, tier);
    // Ranks run 1..size in the cache's order.
    if (rank < 1 || static_cast<std::size_t>(rank) > table.size()) return 0;
    return table.at_position(static_cast<std::size_t>(rank - 1)).first;
}

std::int32_t RankData::TableSize(WeightDivision division, BoxingLevel tier) {
    return static_cast<std::int32_t>(RankingTable(division, tier).size());
}

// A read that may write: with no champion recorded, the rank-1 boxer is stored and saved. From
// then on the field is returned without a look at the table, so a champion overtaken in points
// stays champion until the field itself changes.
std::int32_t RankData::Champion(WeightDivision division, BoxingLevel tier) {
    if (!Valid(division, tier)) return NoChampion;
    std::int32_t& field = ChampionField(division, tier);
    if (field != NoChampion) return field;
    // An empty table has no rank 1: nobody is recorded and the field stays "no champion".
    if (TableSize(division, tier) == 0) return NoChampion;
    field = IdAtRank(division, tier, 1);
    SaveRecord(*this);
    return field;
}

// Example: champion 5 has 100, number two 8 has 90, and 8 takes the title: 5 drops to 90 and 8
// gets 100. The work is done on a copy of the points, while the ranks still come from the old
// lists.
void RankData::SetChampion(WeightDivision division, BoxingLevel tier, std::int32_t id) {
    if (!Valid(division, tier)) return;
    RankMap points = BoxerPointsDictionary();
    const std::int32_t previous = ChampionField(division, tier);
    // With no number two (or no recorded champion) the former champion keeps its current points.
    if (previous != NoChampion && TableSize(division, tier) >= 2) {
        auto second = points.find(IdAtRank(division, tier, 2));
        if (second != points.end()) points[previous] = second->second;
    }
    // Written after the former champion's points, so a champion who is set again ends with 100 and
    // not with the number two's points.
    points[id] = 100;
    SetBoxerPointsDictionary(points);
    ChampionField(division, tier) = id;
    SaveRecord(*this);
}

// Passing the lists through the map removes repeated IDs, cuts both to equal length and appends
// boxers new to the database. Lists with no known non-buyable boxer, such as empty ones, are left
// alone.
void RankData::OnBeforeSerialize() {
    const BoxerResolver boxers;
    const bool anyAuthored = std::any_of(boxerIds.begin(), boxerIds.end(), [&boxers](std::int32_t id) {
        const Boxer* b = boxers.Find(id);
        return b && !b->Buyable;
    });
    if (anyAuthored) SetBoxerPointsDictionary(BoxerPointsDictionary());
}

// Runs after a read, and needs the boxers loaded before it: with none, each ID would count as
// unknown and be skipped.
void RankData::OnAfterDeserialize() {
    // A damaged file: pairs beyond the shorter list, repeated IDs and IDs no boxer holds are skipped.
    const std::size_t n = std::min(boxerIds.size(), boxerPoints.size());
    // Starts with the entries lacking a partner: 10 IDs and 8 points give 2.
    std::size_t skipped = std::max(boxerIds.size(), boxerPoints.size()) - n;
    const BoxerResolver boxers;
    RankMap points;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!boxers.Find(boxerIds[i])) {
            ++skipped;
            continue;
        }
        if (!points.insert(boxerIds[i], boxerPoints[i])) ++skipped;
    }
    // A champion no boxer holds is forgotten; the next read records the rank-1 boxer.
    for (const ChampKey& c : kChampKeys) {
        std::int32_t& field = this->*c.field;
        if (field != NoChampion && !boxers.Find(field)) {
            field = NoChampion;
            ++skipped;
        }
    }

    if (skipped > 0) Log::Error(fmt::format("RankData: skipped {} damaged entries while reading", skipped));
    // Stores the surviving pairs in file order, then adds any non-buyable boxer the file lacked.
    SetBoxerPointsDictionary(points);
}

void to_json(Json& j, const RankData& d) {
    // The before-write hook runs on a copy of the lists, so that a const record can be written.
    RankData copy;
    // Only the lists are copied, as the hook changes nothing else that is written; the champions
    // below come from the original.
    copy.boxerIds = d.boxerIds;
    copy.boxerPoints = d.boxerPoints;
    copy.OnBeforeSerialize();
    j = Json::object();
    WriteFields(j, copy, kListFields);
    for (const ChampKey& c : kChampKeys) Put(j, c.key, d.*c.field);
}

void from_json(const Json& j, RankData& d) {
    // Clears old lists, champions and tables first, so nothing of the former record mixes with the
    // file's.
    d = RankData{};
    ReadFields(j, d, kListFields);
    for (const ChampKey& c : kChampKeys) Get(j, c.key, d.*c.field);
    // Last, because it checks the lists and the champions together against the boxers.
    d.OnAfterDeserialize();
}

}  // namespace ringcraft
