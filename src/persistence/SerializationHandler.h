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
    // The Game attaches its store and preferences at start and detaches them at the end. A record read or
    // saved with none attached stops the program: a part built outside a Game must be handed a store.
    static void Attach(FileStore& files, Preferences& prefs, const std::string& dataDir);
    static void Detach();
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
    // Whether the last LoadPlayerData gave the record of the file (false: a fresh state, because the gate
    // was closed or the file was missing, damaged or unreadable).
    static bool PlayerDataReadFromFile();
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

    // Run at start, before anything reads a record: when the preferences were lost (`lost`: damaged,
    // unreadable, missing or empty) or hold a tutorial step that is not a number, but the player file shows
    // a game in progress, the player is a returning one, and the preferences that can be worked out from
    // the saves are written again (tutorial step, language, objective set, fight count, card and pack keys).
    // `salvage` is the damaged file's text, whose readable pairs win over what is worked out. True when
    // the preferences were rebuilt.
    static bool RebuildLostPreferences(bool lost, const std::string& salvage);

    // Generic pieces the record operations are built from (also used by later records).
    // A write that fails does not throw: the store keeps it unsaved, retries it and tells the player.
    static void WriteJson(const std::string& path, const Json& j);
    static void WriteText(const std::string& path, const std::string& text);
    // The file's JSON; nothing when missing. A file that cannot be read or parsed is set aside with a
    // timestamp, the error logged and the damaged-file handler told; nothing is returned then.
    static std::optional<Json> ReadJson(const std::string& path);
    // Told the path of each damaged save file that was set aside (the game shows a dialog).
    static void SetDamagedFileHandler(std::function<void(const std::string& path)> handler);
    // Used when a record's after-read check rejects the content (e.g. a ledger with unequal lists).
    static void ReportDamaged(const std::string& path, const std::string& why);
    // Told of each save file the system refused to read (permission, I/O error): it is neither set aside
    // nor written over; the game tells the player why.
    static void SetUnreadableFileHandler(
        std::function<void(const std::string& path, const std::string& why)> handler);
    // The file exists, but the system refused to read it: never set aside, and protected from writes.
    static void ReportUnreadable(const std::string& path, const std::string& why);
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
