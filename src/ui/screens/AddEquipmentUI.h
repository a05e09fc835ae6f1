// The fitting overlay: the player's stock of equipment offered to one boxer, one item per kind of reward.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Boxer.h"
#include "core/Equipment.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class ObjectiveHandler;

class AddEquipmentUI : public UI {
  public:
    // One offered piece; pressing its button fits it.
    struct EquipItem {
        Equipment equipment;
        Control button;
        Control picture;
        Control name;
        Control reward;
    };

    // Registers with the navigation controller as its add-equipment overlay; each fitting is reported to
    // `objectives`.
    AddEquipmentUI(UIHandler& nav, ObjectiveHandler& objectives);
    ~AddEquipmentUI() override;
    AddEquipmentUI(const AddEquipmentUI&) = delete;
    AddEquipmentUI& operator=(const AddEquipmentUI&) = delete;

    std::string Name() const override { return "addEquipment"; }
    std::vector<Control*> Controls() override;

    // Remembers the boxer, shows the overlay, scrolls to the top and rebuilds the list.
    void Show(const Boxer& boxer);
    // Shows the overlay for the boxer remembered last.
    void Show() override;
    void SetBoxer(const Boxer* boxer);
    void ScrollToTop() override { scrollPosition = 0.0f; }

    // The offer for `boxer`: the player's stock, ordered by slot and then (stably) by card level from
    // HallOfFamer down, without any piece whose reward the boxer already wears.
    static std::vector<Equipment> OfferFor(const Boxer& boxer);

    // Fits the item to the boxer (refused when it wears four or is not the player's), takes one piece out
    // of stock when fitted, then goes back and hides the overlay.
    void Fit(const Equipment& item);

    Boxer boxerToView;
    std::vector<EquipItem> createdEquipEquipment;
    Control noEquipmentpanel{"addEquipment.empty", ControlKind::Text};
    Control closeButton{"addEquipment.close", ControlKind::Button};
    float scrollPosition = 0.0f;

  private:
    void Rebuild();

    ObjectiveHandler& objectives_;
};

}  // namespace ringcraft
