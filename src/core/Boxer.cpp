// Boxers: pictures, popularity, statistics with personality and equipment, saving, text and JSON.
#include "core/Boxer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"

namespace ringcraft {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The authored boxer a pool boxer takes its pictures from; null when there is none.
const Boxer* AuthoredTwin(const Boxer& b) { return GameData::Instance()->GetBoxer(b.ID, false); }

// The gains are tested first, so a personality named in both a plus and the minus slot gets +2.
// Unused slots hold kNone, which no boxer may have as its personality: it would match an empty
// plus slot and gain 2.
float Modifier(BoxerPersonality p, BoxerPersonality plus1, BoxerPersonality plus2, BoxerPersonality minus) {
    if (p == plus1 || p == plus2) return 2.0f;
    if (p == minus) return -2.0f;
    return 0.0f;
}

// Stands for "no personality" in the modifier table.
constexpr auto kNone = static_cast<BoxerPersonality>(-1);

}  // namespace

// Reads the twin's field directly, not through its ProfilePicture, so the lookup goes one step and
// cannot loop. A Buyable boxer with no twin shows its own picture.
Picture Boxer::ProfilePicture() const {
    if (Buyable) {
        if (const Boxer* a = AuthoredTwin(*this)) return a->_profilePicture;
    }
    return _profilePicture;
}

Picture Boxer::CardPicture() const {
    if (Buyable) {
        if (const Boxer* a = AuthoredTwin(*this)) return a->_cardPicture;
    }
    return _cardPicture;
}

void Boxer::SetUnLockStatus(bool value) {
    unLockStatus = value;
    GameHandler::Instance()->PlayerData().Save();
}

DateTime Boxer::LastInjuryTime() const { return DateTime::FromBinary(_lastInjuryTime); }

// The time is kept in its binary form, which LastInjuryTime turns back into a date. Each call
// saves the boxer at once.
void Boxer::SetLastInjuryTime(const DateTime& t) {
    _lastInjuryTime = t.ToBinary();
    SaveBoxer();
}

float Boxer::Popularity() const {
    if (!Buyable) return Clamp01(_popularity);
    const float all = AllStats();
    float s = 0.0f;
    // Tested from the highest step down, so the first match is the right one. A total above 1000
    // and below 2000 matches none and adds nothing; exactly 1000 still costs 0.03.
    if (all >= 4000.0f)
        s = 0.04f;
    else if (all >= 3000.0f)
        s = 0.03f;
    else if (all >= 2000.0f)
        s = 0.02f;
    else if (all <= 1000.0f)
        s = -0.03f;
    float e = 0.01f * static_cast<float>(Equipments.size());
    if (Equipments.empty()) e += -0.02f;
    const float c = s + e + _popularity + 0.05f;
    // Two decimals, halves to even.
    return std::nearbyint(Clamp01(c) * 100.0f) / 100.0f;
}

// Sets the base value, not what Popularity returns for a Buyable boxer: after 0.50, with AllStats
// of 1500 and one piece of equipment, it reads 0.56. Storing a value that was read from Popularity
// would therefore count the adjustments twice.
void Boxer::SetPopularity(float value) {
    _popularity = Clamp01(value);
    SaveBoxer();
}

// The personality's share is added on each read and the stored field stays as it was, so saving
// never builds it in. Laid_Back loses 2 here and gains 2 in Speed, leaving AllStats even; Driven
// and Trainer end 2 up, Humble and Clown 2 down.
float Boxer::Chin() const { return _chin + Modifier(Personality, kNone, kNone, BoxerPersonality::Laid_Back); }
float Boxer::Power() const {
    return _power + Modifier(Personality, BoxerPersonality::Hot_Headed, kNone, BoxerPersonality::Humble);
}
float Boxer::Speed() const {
    return _speed + Modifier(Personality, BoxerPersonality::Laid_Back, kNone, kNone);
}
float Boxer::Technique() const {
    return _technique + Modifier(Personality, BoxerPersonality::Driven, BoxerPersonality::Perfectionist,
                                 BoxerPersonality::Clown);
}
float Boxer::Defense() const {
    return _defense + Modifier(Personality, kNone, kNone, BoxerPersonality::Hot_Headed);
}
float Boxer::Stamina() const {
    return _stamina +
           Modifier(Personality, BoxerPersonality::Trainer, kNone, BoxerPersonality::Perfectionist);
}

// Ids that GetEquipment does not find are passed over, and an id listed twice counts twice. Two
// power items with improvements of 3 and 4 add 7 to power and nothing to the other statistics.
float Boxer::EquipmentBonus(StatImprovement stat) const {
    if (Equipments.empty()) return 0.0f;
    GameData* data = GameData::Instance();
    float sum = 0.0f;
    for (std::int32_t id : Equipments) {
        const Equipment* e = data->GetEquipment(id);
        if (e && e->Reward == stat) sum += e->Improvement;
    }
    return sum;
}

