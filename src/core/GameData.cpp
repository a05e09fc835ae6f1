// The game database: built from the authored content and the stored opponent boxers; lookups by identifier.
#include "core/GameData.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "core/DateTime.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace ringcraft {

namespace {

// Owns the single database. Being a function-local static, it is created empty on first use, and
// Built, Instance, Reset and Destroy all work on this one pointer, so an empty slot means "not
// built".
std::unique_ptr<GameData>& Slot() {
    static std::unique_ptr<GameData> instance;
    return instance;
}
// True while a GameData constructor started by Instance or Reset runs. The slot is filled only
// after that constructor returns, so this flag is what tells a nested request apart from a first
// one.
bool building = false;

// A new record whose persisted fields equal the source's; everything held only in memory starts afresh.
template <typename T>
T PersistedCopy(const T& source) {
    // The round trip through JSON works as a filter: a field that to_json leaves out never reaches
    // the copy, which keeps its value-initialised default there.
    Json j;
    to_json(j, source);
    T copy{};
    from_json(j, copy);
    return copy;
}

// As a non-template overload this is preferred over the template for a Picture, including in the
// calls from the Boxer version below.
Picture PersistedCopy(const Picture& source) {
    Json j;
    to_json(j, source);
    Picture copy;
    from_json(j, copy);
    return copy;
}

// Boxers are nearly all of the roster, copied twice (once more for their promoter), so the start-up copies
// them field by field instead of through JSON; the result is the same: every persisted field as it is (the
// JSON forms of numbers, floats and texts read back exactly), pictures as a reference reads back, and what
// is held only in memory reset.
template <>
Boxer PersistedCopy(const Boxer& source) {
    // Starts from a full copy, so a new memory-only field in Boxer would be carried over until it
    // is reset here, while the JSON route would drop it by itself. Keep the resets in step with
    // the class.
    Boxer copy = source;
    copy._popularity = 0.0f;
    copy.unLockStatus = false;
    copy.Person::SetProfilePicture(Picture{});
    copy.Person::SetCardPicture(Picture{});
    copy._profilePicture = PersistedCopy(source._profilePicture);
    copy._cardPicture = PersistedCopy(source._cardPicture);
    // JSON has no infinity (a huge authored figure reads as one): written, it reads back as 0.
    for (float* f : {&copy._chin, &copy._power, &copy._speed, &copy._technique, &copy._defense,
                     &copy._stamina, &copy.overallStat})
        if (!std::isfinite(*f)) *f = 0.0f;
    return copy;
}

}  // namespace

// Wrappers ------------------------------------------------------------------------------------------------

ObjectiveSO::ObjectiveSO(const ObjectiveSO& o)
    : Kind(o.Kind), _objective(o._objective ? o._objective->Clone() : nullptr) {}

// Clones the objective so that progress made through one wrapper does not show in the other; an
// empty wrapper stays empty. Self-assignment is skipped, which keeps the current objective object
// instead of replacing it by a clone.
ObjectiveSO& ObjectiveSO::operator=(const ObjectiveSO& o) {
    if (this != &o) {
        Kind = o.Kind;
        _objective = o._objective ? o._objective->Clone() : nullptr;
    }
    return *this;
}

