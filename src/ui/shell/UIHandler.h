// The navigation controller: opens every screen by name, keeps the back history, and shows every dialog.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Picture.h"
#include "shell/Shell.h"
#include "ui/screens/DialogBoxUI.h"
#include "ui/screens/LoadingUI.h"

namespace ringcraft {

class Scheduler;
class Preferences;
class LanguageHandler;
class SoundHandler;
class Logger;
class Boxer;
class UI;

using Action = std::function<void()>;

class UIHandler : public Shell {
  public:
    // `debugEnabler` false switches the whole debug log off here.
    UIHandler(Scheduler& scheduler, Preferences& prefs, LanguageHandler& language, SoundHandler& sound,
              Logger& logger, bool debugEnabler = true);
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    static UIHandler* Instance();
    // The stored preferences the navigation counters live in.
    Preferences& prefs() { return prefs_; }

    bool debugEnabler = true;

    // Screens, each null until its owner sets it in its constructor (and clears it in its destructor).
    UI* mainEventNamePopUp = nullptr;
    // The tutorial's pointing hand and its default parent.
    UI* Indicator = nullptr;
    UI* IndicatorParent = nullptr;
    UI* MainMenu = nullptr;
    UI* MainMenuButton = nullptr;
    UI* BoxerInfoView = nullptr;
    UI* CoachInfoView = nullptr;
    UI* FightInfoView = nullptr;
    UI* StartView = nullptr;
    UI* SettingsMenu = nullptr;
    UI* BoxerList = nullptr;
    UI* CoachList = nullptr;
    UI* PhysioList = nullptr;
    UI* MatchMakerList = nullptr;
    UI* PRManagerList = nullptr;
    // The views of one person picked from a list (Boxer/Coach/Physio/MatchMaker/PrManager ViewUI).
    UI* BoxerView = nullptr;
    UI* CoachView = nullptr;
    UI* PhysioView = nullptr;
    UI* MatchMakerView = nullptr;
    UI* PRManagerView = nullptr;
    UI* BookFightMenu = nullptr;
    UI* FightSequence = nullptr;
    UI* AddEquipment = nullptr;
    UI* BankScreen = nullptr;
    UI* Store = nullptr;
    UI* FightHistory = nullptr;
    UI* MainEventHistory = nullptr;
    UI* FinanceMenu = nullptr;
    UI* RankingsMenu = nullptr;
    // The rankings' choose-tier pane, hidden last by HideEverything.
    UI* RankingsBoxerLevelScreen = nullptr;
    UI* Objectives = nullptr;
    UI* PackListView = nullptr;
    UI* BoxerLevelView = nullptr;
    UI* UnderCardEventInfoView = nullptr;
    UI* UnderCardPastEventInfoView = nullptr;
    UI* MainEventReview = nullptr;
    UI* promoterUI = nullptr;
    UI* GymView = nullptr;
    UI* StaffScreenView = nullptr;
    // The player's own people: the stable (from the main menu) and the engaged coaches (from the staff
    // screen).
    UI* BoxerInventory = nullptr;
    UI* CoachInventory = nullptr;
    UI* CashBox = nullptr;

    // Hooks set by later controllers; unset means "no": no tutorial running, not signed in.
    std::function<bool()> isTutorialRunning;
    // Moves the tutorial to a step (the main menu sends it to 13 once past step 11).
    std::function<void(int)> setTutorialStep;
    std::function<bool()> isSignedIn;
    std::function<void()> saveToCloud;
    // The rate action hands the stored "StarCount" to the rating handler.
    std::function<void(int)> rateApp;

    DialogBoxUI DialogBox;
    LoadingUI Loading;
    std::vector<Action> BackActions;
    int MaxHomePageCount = 10;
    int MaxHomePageCountForAutoSave = 5;

    // The booking context last handed to the booking screen.
    static inline bool _isMainEvent = false;
    static inline std::string _MainEventName;
    static inline int _eventId = -1;

