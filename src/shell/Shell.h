// What the rules ask of whatever shows the game: dialogs, screen changes, the fight screen, the cash counter,
// loading, advertising and a reload. The navigation controller implements it; the rules never see a screen.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/Enums.h"
#include "core/Picture.h"

namespace ringcraft {

class Boxer;

// A dialog as the rules get it back: nothing they may touch (the screens' dialog derives from it).
class ShownDialog {
  protected:
    ShownDialog() = default;
    ~ShownDialog() = default;
};

class Shell {
  public:
    using Action = std::function<void()>;

    virtual ~Shell() = default;

    // The shell of the running game. Asking before one is attached is a wiring fault: it is logged and the
    // program stops, so a part that was never connected cannot go quietly unheard.
    static Shell& Current();
    static bool Attached();
    // The composition root attaches the shell before it builds any rule part and detaches it after the last.
    static void Attach(Shell* shell);
    static void Detach(Shell* shell);

    // -- dialogs: a text key looked up in the language, or a text shown as it stands --
    virtual ShownDialog& ShowDialog(const std::string& key, Action action) = 0;
    virtual ShownDialog& ShowDialogNoKey(const std::string& text, Action action) = 0;
    virtual ShownDialog& ShowDialog(const std::string& key, Action action, const Picture& picture,
                                    const std::string& name) = 0;
    virtual ShownDialog& ShowQuestionDialog(const std::string& key, Action yes, Action no) = 0;
    virtual ShownDialog& ShowQuestionDialogNoKey(const std::string& text, Action yes, Action no) = 0;
    virtual void HideDialog() = 0;
    virtual void HideAllDialogs() = 0;
    // The time-offer dialog's countdown line (empty to forget it).
    virtual void SetTimeCountdownText(std::function<std::string()> text) = 0;
    // Closes the dialog on top; the usual action of a dialog's only button.
    static void CloseDialog() { Current().HideDialog(); }

    // -- screens --
    virtual void GoToMainMenu() = 0;
    virtual void HideEverything() = 0;
    // Everything hidden but the cash counter (a signing talk).
    virtual void ShowOnlyCash() = 0;
    virtual void OpenBankScreen() = 0;
    virtual void OpenBoxerInfoView(int boxerID) = 0;
    virtual void OpenObjectivesScreen() = 0;
    virtual void OpenStaffScreen() = 0;
    virtual void HideStaffScreen() = 0;
    // The page of an event whose fight is due: no menu button and no way back until the fight is over.
    virtual void OpenDueEventPage(const std::string& eventName, int eventId) = 0;
    // Opens the review of a main event with `back` as its back action; false when there is no review screen.
    virtual bool OpenMainEventReview(const std::string& eventName, int eventId, Action back) = 0;
    // Shows and hides the gym screen once, which builds it.
    virtual void BuildGymScreen() = 0;
    // The tutorial is running; moves the tutorial to a step.
    virtual bool TutorialRunning() const = 0;
    virtual void SetTutorialStep(int step) = 0;

    // -- the fight screen (each does nothing without one) --
    virtual void OpenFightScreen() = 0;
    // Before a fight opens: the player's figures before it, the game-plan button on, taps allowed.
    virtual void FightPrepare(const Boxer& player) = 0;
    // Whether a tap may move the fight on (true without a fight screen).
    virtual bool FightCanTap() const = 0;
    virtual void FightLine(const std::string& line) = 0;
    // A round's exchange: the winner (nothing for the end of the rounds) and the punch.
    virtual void FightHit(std::optional<bool> playerWins, BoxerPunch punch) = 0;
    // The rounds are over: the game-plan button off and the last exchange.
    virtual void FightRoundsOver() = 0;
    virtual void FightOver() = 0;

    // -- the rest --
    // The player's cash is now `cash`: every cash counter counts to it.
    virtual void CashChanged(std::int32_t cash) = 0;
    virtual void StartNetworkLoading() = 0;
    virtual void EndNetworkLoading() = 0;
    // An advertisement whose reward (0: two more events) is granted once it has been watched.
    virtual void ShowAd(std::int32_t reward) = 0;
    // The whole game starts again from its save files once the frame loop returns; `before` runs first.
    virtual void RequestReload(Action before) = 0;
};

}  // namespace ringcraft
