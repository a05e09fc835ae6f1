// The scrolling inventory of the player's people, in one of three modes: the player's active boxers, the
// boxers free to be booked (the booking desk's boxer choice), or the player's coaches.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/shell/UI.h"
#include "ui/widgets/BoxerBoxUI.h"
#include "ui/widgets/Control.h"
#include "ui/widgets/NewBoxerBoxUI.h"

namespace ringcraft {

class Boxer;

class BoxerInventoryUI : public UI {
  public:
    // `isBoxer`: the main inventory; else `isBookFightMenu`: the booking inventory; else the coaches.
    // Registers itself; the main inventory also takes the controller's hook for newly signed boxers.
    BoxerInventoryUI(UIHandler& nav, bool isBoxer, bool isBookFightMenu);
    ~BoxerInventoryUI() override;
    BoxerInventoryUI(const BoxerInventoryUI&) = delete;
    BoxerInventoryUI& operator=(const BoxerInventoryUI&) = delete;

    // "boxerInventory", "bookingInventory", "coachInventory".
    std::string Name() const override;
    std::vector<Control*> Controls() override;
    // Rebuilt at every showing; the booking inventory in the tutorial, for a main event, says
    // "dialog.tutorial18".
    void Show() override;
    // Drops the boxes.
    void Hide() override;
    void Refresh();
    // A newly signed boxer joins the main inventory while it is shown.
    void AddBoxer(const Boxer& boxer);
    // A box was pressed: the boxer's information view, or the coach's page.
    void OnBoxClicked(std::int32_t id);

    // The player's boxers that are neither injured nor booked, most followers first (stable); row ids
    // "<rowPrefix>.<id>".
    static std::vector<NewBoxerBoxUI> BookingBoxes(const std::string& rowPrefix);
    // The tutorial's word on the booking inventory: "dialog.tutorial18" while the tutorial runs and a main
    // event is being booked.
    static void BookingTutorialNotice(UIHandler& ui, bool isMainEvent);

    const bool isBoxer;
    const bool isBookFightMenu;
    // Main inventory and coaches: BoxerBoxUI; booking inventory: NewBoxerBoxUI. Row ids "<name>.box.<id>".
    std::vector<BoxerBoxUI> boxes;
    std::vector<NewBoxerBoxUI> newBoxes;
    // The stable: "<name>.box.<id>.injury" under the box of each injured boxer (it cannot be booked now).
    std::vector<Control> injuryNotes;
    Control close;  // <name>.close

  private:
    BoxerBoxUI MakeBox(std::int32_t id, const std::string& name, const std::string& pictureId);
};

}  // namespace ringcraft