    // Screen navigation. Every open operation but OpenAddEquipmentMenu hides everything first; an open
    // operation whose screen is not set logs an error and changes nothing.
    void GoToMainMenu() override;
    void OpenStartScreen();
    void OpenSettingsMenu();
    // The person lists are refused while the tutorial runs.
    void OpenBoxersMenu();
    void OpenCoachesMenu();
    void OpenPhysioMenu();
    void OpenMatchMakerMenu();
    void OpenPRManagerMenu();
    void OpenStaffScreen() override;
    void OpenBoxerInfoView(int boxerID) override;
    void OpenCoachInfoView(int coachID);
    void OpenFightInfoView();
    void OpenBookFightMenu(bool isMainEvent, const std::string& eventName, int eventId);
    void OpenBookFightMenu(const Boxer& selectedBoxer, bool isMainEvent, const std::string& eventName,
                           int eventId);
    void OpenFightSequence();
    void OpenAddEquipmentMenu(const Boxer& boxer);
    void OpenBankScreen() override;
    void OpenStore();
    void OpenFightHistory();
    void OpenEventHistory();
    void OpenEventHistory(const Boxer& currentBoxer);
    void OpenFinanceMenu();
    void OpenRankingsMenu();
    void OpenObjectivesScreen() override;
    void OpenPackScreen();
    void OpenPackScreenWithEquipment();
    void OpenBoxerLevelScreen();
    void OpenUndercardEventInfoView(const std::string& eventName, int eventId);
    void OpenUndercardPastEventInfoView(const std::string& eventName, int eventId);
    void OpenMainEventReview(const std::string& eventName, int eventId);
    void OpenPromoterUI();
    void OpenGym();
    // The inventories as screens of their own, so that back from a person's page returns to the list.
    void OpenBoxerInventory();
    void OpenCoachInventory();

    // Every button of the registered screens now clicks when pressed (after the actions it already has).
    // Dialog buttons click by themselves and are not touched here.
    void AddClickToButtons();

    // Hides every screen that exists, in a fixed order, then the menu button, the main menu and the
    // rankings' tier pane.
    void HideEverything() override;
    // Drops the top history entry and reopens the one below it.
    void GoBack();
    void mainEventNamePopUpShow();
    void mainEventNamePopUpClose();

    // Each creates one dialog on top of the stack and returns it. "NoKey" shows the text as passed; the
    // others look it up as a text key. Buttons never close their dialog: actions that should call
    // HideDialog().
    DialogPopup& ShowDialog(const std::string& textkey, Action action) override;
    DialogPopup& ShowDialogNoKey(const std::string& textkey, Action action) override;
    DialogPopup& ShowDialog(const std::string& textkey, Action action, const Picture& profilPic,
                            const std::string& name) override;
    DialogPopup& ShowDialogNoKey(const std::string& textkey, Action action, const Picture& profilPic,
                                 const std::string& name);
    DialogPopup& ShowQuestionDialog(const std::string& textkey, Action actionyes, Action actionno) override;
    DialogPopup& ShowQuestionDialogNoKey(const std::string& textkey, Action actionyes,
                                         Action actionno) override;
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
    void HideDialog() override;

    // Screens register here so the automation driver and the renderer can find what is shown. A screen
    // unregisters itself before it goes.
    void RegisterScreen(UI* screen);
    void UnregisterScreen(UI* screen);
    // The registered screens that are shown now, in registration order.
    std::vector<UI*> ShownScreens() const;
    const std::vector<UI*>& Screens() const { return screens_; }
    bool TutorialRunning() const override { return isTutorialRunning && isTutorialRunning(); }

    // What the rules ask of the screens (see Shell).
    void HideAllDialogs() override;
    void SetTimeCountdownText(std::function<std::string()> text) override;
    void ShowOnlyCash() override;
    void HideStaffScreen() override;
    void OpenDueEventPage(const std::string& eventName, int eventId) override;
    bool OpenMainEventReview(const std::string& eventName, int eventId, Action back) override;
    void BuildGymScreen() override;
    void SetTutorialStep(int step) override;
    void OpenFightScreen() override;
    void FightPrepare(const Boxer& player) override;
    bool FightCanTap() const override;
    void FightLine(const std::string& line) override;
    void FightHit(std::optional<bool> playerWins, BoxerPunch punch) override;
    void FightRoundsOver() override;
    void FightOver() override;
    void CashChanged(std::int32_t cash) override;
    void StartNetworkLoading() override;
    void EndNetworkLoading() override;
    void ShowAd(std::int32_t reward) override;
    void RequestReload(Action before) override;
    // How the composition root rebuilds the game; set by it.
    std::function<void(Action)> requestReload;

  private:
    // Logs the missing screen and returns false when `screen` is null.
    bool Exists(UI* screen, const char* what) const;
    void SetShown(UI* screen, bool shown);
    // The common start of an open operation: false (after logging) when the screen is missing; otherwise
    // hides everything, appends `back` when given and sets the cash counter and the menu button.
    bool Prepare(UI* screen, const char* what, Action back, bool cash, bool menuButton);
    void ShowCash(bool shown) { SetShown(CashBox, shown); }
    void ShowMenuButton(bool shown) { SetShown(MainMenuButton, shown); }
    void PushBack(Action action) { BackActions.push_back(std::move(action)); }
    void RatingPrompt();
    void AutoSave();

    DialogPopup& Create(DialogKind kind, const std::string* message, bool localise);
    std::string Localise(const std::string& key) const;

    std::vector<UI*> screens_;
    Preferences& prefs_;
    LanguageHandler& language_;
};

}  // namespace ringcraft
