// A shell that shows nothing and remembers what the rules asked of it, for rule tests without a Game.
#pragma once
#include <string>
#include <vector>

#include "shell/Shell.h"

namespace ringcraft::testing {

// Attaches itself as the current Shell when built and detaches when destroyed, so the rules reach
// it for as long as the object lives. Requests it records append one string to `calls` in the
// order they arrive, while cash changes go to `cash` as numbers. The dialog methods pass through
// Note, which stores the line and hands back one shared dialog. Their actions are dropped, so no
// button is ever answered; RequestReload is the one method that runs its action.
class RecordingShell final : public Shell {
  public:
    RecordingShell() { Shell::Attach(this); }
    ~RecordingShell() override { Shell::Detach(this); }
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    // What was asked, one line each: "dialog popup.cannotafford", "screen bank", "cash 1500", ...
    std::vector<std::string> calls;
    // Amounts as passed to CashChanged, in call order. They are not in `calls`, so the two lists
    // do not show whether a cash change came before or after a dialog.
    std::vector<std::int32_t> cash;
    // What TutorialRunning answers. A test sets it directly; SetTutorialStep leaves it unchanged.
    bool tutorial = false;

    ShownDialog& ShowDialog(const std::string& key, Action) override { return Note("dialog " + key); }
    ShownDialog& ShowDialogNoKey(const std::string& text, Action) override {
        return Note("dialog text " + text);
    }
    ShownDialog& ShowDialog(const std::string& key, Action, const Picture&,
                            const std::string& name) override {
        return Note("dialog " + key + " " + name);
    }
    ShownDialog& ShowQuestionDialog(const std::string& key, Action, Action) override {
        return Note("question " + key);
    }
    ShownDialog& ShowQuestionDialogNoKey(const std::string& text, Action, Action) override {
        return Note("question text " + text);
    }
    void HideDialog() override { calls.push_back("hide dialog"); }
    void HideAllDialogs() override { calls.push_back("hide all dialogs"); }
    void SetTimeCountdownText(std::function<std::string()>) override {}
    void GoToMainMenu() override { calls.push_back("screen main menu"); }
    void HideEverything() override { calls.push_back("hide everything"); }
    void ShowOnlyCash() override { calls.push_back("only cash"); }
    void OpenBankScreen() override { calls.push_back("screen bank"); }
    void OpenBoxerInfoView(int id) override { calls.push_back("screen boxer " + std::to_string(id)); }
    void OpenObjectivesScreen() override { calls.push_back("screen objectives"); }
    void OpenStaffScreen() override { calls.push_back("screen staff"); }
    void HideStaffScreen() override {}
    void OpenDueEventPage(const std::string& name, int) override { calls.push_back("screen event " + name); }
    // Answers false and neither runs nor records the action.
    bool OpenMainEventReview(const std::string&, int, Action) override { return false; }
    void BuildGymScreen() override {}
    bool TutorialRunning() const override { return tutorial; }
    void SetTutorialStep(int) override {}
    void OpenFightScreen() override { calls.push_back("screen fight"); }
    void FightPrepare(const Boxer&) override {}
    bool FightCanTap() const override { return true; }
    void FightLine(const std::string& line) override { calls.push_back("fight " + line); }
    void FightHit(std::optional<bool>, BoxerPunch) override {}
    void FightRoundsOver() override {}
    void FightOver() override {}
    void CashChanged(std::int32_t amount) override { cash.push_back(amount); }
    void StartNetworkLoading() override {}
    void EndNetworkLoading() override {}
    void ShowAd(std::int32_t reward) override { calls.push_back("ad " + std::to_string(reward)); }
    // Runs the action before returning and reloads nothing; an empty action is skipped.
    void RequestReload(Action before) override {
        if (before) before();
    }

  private:
    struct Dialog : ShownDialog {};
    // The same `dialog_` is returned each time, so the reference stays valid while the shell
    // lives, and what a caller sets on it is still there at the next request.
    ShownDialog& Note(std::string call) {
        calls.push_back(std::move(call));
        return dialog_;
    }
    Dialog dialog_;
};

}  // namespace ringcraft::testing