// Turns list positions into identifiers and fills each list in authored order. Boxers go first
// because the promoters' own copies are taken from the authored records, which have their IDs only
// after that loop.
ringcraft::DefaultGameData DefaultGameDataSO::DefaultGameData() {
    ringcraft::DefaultGameData data;
    data.Boxers.reserve(Boxers.size());
    for (std::size_t i = 0; i < Boxers.size(); ++i) {
        Boxers[i].Boxer.ID = static_cast<std::int32_t>(i);  // on the authored record, so lookups by ID work
        Boxer copy = PersistedCopy(Boxers[i].Boxer);
        copy.CurrentPay = copy.StartingPay;
        data.Boxers.push_back(std::move(copy));
    }
    for (std::size_t i = 0; i < Promoters.size(); ++i) {
        Promoter copy = PersistedCopy(Promoters[i].Promoter);
        copy.ID = static_cast<std::int32_t>(i);
        // Ownership is matched by personality, not by promoter ID, so two promoters with the same
        // personality would each receive copies of the same boxers. These copies are separate from
        // the ones in data.Boxers, and a change to one is not seen in the other.
        for (const BoxerSO& b : Boxers)
            if (b.PromoterToOwn == copy.Personality) copy.OwnedBoxers.push_back(PersistedCopy(b.Boxer));
        data.Promoters.push_back(std::move(copy));
    }
    // One routine for the four staff lists: the member pointer names the field of the wrapper that
    // holds the record. Pay starts at the authored starting pay, whatever CurrentPay the content
    // holds.
    auto staff = [](auto& wrappers, auto& out, auto member) {
        for (std::size_t i = 0; i < wrappers.size(); ++i) {
            auto copy = PersistedCopy(wrappers[i].*member);
            copy.ID = static_cast<std::int32_t>(i);
            copy.CurrentPay = copy.StartingPay;
            out.push_back(std::move(copy));
        }
    };
    staff(Coaches, data.Coaches, &CoachSO::Coach);
    staff(Physio, data.Physios, &PhysioSO::physio);
    staff(MatchMaker, data.MatchMakers, &MatchMakerSO::matchMaker);
    staff(PrManager, data.PRManagers, &PRManagerSO::PRManager);
    for (std::size_t i = 0; i < Equipments.size(); ++i) {
        Equipment copy = PersistedCopy(Equipments[i].Equipment);
        copy.ID = static_cast<std::int32_t>(i);
        data.Equipments.push_back(std::move(copy));
    }
    for (std::size_t i = 0; i < Objectives.size(); ++i) {
        const ObjectiveSO& so = Objectives[i];
        std::shared_ptr<ringcraft::Objective> objective =
            so.Objective() ? so.Objective()->Clone() : std::make_shared<ringcraft::Objective>();
        // The kind must be one MakeObjective can build and must also agree with the objective
        // actually held; a wrapper without an objective is tested with a plain Objective in its
        // place.
        const bool known = MakeObjective(so.Kind) != nullptr && so.Kind == objective->KindName();
        if (!known) {
            Log::ErrorF("{0} objective type is not accounted for when loading objectives!", so.Kind);
        } else {
            // Saved progress is looked up by list position, with the authored clone handed over as
            // the backup. Reordering the authored objectives would therefore attach old progress
            // to different ones.
            objective = SerializationHandler::LoadObjectiveDataWithBackup(static_cast<int>(i), *objective);
        }
        objective->ID = static_cast<std::int32_t>(i);
        // An objective of unknown kind is still added, so later ones keep their positions;
        // ResetObjectiveInGameData picks its sets by position.
        data.Objectives.push_back(std::move(objective));
    }
    for (std::size_t i = 0; i < Sponsors.size(); ++i) {
        Sponsor copy = PersistedCopy(Sponsors[i].Sponsor);
        copy.ID = static_cast<std::int32_t>(i);
        data.Sponsors.push_back(std::move(copy));
    }
    return data;
}

// Opponent boxers -------------------------------------------------------------------------------------------

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kOpponentBoxerDataFields{
    JsonField{"OpponentBoxers", &OpponentBoxerData::OpponentBoxers},
};
}  // namespace

void to_json(Json& j, const OpponentBoxerData& d) {
    j = Json::object();
    WriteFields(j, d, kOpponentBoxerDataFields);
}

void from_json(const Json& j, OpponentBoxerData& d) {
    // Rejects an array, a number or null by throwing before any field of d is touched.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object for opponents", &j);
    ReadFields(j, d, kOpponentBoxerDataFields);
}

// The database ---------------------------------------------------------------------------------------------

bool GameData::Built() { return Slot() != nullptr; }

// Builds on the first call and afterwards returns the same object. The pointer is good only until
// Reset or Destroy, so fetch it again rather than keep it.
GameData* GameData::Instance() {
    auto& slot = Slot();
    if (!slot) {
        GameHandler* gh = GameHandler::Instance();
        // Code run by the constructor must not call Instance: the slot is still empty then, and
        // without this stop the call would start a second build inside the first.
        if (building) Log::Fatal("GameData: the database was asked for while it was being built");
        building = true;
        try {
            slot = std::make_unique<GameData>(gh->DefaultGameDataSo());
        } catch (...) {
            // Cleared before the exception goes on, so that a later call can try the build again
            // instead of ending in the fatal stop above.
            building = false;
            throw;
        }
        building = false;
    }
    return slot.get();
}

