// The objectives screen and the progress read from each kind of objective.
#include "ui/screens/ObjectivesUI.h"

#include <algorithm>

#include "core/Format.h"
#include "objectives/Objective.h"
#include "objectives/ObjectiveHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// T is deduced from the two member pointers, so a call names just the counter and the target. The
// pointer form of dynamic_cast gives null for another kind of objective, which becomes an empty
// result instead of an exception.
template <typename T>
std::optional<std::pair<std::int32_t, std::int32_t>> Counted(const Objective& o, std::int32_t T::*counter,
                                                             std::int32_t T::*target) {
    if (auto* k = dynamic_cast<const T*>(&o)) return std::pair{k->*counter, k->*target};
    return std::nullopt;
}

}  // namespace

// Tries the known kinds one after another and keeps the first match; the counter and target come
// back as stored, so the count may exceed the goal and the caller has to clamp it.
std::optional<std::pair<std::int32_t, std::int32_t>> ObjectivesUI::Progress(const Objective& o) {
    // A rating is matched, not counted up, so it is turned into 0 or 1 out of 1. The grade must
    // equal the required one; a different grade gives 0.
    if (auto* rate = dynamic_cast<const RateEventObjective*>(&o))
        return std::pair{rate->rateEventRating == rate->requiredEventRating ? 1 : 0, 1};
    std::optional<std::pair<std::int32_t, std::int32_t>> p;
    if (!p) p = Counted(o, &WinFightObjective::WinFightCount, &WinFightObjective::requiredWinAmount);
    if (!p) p = Counted(o, &LooseFightObjective::LooseFiightCount, &LooseFightObjective::requiredLooseAmount);
    if (!p)
        p = Counted(o, &WinMainEventObjective::WinMainEventCount,
                    &WinMainEventObjective::requiredMainEventAmount);
    if (!p)
        p = Counted(o, &WonChampionshipObjective::WonChampionshipCount,
                    &WonChampionshipObjective::requiredWonChampionshipAmount);
    if (!p)
        p = Counted(o, &CreateEventObjective::createEventCount, &CreateEventObjective::requiredCreateAmount);
    if (!p) p = Counted(o, &StaffObjective::staffCount, &StaffObjective::requiredCreateAmount);
    if (!p)
        p = Counted(o, &AddNewEquipmentObjective::equipmentAmount,
                    &AddNewEquipmentObjective::requiredEquipmentAmount);
    if (!p) p = Counted(o, &BoxerPackObjective::packCount, &BoxerPackObjective::requiredPackAmount);
    if (!p) p = Counted(o, &ObjFiveObjective::ObjCount, &ObjFiveObjective::requiredCreateAmount);
    return p;
}

ObjectivesUI::ObjectivesUI(UIHandler& nav, ObjectiveHandler& objectives)
    : UI(nav), backButton("objectives.back", ControlKind::Button), objectives_(objectives) {
    backButton.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

ObjectivesUI::~ObjectivesUI() {}

// The pointers lead into items, so a Refresh makes them stale and the list has to be fetched
// again.
std::vector<Control*> ObjectivesUI::Controls() {
    std::vector<Control*> out;
    for (auto& item : items) {
        out.push_back(&item.row);
        out.push_back(&item.name);
        out.push_back(&item.description);
        out.push_back(&item.reward);
        out.push_back(&item.progress);
        out.push_back(&item.completed);
        out.push_back(&item.claim);
    }
    out.push_back(&backButton);
    return out;
}

void ObjectivesUI::Show() {
    UI::Show();
    ScrollToTop();
    Refresh();
}

// Texts are looked up again here along with the rows, so a language change shows at the next
// refresh. The index map is cleared together with the rows, as its positions would otherwise point
// at rows that are gone.
void ObjectivesUI::Refresh() {
    items.clear();
    createdItems.clear();
    backButton.text = Text("button.back");
    for (const auto& objective : objectives_.AllObjectives()) {
        ObjectiveItem item;
        item.id = objective->ID;
        const std::string prefix = "objectives.row." + std::to_string(item.id);
        const bool unlocked = objectives_.IsUnlocked(item.id);
        const auto progress = Progress(*objective);
        // Unlocking starts the counter again in memory, so an unlocked row shows its goal as reached.
        const std::int32_t goal = progress ? progress->second : 0;
        // Clamped so that an overshoot does not show: 7 wins towards 5 read "5/5", and 3 read
        // "3/5". An unlocked row takes the goal itself, and an objective without known progress
        // counts 0.
        const std::int32_t count = unlocked ? goal : progress ? std::min(progress->first, goal) : 0;
        // Uses the unclamped counter. An unlocked objective is excluded, so the claim button and
        // the completed mark are not visible together.
        const bool reached = !unlocked && progress && progress->first >= goal;

        item.row = Control(prefix, ControlKind::ListRow, Text(objective->Name));
        item.name = Control(prefix + ".name", ControlKind::Text, Text(objective->Name));
        item.description = Control(prefix + ".description", ControlKind::Text, Text(objective->Description));
        item.reward = Control(prefix + ".reward", ControlKind::Text, MoneyText(objective->Reward));
        item.progress = Control(prefix + ".progress", ControlKind::FillBar,
                                FormatComposite("{0}/{1}", {NumberText(count), NumberText(goal)}));
        // The fill is a fraction, 3 of 4 giving 0.75. A goal of 0 would divide by zero, so the bar
        // is then simply full when unlocked and empty otherwise.
        item.progress.value =
            goal > 0 ? static_cast<float>(count) / static_cast<float>(goal) : (unlocked ? 1.0f : 0.0f);
        // Without a known kind the bar would read "0/0", so it is hidden.
        item.progress.visible = progress.has_value();
        item.completed = Control(prefix + ".completed", ControlKind::Image, Text("objectives.completed"));
        item.completed.visible = unlocked;
        item.claim =
            Control("objectives.claim." + std::to_string(item.id), ControlKind::Button, Text("button.claim"));
        item.claim.visible = reached;
        // Taken before the push, the size is the index the new row is about to get.
        createdItems[item.id] = items.size();
        items.push_back(std::move(item));
    }
    // Listeners last, once the rows no longer move. Claiming unlocks through the day's check, whose
    // dialog pays the reward when the player confirms it.
    for (auto& item : items) {
        // No id is passed on, so the same check runs whichever row was pressed. The rows are
        // rebuilt only while the screen is still shown; otherwise the next Show does it.
        item.claim.AddListener([this] {
            objectives_.CheckAllObjectives();
            if (IsShown()) Refresh();
        });
    }
}

}  // namespace ringcraft
