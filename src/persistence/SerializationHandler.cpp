// Save files and preferences: paths, the tutorial gate, reads that set damaged files aside, atomic writes.
#include "persistence/SerializationHandler.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <regex>

#include "core/DateTime.h"
#include "core/GameData.h"
#include "core/PlayerData.h"
#include "economy/AllUnlockedCards.h"
#include "economy/BankData.h"
#include "objectives/Objective.h"
#include "persistence/PreferenceKeys.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "rankings/RankData.h"
#include "rankings/RankHandler.h"

namespace ringcraft {

namespace {

// The save folders, each under the data folder: deleting a kind of record removes its folder.
enum Folder { Player, Bank, Rank, Objectives, Opponents, Cards, Packs, FolderCount };
// Indexed by Folder, so the order must match the enum. A changed name makes existing saves under
// the old folder invisible to every read here.
constexpr const char* kFolderNames[FolderCount] = {"PlayerData",     "BankData", "RankData", "ObjectiveData",
                                                   "OpponentBoxers", "CardData", "PackData"};

// The state shared by all the static functions below. The two pointers are borrowed, not owned,
// and are null before Attach and after Detach.
struct Context {
    FileStore* files = nullptr;
    Preferences* prefs = nullptr;
    std::string data;
    std::string folders[FolderCount];  // "<data>/PlayerData/" and so on
    std::function<void(const std::string&)> damaged;
    std::function<void(const std::string&, const std::string&)> unreadable;
    // Set by LoadPlayerData alone: true when its last call took the record from the file, false
    // when it fell back to a new game.
    bool playerRead = false;
};

// A function-local static is built on first use, so the order in which other static objects are
// initialised does not matter.
Context& Ctx() {
    static Context c;
    return c;
}

// When a file is read at all: once the tutorial gate is open, or whenever its folder exists.
enum class ReadWhen { GateOpen, FolderExists };

// One save file: its folder, its name, when it is read, and the fields without which a record is not one (a
// file lacking any of them, or holding null there, is damaged rather than an empty record).
struct SaveFile {
    Folder folder;
    const char* name;
    ReadWhen when;
    // Checked before conversion; an empty list means that any JSON object goes on to from_json.
    std::vector<const char*> required;
};

const SaveFile kPlayerFile{Player,
                           "PlayerData.json",
                           ReadWhen::GateOpen,
                           {"_playerName", "_boxers", "_cash", "_gymLevel", "_sponsorLevel"}};
const SaveFile kBankFile{
    Bank,
    "BankData.json",
    ReadWhen::GateOpen,
    {"_boxerSalaries", "_staffSalaries", "_fightCosts", "_gymCosts", "_equipmentCosts", "_packCosts",
     "_skipFightTimeCost", "_sponsorship", "_prizeMoney", "_objectives", "_investments"}};
const SaveFile kFilterBankFile{
    Bank, "FilterBankData.json", ReadWhen::GateOpen, {"_transactionDate", "_bankData"}};
// Rankings and opponents do not depend on the tutorial step: their files are read as soon as the
// folder is there, even at step 0.
const SaveFile kRankFile{Rank, "RankData.json", ReadWhen::FolderExists, {}};
const SaveFile kOpponentFile{Opponents, "OpponentBoxerData.json", ReadWhen::FolderExists, {}};
const SaveFile kCardFile{Cards, "CardData.json", ReadWhen::GateOpen, {}};
const SaveFile kPackFile{Packs, "PackData.json", ReadWhen::GateOpen, {}};

// The folder strings already end in a slash, so the name is appended directly.
std::string PathOf(const SaveFile& file) { return Ctx().folders[file.folder] + file.name; }

// With the tutorial at step 12 and all folders present, the ranking file may be read but the
// player file may not.
bool MayRead(const SaveFile& file) {
    const std::string& folder = Ctx().folders[file.folder];
    return file.when == ReadWhen::GateOpen ? SerializationHandler::GateOpen(folder)
                                           : SerializationHandler::Files().DirectoryExists(folder);
}

// Takes everything in the folder with it: removing Bank deletes both BankData.json and
// FilterBankData.json.
void RemoveFolder(Folder folder) { SerializationHandler::Files().RemoveAll(Ctx().folders[folder]); }

// Reads a record of type T from its file; false when missing or damaged (then it has been set aside).
template <typename T>
bool ReadRecord(const std::string& path, T& out, const std::vector<const char*>& required = {}) {
    auto j = SerializationHandler::ReadJson(path);
    // Covers a missing file as well as a damaged or unreadable one. ReadJson has done the
    // reporting by now, so nothing is reported twice.
    if (!j) return false;
    for (const char* key : required) {
        auto it = j->find(key);
        if (it == j->end() || it->is_null()) {
            SerializationHandler::ReportDamaged(path, fmt::format("the field \"{}\" is missing", key));
            return false;
        }
    }
    try {
        // Converts into a separate record and moves it over at the end. If from_json throws
        // halfway, the caller's `out` still holds what it held before, which the Load functions
        // rely on for their defaults.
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
    // An exception from to_json passes through to the caller before anything is written; WriteText
    // absorbs only the IoError of the write itself.
    Json j;
    to_json(j, record);
    SerializationHandler::WriteJson(path, j);
}

template <typename T>
void WriteRecord(const SaveFile& file, const T& record) {
    WriteRecord(PathOf(file), record);
}

// Reads the file's record into `out` when the file may be read; false when it was not read or is damaged.
template <typename T>
bool ReadRecord(const SaveFile& file, T& out) {
    // The short circuit matters: while reading is not allowed the file is not opened, so it cannot
    // be reported as damaged or moved aside.
    return MayRead(file) && ReadRecord(PathOf(file), out, file.required);
}

}  // namespace

// Must run before any other call that needs the store, the preferences or a path. Only the
// addresses are kept, so both objects have to outlive their use here, up to Detach.
void SerializationHandler::Attach(FileStore& files, Preferences& prefs, const std::string& dataDir) {
    Context& c = Ctx();
    c.files = &files;
    c.prefs = &prefs;
    // Trailing slashes are dropped because the loop below adds its own: "saves//" becomes "saves"
    // and then "saves/PlayerData/", while "/" becomes empty and then "/PlayerData/".
    c.data = dataDir;
    while (!c.data.empty() && c.data.back() == '/') c.data.pop_back();
    for (int f = 0; f < FolderCount; ++f) c.folders[f] = c.data + "/" + kFolderNames[f] + "/";
}

// Replaces the whole context, so the two report handlers, the folder paths and the player-read
// flag go along with the pointers. Handlers must be set again after the next Attach.
void SerializationHandler::Detach() { Ctx() = Context{}; }

FileStore& SerializationHandler::Files() {
    if (!Ctx().files) Log::Fatal("A save file was read or written before the Game attached its store");
    return *Ctx().files;
}

Preferences& SerializationHandler::Prefs() {
    if (!Ctx().prefs) Log::Fatal("The preferences were used before the Game attached them");
    return *Ctx().prefs;
}

// These accessors return references into the shared context: Attach and Detach change the text
// behind them, so copy a path that has to survive either.
const std::string& SerializationHandler::playerDataLocation() { return Ctx().folders[Player]; }
const std::string& SerializationHandler::bankDataLocation() { return Ctx().folders[Bank]; }
const std::string& SerializationHandler::rankDataLocation() { return Ctx().folders[Rank]; }
const std::string& SerializationHandler::objectiveDataLocation() { return Ctx().folders[Objectives]; }
const std::string& SerializationHandler::opponentBoxerDataLocation() { return Ctx().folders[Opponents]; }
const std::string& SerializationHandler::CardDataLocation() { return Ctx().folders[Cards]; }
const std::string& SerializationHandler::PackDataLocation() { return Ctx().folders[Packs]; }
const std::string& SerializationHandler::dataLocation() { return Ctx().data; }

bool SerializationHandler::GateOpen(const std::string& folder) {
    // Both conditions are needed. Step 12 keeps the gate closed and 13 opens it; a missing step
    // counts as 0, so losing the preferences hides intact save files until RebuildLostPreferences
    // restores the step.
    return Files().DirectoryExists(folder) && Prefs().GetInt("Tutorial_Step", 0) > 12;
}

void SerializationHandler::WriteJson(const std::string& path, const Json& j) {
    WriteText(path, DumpCompact(j));
}

void SerializationHandler::WriteText(const std::string& path, const std::string& text) {
    // The caller gets no sign of a failed write. Exceptions other than IoError still propagate.
    try {
        Files().WriteFile(path, text);
    } catch (const IoError& e) {
        // The store keeps the record unsaved, tries it again with the next save and tells the player;
        // the game goes on with the record in memory.
        Log::DebugF("not saved yet: {}", e.what());
    }
}

std::optional<Json> SerializationHandler::ReadJson(const std::string& path) {
    FileStore& f = Files();
    // A missing file is a normal state, as before the first save, so it is neither logged nor
    // reported.
    if (!f.FileExists(path)) return std::nullopt;
    std::string error;
    int err = 0;
    auto bytes = f.ReadFile(path, &error, &err);
    // A system error such as EACCES says nothing about the content, so the file stays in place and
    // is protected. Without an error number, or with ENOENT when the file vanished after the check
    // above, it takes the damaged path.
    if (!bytes) {
        if (err != 0 && err != ENOENT)
            ReportUnreadable(path, error);
        else
            ReportDamaged(path, error);
        return std::nullopt;
    }
    auto j = ParseJson(*bytes, &error);
    if (!j) {
        ReportDamaged(path, error);
        return std::nullopt;
    }
    // Text such as `[]` or `42` parses well but has no named fields for the callers to look up.
    if (!j->is_object()) {
        ReportDamaged(path, "the file does not hold a JSON object");
        return std::nullopt;
    }
    return j;
}

// Replaces any earlier handler; an empty function turns the notice off, while the log entry is
// still written.
void SerializationHandler::SetDamagedFileHandler(std::function<void(const std::string&)> handler) {
    Ctx().damaged = std::move(handler);
}

void SerializationHandler::SetUnreadableFileHandler(
    std::function<void(const std::string&, const std::string&)> handler) {
    Ctx().unreadable = std::move(handler);
}

void SerializationHandler::ReportUnreadable(const std::string& path, const std::string& why) {
    // Protects the file before the handler runs, so that a save started from the handler already
    // meets the protection.
    Files().Protect(path, fmt::format("it could not be read ({})", why));
    Log::ErrorF("Save file {} cannot be read ({}); it is left as it is and nothing is saved over it", path,
                why);
    if (Ctx().unreadable) Ctx().unreadable(path, why);
}

void SerializationHandler::ReportDamaged(const std::string& path, const std::string& why) {
    // The stamp is in UTC, so a change of time zone or daylight saving does not make a later stamp
    // look earlier.
    std::string stamp = DateTime::UtcNow().ToString("yyyyMMdd-HHmmss");
    std::string aside = Files().MoveAside(path, stamp);
    Log::ErrorF("Save file {} cannot be read ({}); set aside as {}", path, why,
                aside.empty() ? "(failed)" : aside);
    // Runs even when the move failed and `aside` is empty; the handler gets the original path, not
    // the new one.
    if (Ctx().damaged) Ctx().damaged(path);
}

// Player state ------------------------------------------------------------------------------------------

void SerializationHandler::SavePlayerData(const PlayerData& playerData) {
    WriteRecord(kPlayerFile, playerData);
}

PlayerData SerializationHandler::LoadPlayerData() {
    // Cleared first, so that a failed reload does not keep the true of an earlier successful load.
    Ctx().playerRead = false;
    PlayerData p = PlayerData::NewGame();
    // A successful read replaces `p` as a whole, starting from an empty PlayerData. The new-game
    // values set above therefore do not fill gaps in the file.
    if (ReadRecord(kPlayerFile, p)) {
        Ctx().playerRead = true;
        return p;
    }
    return PlayerData::NewGame();
}

// False does not mean that no file exists: a closed gate, a damaged file and an unreadable one
// give false too.
bool SerializationHandler::PlayerDataReadFromFile() { return Ctx().playerRead; }

void SerializationHandler::DeletePlayerData() { RemoveFolder(Player); }

// Opponents ---------------------------------------------------------------------------------------------

void SerializationHandler::SaveOpponentBoxerData(const OpponentBoxerData& data) {
    WriteRecord(kOpponentFile, data);
}

OpponentBoxerData SerializationHandler::LoadOpponentBoxerData() {
    OpponentBoxerData d;
    // The result can be ignored because `d` is assigned only on success; otherwise the default
    // record is returned.
    ReadRecord(kOpponentFile, d);
    return d;
}

void SerializationHandler::DeleteOpponentBoxerData() { RemoveFolder(Opponents); }

// Bank --------------------------------------------------------------------------------------------------

void SerializationHandler::SaveBankData(const BankData& data) {
    // Catches what the conversion to JSON throws, since WriteText has already dealt with I/O
    // errors. A failure here leaves the bank file as it was and lets the game go on.
    try {
        WriteRecord(kBankFile, data);
    } catch (const std::exception& e) {
        Log::Error(std::string("In Back directory section") + e.what());
    }
}

void SerializationHandler::SaveFilterBankData(const FilterBankData& data) {
    WriteRecord(kFilterBankFile, data);
}

BankData SerializationHandler::LoadBankData() {
    BankData d;
    ReadRecord(kBankFile, d);
    return d;
}

FilterBankData SerializationHandler::LoadFilterBankData() {
    // The default file is written regardless of the tutorial step, but the read below still goes
    // through the gate. At step 5 the caller gets a default record even if the file holds another.
    if (!Files().FileExists(PathOf(kFilterBankFile))) WriteRecord(kFilterBankFile, FilterBankData{});
    FilterBankData d;
    if (ReadRecord(kFilterBankFile, d)) return d;
    return FilterBankData{};
}

void SerializationHandler::DeleteBankData() { RemoveFolder(Bank); }

// Rankings ----------------------------------------------------------------------------------------------

void SerializationHandler::SaveRankData(const RankData& data) { WriteRecord(kRankFile, data); }

RankData SerializationHandler::LoadRankData() {
    if (RankData d; ReadRecord(kRankFile, d)) return d;
    // No ranking could be read, so one is built from the game's boxers; GameData must be loaded by
    // then. A damaged file has already been through ReportDamaged, which tries to move it aside
    // before the save below.
    RankData fresh = RankData::FromBoxers(GameData::Instance()->AllBoxers());

    // Saved at once, so that the next load finds this ranking instead of building another.
    SaveRankData(fresh);
    return fresh;
}

void SerializationHandler::DeleteRankData() {
    // Asked before the removal, because afterwards the folder is gone and the answer would be
    // false. The cache is reset only if there was a stored ranking to delete.
    bool existed = Files().DirectoryExists(Ctx().folders[Rank]);
    RemoveFolder(Rank);
    if (existed) RankHandler::ResetCache();
}

// Objectives --------------------------------------------------------------------------------------------

void SerializationHandler::SaveObjectiveData(const Objective& objective) {
    // One file per objective, named by its ID: objective 7 goes to "ObjectiveData/7.json" under
    // the data folder.
    WriteJson(fmt::format("{}{}.json", Ctx().folders[Objectives], objective.ID), objective.ToJson());
}

std::shared_ptr<Objective> SerializationHandler::LoadObjectiveDataWithBackup(int id,
                                                                             const Objective& backup) {
    const std::string path = fmt::format("{}{}.json", Ctx().folders[Objectives], id);
    // Reads directly, without MayRead: an objective file is used whenever it exists, whatever the
    // tutorial step.
    auto j = ReadJson(path);
    if (!j) return backup.Clone();
    // The file's values are laid over a copy of the backup, so the caller's object stays
    // unchanged.
    auto loaded = backup.Clone();
    try {
        loaded->FromJson(*j);
        return loaded;
    } catch (const std::exception& e) {
        ReportDamaged(path, e.what());
        // FromJson may have filled part of `loaded` before it threw, so a fresh copy is returned
        // instead of that one.
        return backup.Clone();
    }
}

void SerializationHandler::DeleteObjectiveData() { RemoveFolder(Objectives); }

// Cards and packs ---------------------------------------------------------------------------------------

void SerializationHandler::SaveUnlockedCardsData(const AllUnlockedCards& cards) {
    Json j;
    to_json(j, cards);
    // Serialised once, so that the preference and the file hold the same text.
    // RebuildLostPreferences depends on this when it restores the preference from the file.
    std::string text = DumpCompact(j);
    Prefs().SetString(GameUtils::UnlockCard, text);
    Prefs().Flush();
    WriteText(PathOf(kCardFile), text);
}

AllUnlockedCards SerializationHandler::ReloadUnlockCardData() {
    AllUnlockedCards cards;
    ReadRecord(kCardFile, cards);
    return cards;
}

void SerializationHandler::SavePackDataJson(const Json& packsDetail) {
    WriteJson(PathOf(kPackFile), packsDetail);
}

std::optional<Json> SerializationHandler::ReloadPlayerPackDataJson() {
    // ReadJson knows nothing of the gate, so it is checked here. Packs stay plain JSON, and no
    // required fields are tested.
    if (!MayRead(kPackFile)) return std::nullopt;
    return ReadJson(PathOf(kPackFile));
}

// Everything -------------------------------------------------------------------------------------------

void SerializationHandler::DeleteAll() {
    DeleteBankData();
    DeleteObjectiveData();
    DeletePlayerData();
    // Also resets the ranking cache when a ranking folder existed, which removing the folder by
    // hand would not do.
    DeleteRankData();
    DeleteOpponentBoxerData();
    // The charts' and news' history belongs to the game that is being wiped.
    Files().RemoveAll(Ctx().data + "/CareerHistory/");
    // Removes the tutorial step as well, which closes the gate, and with it settings such as
    // language and volume.
    Prefs().DeleteAll();
    Prefs().Flush();
}

// Lost preferences -----------------------------------------------------------------------------------

namespace {

// The pairs of a damaged preferences file that still read: "key":integer, "key":number or "key":"text".
std::map<std::string, Preferences::Value> SalvagePairs(const std::string& text) {
    std::map<std::string, Preferences::Value> out;
    // A value counts only when a comma or closing brace follows it. In a file cut off after
    // `"StarCount":4` the number may be incomplete, so it is skipped. Texts containing a backslash
    // are skipped too, as escapes are not decoded.
    static const std::regex pair(
        R"re("([A-Za-z_]+)"\s*:\s*(-?[0-9]+(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?|"[^"\\]*")\s*[,}])re");
    // Matches come in file order, so a repeated key ends up with its last readable value.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator(); ++it) {
        const std::string key = (*it)[1], value = (*it)[2];
        try {
            // Text is tested first because it may itself contain a dot or an "e". Then `-6.5`
            // becomes a float and `30` an int. A number like 99999999999 makes stoi throw, which
            // drops that pair alone and lets the loop go on.
            if (value.front() == '"')
                out[key] = value.substr(1, value.size() - 2);
            else if (value.find_first_of(".eE") != std::string::npos)
                out[key] = std::stof(value);
            else
                out[key] = std::stoi(value);
        } catch (const std::exception&) {
            // out of range: not worth keeping
        }
    }
    return out;
}

// The objective set whose files are on disk (objective 0 belongs to every set); 1 when none tell.
int ObjectiveSetOnDisk(FileStore& files, const std::string& folder) {
    // Slot 0 stays unused so that the index is the set number. Ids 1 to 5 count for set 1, 6 to 10
    // for set 2 and 11 to 15 for set 3: id 6 gives (6 - 1) / 5 + 1 = 2.
    int votes[4] = {0, 0, 0, 0};
    for (int id = 1; id <= 15; ++id)
        if (files.FileExists(fmt::format("{}{}.json", folder, id))) ++votes[(id - 1) / 5 + 1];
    // Only a strictly higher count displaces the current best, so a tie goes to the lower set:
    // counts of 3, 3 and 0 give set 1.
    int best = 1;
    for (int set = 2; set <= 3; ++set)
        if (votes[set] > votes[best]) best = set;
    return best;
}

}  // namespace

