// The coach information page: filled from the game database by the coach's ID.
#include "ui/screens/CoachInfoViewUI.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/GameData.h"
#include "economy/NegotiateHandler.h"
#include "platform/Log.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/HelpTip.h"

namespace ringcraft {

namespace {

// Fills a coach's page from the game database and lets the player engage that coach again.
// SetPersonId only stores the ID; Show then calls Fill, which looks the coach up and rebuilds the
// bars, their help controls and the texts. TalkToCoach repeats the lookup when the chat button is
// pressed, so no pointer to a record is held between calls.
Control Bar(const std::string& valueName, float v) {
    Control bar("coachInfo.bar." + valueName, ControlKind::FillBar, std::to_string(std::lround(v)));
    // The label keeps the rounded value while the fill is limited to 0..1: 73.6 gives "74" and
    // 0.736, and 150 gives "150" and 1.
    bar.value = FloatToJson(std::clamp(v / 100.0f, 0.0f, 1.0f));
    return bar;
}

}  // namespace

CoachInfoViewUI::CoachInfoViewUI(UIHandler& nav) : UI(nav) {
    chat.AddListener([this] { TalkToCoach(); });
    back.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

CoachInfoViewUI::~CoachInfoViewUI() {}

std::vector<Control*> CoachInfoViewUI::Controls() {
    // The bar and help pointers are valid only until the next Fill, which clears both vectors.
    std::vector<Control*> out{&name, &picture};
    for (Control& bar : bars) out.push_back(&bar);
    for (Control& help : barHelps) out.push_back(&help);
    for (Control* c : {&specialization, &style, &chat, &back}) out.push_back(c);
    return out;
}

void CoachInfoViewUI::SetPersonId(int coachID) { coachId_ = coachID; }

void CoachInfoViewUI::Show() {
    UI::Show();
    chat.text = Text("button.chat");
    back.text = Text("button.back");
    Fill();
}

void CoachInfoViewUI::Fill() {
    // Emptied before the lookup, so a repeated showing does not append a second set and a missing
    // coach leaves no bars.
    bars.clear();
    barHelps.clear();
    const Coach* coach = coachId_ ? GameData::Instance()->GetCoach(*coachId_) : nullptr;
    chat.interactable = coach != nullptr;
    if (!coach) {
        // Logged only for an ID that finds nothing; having no ID set just blanks the page.
        if (coachId_) Log::ErrorF("Coach info: no coach with ID {}", *coachId_);
        name.text.clear();
        picture.value = Json();
        specialization.text.clear();
        style.text.clear();
        return;
    }
    name.text = FormatComposite("{0} {1}", {coach->FirstName, coach->LastName});
    picture.value = coach->ProfilePicture().id;
    bars.push_back(Bar("Knowledge", coach->Knowledge));
    bars.push_back(Bar("Ability", coach->Ability));
    bars.push_back(Bar("Communication", coach->Communication));
    bars.push_back(Bar("Discipline", coach->Discipline));
    // These names must match the ones given to Bar above, since the help ids are built on the
    // bars' ids.
    for (const char* value : {"Knowledge", "Ability", "Communication", "Discipline"})
        barHelps.push_back(StaffValueHelp(Nav(), std::string("coachInfo.bar.") + value, value));
    specialization.text = EnumText(coach->Specilization);
    style.text = EnumText(coach->Style);
}

void CoachInfoViewUI::TalkToCoach() {
    GameData* db = GameData::Instance();
    NegotiateHandler* negotiate = NegotiateHandler::Instance();
    if (!coachId_) return;

    if (const Coach* coach = db->GetCoach(*coachId_)) {
        const Coach copy = *coach;  // the engagement may rebuild the records the pointer lives in
        negotiate->TalkToCoach(copy);
    }
}

}  // namespace ringcraft
