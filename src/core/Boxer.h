// A boxer: the player's pool and the computer promoters' boxers alike, with its statistics and popularity.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Person.h"

namespace ringcraft {

class ObjectiveHandler;
class Promoter;

class Boxer : public Person {
  public:
    Picture _profilePicture;
    Picture _cardPicture;
    bool Buyable = false;
    BoxingStyle Style = BoxingStyle::Powerhouse;
    BoxerAmbition Ambitions = BoxerAmbition::World_Champion;
    BoxerPersonality Personality = BoxerPersonality::Hot_Headed;
    BoxerBio Bio = BoxerBio::RichKid;
    Injury CurInjury = Injury::MuscleTear;
    WeightDivision Weight = WeightDivision::Cruiser;
    BoxingLevel LevelOfBoxer = BoxingLevel::World;
    NicknameAllighnment NickNameAllighnment = NicknameAllighnment::Before;
    std::int32_t RankPoints = 0;
    std::int32_t Fights = 0;
    std::int32_t Wins = 0;
    std::int32_t KOs = 0;
    std::int32_t Losts = 0;
    std::int32_t Draw = 0;
    std::int32_t LoseKOs = 0;
    std::int32_t WinStreak = 0;
    std::int32_t LoseStreak = 0;
    std::int64_t _lastInjuryTime = 0;
    float _popularity = 0.0f;  // not persisted
    Stance stance = Stance::Orthodox;
    std::int32_t discardValue = 0;
    std::string form;
    CardLevel cardLevel = CardLevel::Journeyman;
    bool unLockStatus = false;  // not persisted
    std::int32_t _fightRetirementAmount = 0;
    bool IsRetired = false;
    float _chin = 0.0f;
    float _power = 0.0f;
    float _speed = 0.0f;
    float _technique = 0.0f;
    float _defense = 0.0f;
    float _stamina = 0.0f;
    float overallStat = 0.0f;
    std::vector<std::int32_t> Equipments;

    // A pool boxer shows the authored boxer's pictures (its own references do not survive a restart).
    Picture ProfilePicture() const override;
    void SetProfilePicture(const Picture& p) override { _profilePicture = p; }
    Picture CardPicture() const override;
    void SetCardPicture(const Picture& p) override { _cardPicture = p; }

    bool UnLockStatus() const { return unLockStatus; }
    // Also saves the player's state.
    void SetUnLockStatus(bool value);
    DateTime LastInjuryTime() const;
    // Also saves the boxer.
    void SetLastInjuryTime(const DateTime& t);
    float Popularity() const;
    // Stores the value clamped to 0..1 and saves the boxer.
    void SetPopularity(float value);

    // Base statistic plus the personality modifier.
    float Chin() const;
    float Power() const;
    float Speed() const;
    float Technique() const;
    float Defense() const;
    float Stamina() const;
    // The statistic plus the improvements of the fitted equipment rewarding it.
    float ChinWithEquipment() const;
    float PowerWithEquipment() const;
    float SpeedWithEquipment() const;
    float TechniqueWithEquipment() const;
    float DefenseWithEquipment() const;
    float StaminaWithEquipment() const;
    float AllStats() const;
    float AllStatsWithEquipment() const;

    // Writes the boxer to its store: the player's state for a pool boxer, the opponent file otherwise.
    void SaveBoxer() const;

    // Fight outcome, training, injuries and equipment
    // Applies a decided result to this boxer (record, streaks, gains, popularity, ranking points, injury
    // roll, the player's promoter followers) and saves it. `isPlayer` trains the boxer and credits the
    // promoter.
    void UseFight(FightResult fight, std::int32_t opponentRank, bool isPlayer, const Boxer& oppoBoxer);
    // The statistic and follower gains of a result against an opponent of that rank; the card level stays.
    void GetBoxerCardLevel(FightResult fightResult, std::int32_t opponentBoxerRank);
    void StatCalculation(FightResult fightResult, CardLevel cardlevel, std::int32_t diffRank);
    // Statistic points by result and rank gap (opponent's rank minus own); -1 for a gap of 0 or `Waiting`.
    static std::int32_t GetStatPoint(FightResult fightResult, std::int32_t diffRank);
    // Spreads the points over the six base statistics; only the player's pool boxers gain.
    void SetStat(std::int32_t temp);
    // Six counters: power, technique, defense, speed, stamina, chin.
    static std::array<std::int32_t, 6> RandomlyDivided(std::int32_t statPoint);
    void FunctionToAddStat(float tempValue);
    void PopularityCalculation(FightResult fightResult, CardLevel cardlevel, std::int32_t diffRank);
    // Followers by result and rank gap; -1 for a gap of 0 or `Waiting`.
    static std::int32_t GetPopularity(FightResult fightResult, std::int32_t diffRank);
    // Adds the selected PR manager's boxing-follower term.
    static float UpdateBoxerFollowersByPRManager(float _tempPoint, float offset);
    // Adds round(point) to `followers`; does not save.
    void SetPopuLarity(float point);
    // Raises popularity by the personality-adjusted amount on top of the full `Popularity` read.
    void AddPopularity(float percentage);
    void RemovePopularity(float percentage);
    // Gives the player's own promoter followers through the selected PR manager (only when `isPlayer`).
    static void UpdatePromoterFollowersByPrmanager(float value, bool isPlayer);
    // Both reset this boxer's points entry to 100 / playerRank first, then return the amount to add or take.
    std::int32_t CalculateWinRankPoints(std::int32_t playerRank, std::int32_t oppoRank,
                                        const Boxer& oppoBoxer);
    std::int32_t CalculateLooseRankPoints(std::int32_t playerRank, std::int32_t decreaseNo,
                                          const Boxer& oppoBoxer);

    // Training under the selected coach; a statistic rises only while below ten times the coach's knowledge.
    void Train();
    // The injury roll after a fight with the given base chance, lowered by the selected physio.
    void InjuryPreventionCalculation(float currentValue);
    void CauseInjury();
    // Injury hours shortened by the selected physio.
    static double InjuruRecoveryCalculation(double value);
    // Moves the end of a running injury earlier by the card level's share of the time left.
    void CalculateInjuryTimeWithSponge();
    bool IsInjured() const;
    // Fits a piece from the player's stock (at most four per boxer) and tells `objectives` either way.
    void AddEquipment(std::int32_t equipmentID, ObjectiveHandler& objectives);
    void RemoveEquipment(std::int32_t equipmentID);
    // Game plan
    // The boxer's own style, then the two alternatives the fight screen offers.
    std::array<BoxingStyle, 3> AlternativeStyles() const;

    // "{0}({1})-{2}({3})": wins, KOs, losses, losses by KO.
    std::string Record() const;
    // The promoter owning this boxer in the game database.
    Promoter* Boss() const;

    // "ID: {0} - {1} {2}"
    std::string ToString() const;
    bool operator==(const Boxer& o) const { return ID == o.ID; }

  private:
    float EquipmentBonus(StatImprovement stat) const;
};

void to_json(Json& j, const Boxer& b);
// A boxer read back has `_popularity` 0 and `unLockStatus` false.
void from_json(const Json& j, Boxer& b);

}  // namespace ringcraft

template <>
struct std::hash<ringcraft::Boxer> {
    std::size_t operator()(const ringcraft::Boxer& b) const noexcept {
        return std::hash<std::int32_t>{}(b.ID);
    }
};
