// The fitting overlay: building the offer and fitting a piece to the boxer.
#include "ui/screens/AddEquipmentUI.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "platform/Log.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// "text.power" for Power: the reward's own text key.
std::string RewardKey(StatImprovement reward) {
    std::string name = ToString(reward);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "text." + name;
}

// The player's own record of this boxer, or null.
Boxer* HeldBoxer(std::int32_t id) {
    for (Boxer& b : GameHandler::Instance()->AllOwnedBoxers())
        if (b.ID == id) return &b;
    return nullptr;
}

}  // namespace

AddEquipmentUI::AddEquipmentUI(UIHandler& nav, ObjectiveHandler& objectives)
    : UI(nav), objectives_(objectives) {
    noEquipmentpanel.visible = false;
    closeButton.AddListener([this] { Hide(); });
    Nav().RegisterScreen(this);
}

AddEquipmentUI::~AddEquipmentUI() {}

std::vector<Control*> AddEquipmentUI::Controls() {
    std::vector<Control*> out;
    for (auto& item : createdEquipEquipment) {
        out.push_back(&item.picture);
        out.push_back(&item.name);
        out.push_back(&item.reward);
        out.push_back(&item.button);
    }
    out.push_back(&noEquipmentpanel);
    out.push_back(&closeButton);
    return out;
}

void AddEquipmentUI::SetBoxer(const Boxer* boxer) {
    if (boxer) boxerToView = *boxer;
}

void AddEquipmentUI::Show(const Boxer& boxer) {
    boxerToView = boxer;
    Show();
}

void AddEquipmentUI::Show() {
    UI::Show();
    ScrollToTop();
    Rebuild();
}

std::vector<Equipment> AddEquipmentUI::OfferFor(const Boxer& boxer) {
    std::vector<Equipment> offer;
    GameHandler* gh = GameHandler::Instance();
    GameData* data = GameData::Instance();
    for (std::int32_t id : gh->PlayerData().OwnedEquipment()) {
        if (const Equipment* e = data->GetEquipment(id))
            offer.push_back(*e);
        else
            Log::ErrorF("Owned equipment {} is not in the game database", id);
    }
    std::stable_sort(offer.begin(), offer.end(),
                     [](const Equipment& a, const Equipment& b) { return a.Slot < b.Slot; });
    std::stable_sort(offer.begin(), offer.end(),
                     [](const Equipment& a, const Equipment& b) { return a.cardLevel > b.cardLevel; });

    // One piece per kind of reward: whatever the boxer wears rules its reward out.
    std::set<StatImprovement> worn;
    for (std::int32_t id : boxer.Equipments)
        if (const Equipment* e = data->GetEquipment(id)) worn.insert(e->Reward);
    std::erase_if(offer, [&worn](const Equipment& e) { return worn.count(e.Reward) > 0; });
    return offer;
}

void AddEquipmentUI::Rebuild() {
    createdEquipEquipment.clear();
    // The held record knows what the boxer wears now; the remembered copy may be older.
    if (const Boxer* held = HeldBoxer(boxerToView.ID)) boxerToView = *held;
    const std::vector<Equipment> offer = OfferFor(boxerToView);

    UIHandler& ui = Nav();
    const bool tutorial = ui.isTutorialRunning && ui.isTutorialRunning();
    noEquipmentpanel.text = Text("text.noequipment");
    noEquipmentpanel.visible = offer.empty() && !tutorial;
    closeButton.text = Text("button.close");

    // A piece owned twice is offered twice; the second one's ids carry a count so every id stays unique.
    std::map<std::int32_t, int> seen;
    for (const Equipment& equipment : offer) {
        const int n = ++seen[equipment.ID];
        std::string prefix = "addEquipment.item." + std::to_string(equipment.ID);
        if (n > 1) prefix += "." + std::to_string(n);
        EquipItem item;
        item.equipment = equipment;
        item.button = Control(prefix, ControlKind::Button, EquipmentName(equipment.ID, equipment.Name));
        item.picture = Control(prefix + ".picture", ControlKind::Image);
        item.picture.value = equipment.InventoryPicture.id;
        item.name = Control(prefix + ".name", ControlKind::Text, EquipmentName(equipment.ID, equipment.Name));
        item.reward =
            Control(prefix + ".reward", ControlKind::Text,
                    FormatComposite("{0} +{1}", {Text(RewardKey(equipment.Reward)), equipment.Improvement}));
        createdEquipEquipment.push_back(std::move(item));
    }
    for (auto& item : createdEquipEquipment) {
        const Equipment equipment = item.equipment;
        item.button.AddListener([this, equipment] { Fit(equipment); });
    }
}

void AddEquipmentUI::Fit(const Equipment& item) {
    GameHandler* gh = GameHandler::Instance();

    if (Boxer* held = HeldBoxer(boxerToView.ID)) {
        const std::size_t before = held->Equipments.size();
        held->AddEquipment(item.ID, objectives_);
        if (held->Equipments.size() > before) gh->RemoveEquipment(item.ID);
        boxerToView = *held;
    } else {
        // Not the player's boxer: the boxer refuses, and the stock stays as it is.
        boxerToView.AddEquipment(item.ID, objectives_);
    }
    Nav().GoBack();
    Hide();
}

}  // namespace ringcraft
