// The people inventory: which people each mode lists, in which order, and where a box leads.
#include "ui/screens/BoxerInventoryUI.h"

#include <algorithm>

#include "core/Boxer.h"
#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// The mode is settled here for good. isBoxerMode wins, so (true, true) still gives the main
// inventory, and isBookFightMenu is set only for the booking list. The flags must stay declared
// before close in the class, because the id of close comes from Name(), which reads both.
BoxerInventoryUI::BoxerInventoryUI(UIHandler& nav, bool isBoxerMode, bool isBookFightMenuMode)
    : UI(nav),
      isBoxer(isBoxerMode),
      isBookFightMenu(!isBoxerMode && isBookFightMenuMode),
      close(Name() + ".close", ControlKind::Button) {
    // As a screen of its own (the stable, the coaches) close goes back where the player came from; the
    // booking inventory is an overlay of its host and just goes.
    close.AddListener([this] {
        UIHandler& ui = Nav();
        if (!isBookFightMenu)
            ui.GoBack();
        else
            Hide();
    });
    Nav().RegisterScreen(this);
    // The hook is a single slot, and its function holds this object's address. A later assignment
    // replaces it, and the destructor clears it so that a signing cannot call into a destroyed
    // inventory.
    if (isBoxer)
        GameHandler::Instance()->hooks.boxerAddedToInventory = [this](const Boxer& b) { AddBoxer(b); };
}

BoxerInventoryUI::~BoxerInventoryUI() {
    // The main inventory's hook goes with it.
    if (isBoxer) GameHandler::Instance()->hooks.boxerAddedToInventory = nullptr;
}

std::string BoxerInventoryUI::Name() const {
    return isBoxer ? "boxerInventory" : (isBookFightMenu ? "bookingInventory" : "coachInventory");
}

// The pointers lead into the vectors, so they hold only until the next Refresh(), AddBoxer() or
// Hide(). Each note is matched to its row by id and placed straight after it.
std::vector<Control*> BoxerInventoryUI::Controls() {
    std::vector<Control*> out;
    for (BoxerBoxUI& b : boxes) {
        out.push_back(&b.row);
        for (Control& note : injuryNotes)
            if (note.id == b.row.id + ".injury") out.push_back(&note);
    }
    for (NewBoxerBoxUI& b : newBoxes) out.push_back(&b.row);
    out.push_back(&close);
    return out;
}

// UIHandler::_isMainEvent is read at this moment, so the host must have set it before showing the
// booking inventory. The notice comes after Refresh(), when the list is already filled.
void BoxerInventoryUI::Show() {
    UI::Show();
    close.text = Nav().language().GetText("button.close");
    Refresh();
    if (isBookFightMenu) BookingTutorialNotice(Nav(), UIHandler::_isMainEvent);
}

void BoxerInventoryUI::Hide() {
    UI::Hide();
    boxes.clear();
    newBoxes.clear();
    injuryNotes.clear();
}

// The listener keeps the id by value rather than a reference to the box, since the box is returned
// and then moves about inside a vector. With id 7 the coaches' row is "coachInventory.box.7".
BoxerBoxUI BoxerInventoryUI::MakeBox(std::int32_t id, const std::string& name, const std::string& pictureId) {
    BoxerBoxUI box;
    box.BoxerID = id;
    box.name = name;
    box.picture.id = pictureId;
    box.row = Control(Name() + ".box." + std::to_string(id), ControlKind::ListRow, name);
    box.row.value = pictureId;
    box.row.AddListener([this, id] { OnBoxClicked(id); });
    return box;
}

