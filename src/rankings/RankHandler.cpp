// The ranking rules over the one loaded RankData.
#include "rankings/RankHandler.h"

#include <memory>

#include "core/Boxer.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "persistence/SerializationHandler.h"

namespace ringcraft {

namespace {

// Keeps one ranking record in memory and answers questions about ranks, points and champions from
// it. The first call to Data() loads the record, and it stays until it is replaced or reset. Ranks
// are read from the record's own cached tables, with a boxer's weight and level choosing the
// table. A change of points edits a copied map, writes it back so that the cached tables are
// dropped, and then saves.
std::unique_ptr<RankData>& Loaded() {
    static std::unique_ptr<RankData> data;
    return data;
}

GameData* Database() { return GameData::Instance(); }

// Adds (or takes) points: capped at 100 going up, floored at 1 going down. Saved either way.
void ChangePoints(std::int32_t id, std::int32_t amount, bool add) {
    RankData& d = RankHandler::Data();
    RankMap points = d.BoxerPointsDictionary();
    auto it = points.find(id);
    if (it != points.end()) {
        // Widened so that a huge amount cannot wrap around.
        std::int64_t v = std::int64_t{it->second} + (add ? std::int64_t{amount} : -std::int64_t{amount});
        // Each direction tests only its own bound: 95 plus 10 is stored as 100, and 4 minus 9 as
        // 1.
        if (add && v > 100) v = 100;
        if (!add && v <= 0) v = 1;
        it->second = static_cast<std::int32_t>(v);
    }
    // Runs even when the ID had no entry, because the write-back also appends missing non-buyable
    // boxers and drops the cached tables.
    d.SetBoxerPointsDictionary(points);
    RankHandler::Save();
}

}  // namespace

bool RankHandler::IsLoaded() { return Loaded() != nullptr; }

// The reference points into the held record, so it dangles after SetData or ResetLocalRankData;
// fetch it again after either.
RankData& RankHandler::Data() {
    auto& d = Loaded();
    if (!d) d = std::make_unique<RankData>(SerializationHandler::LoadRankData());
    return *d;
}

void RankHandler::SetData(RankData data) {
    Loaded() = std::make_unique<RankData>(std::move(data));
    Save();
}

void RankHandler::Save() {
    // With nothing loaded this does nothing, so saving after a reset cannot trigger a load.
    if (Loaded()) SerializationHandler::SaveRankData(*Loaded());
}

std::int32_t RankHandler::GetRankFromBoxer(const Boxer& boxer) {
    const RankMap& table = Data().RankingTable(boxer.Weight, boxer.LevelOfBoxer);
    auto it = table.find(boxer.ID);
    return it != table.end() ? it->second : static_cast<std::int32_t>(table.size()) + 1;
}

std::int32_t RankHandler::GetPoints(std::int32_t boxerId) {
    // Builds the full points map for a single lookup; a caller needing many boxers should take the
    // map once.
    const RankMap points = Data().BoxerPointsDictionary();
    auto it = points.find(boxerId);
    return it != points.end() ? it->second : 0;
}

std::int32_t RankHandler::RankWithPoints(const Boxer& boxer, std::int32_t points) {
    RankData what = Data();  // a copy: the record itself stays as it is
    RankMap map = what.BoxerPointsDictionary();
    map[boxer.ID] = points;
    // The copy brought its cached tables along; writing the map back drops them, so the next line
    // ranks by the trial points.
    what.SetBoxerPointsDictionary(map);
    const RankMap& table = what.RankingTable(boxer.Weight, boxer.LevelOfBoxer);
    auto it = table.find(boxer.ID);
    return it != table.end() ? it->second : static_cast<std::int32_t>(table.size()) + 1;
}

std::int32_t RankHandler::GetRankFromBoxer(std::int32_t boxerId) {
    const Boxer* b = Database()->GetBoxer(boxerId, true);
    return b ? GetRankFromBoxer(*b) : 0;
}

std::int32_t RankHandler::GetBoxerIDFromRank(WeightDivision division, std::int32_t rank, BoxingLevel tier) {
    return Data().IdAtRank(division, tier, rank);
}

Boxer* RankHandler::GetBoxerFromRank(WeightDivision division, std::int32_t rank, BoxingLevel tier) {
    // Checked against the table's size rather than the ID 0, which is also a real boxer's ID.
    if (rank < 1 || rank > AmountOfRanksInDivision(division, tier)) return nullptr;
    return Database()->GetBoxer(GetBoxerIDFromRank(division, rank, tier), true);
}

void RankHandler::AddPoints(std::int32_t boxerId, std::int32_t amount) {
    ChangePoints(boxerId, amount, true);
}
void RankHandler::AddPoints(const Boxer& boxer, std::int32_t amount) { AddPoints(boxer.ID, amount); }
void RankHandler::TakePoints(std::int32_t boxerId, std::int32_t amount) {
    ChangePoints(boxerId, amount, false);
}
void RankHandler::TakePoints(const Boxer& boxer, std::int32_t amount) { TakePoints(boxer.ID, amount); }

void RankHandler::SetAsChamp(const Boxer& boxer) {
    Data().SetChampion(boxer.Weight, boxer.LevelOfBoxer, boxer.ID);
}

std::int32_t RankHandler::GetChampId(WeightDivision division, BoxingLevel tier) {
    return Data().Champion(division, tier);
}

std::int32_t RankHandler::AmountOfRanksInDivision(WeightDivision division, BoxingLevel tier) {
    return Data().TableSize(division, tier);
}

// Drops the record without saving, so edits made through Data() must be saved first.
void RankHandler::ResetLocalRankData() { Loaded().reset(); }

void RankHandler::ResetCache() { ResetLocalRankData(); }

}  // namespace ringcraft
