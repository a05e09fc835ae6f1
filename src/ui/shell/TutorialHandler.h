// The guided first game: the start-up decision, the tutorial steps with their dialogs, and the hand.
#pragma once
#include <functional>
#include <string>

namespace ringcraft {

class BankHandler;
class FireBaseHandler;
class TimeController;
class UnloackCardList;
class Preferences;
class UIHandler;

class TutorialHandler {
  public:
    // The step at which the tutorial is complete.
    static constexpr int MaxTutorialStep = 13;

    // Hands its hooks to the navigation controller `ui`, its loading handler and its dialog box at once, and
    // takes them back as it goes (ConnectHooks adds the later controllers and screens). The starting cash is
    // booked to `bank`.
    TutorialHandler(Preferences& prefs, UIHandler& ui, FireBaseHandler& cloud, UnloackCardList& cards,
                    BankHandler& bank);
    ~TutorialHandler();
    TutorialHandler(const TutorialHandler&) = delete;
    TutorialHandler& operator=(const TutorialHandler&) = delete;

    // True while the tutorial runs: from a fresh start until the last mentor dialog is confirmed.
    bool IsTutorial = false;
    // Set by the language dialog's flags.
    std::string currentSelectedLanguage = "en";

    // The start-up decision, run when start is pressed on the start screen. Below step 13 the game is wiped
    // and the tutorial begins after the language dialog; otherwise the main menu opens and the game runs.
    void StartWithDelay();
    // Stores the step and shows what belongs to it.
    void SetNextTutorialScreen(int screen);
    // "Tutorial_Step" above 12.
    bool CheckCompletionOfTutorial() const;
    int CurrentStep() const;

    // Tells the booking desk and the hiring controller how to reach the tutorial, and takes the event
    // allowance that a new game restarts (they are made after it).
    void ConnectHooks(TimeController& allowance);

  private:
    void Next(int screen) { SetNextTutorialScreen(screen + 1); }
    // A plain dialog whose confirm hides it and then runs `then`.
    void Say(const std::string& key, std::function<void()> then = {});
    // The mentor's profile dialog (picture and "First Last"); confirm hides it and runs `then`.
    void Mentor(const std::string& key, std::function<void()> then);
    void PointAt(const std::string& target, float x, float y, float rotation);
    void StartGameOnce();
    void StartNewGame();
    void GoTo(int step) { SetNextTutorialScreen(step); }

    Preferences& prefs_;
    UIHandler& ui_;
    FireBaseHandler& cloud_;
    UnloackCardList& cards_;
    BankHandler& bank_;
    TimeController* allowance_ = nullptr;
    bool gameStarted_ = false;
};

}  // namespace ringcraft
