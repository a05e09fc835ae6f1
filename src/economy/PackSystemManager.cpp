// The pack system: pools and stocks at start-up, buying and drawing, saving, and the opening sequence.
#include "economy/PackSystemManager.h"

#include <algorithm>
#include <numeric>
#include <variant>

#include "core/Format.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "economy/UnloackCardList.h"
#include "fight/FightRandom.h"
#include "objectives/ObjectiveHandler.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace ringcraft {

namespace {

// Keeps the card pools and stocks of seven packs as lists of pointers into the game content, and
// carries them between memory and a saved record. An untouched authored copy is resolved once at
// construction; the working pools start as a copy of it and are then replaced by the saved ones
// when a usable save exists. Saving turns pointers into indexes and loading turns them back, with
// a null entry marking a card that could not be found. That null is the signal for the repair
// step, which rebuilds the list from the authored copy minus the unlocked cards. Start-up runs in
// the order load or reset, repair, shuffle.
constexpr const char* kPackSaveText = "Pack Save";

// Authored identifiers to the content's card objects; an identifier with no card is left out.
template <typename SO>
std::vector<const SO*> Resolve(const std::vector<std::int32_t>& ids, const std::vector<SO>& content,
                               const char* kind) {
    // Each identifier is used directly as an index into the content vector, so the result holds
    // pointers into that vector and stays valid only while the vector is neither resized nor
    // destroyed. With 10 cards, the identifiers 2, 10, 5 give the cards at 2 and 5, in that order,
    // and log 10.
    std::vector<const SO*> out;
    for (std::int32_t id : ids) {
        if (id < 0 || static_cast<std::size_t>(id) >= content.size()) {
            Log::ErrorF("The pack pools name a {} with ID {} that the content does not hold", kind, id);
            continue;
        }
        out.push_back(&content[static_cast<std::size_t>(id)]);
    }
    return out;
}

// Resolves the six lists independently, so an unknown identifier in one kind shortens that list
// alone. A kind with no identifiers gives an empty list.
Pack ResolvePack(const PackPoolIds& ids, const DefaultGameDataSO& c) {
    Pack p;
    p.boxerList = Resolve(ids.boxerList, c.Boxers, "boxer");
    p.coachList = Resolve(ids.coachList, c.Coaches, "coach");
    p.prManagerList = Resolve(ids.prManagerList, c.PrManager, "PR manager");
    p.physioList = Resolve(ids.physioList, c.Physio, "physio");
    p.matchMakerList = Resolve(ids.matchMakerList, c.MatchMaker, "matchmaker");
    p.equipmentsList = Resolve(ids.equipmentsList, c.Equipments, "equipment");
    return p;
}

// Saved references to card objects; one that names no card becomes an empty entry.
template <typename SO>
std::vector<const SO*> FromRefs(const CardRefList& refs, const std::vector<SO>& content) {
    // The output keeps one entry per reference, position for position. Dropping a bad reference
    // instead would make the card look as if it had already been drawn, and Restore would have no
    // null to tell it that the list is damaged.
    std::vector<const SO*> out;
    for (const CardRef& r : refs)
        out.push_back(r && *r >= 0 && static_cast<std::size_t>(*r) < content.size()
                          ? &content[static_cast<std::size_t>(*r)]
                          : nullptr);
    return out;
}

// Inverse of FromRefs: the index is the distance of the card from the start of the content vector,
// so each non-null pointer must point into that same vector. A null entry becomes an empty
// reference and comes back as null on loading, which keeps the damage visible across a save.
template <typename SO>
CardRefList ToRefs(const std::vector<const SO*>& list, const std::vector<SO>& content) {
    CardRefList out;
    for (const SO* card : list)
        out.push_back(card ? CardRef(static_cast<std::int32_t>(card - content.data())) : std::nullopt);
    return out;
}

// The identifier of a card: its person's or item's ID.
std::int32_t CardId(const BoxerSO& c) { return c.Boxer.ID; }
// These overloads let the Restore template read the ID of any card kind. The ID is a field of the
// card's data and is what the unlocked lists are compared by, whereas the saved references use the
// position in the content vector.
std::int32_t CardId(const CoachSO& c) { return c.Coach.ID; }
std::int32_t CardId(const PRManagerSO& c) { return c.PRManager.ID; }
std::int32_t CardId(const PhysioSO& c) { return c.physio.ID; }
std::int32_t CardId(const MatchMakerSO& c) { return c.matchMaker.ID; }
std::int32_t CardId(const EquipmentSO& c) { return c.Equipment.ID; }

// Rebuilds a list that holds an empty entry (or every list with `all`): the authored list without the
// cards whose ID is among the unlocked ones of that kind, in authored order.
template <typename SO, typename Unlocked>
void Restore(std::vector<const SO*>& list, const std::vector<const SO*>& authored,
             const std::vector<Unlocked>& unlocked, bool all) {
    // One null is enough to rebuild the whole list, since nothing tells which card it stood for.
    // An empty list holds no null, so a pool whose cards have all been drawn is left empty unless
    // `all` is set.
    const bool damaged = std::find(list.begin(), list.end(), nullptr) != list.end();
    if (!damaged && !all) return;
    if (damaged) Log::Debug("Null Value Found");
    // The surviving entries are dropped too, because the authored list supplies them again. With
    // authored IDs 3, 5, 8 and 5 already unlocked, the list becomes 3, 8 whatever it held before.
    list.clear();
    for (const SO* card : authored) {
        // No null check is needed here: the authored lists come from Resolve, which adds nothing
        // but addresses of existing cards.
        const std::int32_t id = CardId(*card);
        const bool isUnlocked =
            std::any_of(unlocked.begin(), unlocked.end(), [id](const Unlocked& u) { return u.ID == id; });
        if (!isUnlocked) list.push_back(card);
    }
}

// Each entry gets a uniformly random key in [0, 1] and the list is sorted by it.
template <typename T>
void Shuffle(std::vector<T>& list) {
    // The keys are drawn once, before sorting, so that the comparison sees fixed values; drawing
    // inside the comparator would break the strict ordering the sort requires.
    std::vector<std::pair<float, T>> keyed;
    keyed.reserve(list.size());
    for (const T& e : list) keyed.emplace_back(FightRandom().Value(), e);
    // Only the key is compared, not the entry, so equal keys keep their earlier order. Entries A,
    // B, C with keys 0.7, 0.2, 0.5 come out as B, C, A.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

// A single card of any kind makes the pool count as not empty, and so does a null entry, because
// the test looks at list sizes alone.
bool PackEmpty(const Pack& p) {
    return p.boxerList.empty() && p.coachList.empty() && p.prManagerList.empty() && p.physioList.empty() &&
           p.matchMakerList.empty() && p.equipmentsList.empty();
}

}  // namespace

// Authored pools ---------------------------------------------------------------------------------------

PackSystemData::PackSystemData(const PackSettings& s, const DefaultGameDataSO& c) {
    // The pools go through Resolve while the counts are copied as authored: a stock is the number
    // of packs and is not adjusted when an identifier is left out of its list.
    basicBoxerPackList = Resolve(s.basicBoxerPackList, c.Boxers, "boxer");
    basicBoxerPackCount = s.basicBoxerPackCount;
    advancedBoxerPackList = Resolve(s.advancedBoxerPackList, c.Boxers, "boxer");
    advancedBoxerPackCount = s.advancedBoxerPackCount;
    expertBoxerPackList = Resolve(s.expertBoxerPackList, c.Boxers, "boxer");
    expertBoxerPackCount = s.expertBoxerPackCount;
    mysteryPackList = ResolvePack(s.mysteryPackList, c);
    mysteryPackCount = s.mysteryPackCount;
    basicStaffPackList = ResolvePack(s.basicStaffPackList, c);
    basicStaffPackCount = s.basicStaffPackCount;
    advancedStaffPackList = ResolvePack(s.advancedStaffPackList, c);
    advancedStaffPackCount = s.advancedStaffPackCount;
    equipmentsPackList = Resolve(s.equipmentsPackList, c.Equipments, "equipment");
    equipmentsPackCount = s.equipmentsPackCount;
}

PackSystemData::~PackSystemData() = default;

// The manager ------------------------------------------------------------------------------------------

PackSystemManager::PackSystemManager(Scheduler& scheduler, Preferences& prefs, const PackSettings& settings,
                                     const DefaultGameDataSO& content, Parts parts)
    : scheduler_(scheduler),
      prefs_(prefs),
      content_(content),
      game_(parts.game),
      cards_(parts.cards),
      sound_(parts.sound),
      bank_(parts.bank),
      objectives_(parts.objectives),
      data_(settings, content) {
    // Assigning through the base copies just the pools and stocks out of data_. The lists are
    // duplicated but the cards they point to are shared, so changes to the working pools leave
    // data_ as authored and usable for later repairs.
    static_cast<PackPools&>(*this) = data_;
    basicBoxerPackCost = settings.basicBoxerPackCost;
    advancedBoxerPackCost = settings.advancedBoxerPackCost;
    expertBoxerPackCost = settings.expertBoxerPackCost;
    basicStaffPackCost = settings.basicStaffPackCost;
    advancedStaffPackCost = settings.advancedStaffPackCost;
    equipmentPackCost = settings.equipmentPackCost;
    mystryPackCost = settings.mystryPackCost;
    // From here the game controller and the collection both refer to this object by address, which
    // is why the destructor has to undo both registrations.
    game_.packManager = this;
    cards_.SetPackManagerStart([this] { PackManagerStart(); });
}

bool PackSystemManager::TutorialComplete() const {
    // For whole numbers this is the same as step >= MaxTutorialStep. A preference that was not
    // stored reads as step 0.
    return prefs_.GetInt(PrefKeys::TutorialStep, 0) > PrefKeys::MaxTutorialStep - 1;
}

PackSystemManager::~PackSystemManager() {
    // Running routines are stopped before anything else is taken down, so that the scheduler does
    // not resume one on a destroyed manager. An identifier of 0 means that none was started.
    if (openingRoutine_) scheduler_.Stop(openingRoutine_);
    if (rollRoutine_) scheduler_.Stop(rollRoutine_);
    // The stored callback captures `this`, so it is replaced by an empty one before the object
    // goes away.
    cards_.SetPackManagerStart({});
    // Cleared only while it still points here; if another manager has registered since, its
    // pointer must stay.
    if (game_.packManager == this) game_.packManager = nullptr;
}

// Returns a reference so that a stock can be changed in place through its pack identifier. The
// numbering has to agree with Price and PoolEmpty: equipment is 4 and the staff packs are 5 and 6,
// which is not the order in which the fields are declared.
std::int32_t& PackSystemManager::StockRef(std::int32_t id) {
    switch (id) {
        case 1:
            return basicBoxerPackCount;
        case 2:
            return advancedBoxerPackCount;
        case 3:
            return expertBoxerPackCount;
        case 4:
            return equipmentsPackCount;
        case 5:
            return basicStaffPackCount;
        case 6:
            return advancedStaffPackCount;
        default:
            return mysteryPackCount;
    }
}

std::int32_t PackSystemManager::Stock(std::int32_t id) const {
    // The const_cast exists to share the switch in StockRef; the value is copied out and nothing
    // is written, so the method stays const in effect.
    return const_cast<PackSystemManager*>(this)->StockRef(id);
}

std::int32_t PackSystemManager::Price(std::int32_t id) const {
    switch (id) {
        case 1:
            return basicBoxerPackCost;
        case 2:
            return advancedBoxerPackCost;
        case 3:
            return expertBoxerPackCost;
        case 4:
            return equipmentPackCost;
        case 5:
            return basicStaffPackCost;
        case 6:
            return advancedStaffPackCost;
        default:
            return mystryPackCost;
    }
}

// Looks at the cards left, not at the stock: a pack can have stock while its pool is empty, and
// the other way round.
bool PackSystemManager::PoolEmpty(std::int32_t id) const {
    switch (id) {
        case 1:
            return basicBoxerPackList.empty();
        case 2:
            return advancedBoxerPackList.empty();
        case 3:
            return expertBoxerPackList.empty();
        case 4:
            return equipmentsPackList.empty();
        case 5:
            return PackEmpty(basicStaffPackList);
        case 6:
            return PackEmpty(advancedStaffPackList);
        default:
            return PackEmpty(mysteryPackList);
    }
}

// A finished routine may leave its identifier behind, so a non-zero value alone is not enough and
// the scheduler is asked as well.
bool PackSystemManager::Opening() const { return openingRoutine_ && scheduler_.IsRunning(openingRoutine_); }

std::int32_t PackSystemManager::SetYPosition(std::size_t count) {
    // The count is made signed before the arithmetic, since an unsigned result could not go below
    // zero. Three cards give 140 - 210 = -70.
    return 140 - 70 * static_cast<std::int32_t>(count);
}

// Start-up, saving and repair -------------------------------------------------------------------------

void PackSystemManager::PackManagerStart() {
    // Tells the repair step to rebuild every list even though none holds a null. It is needed
    // after a failed load, where the pools are complete authored lists that may still contain
    // cards the player has unlocked.
    bool rebuildAll = false;
    // Both conditions must hold to load. While the tutorial is unfinished, an existing save is
    // ignored and overwritten with the authored pools.
    if (prefs_.HasKey(PrefKeys::PackData) && TutorialComplete()) {
        if (!ReloadPackData()) {
            // A marked pack file that cannot be read would leave every pack empty: rebuild them all.
            Log::Error("The saved packs could not be read; every pool is rebuilt from the authored packs");
            // The pools are reset to the authored ones, but the stocks then come from a
            // default-constructed record instead of the authored settings.
            static_cast<PackPools&>(*this) = data_;
            PacksDetail fresh;
            basicBoxerPackCount = fresh.basicBoxerPackCount;
            advancedBoxerPackCount = fresh.advancedBoxerPackCount;
            expertBoxerPackCount = fresh.expertBoxerPackCount;
            mysteryPackCount = fresh.mysteryPackCount;
            basicStaffPackCount = fresh.basicStaffPackCount;
            advancedStaffPackCount = fresh.advancedStaffPackCount;
            equipmentsPackCount = fresh.equipmentPackCount;
            rebuildAll = true;
        }
    } else {
        static_cast<PackPools&>(*this) = data_;
        // Saved before repair and shuffle, so the file holds the authored order. Shuffling again
        // at each start means that the stored order does not matter.
        SavePlayerData();
    }
    // Repair comes before the shuffle because a rebuilt list is in authored order and would
    // otherwise be drawn from in that order.
    FunctionToRestoreDataIfNull(rebuildAll);
    SuffleCardInEachList();
}

// The staff pools contribute their four staff lists; the record has no fields for boxers or
// equipment in those two pools. Any list added here must also be added to ReloadPackData and to
// the record's field table, or it will be lost on the next load.
PacksDetail PackSystemManager::ToRecord() const {
    const DefaultGameDataSO& c = content_;
    PacksDetail d;
    d.basicBoxerPackList = ToRefs(basicBoxerPackList, c.Boxers);
    d.basicBoxerPackCount = basicBoxerPackCount;
    d.advancedBoxerPackList = ToRefs(advancedBoxerPackList, c.Boxers);
    d.advancedBoxerPackCount = advancedBoxerPackCount;
    d.expertBoxerPackList = ToRefs(expertBoxerPackList, c.Boxers);
    d.expertBoxerPackCount = expertBoxerPackCount;
    d.mysteryBoxerList = ToRefs(mysteryPackList.boxerList, c.Boxers);
    d.mysteryCoachList = ToRefs(mysteryPackList.coachList, c.Coaches);
    d.mysteryPRmanagerList = ToRefs(mysteryPackList.prManagerList, c.PrManager);
    d.mysteryPhysioList = ToRefs(mysteryPackList.physioList, c.Physio);
    d.mysteryMatchMakerList = ToRefs(mysteryPackList.matchMakerList, c.MatchMaker);
    d.mysteryEquipmentList = ToRefs(mysteryPackList.equipmentsList, c.Equipments);
    d.mysteryPackCount = mysteryPackCount;
    d.basicCoachList = ToRefs(basicStaffPackList.coachList, c.Coaches);
    d.basicPRmanagerList = ToRefs(basicStaffPackList.prManagerList, c.PrManager);
    d.basicPhysioList = ToRefs(basicStaffPackList.physioList, c.Physio);
    d.basicMatchMakerList = ToRefs(basicStaffPackList.matchMakerList, c.MatchMaker);
    d.basicStaffPackCount = basicStaffPackCount;
    d.advancedCoachList = ToRefs(advancedStaffPackList.coachList, c.Coaches);
    d.advancedPRmanagerList = ToRefs(advancedStaffPackList.prManagerList, c.PrManager);
    d.advancedPhysioList = ToRefs(advancedStaffPackList.physioList, c.Physio);
    d.advancedMatchMakerList = ToRefs(advancedStaffPackList.matchMakerList, c.MatchMaker);
    d.advancedStaffPackCount = advancedStaffPackCount;
    d.equipmentPackList = ToRefs(equipmentsPackList, c.Equipments);
    d.equipmentPackCount = equipmentsPackCount;
    return d;
}

void PackSystemManager::SavePlayerData() {
    Json j;
    to_json(j, ToRecord());
    // PackManagerStart checks that this key exists, not what it says. The mark is flushed before
    // the file is written, so after a failed write the next start still tries to load, and falls
    // back to the rebuild if there is nothing readable.
    prefs_.SetString(PrefKeys::PackData, kPackSaveText);
    prefs_.Flush();
    // A failed write keeps the pools in memory; the next opened pack writes them again.
    try {
        SerializationHandler::SavePackDataJson(j);
    } catch (const std::exception& e) {
        Log::ErrorF("The packs could not be saved: {}", e.what());
    }
}

bool PackSystemManager::ReloadPackData() {
    std::optional<Json> j = SerializationHandler::ReloadPlayerPackDataJson();
    if (!j) return false;
    // The record is read completely into a local before any pool is touched. Every `return false`
    // therefore leaves the current pools and stocks as they were.
    PacksDetail d;
    try {
        from_json(*j, d);
    } catch (const std::exception& e) {
        SerializationHandler::ReportDamaged(SerializationHandler::PackDataLocation() + "PackData.json",
                                            e.what());
        return false;
    }
    const DefaultGameDataSO& c = content_;
    // From here on nothing reports failure: a reference that fits no card becomes null in its
    // list, and the caller is expected to run FunctionToRestoreDataIfNull before the pools are
    // used.
    basicBoxerPackList = FromRefs(d.basicBoxerPackList, c.Boxers);
    basicBoxerPackCount = d.basicBoxerPackCount;
    advancedBoxerPackList = FromRefs(d.advancedBoxerPackList, c.Boxers);
    advancedBoxerPackCount = d.advancedBoxerPackCount;
    expertBoxerPackList = FromRefs(d.expertBoxerPackList, c.Boxers);
    expertBoxerPackCount = d.expertBoxerPackCount;
    mysteryPackList.boxerList = FromRefs(d.mysteryBoxerList, c.Boxers);
    mysteryPackList.coachList = FromRefs(d.mysteryCoachList, c.Coaches);
    mysteryPackList.prManagerList = FromRefs(d.mysteryPRmanagerList, c.PrManager);
    mysteryPackList.physioList = FromRefs(d.mysteryPhysioList, c.Physio);
    mysteryPackList.matchMakerList = FromRefs(d.mysteryMatchMakerList, c.MatchMaker);
    mysteryPackList.equipmentsList = FromRefs(d.mysteryEquipmentList, c.Equipments);
    mysteryPackCount = d.mysteryPackCount;
    basicStaffPackList.coachList = FromRefs(d.basicCoachList, c.Coaches);
    basicStaffPackList.prManagerList = FromRefs(d.basicPRmanagerList, c.PrManager);
    basicStaffPackList.physioList = FromRefs(d.basicPhysioList, c.Physio);
    basicStaffPackList.matchMakerList = FromRefs(d.basicMatchMakerList, c.MatchMaker);
    basicStaffPackCount = d.basicStaffPackCount;
    advancedStaffPackList.coachList = FromRefs(d.advancedCoachList, c.Coaches);
    advancedStaffPackList.prManagerList = FromRefs(d.advancedPRmanagerList, c.PrManager);
    advancedStaffPackList.physioList = FromRefs(d.advancedPhysioList, c.Physio);
    advancedStaffPackList.matchMakerList = FromRefs(d.advancedMatchMakerList, c.MatchMaker);
    advancedStaffPackCount = d.advancedStaffPackCount;
    equipmentsPackList = FromRefs(d.equipmentPackList, c.Equipments);
    equipmentsPackCount = d.equipmentPackCount;
    return true;
}

void PackSystemManager::FunctionToRestoreDataIfNull(bool all) {
    // The unlocked lists are read from the collection at the time of the call, so they must
    // already be loaded; a card missing from them would be put back into a rebuilt pool.
    const UnloackCardList& u = cards_;
    const auto& boxers = u._unlockedBoxerCardList;
    const auto& coaches = u._unlockedCoachCardList;
    const auto& prManagers = u._unlockedPRManagerCardList;
    const auto& physios = u._unlockedPhysioCardList;
    const auto& matchMakers = u._unlockedMatchMakerCardList;
    const auto& equipment = u._unlockedEquipmentCardList;
    const PackSystemData& a = data_;
    Restore(basicBoxerPackList, a.basicBoxerPackList, boxers, all);
    Restore(advancedBoxerPackList, a.advancedBoxerPackList, boxers, all);
    Restore(expertBoxerPackList, a.expertBoxerPackList, boxers, all);
    // Pairs each working pool with its authored counterpart. The pairs hold pointers, so although
    // they are copied by the loop, Restore changes the real pools.
    for (auto [pool, authored] : {std::pair{&mysteryPackList, &a.mysteryPackList},
                                  std::pair{&basicStaffPackList, &a.basicStaffPackList},
                                  std::pair{&advancedStaffPackList, &a.advancedStaffPackList}}) {
        // Compared by address: of these three pools, only the mystery one has its boxer and
        // equipment lists repaired, matching what the record stores.
        const bool mystery = pool == &mysteryPackList;
        if (mystery) Restore(pool->boxerList, authored->boxerList, boxers, all);
        Restore(pool->coachList, authored->coachList, coaches, all);
        Restore(pool->prManagerList, authored->prManagerList, prManagers, all);
        Restore(pool->physioList, authored->physioList, physios, all);
        Restore(pool->matchMakerList, authored->matchMakerList, matchMakers, all);
        if (mystery) Restore(pool->equipmentsList, authored->equipmentsList, equipment, all);
    }
    Restore(equipmentsPackList, a.equipmentsPackList, equipment, all);
}

void PackSystemManager::SuffleCardInEachList() {
    // Repeats the repair for callers that come here directly. After PackManagerStart it finds no
    // nulls and changes nothing, because `all` defaults to false.
    FunctionToRestoreDataIfNull();
    Shuffle(basicBoxerPackList);
    Shuffle(advancedBoxerPackList);
    Shuffle(expertBoxerPackList);
    Shuffle(mysteryPackList.boxerList);
    Shuffle(mysteryPackList.coachList);
    Shuffle(mysteryPackList.prManagerList);
    Shuffle(mysteryPackList.physioList);
    Shuffle(mysteryPackList.matchMakerList);
    Shuffle(mysteryPackList.equipmentsList);
    // Each kind is shuffled within its own list, so cards do not move between kinds or between
    // packs.
    for (Pack* pool : {&basicStaffPackList, &advancedStaffPackList}) {
        Shuffle(pool->coachList);
        Shuffle(pool->prManagerList);
        Shuffle(pool->physioList);
        Shuffle(pool->matchMakerList);
    }
    Shuffle(equipmentsPackList);
}

}  // namespace ringcraft
