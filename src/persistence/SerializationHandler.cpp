// Save files and preferences: paths, the tutorial gate, reads that set damaged files aside, atomic writes.
#include "persistence/SerializationHandler.h"

#include <fmt/format.h>

#include "core/DateTime.h"
#include "core/GameData.h"
#include "core/PlayerData.h"
#include "economy/AllUnlockedCards.h"
#include "economy/BankData.h"
#include "objectives/Objective.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "rankings/RankData.h"
#include "rankings/RankHandler.h"

namespace ringcraft {

namespace {

struct Context {
    FileStore* files = nullptr;
    Preferences* prefs = nullptr;
    std::string data;
    std::string player, bank, rank, objective, opponents, cards, packs;
    std::function<void(const std::string&)> damaged;
};

Context& Ctx() {
    static Context c;
    return c;
}

const std::string kPlayerFile = "PlayerData.json";
const std::string kBankFile = "BankData.json";
const std::string kFilterBankFile = "FilterBankData.json";
const std::string kRankFile = "RankData.json";
const std::string kOpponentFile = "OpponentBoxerData.json";
const std::string kCardFile = "CardData.json";
const std::string kPackFile = "PackData.json";

// Reads a record of type T from its file; false when missing or damaged (then it has been set aside).
template <typename T>
bool ReadRecord(const std::string& path, T& out) {
    auto j = SerializationHandler::ReadJson(path);
    if (!j) return false;
    try {
        T record{};
        from_json(*j, record);
        out = std::move(record);
        return true;
    } catch (const std::exception& e) {
        SerializationHandler::ReportDamaged(path, e.what());
        return false;
    }
}

template <typename T>
void WriteRecord(const std::string& path, const T& record) {
    Json j;
    to_json(j, record);
    SerializationHandler::WriteJson(path, j);
}

}  // namespace

void SerializationHandler::Attach(FileStore& files, Preferences& prefs, const std::string& dataDir) {
    Context& c = Ctx();
    c.files = &files;
    c.prefs = &prefs;
    c.data = dataDir;
    while (!c.data.empty() && c.data.back() == '/') c.data.pop_back();
    c.player = c.data + "/PlayerData/";
    c.bank = c.data + "/BankData/";
    c.rank = c.data + "/RankData/";
    c.objective = c.data + "/ObjectiveData/";
    c.opponents = c.data + "/OpponentBoxers/";
    c.cards = c.data + "/CardData/";
    c.packs = c.data + "/PackData/";
}

void SerializationHandler::Detach() { Ctx() = Context{}; }
bool SerializationHandler::Attached() { return Ctx().files != nullptr; }

FileStore& SerializationHandler::Files() {
    if (!Ctx().files) throw IoError("save files used before the game attached its store");
    return *Ctx().files;
}

Preferences& SerializationHandler::Prefs() {
    if (!Ctx().prefs) throw IoError("preferences used before the game attached them");
    return *Ctx().prefs;
}

const std::string& SerializationHandler::playerDataLocation() { return Ctx().player; }
const std::string& SerializationHandler::bankDataLocation() { return Ctx().bank; }
const std::string& SerializationHandler::rankDataLocation() { return Ctx().rank; }
const std::string& SerializationHandler::objectiveDataLocation() { return Ctx().objective; }
const std::string& SerializationHandler::opponentBoxerDataLocation() { return Ctx().opponents; }
const std::string& SerializationHandler::CardDataLocation() { return Ctx().cards; }
const std::string& SerializationHandler::PackDataLocation() { return Ctx().packs; }
const std::string& SerializationHandler::dataLocation() { return Ctx().data; }

bool SerializationHandler::GateOpen(const std::string& folder) {
    return Files().DirectoryExists(folder) && Prefs().GetInt("Tutorial_Step", 0) > 12;
}

void SerializationHandler::WriteJson(const std::string& path, const Json& j) {
    Files().WriteFile(path, DumpCompact(j));
}

std::optional<Json> SerializationHandler::ReadJson(const std::string& path) {
    FileStore& f = Files();
    if (!f.FileExists(path)) return std::nullopt;
    std::string error;
    auto bytes = f.ReadFile(path, &error);
    if (!bytes) {
        ReportDamaged(path, error);
        return std::nullopt;
    }
    auto j = ParseJson(*bytes, &error);
    if (!j) {
        ReportDamaged(path, error);
        return std::nullopt;
    }
    if (!j->is_object()) {
        ReportDamaged(path, "the file does not hold a JSON object");
        return std::nullopt;
    }
    return j;
}

void SerializationHandler::SetDamagedFileHandler(std::function<void(const std::string&)> handler) {
    Ctx().damaged = std::move(handler);
}

void SerializationHandler::ReportDamaged(const std::string& path, const std::string& why) {
    std::string stamp = DateTime::UtcNow().ToString("yyyyMMdd-HHmmss");
    std::string aside = Files().MoveAside(path, stamp);
    Log::ErrorF("Save file {} cannot be read ({}); set aside as {}", path, why, aside.empty() ? "(failed)" : aside);
    if (Ctx().damaged) Ctx().damaged(path);
}

// Player state ------------------------------------------------------------------------------------------

void SerializationHandler::SavePlayerData(const PlayerData& playerData) {
    WriteRecord(Ctx().player + kPlayerFile, playerData);
}

PlayerData SerializationHandler::LoadPlayerData() {
    if (GateOpen(Ctx().player)) {
        PlayerData p = PlayerData::NewGame();
        if (ReadRecord(Ctx().player + kPlayerFile, p)) return p;
    }
    return PlayerData::NewGame();
}

void SerializationHandler::DeletePlayerData() { Files().RemoveAll(Ctx().player); }

// Opponents ---------------------------------------------------------------------------------------------

void SerializationHandler::SaveOpponentBoxerData(const OpponentBoxerData& data) {
    WriteRecord(Ctx().opponents + kOpponentFile, data);
}

OpponentBoxerData SerializationHandler::LoadOpponentBoxerData() {
    OpponentBoxerData d;
    if (Files().DirectoryExists(Ctx().opponents)) ReadRecord(Ctx().opponents + kOpponentFile, d);
    return d;
}

void SerializationHandler::DeleteOpponentBoxerData() { Files().RemoveAll(Ctx().opponents); }

// Bank --------------------------------------------------------------------------------------------------

void SerializationHandler::SaveBankData(const BankData& data) {
    try {
        WriteRecord(Ctx().bank + kBankFile, data);
    } catch (const std::exception& e) {
        Log::Error(std::string("In Back directory section") + e.what());
    }
}

void SerializationHandler::SaveFilterBankData(const FilterBankData& data) {
    WriteRecord(Ctx().bank + kFilterBankFile, data);
}

BankData SerializationHandler::LoadBankData() {
    BankData d;
    if (GateOpen(Ctx().bank)) ReadRecord(Ctx().bank + kBankFile, d);
    return d;
}

FilterBankData SerializationHandler::LoadFilterBankData() {
    const std::string path = Ctx().bank + kFilterBankFile;
    if (!Files().FileExists(path)) WriteRecord(path, FilterBankData{});
    if (GateOpen(Ctx().bank)) {
        Log::Debug("bankDataLocation exists");
        FilterBankData d;
        if (ReadRecord(path, d)) return d;
    }
    return FilterBankData{};
}

void SerializationHandler::DeleteBankData() { Files().RemoveAll(Ctx().bank); }

// Rankings ----------------------------------------------------------------------------------------------

void SerializationHandler::SaveRankData(const RankData& data) { WriteRecord(Ctx().rank + kRankFile, data); }

RankData SerializationHandler::LoadRankData() {
    if (Files().DirectoryExists(Ctx().rank)) {
        RankData d;
        if (ReadRecord(Ctx().rank + kRankFile, d)) return d;
    }
    GameData* db = GameData::Instance();
    RankData fresh = RankData::FromBoxers(db ? db->AllBoxers() : std::vector<Boxer>{});
    SaveRankData(fresh);
    return fresh;
}

void SerializationHandler::DeleteRankData() {
    bool existed = Files().DirectoryExists(Ctx().rank);
    Files().RemoveAll(Ctx().rank);
    if (existed) RankHandler::ResetCache();
}

// Objectives --------------------------------------------------------------------------------------------

void SerializationHandler::SaveObjectiveData(const Objective& objective) {
    WriteJson(fmt::format("{}{}.json", Ctx().objective, objective.ID), objective.ToJson());
}

std::shared_ptr<Objective> SerializationHandler::LoadObjectiveDataWithBackup(int id, const Objective& backup) {
    const std::string path = fmt::format("{}{}.json", Ctx().objective, id);
    auto j = ReadJson(path);
    if (!j) return backup.Clone();
    auto loaded = backup.Clone();
    try {
        loaded->FromJson(*j);
        return loaded;
    } catch (const std::exception& e) {
        ReportDamaged(path, e.what());
        return backup.Clone();
    }
}

void SerializationHandler::DeleteObjectiveData() { Files().RemoveAll(Ctx().objective); }

// Cards and packs ---------------------------------------------------------------------------------------

void SerializationHandler::SaveUnlockedCardsData(const AllUnlockedCards& cards) {
    Json j;
    to_json(j, cards);
    std::string text = DumpCompact(j);
    Prefs().SetString(GameUtils::UnlockCard, text);
    Prefs().Flush();
    Files().WriteFile(Ctx().cards + kCardFile, text);
}

AllUnlockedCards SerializationHandler::ReloadUnlockCardData() {
    AllUnlockedCards cards;
    if (GateOpen(Ctx().cards)) ReadRecord(Ctx().cards + kCardFile, cards);
    return cards;
}

void SerializationHandler::SavePackDataJson(const Json& packsDetail) { WriteJson(Ctx().packs + kPackFile, packsDetail); }

std::optional<Json> SerializationHandler::ReloadPlayerPackDataJson() {
    if (!GateOpen(Ctx().packs)) return std::nullopt;
    return ReadJson(Ctx().packs + kPackFile);
}

// Everything -------------------------------------------------------------------------------------------

void SerializationHandler::DeleteAll() {
    DeleteBankData();
    DeleteObjectiveData();
    DeletePlayerData();
    DeleteRankData();
    DeleteOpponentBoxerData();
    Prefs().DeleteAll();
    Prefs().Flush();
}

// GameUtils ---------------------------------------------------------------------------------------------

int GameUtils::GetIntValue(const std::string& key, int defaultValue) {
    return SerializationHandler::Prefs().GetInt(key, defaultValue);
}
void GameUtils::SetIntValue(const std::string& key, int value) { SerializationHandler::Prefs().SetInt(key, value); }
void GameUtils::SetStringValue(const std::string& key, const std::string& value) {
    SerializationHandler::Prefs().SetString(key, value);
}
std::string GameUtils::GetStringValue(const std::string& key) { return SerializationHandler::Prefs().GetString(key); }

}  // namespace ringcraft
