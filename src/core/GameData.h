// The authored content with its wrappers, the default game data built from it, the stored opponent boxers,
// and the game database that holds every record of the world by identifier.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Boxer.h"
#include "core/Equipment.h"
#include "core/Promoter.h"
#include "core/Sponsor.h"
#include "core/Staff.h"
#include "objectives/Objective.h"
#include "persistence/Json.h"
#include "persistence/SerializableDictionary.h"

namespace ringcraft {

// Authored wrappers, each holding one record. Copying one copies the record deeply.
struct BoxerSO {
    ringcraft::Boxer Boxer;
    PromoterPersonality PromoterToOwn = PromoterPersonality::Player;  // Player: the player's pool
};
struct PromoterSO {
    ringcraft::Promoter Promoter;
};
struct CoachSO {
    ringcraft::Coach Coach;
};
struct PhysioSO {
    ringcraft::Physio physio;
};
struct MatchMakerSO {
    ringcraft::MatchMaker matchMaker;
};
struct PRManagerSO {
    ringcraft::PRManager PRManager;
};
struct EquipmentSO {
    ringcraft::Equipment Equipment;
};
struct SponsorSO {
    ringcraft::Sponsor Sponsor;
};
// Holds one objective of its kind; `Kind` is the authored kind name (kept even when it is none of the ten).
class ObjectiveSO {
  public:
    std::string Kind;
    std::shared_ptr<ringcraft::Objective> _objective;

    ObjectiveSO() = default;
    ObjectiveSO(std::string kind, std::shared_ptr<ringcraft::Objective> objective)
        : Kind(std::move(kind)), _objective(std::move(objective)) {}
    // Deep copies: each wrapper owns its own objective.
    ObjectiveSO(const ObjectiveSO& o);
    ObjectiveSO& operator=(const ObjectiveSO& o);
    ObjectiveSO(ObjectiveSO&&) = default;
    ObjectiveSO& operator=(ObjectiveSO&&) = default;

    const std::shared_ptr<ringcraft::Objective>& Objective() const { return _objective; }
    void SetObjective(std::shared_ptr<ringcraft::Objective> o) { _objective = std::move(o); }
};

// The lists the database is built from, made anew by DefaultGameDataSO::DefaultGameData().
class DefaultGameData {
  public:
    std::vector<Promoter> Promoters;
    std::vector<Boxer> Boxers;
    std::vector<Coach> Coaches;
    std::vector<Physio> Physios;
    std::vector<MatchMaker> MatchMakers;
    std::vector<PRManager> PRManagers;
    std::vector<Equipment> Equipments;
    std::vector<std::shared_ptr<Objective>> Objectives;
    std::vector<Sponsor> Sponsors;
};

// The authored content, read from content/roster.json; identifiers are list positions.
class DefaultGameDataSO {
  public:
    std::vector<BoxerSO> Boxers;
    std::vector<PromoterSO> Promoters;
    std::vector<CoachSO> Coaches;
    std::vector<PRManagerSO> PrManager;
    std::vector<PhysioSO> Physio;
    std::vector<MatchMakerSO> MatchMaker;
    std::vector<EquipmentSO> Equipments;
    std::vector<ObjectiveSO> Objectives;
    std::vector<SponsorSO> Sponsors;
    std::int32_t StartingCash = 0;

    // Builds new default data from deep copies (and sets the authored boxers' IDs to their positions).
    // Objectives take their saved progress through SerializationHandler when it is attached.
    ringcraft::DefaultGameData DefaultGameData();

    // Nothing (and *error naming the file and the entry) for a missing list, a wrong type, or an entry whose
    // "ID" differs from its position. Missing pictures get "boxer.portrait:<position>" style ids.
    static std::optional<DefaultGameDataSO> LoadFromFile(const std::string& path, std::string* error);
    // The same from parsed JSON; `name` is what error messages call the source.
    static std::optional<DefaultGameDataSO> FromJson(const Json& j, const std::string& name,
                                                     std::string* error);
};

// The stored copies of computer promoters' boxers that changed since the game began.
class OpponentBoxerData {
  public:
    std::vector<Boxer> OpponentBoxers;
};
void to_json(Json& j, const OpponentBoxerData& d);
void from_json(const Json& j, OpponentBoxerData& d);

// The game database: every promoter, boxer, staff member, piece of equipment, active objective and sponsor
// by identifier. Created on first access from the game controller's authored content.
class GameData {
  public:
    // The single database; built on first access from the game controller's content. Without a game
    // controller it stops the program (Log::Fatal).
    static GameData* Instance();
    // Whether the database is built; asking builds nothing.
    static bool Built();
    // Replaces the single database by a newly built one.
    static void Reset();
    // Drops the database (the Game calls this at the end).
    static void Destroy();

    // Builds from the given content (Instance() uses the game controller's).
    explicit GameData(DefaultGameDataSO& content);
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // With includePlayerData and a boxer of the player with this ID, the player's record; otherwise the boxer
    // table's record, which for a computer boxer is the one its fights change and save. Null for an unknown
    // ID.
    Boxer* GetBoxer(std::int32_t id, bool includePlayerData);
    Promoter* GetPromoter(std::int32_t id);
    // The first promoter (by key 0, 1, ...) owning the boxer, else the promoter with key 0.
    Promoter* GetPromoter(const Boxer& boxer);
    // The first promoter with this personality, else the promoter with key 0.
    Promoter* GetPromoter(PromoterPersonality personality);
    Coach* GetCoach(std::int32_t id);
    Physio* GetPhysio(std::int32_t id);
    MatchMaker* GetMatchMaker(std::int32_t id);
    PRManager* GetPRManager(std::int32_t id);
    Equipment* GetEquipment(std::int32_t id);
    Sponsor* GetSponsor(std::int32_t id);

    // New lists in table order; changing them does not change the tables.
    std::vector<Promoter> AllPromoters() const;
    std::vector<Boxer> AllBoxers() const;
    std::vector<Coach> AllCoaches() const;
    std::vector<Physio> AllPhysios() const;
    std::vector<MatchMaker> AllMatchMakers() const;
    std::vector<PRManager> AllPRManagers() const;
    std::vector<std::shared_ptr<Objective>> AllObjectives() const;
    std::vector<Equipment> AllEquipment() const;
    std::vector<Sponsor> AllSponsors() const;

    // Loaded from its file on first read; setting it writes the file at once.
    ringcraft::OpponentBoxerData& OpponentBoxerData();
    void SetOpponentBoxerData(ringcraft::OpponentBoxerData data);

    // Objective 0 plus the set chosen by "ObjectiveSet": 1 → 1..5, 2 → 6..10, 3 → 11..15.
    void ResetObjectiveInGameData(const ringcraft::DefaultGameData& data);

    std::int32_t StartingCash = 0;

    OrderedMap<std::int32_t, Promoter> promoters;
    OrderedMap<std::int32_t, Boxer> boxers;
    OrderedMap<std::int32_t, Coach> coaches;
    OrderedMap<std::int32_t, Physio> physios;
    OrderedMap<std::int32_t, MatchMaker> matchMakers;
    OrderedMap<std::int32_t, PRManager> prManagers;
    OrderedMap<std::int32_t, Equipment> equipments;
    OrderedMap<std::int32_t, std::shared_ptr<Objective>> objectives;
    OrderedMap<std::int32_t, Sponsor> sponsors;

  private:
    DefaultGameDataSO* content_;
    std::optional<ringcraft::OpponentBoxerData> opponentBoxerData_;
};

}  // namespace ringcraft
