// The dialog stack and the background fades.
#include "ui/screens/DialogBoxUI.h"

namespace ringcraft {

// Keeps a stack of dialogs and dims the background behind them. CreatePopup pushes a dialog and
// starts the fade in; HideDialog pops the top one and, once the stack is empty, fades out and
// hides the box. Both share fade_, the id of the running fade, and stop it before starting
// another.
DialogBoxUI::DialogBoxUI(Scheduler& scheduler, Preferences& prefs, LanguageHandler& language,
                         SoundHandler& sound)
    : DialogBackground("dialog.background", ControlKind::Image),
      scheduler_(scheduler),
      prefs_(prefs),
      language_(language),
      sound_(sound) {
    DialogBackground.value = FloatToJson(0.0f);
}

DialogBoxUI::~DialogBoxUI() {
    // The fade routine uses this object's members, so it must not outlive it.
    StopFade();
    createdPopups.clear();
}

std::vector<Control*> DialogBoxUI::Controls() {
    if (DialogPopup* top = Top()) return top->Controls();
    return {};
}

float DialogBoxUI::BackgroundAlpha() const {
    return DialogBackground.value.is_number() ? DialogBackground.value.get<float>() : 0.0f;
}

void DialogBoxUI::StopFade() {
    if (fade_ != 0) scheduler_.Stop(fade_);
    fade_ = 0;
}

DialogPopup& DialogBoxUI::CreatePopup(DialogKind kind) {
    createdPopups.push_back(std::make_unique<DialogPopup>(kind, *this));
    Show();
    // Two fades running together would both write the background value.
    StopFade();
    fade_ = scheduler_.Start(Fade(kDimmedAlpha, kFadeInSeconds, false));
    return *createdPopups.back();
}

void DialogBoxUI::HideDialog() {
    if (!createdPopups.empty()) {
        // Out of the stack first, so whatever the dialog's destruction triggers sees the stack without it.
        std::unique_ptr<DialogPopup> top = std::move(createdPopups.back());
        createdPopups.pop_back();
        top.reset();
    }
    if (createdPopups.empty()) {
        StopFade();
        fade_ = scheduler_.Start(Fade(0.0f, kFadeOutSeconds, true));
    }
}

Routine DialogBoxUI::Fade(float target, double seconds, bool hideAfter) {
    // Starts from the present opacity, so a fade that replaces an unfinished one continues without
    // a jump. From 0 to 0.5 in one second, 0.4 s gives 0.2.
    const float from = BackgroundAlpha();
    const double start = scheduler_.RealTime();
    for (;;) {
        co_await NextFrame{};
        const double t = (scheduler_.RealTime() - start) / seconds;
        if (t >= 1.0) break;
        DialogBackground.value = FloatToJson(from + (target - from) * static_cast<float>(t));
    }
    DialogBackground.value = FloatToJson(target);
    // The routine is ending by itself, so the id is cleared for StopFade and later fades.
    fade_ = 0;
    if (hideAfter) Hide();
}

Json DialogBoxUI::DescribeDialogs() const {
    Json a = Json::array();
    for (const auto& popup : createdPopups) {
        Json d = Json::object();
        d["kind"] = DialogKindName(popup->Kind());
        // Asks each popup directly, so covered dialogs are described too, unlike in Controls.
        auto controls = popup->Controls();
        d["message"] = FindControlIn(controls, "dialog.message") ? popup->Message.text : std::string();
        d["controls"] = ControlsToJson(controls);
        a.push_back(std::move(d));
    }
    return a;
}

}  // namespace ringcraft
