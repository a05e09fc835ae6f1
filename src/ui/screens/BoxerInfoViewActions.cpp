// The actions of the boxer information view: booking, equipment, firing and the histories.
#include <algorithm>

#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/TimeController.h"
#include "persistence/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BoxerInfoViewUI.h"
#include "ui/screens/BoxerLevelViewUI.h"
#include "ui/screens/FightHistoryUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// The player's own record of the boxer, or null.
Boxer* Held(std::int32_t id) {
    for (Boxer& b : GameHandler::Instance()->AllOwnedBoxers())
        if (b.ID == id) return &b;
    return nullptr;
}

}  // namespace

void BoxerInfoViewUI::AddFightButtonClicked() {
    UIHandler& ui = Nav();
    if (!hasBoxer) return;
    if (UIHandler::_isMainEvent && ui.prefs().GetInt(PrefKeys::RemainingEvents) <= 0) {
        ui.ShowTimeDialog(
            "text.wait",
            [this] {
                Nav().HideDialog();
                parts_.allowance.AddEventCount();
            },
            [this] {
                Nav().HideDialog();
                Nav().GoToMainMenu();
            });
        return;
    }
    if (auto* level = ui.ScreenAs<BoxerLevelViewUI>("boxerLevel")) level->SetBoxer(&boxerToView);
    ui.OpenBoxerLevelScreen();
}

void BoxerInfoViewUI::DisplayFightMenu(bool isMainEvent, const std::string& eventName, int eventId) {
    fightMenu = FightMenu::NoFight;
    tutorialPointer.visible = false;
    if (UIHandler& ui = Nav(); hasBoxer) ui.OpenBookFightMenu(boxerToView, isMainEvent, eventName, eventId);
}

void BoxerInfoViewUI::FireBoxer() {
    UIHandler& ui = Nav();
    GameHandler* gh = GameHandler::Instance();
    if (!hasBoxer) return;
    if (ui.TutorialRunning()) {
        ui.ShowDialog("text.fireboxerduringtutorial", DialogCloser());
        return;
    }
    // Asked of the player's fights, not of what the page showed: a fight booked since still counts.
    if (fightMenu == FightMenu::Fight || gh->GetFight(boxerToView.ID)) {
        ui.ShowDialog("text.unabletofireboxer", DialogCloser());
        return;
    }
    const std::int32_t id = boxerToView.ID;
    ui.ShowFireBoxerDialog(
        "text.suretoFireBoxer",
        [this, id] {
            Nav().HideDialog();
            GameHandler* g = GameHandler::Instance();
            UIHandler& u = Nav();
            // The question may have outlived the page: a fight booked meanwhile still keeps the boxer.
            if (g->GetFight(id)) {
                u.ShowDialog("text.unabletofireboxer", DialogCloser());
                return;
            }
            if (const Boxer* held = Held(id)) g->RemoveBoxer(*held);
            u.OpenBoxersMenu();
        },
        DialogCloser());
}

void BoxerInfoViewUI::EquipmentBoxClicked(std::size_t k) {
    UIHandler& ui = Nav();
    if (!hasBoxer || k >= kEquipmentBoxes) return;
    if (k >= boxerToView.Equipments.size()) {
        // An empty box leads to the fitting.
        SetPage(kEquipmentPage);
        return;
    }
    const std::int32_t equipmentID = boxerToView.Equipments[k];
    const Equipment* item = GameData::Instance()->GetEquipment(equipmentID);
    const std::string name = item ? EquipmentName(item->ID, item->Name) : std::string();
    ui.ShowQuestionDialogNoKey(
        FormatComposite(Text("var.equipmentBoxButton"), {name}),
        [this, equipmentID] { TakeOff(equipmentID); }, DialogCloser());
}

void BoxerInfoViewUI::TakeOff(std::int32_t equipmentID) {
    GameHandler* gh = GameHandler::Instance();
    if (Boxer* held = Held(boxerToView.ID)) {
        // Only a piece that really came off goes back to stock, so a second answer cannot make a copy.
        const auto before = std::count(held->Equipments.begin(), held->Equipments.end(), equipmentID);
        held->RemoveEquipment(equipmentID);
        const auto after = std::count(held->Equipments.begin(), held->Equipments.end(), equipmentID);
        if (after < before) gh->ReloadEquipment(equipmentID);
    }
    Nav().HideDialog();
    if (IsShown()) Show(boxerToView.ID, true);
}

void BoxerInfoViewUI::FightHistoryClicked() {
    UIHandler& ui = Nav();
    if (!hasBoxer) return;
    // The history screen takes the boxer before it is shown, as every screen takes its arguments.
    if (auto* history = ui.ScreenAs<FightHistoryUI>("fightHistory")) history->SetBoxer(&boxerToView);
    ui.OpenFightHistory();
}

void BoxerInfoViewUI::EventHistoryClicked() {
    UIHandler& ui = Nav();
    if (!hasBoxer) return;
    // Coming back from the event history shows the information tab.
    SetOwnBackStep({this, boxerToView.ID, kMainPage, true});
    const Boxer boxer = boxerToView;
    ui.OpenEventHistory(boxer);
}

}  // namespace ringcraft
