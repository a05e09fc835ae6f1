// The boxer view: its texts and the signing of the boxer it holds.
#include "ui/screens/BoxerViewUI.h"

#include "core/Boxer.h"
#include "core/Format.h"
#include "core/GameData.h"
#include "economy/NegotiateHandler.h"
#include "platform/Log.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// Shows one boxer and signs it through the NegotiateHandler. SetPersonId looks the boxer up and
// passes it to SetValues, which fills the texts and stores the ID. Negotiate, run by the sign
// button or called by the boxer list, fetches the boxer again by that ID, so a value must have
// been set before it does anything.
BoxerViewUI::BoxerViewUI(UIHandler& nav) : UI(nav) {
    sign.AddListener([this] { Negotiate(); });
    Nav().RegisterScreen(this);
}

BoxerViewUI::~BoxerViewUI() {}

std::vector<Control*> BoxerViewUI::Controls() {
    return {&name, &picture, &weight, &record, &followers, &pay, &sign};
}

void BoxerViewUI::SetValues(const Boxer& boxer) {
    // Only the ID outlives this call; the reference is not kept, so the caller's boxer may go away
    // afterwards.
    boxerId_ = boxer.ID;
    name.text = FullName(boxer.FirstName, boxer.NickName, boxer.LastName);
    picture.value = boxer.ProfilePicture().id;
    SetWeightDivision(boxer.Weight);
    record.text = boxer.Record();
    followers.text = NumberText(boxer.followers);
    pay.text = MoneyText(boxer.StartingPay);
}

void BoxerViewUI::Show() {
    UI::Show();
    // Set at each showing, so the label follows a language change.
    sign.text = Nav().language().GetText("button.sign");
}

void BoxerViewUI::SetPersonId(int id) {
    if (const Boxer* b = GameData::Instance()->GetBoxer(id, true))
        SetValues(*b);
    else
        Log::ErrorF("Boxer view: no boxer with ID {}", id);
}

void BoxerViewUI::SetWeightDivision(WeightDivision division) {
    // There is no default case: a value outside the five divisions drops out of the switch and
    // leaves the weight empty.
    switch (division) {
        case WeightDivision::Cruiser:
        case WeightDivision::Light:
        case WeightDivision::Welter:
        case WeightDivision::Middle:
        case WeightDivision::Heavy:
            weight.text = DivisionText(division);
            return;
    }
    weight.text.clear();
}

void BoxerViewUI::Negotiate() {
    GameData* db = GameData::Instance();
    NegotiateHandler* negotiate = NegotiateHandler::Instance();
    if (!boxerId_) return;

    if (const Boxer* boxer = db->GetBoxer(*boxerId_, true)) {
        const Boxer copy = *boxer;  // the negotiation may rebuild the lists the pointer lives in
        negotiate->TalkToBoxer(copy);
    }
}

}  // namespace ringcraft
