// The objective records: their JSON, when each kind may unlock, and making a kind by its name.
#include "objectives/Objective.h"

#include <functional>
#include <unordered_map>

namespace ringcraft {

// The kinds call this first and append their own two fields. The kind's name is not among the
// fields, so whoever reads the record back must know it from elsewhere to pick the right object.
Json Objective::ToJson() const {
    Json j = Json::object();
    Put(j, "ID", ID);
    Put(j, "Name", Name);
    Put(j, "Description", Description);
    Put(j, "Reward", Reward);
    return j;
}

void Objective::FromJson(const Json& j) {
    // The same exception type and number the JSON library uses for a value of the wrong type, so a
    // caller can handle both with one catch.
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected an object for an objective", &j);
    Get(j, "ID", ID);
    Get(j, "Name", Name);
    Get(j, "Description", Description);
    Get(j, "Reward", Reward);
}

// Reaching the target unlocks, and the counter starts again (in memory only; the file keeps the value).
#define RINGCRAFT_COUNTING_UNLOCK(Kind, Target, Counter) \
    bool Kind::CanUnlock() {                             \
        if (Counter < Target) return false;              \
        Counter = 0;                                     \
        return true;                                     \
    }

// The JSON keys are the member names themselves, turned into strings by `#`. Renaming a member
// therefore renames its key, and odd spellings such as "LooseFiightCount" have to stay for stored
// records to be read.
#define RINGCRAFT_OBJECTIVE_JSON(Kind, Target, Counter) \
    Json Kind::ToJson() const {                         \
        Json j = Objective::ToJson();                   \
        Put(j, #Target, Target);                        \
        Put(j, #Counter, Counter);                      \
        return j;                                       \
    }                                                   \
    void Kind::FromJson(const Json& j) {                \
        Objective::FromJson(j);                         \
        Get(j, #Target, Target);                        \
        Get(j, #Counter, Counter);                      \
    }

// Both halves for a kind that counts up to its target. RateEventObjective takes only the JSON
// half, since its unlock rule differs.
#define RINGCRAFT_COUNTING_KIND(Kind, Target, Counter) \
    RINGCRAFT_COUNTING_UNLOCK(Kind, Target, Counter)   \
    RINGCRAFT_OBJECTIVE_JSON(Kind, Target, Counter)

// In these kinds CanUnlock changes the record. With a target of 3, a count of 2 answers false and
// stays; a count of 4 answers true and drops to 0, so the surplus is not carried over and asking
// again at once answers false. A target of 0 is met by a count of 0, so it answers true on each
// such call.
RINGCRAFT_COUNTING_KIND(WinFightObjective, requiredWinAmount, WinFightCount)
RINGCRAFT_COUNTING_KIND(LooseFightObjective, requiredLooseAmount, LooseFiightCount)
RINGCRAFT_COUNTING_KIND(WinMainEventObjective, requiredMainEventAmount, WinMainEventCount)
RINGCRAFT_COUNTING_KIND(WonChampionshipObjective, requiredWonChampionshipAmount, WonChampionshipCount)
RINGCRAFT_COUNTING_KIND(CreateEventObjective, requiredCreateAmount, createEventCount)
RINGCRAFT_COUNTING_KIND(StaffObjective, requiredCreateAmount, staffCount)
RINGCRAFT_COUNTING_KIND(AddNewEquipmentObjective, requiredEquipmentAmount, equipmentAmount)
RINGCRAFT_COUNTING_KIND(BoxerPackObjective, requiredPackAmount, packCount)
RINGCRAFT_COUNTING_KIND(ObjFiveObjective, requiredCreateAmount, ObjCount)
RINGCRAFT_OBJECTIVE_JSON(RateEventObjective, requiredEventRating, rateEventRating)

// The counter holds the last grade number: only that exact grade unlocks.
bool RateEventObjective::CanUnlock() {
    // A better grade does not count: with a target of 5, a 6 answers false and stays in the
    // counter.
    if (rateEventRating != requiredEventRating) return false;
    // Clears the grade so that, for a target other than 0, the same one cannot unlock twice.
    rateEventRating = 0;
    return true;
}

#undef RINGCRAFT_COUNTING_KIND
#undef RINGCRAFT_OBJECTIVE_JSON
#undef RINGCRAFT_COUNTING_UNLOCK

// Each call gives a fresh object with target and counter at 0; the authored values come in through
// FromJson.
std::shared_ptr<Objective> MakeObjective(const std::string& kindName) {
    using Maker = std::function<std::shared_ptr<Objective>()>;
    // Built once, on the first call. The keys have to equal the class names that KindName returns,
    // letter for letter, and a new kind needs a line here or its name gives null. The base
    // "Objective" has no entry, so it gives null too.
    static const std::unordered_map<std::string, Maker> makers = {
        {"WinFightObjective", [] { return std::make_shared<WinFightObjective>(); }},
        {"WinMainEventObjective", [] { return std::make_shared<WinMainEventObjective>(); }},
        {"AddNewEquipmentObjective", [] { return std::make_shared<AddNewEquipmentObjective>(); }},
        {"RateEventObjective", [] { return std::make_shared<RateEventObjective>(); }},
        {"WonChampionshipObjective", [] { return std::make_shared<WonChampionshipObjective>(); }},
        {"CreateEventObjective", [] { return std::make_shared<CreateEventObjective>(); }},
        {"LooseFightObjective", [] { return std::make_shared<LooseFightObjective>(); }},
        {"BoxerPackObjective", [] { return std::make_shared<BoxerPackObjective>(); }},
        {"StaffObjective", [] { return std::make_shared<StaffObjective>(); }},
        {"ObjFiveObjective", [] { return std::make_shared<ObjFiveObjective>(); }},
    };
    auto it = makers.find(kindName);
    return it == makers.end() ? nullptr : it->second();
}

}  // namespace ringcraft