void GameData::Reset() {
    // The old database goes before the new one is built, which ends every pointer into its tables
    // and drops its cached opponent data. If the build throws, the slot stays empty and the next
    // Instance call builds anew.
    Slot().reset();
    GameHandler* gh = GameHandler::Instance();
    building = true;
    try {
        Slot() = std::make_unique<GameData>(gh->DefaultGameDataSo());
    } catch (...) {
        building = false;
        throw;
    }
    building = false;
}

void GameData::Destroy() { Slot().reset(); }

// Fills the tables from freshly built default data, then lays the stored opponents over the
// authored boxers. The local lists are used up by moving their records into the tables.
GameData::GameData(DefaultGameDataSO& content) : content_(&content) {
    ringcraft::DefaultGameData data = content.DefaultGameData();

    Preferences& prefs = SerializationHandler::Prefs();
    // A missing "PlayDate" marks the first run. ObjectiveSet has to be written before
    // ResetObjectiveInGameData reads it below; otherwise that would read 0 and activate objective
    // 0 alone.
    if (!prefs.HasKey("PlayDate")) {  // first run on this device
        prefs.SetString("PlayDate", DateTime::Now().GeneralString());
        prefs.Flush();
        prefs.SetInt("ObjectiveSet", 1);
        prefs.Flush();
    }

    for (Promoter& p : data.Promoters) promoters.Set(p.ID, std::move(p));
    const ringcraft::OpponentBoxerData& stored = OpponentBoxerData();
    for (Boxer& b : data.Boxers) {
        const Boxer* changed = nullptr;
        // The first stored record with the same ID wins. Stored records whose ID matches no
        // authored boxer are ignored, since the outer loop runs over the authored list.
        for (const Boxer& s : stored.OpponentBoxers)
            if (s.ID == b.ID) {
                changed = &s;
                break;
            }
        if (changed) {
            // Copied, not moved, because the stored list stays cached in opponentBoxerData_. The
            // profile picture comes from the current content, the other fields from storage.
            Boxer record = *changed;
            record._profilePicture = b._profilePicture;
            boxers.Set(record.ID, std::move(record));
        } else {
            boxers.Set(b.ID, std::move(b));
        }
    }
    for (Coach& c : data.Coaches) coaches.Set(c.ID, std::move(c));
    for (Physio& p : data.Physios) physios.Set(p.ID, std::move(p));
    for (MatchMaker& m : data.MatchMakers) matchMakers.Set(m.ID, std::move(m));
    for (PRManager& r : data.PRManagers) prManagers.Set(r.ID, std::move(r));
    for (Equipment& e : data.Equipments) equipments.Set(e.ID, std::move(e));
    if (!data.Objectives.empty()) ResetObjectiveInGameData(data);
    for (Sponsor& s : data.Sponsors) sponsors.Set(s.ID, std::move(s));
    StartingCash = content.StartingCash;
}

// Rebuilds the active table from the stored set number. With set 2, first is 6, so positions 0 and
// 6 to 10 are added; if only 8 objectives are authored, that leaves 0, 6 and 7. The table shares
// the objects with data rather than cloning them.
void GameData::ResetObjectiveInGameData(const ringcraft::DefaultGameData& data) {
    objectives.Clear();
    const int set = SerializationHandler::Prefs().GetInt("ObjectiveSet", 0);
    // Positions beyond a short authored list are skipped rather than read past its end.
    auto add = [&](std::size_t pos) {
        if (pos < data.Objectives.size() && data.Objectives[pos])
            objectives.Set(data.Objectives[pos]->ID, data.Objectives[pos]);
    };
    add(0);
    std::size_t first = 0;
    if (set == 1)
        first = 1;
    else if (set == 2)
        first = 6;
    else if (set == 3)
        first = 11;
    // Any set number other than 1, 2 or 3 leaves first at 0, and then only objective 0 is active.
    if (first != 0)
        for (std::size_t pos = first; pos < first + 5; ++pos) add(pos);
}

