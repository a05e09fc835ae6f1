// The objective rules: advancing the active objectives, unlocking them once a day and paying their rewards.
#include "objectives/ObjectiveHandler.h"

#include <algorithm>

#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "shell/LanguageHandler.h"
#include "shell/Shell.h"
#include "shell/SoundHandler.h"

namespace ringcraft {

namespace {

// Turns reports of game events into objective progress, unlocks and rewards. A report such as
// WinFight changes and saves the values of matching objectives that are still locked, but unlocks
// nothing. CheckAllObjectives later asks CanUnlock and hands ready IDs to UnlockObjective, which
// records the ID before it offers the reward. The unlocked list in the player data is the shared
// state: an ID on it is skipped by ObjectivesOfType and refused by UnlockObjective. This pointer
// marks the running instance, so the constructor can detect a second one.
ObjectiveHandler* g_objectives = nullptr;

void Save(const Objective& o) { SerializationHandler::SaveObjectiveData(o); }

// Counter + 1 on every still-locked active objective of kind T, each saved at once.
template <typename T>
void Advance(ObjectiveHandler& rules, std::int32_t T::*counter) {
    // T is deduced from the member pointer the caller passes, so naming the counter also selects
    // which objectives advance.
    for (const auto& o : rules.template ObjectivesOfType<T>()) {
        (*o).*counter += 1;
        Save(*o);
    }
}

bool TutorialRunning() { return Shell::Current().TutorialRunning(); }

void UnlockAllReady(ObjectiveHandler& rules) {
    // Objectives already unlocked need no filter here, because UnlockObjective returns early for a
    // recorded ID.
    for (const auto& o : rules.AllObjectives())
        if (o->CanUnlock()) rules.UnlockObjective(o->ID);
}

}  // namespace

ObjectiveHandler::ObjectiveHandler(GameHandler& game, SoundHandler& sound, BankHandler& bank)
    : game_(game), sound_(sound), bank_(bank) {
    if (g_objectives) Log::Fatal("A second set of objective rules was built while one was running");
    g_objectives = this;
}

ObjectiveHandler::~ObjectiveHandler() {
    // Clearing the mark lets the next game build its own rules without tripping the constructor's
    // check.
    if (g_objectives == this) g_objectives = nullptr;
}

std::vector<std::shared_ptr<Objective>> ObjectiveHandler::AllObjectives() {
    return GameData::Instance()->AllObjectives();
}

std::shared_ptr<Objective> ObjectiveHandler::GetObjective(int id) {
    for (const auto& o : AllObjectives())
        if (o->ID == id) return o;
    return nullptr;
}

bool ObjectiveHandler::IsUnlocked(int id) {
    const auto& list = game_.PlayerData().UnlockedObjectives();
    return std::find(list.begin(), list.end(), id) != list.end();
}

void ObjectiveHandler::UnlockObjective(int id) {
    ObjectiveHandler& self = *this;
    if (IsUnlocked(id)) return;
    std::vector<std::int32_t> list = self.game_.PlayerData().UnlockedObjectives();
    list.push_back(id);
    // Recorded before the dialog opens, so another check made while it waits for the player cannot
    // offer the same reward again.
    self.game_.PlayerData().SetUnlockedObjectives(list);

    const std::shared_ptr<Objective> objective = GetObjective(id);
    if (objective) {
        // Copied out so that the confirm callback holds neither the objective nor this handler; it
        // does hold a reference to the bank, which must outlive the dialog.
        const std::int32_t reward = objective->Reward;
        const std::string text =
            FormatComposite(Text("popup.objectiveunlocked"), {Text(objective->Name), reward});
        // The reward is paid when the player confirms.
        Shell::Current().ShowDialogNoKey(text, [&bank = bank_, reward] {
            Shell::CloseDialog();
            bank.Transaction(BankTransactionIncoming::Objectives, reward);
        });
    }
    self.sound_.Play("ObjectiveComplete", SoundClip::ObjectiveComplete);
    // The local list already includes the new ID, so size 1 means the list was empty before this
    // unlock.
    if (TutorialRunning() && list.size() == 1) {
        Shell::Current().ShowDialog("dialog.tutorial26", Shell::CloseDialog);
    }
}

void ObjectiveHandler::CheckAllObjectives() {
    UnlockAllReady(*this);
    ChekSixObj();
}

void ObjectiveHandler::ChekSixObj() {
    const GameHandler& game = game_;
    for (const auto& o : ObjectivesOfType<ObjFiveObjective>()) {
        // Exactly five counts: with 4 or 6 unlocked nothing moves. Every call made at five adds
        // another 1 while the objective stays locked.
        if (game.PlayerData().UnlockedObjectives().size() == 5) {
            o->ObjCount += 1;
            Save(*o);
        }
    }
    // The count just raised may have made an objective ready, which the pass in CheckAllObjectives
    // came too early to see.
    UnlockAllReady(*this);
}

void ObjectiveHandler::WinFight() { Advance(*this, &WinFightObjective::WinFightCount); }
void ObjectiveHandler::LooseFight() { Advance(*this, &LooseFightObjective::LooseFiightCount); }
void ObjectiveHandler::WinMainEvent() { Advance(*this, &WinMainEventObjective::WinMainEventCount); }
void ObjectiveHandler::WinChampionShipMatch() {
    Advance(*this, &WonChampionshipObjective::WonChampionshipCount);
}
void ObjectiveHandler::CreateEvent() { Advance(*this, &CreateEventObjective::createEventCount); }
void ObjectiveHandler::StaffObj() { Advance(*this, &StaffObjective::staffCount); }
void ObjectiveHandler::AddEquipment() { Advance(*this, &AddNewEquipmentObjective::equipmentAmount); }
void ObjectiveHandler::PackObj() { Advance(*this, &BoxerPackObjective::packCount); }

void ObjectiveHandler::RateEvent(std::int32_t gradeNumber) {
    for (const auto& o : ObjectivesOfType<RateEventObjective>()) {
        Log::Debug(FormatComposite("Current Event Objective: {0}", {o->rateEventRating}));
        // The grade replaces the old value instead of adding to it: a 3 after a 1 leaves 3.
        o->rateEventRating = gradeNumber;
        Log::Debug(FormatComposite("Current Event Objective: {0}", {o->rateEventRating}));
        Save(*o);
    }
}

}  // namespace ringcraft