// All three lists are emptied first, so a repeated call never doubles a row, whichever mode fills
// them.
void BoxerInventoryUI::Refresh() {
    boxes.clear();
    newBoxes.clear();
    injuryNotes.clear();
    GameHandler* gh = GameHandler::Instance();
    if (isBookFightMenu) {
        newBoxes = BookingBoxes(Name() + ".box");
        for (NewBoxerBoxUI& b : newBoxes) {
            const std::int32_t id = b.BoxerID;
            // BookingBoxes() is static and returns rows without a listener, so the click is
            // attached here, once the rows sit in their final vector.
            b.row.AddListener([this, id] { OnBoxClicked(id); });
        }
        return;
    }
    if (isBoxer) {
        const LanguageHandler& lang = Nav().language();
        for (const Boxer& b : gh->AllOwnedBoxers()) {
            if (b.IsRetired) continue;
            boxes.push_back(MakeBox(b.ID, b.FirstName, b.ProfilePicture().id));
            // The note takes its id from boxes.back(), so it has to follow the push_back of the
            // same boxer. Controls() finds it by that id.
            if (b.IsInjured())
                injuryNotes.emplace_back(boxes.back().row.id + ".injury", ControlKind::Text,
                                         lang.GetText("text.injured"));
        }
        return;
    }
    GameData* db = GameData::Instance();
    // An owned id without a coach record is skipped and gets no row.
    for (std::int32_t id : gh->PlayerData().OwnedCoaches())
        if (const Coach* c = db->GetCoach(id))
            boxes.push_back(MakeBox(id, c->FirstName, c->ProfilePicture().id));
}

// While hidden there is nothing to add to, because the next Show() rebuilds the list from the
// player's boxers. While shown, the id check keeps a boxer that Refresh() already listed from
// appearing twice. The new row goes to the end.
void BoxerInventoryUI::AddBoxer(const Boxer& boxer) {
    if (!isBoxer || !IsShown() || boxer.IsRetired) return;
    const bool present =
        std::any_of(boxes.begin(), boxes.end(), [&](const BoxerBoxUI& b) { return b.BoxerID == boxer.ID; });
    if (!present) boxes.push_back(MakeBox(boxer.ID, boxer.FirstName, boxer.ProfilePicture().id));
}

void BoxerInventoryUI::OnBoxClicked(std::int32_t id) {
    UIHandler& ui = Nav();
    Hide();  // the pressed box goes too: a press runs a copy of its listeners, and only `id` is used below
    if (isBoxer || isBookFightMenu)
        ui.OpenBoxerInfoView(id);
    else
        ui.OpenCoachInfoView(id);
}

std::vector<NewBoxerBoxUI> BoxerInventoryUI::BookingBoxes(const std::string& rowPrefix) {
    // Pointers are sorted instead of whole boxer records, and they are read again when the rows
    // are built, so the owned boxers must stay in place until this function returns.
    std::vector<const Boxer*> free;
    GameHandler* gh = GameHandler::Instance();
    for (const Boxer& b : gh->AllOwnedBoxers())

        if (!b.IsInjured() && !gh->GetFight(b.ID)) free.push_back(&b);
    // Boxers with equal followers keep their owned order: A with 300, B with 900 and C with 300
    // come out as B, A, C.
    std::stable_sort(free.begin(), free.end(),
                     [](const Boxer* a, const Boxer* b) { return a->followers > b->followers; });
    std::vector<NewBoxerBoxUI> out;
    for (const Boxer* b : free) {
        NewBoxerBoxUI box;
        box.BoxerID = b->ID;
        box.record = b->Record();
        box.followers = b->followers;
        box.rank = RankHandler::GetRankFromBoxer(*b);
        box.pay = MoneyText(b->StartingPay);
        box.picture = b->ProfilePicture();
        box.row = Control(rowPrefix + "." + std::to_string(b->ID), ControlKind::ListRow,
                          FullName(b->FirstName, b->NickName, b->LastName));
        // The row's value repeats the fields set above, so they must be filled before this point,
        // and all of it before the box is moved into the result.
        box.row.value = Json{{"record", box.record},
                             {"followers", box.followers},
                             {"rank", box.rank},
                             {"pay", box.pay},
                             {"picture", box.picture.id}};
        out.push_back(std::move(box));
    }
    return out;
}

void BoxerInventoryUI::BookingTutorialNotice(UIHandler& ui, bool isMainEvent) {
    if (!isMainEvent || !ui.TutorialRunning()) return;
    // The callback runs later and holds the handler by reference, so the handler must outlive the
    // dialog.
    ui.ShowDialog("dialog.tutorial18", [&ui] { ui.HideDialog(); });
}

}  // namespace ringcraft
