// The opponent list: candidates from the booking rules, title chance first, a row each.
#include "ui/screens/OpponentListUI.h"

#include "core/Boxer.h"
#include "core/GameHandler.h"
#include "events/Booking.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Read at each call and not stored, so the list and the title chance both follow the player's
// latest choice of tier.
BoxingLevel ChosenTier() { return GameHandler::Instance()->PlayerData().CurrentSelectedBoxingLevel(); }

}  // namespace

// The rows are held by pointer, so their controls stay put while rows_ grows; the addresses end
// with ClearRows.
std::vector<Control*> OpponentListUI::Controls() {
    std::vector<Control*> out{&list_};
    for (auto& row : rows_)
        for (Control* c : row->Controls()) out.push_back(c);
    return out;
}

// The showing comes before the rows, because an empty list makes the refresh step back a screen,
// and that must act on a screen already shown.
void OpponentListUI::Show(const Boxer& playerBoxer, bool isMainEvent, const std::string& eventName,
                          int eventId) {
    UI::Show();
    Refresh(playerBoxer, isMainEvent, eventName, eventId);
}

void OpponentListUI::Hide() {
    UI::Hide();
    ClearRows();
}

void OpponentListUI::Refresh(const Boxer& playerBoxer, bool isMainEvent, const std::string& eventName,
                             int eventId) {
    ClearRows();
    // A copy: the rules hand out pointers into lists that booking may change.
    const Boxer player = playerBoxer;
    CreateOpponentList(Booking::OpponentList(player, ChosenTier()), player, isMainEvent, eventName, eventId);
}

void OpponentListUI::CreateOpponentList(const std::vector<Boxer*>& opponents, const Boxer& playerBoxer,
                                        bool isMainEvent, const std::string& eventName, int eventId) {
    // Repeated here because this method is public and may be called without Refresh; clearing an
    // empty list changes nothing.
    ClearRows();
    // The early return leaves no rows and a list value of 0. The dialog's own button only closes
    // the dialog, since the step back has already happened.
    if (opponents.empty()) {
        UIHandler& ui = Nav();
        ui.ShowDialog("popup.opponentbooked", [this] { Nav().HideDialog(); });
        ui.GoBack();
        return;
    }
    for (Boxer* oppo : opponents) {
        auto row = std::make_unique<OpponentUI>(desk_);
        row->Setup(*oppo, playerBoxer, isMainEvent, eventName, eventId);
        rows_.push_back(std::move(row));
    }
    // The list control carries the number of rows as its value; ClearRows sets it back to 0, so
    // the two stay in step.
    list_.value = static_cast<int>(rows_.size());
}

bool OpponentListUI::CanFightChamp(const Boxer& playerBoxer) const {
    return Booking::CanFightChamp(playerBoxer, ChosenTier());
}

void OpponentListUI::ClearRows() {
    rows_.clear();
    list_.value = 0;
}

}  // namespace ringcraft
