// Between fights: training under the coach, injuries and the physio, fitting equipment, and two read-outs.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Boxer.h"
#include "core/DateTime.h"
#include "core/Equipment.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/Promoter.h"
#include "core/Staff.h"
#include "economy/UnloackCardList.h"
#include "fight/FightRandom.h"
#include "objectives/ObjectiveHandler.h"
#include "platform/Random.h"
#include "shell/SoundHandler.h"

namespace ringcraft {

namespace {

Coach SelectedCoach() { return GameHandler::Instance()->Cards().CurrentSelectedCoach(); }

Physio SelectedPhysio() { return GameHandler::Instance()->Cards().CurrentSelectedPhysio(); }

// The physio's factor for a value above 20 (chance of injury, or its length).
double PhysioFactor(std::int32_t v) {
    // Upper bounds belong to their band: 30 gives 0.95 and 31 gives 0.9. A smaller factor means
    // fewer or shorter injuries, down to 0.45 from 91 on.
    if (v <= 20) return 1.0;
    if (v <= 30) return 0.95;
    if (v <= 40) return 0.9;
    if (v <= 50) return 0.85;
    if (v <= 60) return 0.78;
    if (v <= 70) return 0.7;
    if (v <= 80) return 0.6;
    if (v <= 90) return 0.5;
    return 0.45;
}

bool IsSponge(std::int32_t equipmentID) {
    const Equipment* e = GameData::Instance()->GetEquipment(equipmentID);
    // An ID without equipment data counts as no sponge.
    return e && e->Reward == StatImprovement::InjuryTime;
}

bool PlayerOwns(const Boxer& boxer) { return GameHandler::Instance()->OwnsBoxer(boxer); }

}  // namespace

// The coach's four values together pick the range of the gain, while Knowledge alone sets the cap.
// The changed statistics are saved once at the end.
void Boxer::Train() {
    const Coach c = SelectedCoach();
    const float k = c.Knowledge;
    const float s = k + c.Ability + c.Communication + c.Discipline;
    Random& random = FightRandom();
    int r;
    if (s <= 150.0f)
        r = random.Range(6, 15);
    else if (s <= 250.0f)
        r = random.Range(30, 45);
    else
        r = random.Range(60, 75);
    // Range excludes its upper bound, so the three bands give a d of 1 to 2, 5 to 7 and 10 to 12.
    const float d = std::nearbyint(static_cast<float>(r) / 6.0f);
    const float cap = 10.0f * k;

    struct Step {
        float (Boxer::*stat)() const;
        float Boxer::*base;
        bool clamped;
    };
    // Training order; only the attacking statistics are held at the coach's cap.
    const Step steps[] = {
        {&Boxer::Chin, &Boxer::_chin, false},       {&Boxer::Defense, &Boxer::_defense, false},
        {&Boxer::Stamina, &Boxer::_stamina, false}, {&Boxer::Power, &Boxer::_power, true},
        {&Boxer::Speed, &Boxer::_speed, true},      {&Boxer::Technique, &Boxer::_technique, true},
    };
    for (const Step& step : steps) {
        // A statistic at or above the cap is skipped and uses up no random draw. With a Knowledge
        // of 50 the cap is 500.
        if (!((this->*step.stat)() < cap)) continue;
        const int e = random.Range(0, 2);
        float& base = this->*step.base;
        base += std::nearbyint(d + static_cast<float>(e));
        // An unclamped statistic can pass the cap on its last gain: Chin at 499 may end at 512
        // with a cap of 500, where Power would stop at 500.
        if (step.clamped) base = std::clamp(base, 0.0f, cap);
    }
    SaveBoxer();
}

void Boxer::InjuryPreventionCalculation(float currentValue) {
    // A base chance of 0.075 with a physio factor of 0.78 becomes 0.0585, so just under 6 fights
    // in 100 end in an injury.
    const float c = currentValue * static_cast<float>(PhysioFactor(SelectedPhysio().injuryRecovery));
    if (c >= FightRandom().Value()) CauseInjury();
}

void Boxer::CauseInjury() {
    SetPopularity(_popularity - 0.05f);
    // One draw decides the kind: about 10% broken legs, 20% broken hands and 70% muscle tears.
    const float q = FightRandom().Value();
    double hours;
    if (q <= 0.1f) {
        CurInjury = Injury::BrokenLeg;
        hours = 6.0;
    } else if (q <= 0.3f) {
        CurInjury = Injury::BrokenHand;
        hours = 3.0;
    } else {
        CurInjury = Injury::MuscleTear;
        hours = 1.0;
    }
    // What is stored is the moment the injury ends: 6 hours at a factor of 0.45 end 2.7 hours from
    // now. It must be set before the sponges are applied, since they shorten the time still left.
    SetLastInjuryTime(DateTime::Now().AddHours(InjuruRecoveryCalculation(hours)));  // saves the boxer
    GameHandler::Instance()->Sound().Play("BoneBreak", SoundClip::BoneBreak);
    // Copy: the sponge rule saves the boxer, which must not disturb this walk.
    const std::vector<std::int32_t> fitted = Equipments;
    // Each fitted sponge cuts what the one before left over, so two on a Champion leave a quarter
    // of the time.
    for (std::int32_t id : fitted)
        if (IsSponge(id)) CalculateInjuryTimeWithSponge();
}

double Boxer::InjuruRecoveryCalculation(double value) {
    return value * PhysioFactor(SelectedPhysio().injuryPrevention);
}

void Boxer::CalculateInjuryTimeWithSponge() {
    // Without a running injury the stored end lies in the past, and there is nothing to shorten.
    if (!IsInjured()) return;
    double share;
    switch (cardLevel) {
        case CardLevel::Journeyman:
            share = 1.0;
            break;
        case CardLevel::Prospect:
            share = 0.25;
            break;
        case CardLevel::Champion:
            share = 0.5;
            break;
        case CardLevel::HallOfFamer:
            share = 0.75;
            break;
        default:
            return;
    }
    const DateTime end = LastInjuryTime();
    const double remainingMs = (end - DateTime::Now()).TotalMilliseconds();
    // Moves the end back by the share of the time left: a Hall of Famer with 6 hours to go keeps
    // 1.5.
    SetLastInjuryTime(end.AddMilliseconds(-share * remainingMs));  // saves the boxer
}

// Only the end time decides; CurInjury is not consulted.
bool Boxer::IsInjured() const { return DateTime::Now() < LastInjuryTime(); }

void Boxer::AddEquipment(std::int32_t equipmentID, ObjectiveHandler& objectives) {
    if (!PlayerOwns(*this)) return;
    std::vector<std::int32_t> fitted = Equipments;
    // Four pieces at most, since a boxer with three may still take one. A sponge fitted during an
    // injury shortens it at once, and later injuries are shortened by CauseInjury.
    if (fitted.size() <= 3 && GameHandler::Instance()->OwnsEquipment(equipmentID)) {
        fitted.push_back(equipmentID);
        if (IsSponge(equipmentID)) CalculateInjuryTimeWithSponge();
        Equipments = std::move(fitted);
        SaveBoxer();
    }
    // Every request counts, fitted or refused.
    objectives.AddEquipment();
    objectives.CheckAllObjectives();
}

void Boxer::RemoveEquipment(std::int32_t equipmentID) {
    if (!PlayerOwns(*this)) return;
    // Removes a single piece when the same ID is fitted more than once. Injury time a sponge has
    // already taken off is not given back.
    auto it = std::find(Equipments.begin(), Equipments.end(), equipmentID);
    if (it == Equipments.end()) return;
    Equipments.erase(it);
    SaveBoxer();
}

// Knockouts are already part of the wins and losses they stand beside: 12 wins with 8 knockouts
// and 3 losses with 1 read "12(8)-3(1)".
std::string Boxer::Record() const { return fmt::format("{}({})-{}({})", Wins, KOs, Losts, LoseKOs); }

Promoter* Boxer::Boss() const { return GameData::Instance()->GetPromoter(*this); }

}  // namespace ringcraft
