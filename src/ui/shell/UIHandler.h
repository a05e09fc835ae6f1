// The navigation controller: opens every screen by name, keeps the back history, and shows every dialog.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Picture.h"
#include "shell/Shell.h"
#include "ui/screens/DialogBoxUI.h"
#include "ui/screens/LoadingUI.h"
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/ScreenRegistry.h"

namespace ringcraft {

class Scheduler;
class Preferences;
class LanguageHandler;
class SoundHandler;
class Logger;
class Boxer;
class Fight;
class UI;
class AdHandler;
class FightSequenceUI;

using Action = std::function<void()>;

class UIHandler : public Shell {
  public:
    // `debugEnabler` false switches the whole debug log off here.
    UIHandler(Scheduler& scheduler, Preferences& prefs, LanguageHandler& language, SoundHandler& sound,
              Logger& logger, bool debugEnabler = true);
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    // The stored preferences the navigation counters live in.
    Preferences& prefs() { return prefs_; }
    // The language and the sound the composition root handed in.
    LanguageHandler& language() const { return language_; }
    SoundHandler& sound() const { return sound_; }
    // The network request count behind the indicator of `Loading`.
    LoadingHandler& loading() { return loading_; }
    // The rewarded-advertisement controller the composition root attached; asking before one is attached
    // stops the program with a line in the log.
    AdHandler& ads() const;
    // The controller attaches itself as it is built and leaves as it goes.
    void AttachAds(AdHandler& ads) { ads_ = &ads; }
    void DetachAds(const AdHandler& ads) {
        if (ads_ == &ads) ads_ = nullptr;
    }

    bool debugEnabler = true;

    // The registered screen of id `id` (its Name(), a row of ScreenTable()), or null; the latest one
    // registered when two share an id.
    UI* Screen(std::string_view id) const;
    template <typename S>
    S* ScreenAs(std::string_view id) const {
        return dynamic_cast<S*>(Screen(id));
    }

    // Gives a screen its arguments, after everything else is hidden and before it shows.
    using Setup = std::function<void(UI&)>;
    // Opens the screen `id` as its row in ScreenTable() says: hides everything, records the back entry
    // (`back`, or unset the same opening again), shows or hides the cash counter and the menu button
    // (`menuButton` instead of the row's when given), runs `setup`, then shows it. False (after logging)
    // when the screen does not exist, or when the tutorial refuses it.
    bool Open(std::string_view id, Setup setup = {}, Action back = {},
              std::optional<MenuButton> menuButton = std::nullopt);
    // Open for a screen with arguments of its own: `setup` gets the screen as its class S. A screen of
    // another class under that id is an error in the logs and gets no arguments.
    template <typename S, typename F>
    bool OpenAs(std::string_view id, F setup, Action back = {},
                std::optional<MenuButton> menuButton = std::nullopt) {
        return Open(
            id,
            [setup, this](UI& screen) {
                if (S* own = dynamic_cast<S*>(&screen))
                    setup(*own);
                else
                    WrongScreenClass(screen);
            },
            std::move(back), menuButton);
    }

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
    // The scene's card colours by card level ("RRGGBBAA"), for the cards the screens draw.
    std::array<std::string, 4> cardColors;

    // The booking context last handed to the booking screen.
    static inline bool _isMainEvent = false;
    static inline std::string _MainEventName;
    static inline int _eventId = -1;

    // The named openings: Open with the screen's arguments. Every one but OpenAddEquipmentMenu hides
    // everything first; one whose screen does not exist logs an error and changes nothing.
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
    // The card and punches of a past fight (the fight cards' file keeps them).
    void OpenPastFight(const Fight& fight);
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

    // Hides every screen that exists, in the order of their hide ranks (HideOrder()).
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
    bool Exists(UI* screen, std::string_view id) const;
    void SetShown(UI* screen, bool shown);
    void WrongScreenClass(const UI& screen) const;
    void ShowCash(bool shown) { SetShown(Screen("cashBox"), shown); }
    void ShowMenuButton(bool shown) { SetShown(Screen("mainMenuButton"), shown); }
    void PushBack(Action action) { BackActions.push_back(std::move(action)); }
    void RatingPrompt();
    void AutoSave();
    // The fight screen the rules' fight calls go to; a controller without one stops the program.
    FightSequenceUI& FightScreen() const;

    DialogPopup& Create(DialogKind kind, const std::string* message, bool localise);
    std::string Localise(const std::string& key) const;

    std::vector<UI*> screens_;
    std::vector<std::string> screenIds_;  // each registered screen's Name(), taken as it registers
    Preferences& prefs_;
    LanguageHandler& language_;
    SoundHandler& sound_;
    LoadingHandler loading_{Loading};
    AdHandler* ads_ = nullptr;
};

}  // namespace ringcraft
