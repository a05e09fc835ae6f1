// The navigation controller's dialog half: every dialog the game shows goes through these operations.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Picture.h"
#include "ui/DialogBoxUI.h"
#include "ui/LoadingUI.h"

namespace ringcraft {

class Scheduler;
class Preferences;
class LanguageHandler;
class SoundHandler;
class Logger;

using Action = std::function<void()>;

class UIHandler {
  public:
    // `debugEnabler` false switches the whole debug log off here.
    UIHandler(Scheduler& scheduler, Preferences& prefs, LanguageHandler& language, SoundHandler& sound,
              Logger& logger, bool debugEnabler = true);
    ~UIHandler();
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    static UIHandler* Instance();

    bool debugEnabler = true;
    DialogBoxUI DialogBox;
    LoadingUI Loading;
    std::vector<Action> BackActions;
    int MaxHomePageCount = 10;
    int MaxHomePageCountForAutoSave = 5;

    // The booking context last handed to the booking screen.
    static inline bool _isMainEvent = false;
    static inline std::string _MainEventName;
    static inline int _eventId = -1;

    // Each creates one dialog on top of the stack and returns it. "NoKey" shows the text as passed; the
    // others look it up as a text key. Buttons never close their dialog: actions that should call
    // HideDialog().
    DialogPopup& ShowDialog(const std::string& textkey, Action action);
    DialogPopup& ShowDialogNoKey(const std::string& textkey, Action action);
    DialogPopup& ShowDialog(const std::string& textkey, Action action, const Picture& profilPic,
                            const std::string& name);
    DialogPopup& ShowDialogNoKey(const std::string& textkey, Action action, const Picture& profilPic,
                                 const std::string& name);
    DialogPopup& ShowQuestionDialog(const std::string& textkey, Action actionyes, Action actionno);
    DialogPopup& ShowQuestionDialogNoKey(const std::string& textkey, Action actionyes, Action actionno);
    DialogPopup& ShowFireBoxerDialog(const std::string& textkey, Action actionyes, Action actionno);
    // Continue stores the e-mail field under "ForgotEmail" before its action.
    DialogPopup& ShowForgotPwdDialog(const std::string& textkey, Action actionyes, Action actionno);
    DialogPopup& ShowLoginPopup(const std::string& textkey, Action actionyes, Action actionno);
    DialogPopup& ShowBankDialog(const std::string& textkey, Action action);
    // Buy runs actionyes, continue actionno.
    DialogPopup& ShowTimeDialog(const std::string& textkey, Action actionyes, Action actionno);
    DialogPopup& ShowUpgradePopup(Action actionyes, Action actionno);
    DialogPopup& ShowRateudpopup(Action actionRate, Action ActionLater);
    DialogPopup& ShowLanguageDialog(Action action);
    void HideDialog();

    // Screens register here so the automation driver and the renderer can find what is shown. A screen
    // unregisters itself before it goes.
    void RegisterScreen(UI* screen);
    void UnregisterScreen(UI* screen);
    // The registered screens that are shown now, in registration order.
    std::vector<UI*> ShownScreens() const;
    const std::vector<UI*>& Screens() const { return screens_; }

  private:
    DialogPopup& Create(DialogKind kind, const std::string* message, bool localise);
    std::string Localise(const std::string& key) const;

    std::vector<UI*> screens_;
    Preferences& prefs_;
    LanguageHandler& language_;
};

}  // namespace ringcraft
