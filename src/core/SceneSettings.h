// The scene settings read from content/scene.json: fight rounds, event allowance, gym tables, packs, bars,
// links.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "persistence/Json.h"

namespace ringcraft {

// A pack pool that mixes kinds, by authored identifier (position in the roster list of that kind).
struct PackPoolIds {
    std::vector<std::int32_t> boxerList;
    std::vector<std::int32_t> coachList;
    std::vector<std::int32_t> prManagerList;
    std::vector<std::int32_t> physioList;
    std::vector<std::int32_t> matchMakerList;
    std::vector<std::int32_t> equipmentsList;
};

// The authored pools, stocks and prices of the seven packs.
struct PackSettings {
    std::vector<std::int32_t> basicBoxerPackList;
    std::int32_t basicBoxerPackCount = 0;
    std::vector<std::int32_t> advancedBoxerPackList;
    std::int32_t advancedBoxerPackCount = 0;
    std::vector<std::int32_t> expertBoxerPackList;
    std::int32_t expertBoxerPackCount = 0;
    PackPoolIds mysteryPackList;  // all six lists
    std::int32_t mysteryPackCount = 0;
    PackPoolIds basicStaffPackList;  // staff lists only
    std::int32_t basicStaffPackCount = 0;
    PackPoolIds advancedStaffPackList;  // staff lists only
    std::int32_t advancedStaffPackCount = 0;
    std::vector<std::int32_t> equipmentsPackList;
    std::int32_t equipmentsPackCount = 0;

    std::int32_t basicBoxerPackCost = 0;
    std::int32_t advancedBoxerPackCost = 0;
    std::int32_t expertBoxerPackCost = 0;
    std::int32_t basicStaffPackCost = 0;
    std::int32_t advancedStaffPackCost = 0;
    std::int32_t equipmentPackCost = 0;
    std::int32_t mystryPackCost = 0;
};

// Authored maxima (`TotalSkillAmount`) of the value bars, one per kind of value shown.
struct ValueBarMaxima {
    std::int32_t boxerStat = 0;   // a boxer's six statistics
    std::int32_t coach = 0;       // Knowledge, Ability, Communication, Discipline
    std::int32_t physio = 0;      // injuryRecovery, injuryPrevention
    std::int32_t matchMaker = 0;  // fightNegotiation, fightScheduling, scouting
    std::int32_t prManager = 0;   // boxingFollowers, promoterFollowers
};

struct SceneSettings {
    static constexpr std::size_t kGymLevels = 9;  // upgrades from level 1 to 10

    std::int32_t AmountOfRounds = 7;
    std::int32_t totalEvent = 30;
    std::vector<std::int32_t> gymCosts;  // entry L-1: price of raising the gym from level L
    std::vector<std::int32_t> fightReq;  // entry L-1: past fights needed to raise it from level L
    PackSettings Packs;
    std::int32_t MaxHomePageCount = 0;
    std::int32_t MaxHomePageCountForAutoSave = 0;
    ValueBarMaxima TotalSkillAmount;
    // Card colours as "RRGGBBAA", by colour index: 0 Champion, 1 HallOfFamer, 2 Journeyman, 3 Prospect.
    std::array<std::string, 4> cardColor;
    std::string storePageUrl;
    std::string supportEmail;

    // Reads the settings; refuses a broken file with *error naming the file and the entry at fault.
    static std::optional<SceneSettings> LoadFromFile(const std::string& path, std::string* error);
    // The same from parsed JSON; `source` names the origin in error texts.
    static std::optional<SceneSettings> FromJson(const Json& root, const std::string& source,
                                                 std::string* error);
};

}  // namespace ringcraft
