// The store list and its charged purchase.
#include "ui/screens/StoreUI.h"

#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

StoreUI::StoreUI(UIHandler& nav, BankHandler& bank) : UI(nav), bank_(bank) { Nav().RegisterScreen(this); }

StoreUI::~StoreUI() {}

// The pointers lead into createdBuyEquipment, which Refresh clears, so they must be fetched again
// after each rebuild.
std::vector<Control*> StoreUI::Controls() {
    std::vector<Control*> out;
    for (auto& item : createdBuyEquipment) {
        out.push_back(&item.picture);
        out.push_back(&item.name);
        out.push_back(&item.reward);
        out.push_back(&item.price);
        out.push_back(&item.button);
    }
    return out;
}

void StoreUI::Show() {
    UI::Show();
    ScrollToTop();
    Refresh();
}

void StoreUI::Refresh() {
    createdBuyEquipment.clear();
    GameData* data = GameData::Instance();
    const std::string buyLabel = Nav().language().GetText("button.buy");
    for (const Equipment& equipment : data->AllEquipment()) {
        StoreItem item;
        item.equipment = equipment;
        // The database ID makes the control ids distinct: ID 7 gives the button "store.item.7" and
        // its picture "store.item.7.picture". Two records sharing an ID would share control ids.
        const std::string prefix = "store.item." + std::to_string(equipment.ID);
        item.button = Control(prefix, ControlKind::Button, buyLabel);
        item.picture = Control(prefix + ".picture", ControlKind::Image);
        item.picture.value = equipment.InventoryPicture.id;
        item.name = Control(prefix + ".name", ControlKind::Text, EquipmentName(equipment.ID, equipment.Name));
        item.reward =
            Control(prefix + ".reward", ControlKind::Text,
                    FormatComposite("{0} +{1}", {EnumText(equipment.Reward), equipment.Improvement}));
        item.price = Control(prefix + ".price", ControlKind::Text, MoneyText(equipment.Costs));
        createdBuyEquipment.push_back(std::move(item));
    }
    // Listeners last: the list no longer moves, and each captures its own item by value.
    for (auto& item : createdBuyEquipment) {
        const Equipment equipment = item.equipment;
        item.button.AddListener([this, equipment] { BuyItem(equipment); });
    }
}

// The cash is checked before the question and again on yes. With 500 in cash, two open questions
// of 300 each pass the first check; once one is paid, 200 is left and the other is refused.
void StoreUI::BuyItem(const Equipment& item) {
    UIHandler& ui = Nav();
    if (!bank_.CanAfford(item.Costs)) {
        Nav().ShowDialog("popup.cannotafford", DialogCloser());
        return;
    }
    // The answer comes through a callback that may outlive the item reference, so it captures the
    // two plain numbers it needs instead.
    const std::int32_t id = item.ID;
    const std::int32_t price = item.Costs;
    ui.ShowQuestionDialogNoKey(
        FormatComposite(Nav().language().GetText("store.purchase"), {EquipmentName(item.ID, item.Name)}),
        [this, id, price] {
            // The question is closed before anything else, so that this call cannot take down the
            // refusal dialog that may follow.
            Nav().HideDialog();
            // The cash may have gone while the question was open (another purchase answered first).
            if (!bank_.CanAfford(price)) {
                Nav().ShowDialog("popup.cannotafford", DialogCloser());
                return;
            }
            // An item priced at zero books no transaction but still goes on to ReloadEquipment; a
            // positive price is charged before the item is handed over.
            if (price > 0) bank_.Transaction(BankTransactionOutgoing::EquipmentCosts, price);
            GameHandler::Instance()->ReloadEquipment(id);
        },
        DialogCloser());
}

}  // namespace ringcraft
