// Which record lives in which save file, when files are read, written and deleted, and the tutorial gate.
// Every save file and preference goes through the FileStore and Preferences attached here.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "persistence/Json.h"

namespace ringcraft {

class FileStore;
class Preferences;
class PlayerData;
class BankData;
class FilterBankData;
class RankData;
class OpponentBoxerData;
class AllUnlockedCards;
class Objective;

class SerializationHandler {
public:
    // The Game attaches its store and preferences at start and detaches them at the end.
    static void Attach(FileStore& files, Preferences& prefs, const std::string& dataDir);
    static void Detach();
    static bool Attached();
    static FileStore& Files();
    static Preferences& Prefs();

    // The eight folder paths, "<data>/PlayerData/" and so on.
    static const std::string& playerDataLocation();
    static const std::string& bankDataLocation();
    static const std::string& rankDataLocation();
    static const std::string& objectiveDataLocation();
    static const std::string& opponentBoxerDataLocation();
    static const std::string& CardDataLocation();
    static const std::string& PackDataLocation();
    static const std::string& dataLocation();

    // The tutorial gate: the record's folder exists and "Tutorial_Step" is above 12.
    static bool GateOpen(const std::string& folder);

    static void SavePlayerData(const PlayerData& playerData);
    static PlayerData LoadPlayerData();
    static void DeletePlayerData();

    static void SaveOpponentBoxerData(const OpponentBoxerData& data);
    static OpponentBoxerData LoadOpponentBoxerData();
    static void DeleteOpponentBoxerData();

    static void SaveBankData(const BankData& data);
    static void SaveFilterBankData(const FilterBankData& data);
    static BankData LoadBankData();
    static FilterBankData LoadFilterBankData();
    static void DeleteBankData();

    static void SaveRankData(const RankData& data);
    static RankData LoadRankData();
    static void DeleteRankData();

    static void SaveObjectiveData(const Objective& objective);
    // The stored record of objective `id` read into a copy of `backup` (same kind); `backup` when no file.
    static std::shared_ptr<Objective> LoadObjectiveDataWithBackup(int id, const Objective& backup);
    static void DeleteObjectiveData();

    static void SaveUnlockedCardsData(const AllUnlockedCards& cards);
    static AllUnlockedCards ReloadUnlockCardData();

    // Pack files: the record itself belongs to the pack system; these move its JSON.
    static void SavePackDataJson(const Json& packsDetail);
    static std::optional<Json> ReloadPlayerPackDataJson();

    static void DeleteAll();

    // Generic pieces the record operations are built from (also used by later records).
    static void WriteJson(const std::string& path, const Json& j);
    // The file's JSON; nothing when missing. A file that cannot be read or parsed is set aside with a
    // timestamp, the error logged and the damaged-file handler told; nothing is returned then.
    static std::optional<Json> ReadJson(const std::string& path);
    // Told the path of each damaged save file that was set aside (the game shows a dialog).
    static void SetDamagedFileHandler(std::function<void(const std::string& path)> handler);
    // Used when a record's after-read check rejects the content (e.g. a ledger with unequal lists).
    static void ReportDamaged(const std::string& path, const std::string& why);
};

// Thin helpers over the preference store.
class GameUtils {
public:
    static constexpr const char* UnlockCard = "AllUnlockCard";
    static int GetIntValue(const std::string& key, int defaultValue);
    static void SetIntValue(const std::string& key, int value);
    static void SetStringValue(const std::string& playerPrefName, const std::string& value);
    static std::string GetStringValue(const std::string& playerPrefName);
};

}  // namespace ringcraft
