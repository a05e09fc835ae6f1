// The objective records: the base Objective and its ten kinds, each with an authored target and a counter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "persistence/Json.h"

namespace ringcraft {

class Objective {
  public:
    virtual ~Objective() = default;

    std::int32_t ID = 0;
    std::string Name;         // text key
    std::string Description;  // text key
    std::int32_t Reward = 0;  // cash paid on unlocking

    // Base record: never unlocks. The kinds reset their counter (in memory) when they answer true.
    virtual bool CanUnlock() { return false; }

    // The record's JSON: the base fields, then the kind's target and counter.
    virtual Json ToJson() const;
    // Reads the fields present; a wrong type throws.
    virtual void FromJson(const Json& j);
    virtual std::shared_ptr<Objective> Clone() const { return std::make_shared<Objective>(*this); }
    virtual const char* KindName() const { return "Objective"; }
};

// Declares a kind: `Target` is the authored goal, `Counter` the progress, both persisted in this order.
#define RINGCRAFT_OBJECTIVE_KIND(Kind, Target, Counter)                                             \
    class Kind : public Objective {                                                                 \
      public:                                                                                       \
        std::int32_t Target = 0;                                                                    \
        std::int32_t Counter = 0;                                                                   \
        bool CanUnlock() override;                                                                  \
        Json ToJson() const override;                                                               \
        void FromJson(const Json& j) override;                                                      \
        std::shared_ptr<Objective> Clone() const override { return std::make_shared<Kind>(*this); } \
        const char* KindName() const override { return #Kind; }                                     \
    };

RINGCRAFT_OBJECTIVE_KIND(WinFightObjective, requiredWinAmount, WinFightCount)
RINGCRAFT_OBJECTIVE_KIND(LooseFightObjective, requiredLooseAmount, LooseFiightCount)
RINGCRAFT_OBJECTIVE_KIND(WinMainEventObjective, requiredMainEventAmount, WinMainEventCount)
RINGCRAFT_OBJECTIVE_KIND(WonChampionshipObjective, requiredWonChampionshipAmount, WonChampionshipCount)
RINGCRAFT_OBJECTIVE_KIND(CreateEventObjective, requiredCreateAmount, createEventCount)
RINGCRAFT_OBJECTIVE_KIND(StaffObjective, requiredCreateAmount, staffCount)
RINGCRAFT_OBJECTIVE_KIND(AddNewEquipmentObjective, requiredEquipmentAmount, equipmentAmount)
RINGCRAFT_OBJECTIVE_KIND(BoxerPackObjective, requiredPackAmount, packCount)
// Unlocks only when the counter (the last grade number) equals the target exactly.
RINGCRAFT_OBJECTIVE_KIND(RateEventObjective, requiredEventRating, rateEventRating)
RINGCRAFT_OBJECTIVE_KIND(ObjFiveObjective, requiredCreateAmount, ObjCount)

#undef RINGCRAFT_OBJECTIVE_KIND

// A new objective of the named kind ("WinFightObjective" ...); null for a name that is none of the ten.
std::shared_ptr<Objective> MakeObjective(const std::string& kindName);

}  // namespace ringcraft