bool SerializationHandler::RebuildLostPreferences(bool lost, const std::string& salvage) {
    // All the checks come before the first write, so a return of false leaves the preferences as
    // they were.
    Preferences& prefs = Prefs();
    FileStore& files = Files();
    // A step that is there and a number is the player's; one of another type is as good as lost.
    if (prefs.GetInt(PrefKeys::TutorialStep, -1) >= 0) return false;
    // No step and no sign of loss means that the tutorial was simply never started.
    if (!lost && !prefs.HasKey(PrefKeys::TutorialStep)) return false;
    const std::string playerPath = PathOf(kPlayerFile);
    // The file is examined directly, not through LoadPlayerData: without a step the gate is closed
    // and that call would return a new game.
    if (!files.FileExists(playerPath)) return false;

    // A game in progress: a player file that reads and shows play, or one the system will not let us
    // read (it may be whole). A fresh state (an unfinished tutorial) is no reason to keep anything.
    std::string error;
    int err = 0;
    auto bytes = files.ReadFile(playerPath, &error, &err);
    std::optional<PlayerData> player;
    if (bytes) {
        if (auto j = ParseJson(*bytes, &error); j && j->is_object()) {
            try {
                PlayerData p = PlayerData::NewGame();
                from_json(*j, p);
                player = std::move(p);
            } catch (const std::exception&) {
            }
        }
        // Also reached when from_json threw, since `player` is set only after a complete
        // conversion.
        if (!player) return false;  // damaged: the normal load sets it aside
        const PlayerData& p = *player;
        // One sign of play is enough, and a negative balance counts as well as a positive one.
        const bool played = !p._boxers.empty() || !p._pastFights.empty() || !p._upcomingFights.empty() ||
                            !p._ownedCoaches.empty() || !p._ownedPhysio.empty() ||
                            !p._ownedMatchMaker.empty() || !p._ownedPRmanager.empty() || p._cash != 0;
        if (!played) return false;
    } else if (err == 0 || err == ENOENT) {
        // No system error stands behind the failed read, so there is no ground to assume a whole
        // file. With any other error the rebuild goes on with `player` empty, and the fight count
        // cannot be derived.
        return false;
    }

    // This value passes the "> 12" test in GateOpen, so the next load takes the existing files
    // instead of starting a new game.
    prefs.SetInt(PrefKeys::TutorialStep, PrefKeys::MaxTutorialStep);
    // A provisional start for the objective set: it counts from now unless the salvaged text below
    // supplies the earlier moment.
    prefs.SetString(PrefKeys::PlayDate, DateTime::Now().GeneralString());
    prefs.SetInt(PrefKeys::ObjectiveSet, ObjectiveSetOnDisk(files, Ctx().folders[Objectives]));
    // Seven past events give a fight count of 7. With none, both keys stay absent, which is how a
    // player without a finished main fight looks.
    if (player && !player->_pastEvents.empty()) {
        prefs.SetInt(PrefKeys::TotalFightCount, static_cast<int>(player->_pastEvents.size()));
        prefs.SetInt(PrefKeys::IsFirstFight, 1);
    }
    // The card collection and the packs are read only while their keys exist.
    if (auto cards = files.ReadFile(PathOf(kCardFile))) prefs.SetString(GameUtils::UnlockCard, *cards);
    if (files.FileExists(PathOf(kPackFile))) prefs.SetString(PrefKeys::PackData, "Pack Save");

    // What the damaged file still says is the player's own choice and wins; the allowance keys are left
    // to the event clock, which writes them when missing.
    static const std::vector<std::string> kept = {
        PrefKeys::Language,  PrefKeys::VolumeMaster,   PrefKeys::VolumeMusic,     PrefKeys::VolumeSFX,
        PrefKeys::PlayDate,  PrefKeys::ObjectiveSet,   PrefKeys::TotalFightCount, PrefKeys::IsFirstFight,
        PrefKeys::AppRating, PrefKeys::AppRatingCount, PrefKeys::StarCount,       PrefKeys::AutoSaveCount};
    // Applied after the derived values so that it overrides them: if the files suggest 7 fights
    // and the salvaged text says 9, 9 is stored.
    const auto salvaged = SalvagePairs(salvage);
    // Salvaged keys outside this list are ignored, however well they read.
    for (const std::string& key : kept) {
        auto it = salvaged.find(key);
        if (it == salvaged.end()) continue;
        if (const int* i = std::get_if<int>(&it->second)) {
            // A whole-number volume such as -20 was salvaged as an int, but volumes are stored as
            // floats, so it is converted to keep the key's type.
            if (key.rfind("Volume", 0) == 0)
                prefs.SetFloat(key, static_cast<float>(*i));
            else
                prefs.SetInt(key, *i);
        } else if (const float* f = std::get_if<float>(&it->second)) {
            // A fractional number under any other key does not fit that key's type and is dropped.
            if (key.rfind("Volume", 0) == 0) prefs.SetFloat(key, *f);
        } else if (key == PrefKeys::Language || key == PrefKeys::PlayDate) {
            // SalvagePairs stores only ints, floats and strings, so a string is what remains here.
            // Text under a numeric key is left out by the condition above.
            prefs.SetString(key, std::get<std::string>(it->second));
        }
    }
    if (!prefs.HasKey(PrefKeys::Language)) {
        // Else the language the system speaks, when the game has it.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(var);
            // Unset and empty variables are passed over; the first one with a value decides.
            if (!v || !*v) continue;
            // "pt_BR.UTF-8" gives "pt", which is stored. "C.UTF-8" gives "C.", which matches
            // nothing, so the key stays absent.
            const std::string code = std::string(v).substr(0, 2);
            for (const char* known : {"en", "es", "pt", "fr", "de", "ru"})
                if (code == known) prefs.SetString(PrefKeys::Language, code);
            // Stops even without a match: a later variable must not override the one that takes
            // precedence.
            break;
        }
    }
    // One flush after all the changes, so the rebuilt set is written out together.
    prefs.Flush();
    Log::ErrorF("The preferences were lost; rebuilt from the save files for a returning player");
    return true;
}

// GameUtils ---------------------------------------------------------------------------------------------

int GameUtils::GetIntValue(const std::string& key, int defaultValue) {
    return SerializationHandler::Prefs().GetInt(key, defaultValue);
}
void GameUtils::SetIntValue(const std::string& key, int value) {
    // The setters do not flush; a caller that needs the value on disk at once has to call Flush on
    // the preferences.
    SerializationHandler::Prefs().SetInt(key, value);
}
void GameUtils::SetStringValue(const std::string& key, const std::string& value) {
    SerializationHandler::Prefs().SetString(key, value);
}
std::string GameUtils::GetStringValue(const std::string& key) {
    return SerializationHandler::Prefs().GetString(key);
}

}  // namespace ringcraft
