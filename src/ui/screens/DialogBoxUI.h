// The dialog layer: a stack of shown dialogs over a dimming background that fades in and out on the
// scheduler.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "ui/shell/DialogPopup.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class Preferences;
class LanguageHandler;
class SoundHandler;

class DialogBoxUI : public UI {
  public:
    static constexpr float kDimmedAlpha = 0.5f;
    static constexpr double kFadeInSeconds = 1.0;
    static constexpr double kFadeOutSeconds = 0.01;

    DialogBoxUI(Scheduler& scheduler, Preferences& prefs, LanguageHandler& language, SoundHandler& sound);
    ~DialogBoxUI() override;

    Control DialogBackground;                                 // dialog.background; value is its opacity
    std::vector<std::unique_ptr<DialogPopup>> createdPopups;  // bottom to top

    // Set by the game clock: the daily event countdown the time dialog shows every frame.
    std::function<std::string()> TimeCountdownText;
    // Set by the tutorial: receives the code of a pressed language flag.
    std::function<void(const std::string&)> LanguageSelected;

    std::string Name() const override { return "dialogBox"; }
    // The top dialog's controls (the ones not covered).
    std::vector<Control*> Controls() override;

    // Creates a dialog of the kind on top of the stack, shows the box and fades the background to 0.5.
    DialogPopup& CreatePopup(DialogKind kind);
    // Removes and destroys the top dialog; after the last one the background fades out and the box hides.
    void HideDialog();

    DialogPopup* Top() { return createdPopups.empty() ? nullptr : createdPopups.back().get(); }
    float BackgroundAlpha() const;
    // [{"kind","message","controls":[...]}...], bottom to top.
    Json DescribeDialogs() const;

    Scheduler& scheduler() { return scheduler_; }
    Preferences& prefs() { return prefs_; }
    LanguageHandler& language() { return language_; }
    SoundHandler& sound() { return sound_; }

  private:
    void StopFade();
    Routine Fade(float target, double seconds, bool hideAfter);

    Scheduler& scheduler_;
    Preferences& prefs_;
    LanguageHandler& language_;
    SoundHandler& sound_;
    Scheduler::Id fade_ = 0;
};

}  // namespace ringcraft