float Boxer::ChinWithEquipment() const { return Chin() + EquipmentBonus(StatImprovement::Chin); }
float Boxer::PowerWithEquipment() const { return Power() + EquipmentBonus(StatImprovement::Power); }
float Boxer::SpeedWithEquipment() const { return Speed() + EquipmentBonus(StatImprovement::Speed); }
float Boxer::TechniqueWithEquipment() const {
    return Technique() + EquipmentBonus(StatImprovement::Technique);
}
float Boxer::DefenseWithEquipment() const { return Defense() + EquipmentBonus(StatImprovement::Defense); }
float Boxer::StaminaWithEquipment() const { return Stamina() + EquipmentBonus(StatImprovement::Stamina); }

// Leaves equipment out. Popularity builds on this sum and counts the equipment by number instead,
// so adding the bonuses here would weigh it twice.
float Boxer::AllStats() const { return Chin() + Power() + Speed() + Technique() + Defense() + Stamina(); }
float Boxer::AllStatsWithEquipment() const {
    return ChinWithEquipment() + PowerWithEquipment() + SpeedWithEquipment() + TechniqueWithEquipment() +
           DefenseWithEquipment() + StaminaWithEquipment();
}

// A Buyable boxer is saved through the player's record; any other goes into the opponents' record,
// where its entry is replaced.
void Boxer::SaveBoxer() const {
    GameHandler* gh = GameHandler::Instance();
    if (Buyable) {
        gh->PlayerData().Save();
        return;
    }
    GameData* data = GameData::Instance();
    // Works on a copy and hands it back at the end. As the list is a copy, this boxer cannot be
    // one of its elements, and the erase below cannot destroy the object being saved.
    ringcraft::OpponentBoxerData stored = data->OpponentBoxerData();
    auto& list = stored.OpponentBoxers;
    // Removes every entry equal to this boxer before adding it, so it ends up there once. The
    // saved boxer also moves to the end of the list, so positions in it do not last across saves.
    list.erase(std::remove(list.begin(), list.end(), *this), list.end());
    list.push_back(*this);
    data->SetOpponentBoxerData(std::move(stored));
}

std::string Boxer::ToString() const { return fmt::format("ID: {} - {} {}", ID, FirstName, LastName); }

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kBoxerFields{
    JsonField{"_profilePicture", &Boxer::_profilePicture},
    JsonField{"_cardPicture", &Boxer::_cardPicture},
    JsonField{"Buyable", &Boxer::Buyable},
    JsonField{"Style", &Boxer::Style},
    JsonField{"Ambitions", &Boxer::Ambitions},
    JsonField{"Personality", &Boxer::Personality},
    JsonField{"Bio", &Boxer::Bio},
    JsonField{"CurInjury", &Boxer::CurInjury},
    JsonField{"Weight", &Boxer::Weight},
    JsonField{"LevelOfBoxer", &Boxer::LevelOfBoxer},
    JsonField{"NickNameAllighnment", &Boxer::NickNameAllighnment},
    JsonField{"RankPoints", &Boxer::RankPoints},
    JsonField{"Fights", &Boxer::Fights},
    JsonField{"Wins", &Boxer::Wins},
    JsonField{"KOs", &Boxer::KOs},
    JsonField{"Losts", &Boxer::Losts},
    JsonField{"Draw", &Boxer::Draw},
    JsonField{"LoseKOs", &Boxer::LoseKOs},
    JsonField{"WinStreak", &Boxer::WinStreak},
    JsonField{"LoseStreak", &Boxer::LoseStreak},
    JsonField{"_lastInjuryTime", &Boxer::_lastInjuryTime},
    JsonField{"stance", &Boxer::stance},
    JsonField{"discardValue", &Boxer::discardValue},
    JsonField{"form", &Boxer::form},
    JsonField{"cardLevel", &Boxer::cardLevel},
    JsonField{"_fightRetirementAmount", &Boxer::_fightRetirementAmount},
    JsonField{"IsRetired", &Boxer::IsRetired},
    JsonField{"_chin", &Boxer::_chin},
    JsonField{"_power", &Boxer::_power},
    JsonField{"_speed", &Boxer::_speed},
    JsonField{"_technique", &Boxer::_technique},
    JsonField{"_defense", &Boxer::_defense},
    JsonField{"_stamina", &Boxer::_stamina},
    JsonField{"overallStat", &Boxer::overallStat},
    JsonField{"Equipments", &Boxer::Equipments},
};
}  // namespace

// The cast selects the Person overload; without it this function would call itself without end.
void to_json(Json& j, const Boxer& b) {
    to_json(j, static_cast<const Person&>(b));
    WriteFields(j, b, kBoxerFields);
}

// Reads the Person part first, as to_json writes it. With the stored popularity back at zero, a
// Buyable boxer with AllStats of 1500 and no equipment starts at -0.02 + 0.05 = 0.03, and any
// other boxer at 0.
void from_json(const Json& j, Boxer& b) {
    from_json(j, static_cast<Person&>(b));
    ReadFields(j, b, kBoxerFields);
    // Not persisted: a record read back always starts without them.
    b._popularity = 0.0f;
    b.unLockStatus = false;
}

}  // namespace ringcraft