// The game controller is consulted only when includePlayerData is set. A player's boxer missing
// from the index, or indexed with a null pointer, falls through to the table's record.
Boxer* GameData::GetBoxer(std::int32_t id, bool includePlayerData) {
    if (includePlayerData) {
        if (GameHandler* gh = GameHandler::Instance(); gh->OwnsBoxer(id)) {
            const auto& index = gh->PlayerData().BoxersDictionary();
            auto it = index.find(id);
            if (it != index.end() && it->second) return it->second;
        }
    }
    // Every other boxer's live record is the table's: for a computer boxer that has fought, the stored record
    // (so its record survives a restart and the next fight builds on it), else the copy of the authored one.
    return boxers.Find(id);
}

Promoter* GameData::GetPromoter(std::int32_t id) { return promoters.Find(id); }

// Walks keys from 0 to count - 1, which reaches every promoter because keys are list positions. A
// result of promoter 0 can mean either that it owns the boxer or that nobody does.
Promoter* GameData::GetPromoter(const Boxer& boxer) {
    const auto count = static_cast<std::int32_t>(promoters.Count());
    for (std::int32_t key = 0; key < count; ++key) {
        Promoter* p = promoters.Find(key);
        if (!p) continue;
        for (const Boxer& owned : p->OwnedBoxers)
            if (owned == boxer) return p;
    }
    return promoters.Find(0);
}

Promoter* GameData::GetPromoter(PromoterPersonality personality) {
    const auto count = static_cast<std::int32_t>(promoters.Count());
    for (std::int32_t key = 0; key < count; ++key) {
        Promoter* p = promoters.Find(key);
        if (p && p->Personality == personality) return p;
    }
    return promoters.Find(0);
}

Coach* GameData::GetCoach(std::int32_t id) { return coaches.Find(id); }
Physio* GameData::GetPhysio(std::int32_t id) { return physios.Find(id); }
MatchMaker* GameData::GetMatchMaker(std::int32_t id) { return matchMakers.Find(id); }
PRManager* GameData::GetPRManager(std::int32_t id) { return prManagers.Find(id); }
Equipment* GameData::GetEquipment(std::int32_t id) { return equipments.Find(id); }
Sponsor* GameData::GetSponsor(std::int32_t id) { return sponsors.Find(id); }

namespace {
// Copies each value in the table's order. For objectives the value is a shared pointer, so the
// copy is of the pointer only.
template <typename V>
std::vector<V> Values(const OrderedMap<std::int32_t, V>& table) {
    std::vector<V> out;
    out.reserve(table.Count());
    for (const auto& [key, value] : table) out.push_back(value);
    return out;
}
}  // namespace

std::vector<Promoter> GameData::AllPromoters() const { return Values(promoters); }
std::vector<Boxer> GameData::AllBoxers() const { return Values(boxers); }
std::vector<Coach> GameData::AllCoaches() const { return Values(coaches); }
std::vector<Physio> GameData::AllPhysios() const { return Values(physios); }
std::vector<MatchMaker> GameData::AllMatchMakers() const { return Values(matchMakers); }
std::vector<PRManager> GameData::AllPRManagers() const { return Values(prManagers); }
// Unlike the other lists, this one shares its elements with the table: changing an objective
// through it changes the active one.
std::vector<std::shared_ptr<Objective>> GameData::AllObjectives() const { return Values(objectives); }
std::vector<Equipment> GameData::AllEquipment() const { return Values(equipments); }
std::vector<Sponsor> GameData::AllSponsors() const { return Values(sponsors); }

// Hands out the cached object itself. Edits made through the reference stay in memory until
// SetOpponentBoxerData saves, and they do not reach the boxers table.
ringcraft::OpponentBoxerData& GameData::OpponentBoxerData() {
    if (!opponentBoxerData_) opponentBoxerData_ = SerializationHandler::LoadOpponentBoxerData();
    return *opponentBoxerData_;
}

// Updates the cache first and then writes it out. The boxers table keeps its records; stored ones
// are merged into it only when a database is built.
void GameData::SetOpponentBoxerData(ringcraft::OpponentBoxerData data) {
    opponentBoxerData_ = std::move(data);
    SerializationHandler::SaveOpponentBoxerData(*opponentBoxerData_);
}

}  // namespace ringcraft
