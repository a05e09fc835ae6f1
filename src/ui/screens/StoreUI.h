// The store: every item of equipment with its reward and price; buying asks first and charges the price.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Equipment.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class BankHandler;

class StoreUI : public UI {
  public:
    // One listed item and its controls; its button asks to buy it.
    struct StoreItem {
        Equipment equipment;
        Control button;
        Control picture;
        Control name;
        Control reward;
        Control price;
    };

    // Registers with the navigation controller as its store screen.
    StoreUI(UIHandler& nav, BankHandler& bank);
    ~StoreUI() override;
    StoreUI(const StoreUI&) = delete;
    StoreUI& operator=(const StoreUI&) = delete;

    std::string Name() const override { return "store"; }
    std::vector<Control*> Controls() override;

    // Showing scrolls to the top and rebuilds the list.
    void Show() override;
    void ScrollToTop() override { scrollPosition = 0.0f; }
    // Drops the items of the last showing and lists the game database's equipment in database order.
    void Refresh();

    // Refuses with "popup.cannotafford" when the cash is short; otherwise asks "Purchase {0}?" and, on yes,
    // charges the price as an equipment cost and puts the item in the player's stock.
    void BuyItem(const Equipment& item);

    // Each listed item with its controls, in list order.
    std::vector<StoreItem> createdBuyEquipment;
    float scrollPosition = 0.0f;

  private:
    BankHandler& bank_;
};

}  // namespace ringcraft
