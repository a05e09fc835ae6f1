// Screen navigation: the back history, the tutorial's refusals, the rating prompt and auto-save counts, the
// booking context, the hiding order and the main menu's buttons.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/Boxer.h"
#include "economy/BankHandler.h"
#include "support/BareController.h"
#include "ui/UiFixture.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/screens/MainMenuUI.h"
#include "ui/widgets/MainMenuButtonUI.h"

namespace ringcraft::testing {
namespace {

// A screen of class Base that writes "show:<name>" / "hide:<name>" to a shared journal instead of showing
// its content. It registers under the screen id it stands in for.
template <typename Base>
class Journaled : public Base {
  public:
    // The name and journal come first and the rest goes to Base unchanged, so one template serves
    // screens with different constructors. The journal is kept by reference and has to outlive the
    // screen.
    template <typename... Args>
    Journaled(std::string name, std::vector<std::string>& journal, Args&&... args)
        : Base(std::forward<Args>(args)...), name_(std::move(name)), journal_(journal) {}
    // Calls UI::Show() and not Base::Show(), which skips the real screen's own work when shown but
    // keeps IsShown() right for the tests.
    void Show() override {
        journal_.push_back("show:" + name_);
        UI::Show();
    }
    // The entry is written even if the screen was already hidden, so the journal records calls and
    // not changes of state.
    void Hide() override {
        journal_.push_back("hide:" + name_);
        UI::Hide();
    }

  private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// Any screen id; `event` is set by the tests' own openings.
class AnyScreen : public UI {
  public:
    explicit AnyScreen(std::string id) : id_(std::move(id)) {}
    // The handler finds a screen by this name, so one class can stand in for any ID.
    std::string Name() const override { return id_; }
    std::pair<std::string, int> event;

  private:
    std::string id_;
};
using FakeScreen = Journaled<AnyScreen>;
// The booking desk, to see the booking it is handed.
using FakeDesk = Journaled<BookFightMenuUI>;

// Fills the handler with fake screens and looks at three things: which screens are shown, the
// calls in the journal, and the length of BackActions. Tests call InstallAll() first, except in
// MainMenuTest, where SetUp() does it.
class NavigationTest : public UiFixture {
  protected:
    // The booking desk looks the boxer up among the player's own.
    BareController controller{*language};
    // The desk is built on a bank; nothing here books.
    BankHandler bank{controller.game.PlayerData()};

    // Every screen hidden by HideEverything, by a short name and its screen id, in HideEverything's order.
    std::vector<std::pair<const char*, const char*>> Fields() {
        // The order is part of the expectation: Shown() lists names in it and the hiding test
        // compares the journal with it. A new screen belongs at the place where HideEverything()
        // hides it.
        return {{"gym", "gymView"},
                {"start", "startScreen"},
                {"boxer", "boxerView"},
                {"boxerList", "boxers"},
                {"coach", "coachView"},
                {"coachList", "coaches"},
                {"physio", "physioView"},
                {"physioList", "physios"},
                {"matchMaker", "matchMakerView"},
                {"matchMakerList", "matchMakers"},
                {"prManagerList", "prManagers"},
                {"prManager", "prManagerView"},
                {"fightSequence", "fightSequence"},
                {"cash", "cashBox"},
                {"boxerInfo", "boxerInfo"},
                {"coachInfo", "coachInfo"},
                {"fightInfo", "fightInfo"},
                {"undercard", "eventInfo"},
                {"pastUndercard", "pastEvent"},
                {"review", "mainEventReview"},
                {"promoter", "promoters"},
                {"booking", "bookFightMenu"},
                {"addEquipment", "addEquipment"},
                {"bank", "bank"},
                {"store", "store"},
                {"finance", "financeMenu"},
                {"fightHistory", "fightHistory"},
                {"eventHistory", "eventHistory"},
                {"rankings", "rankings"},
                {"objectives", "objectives"},
                {"settings", "settings"},
                {"pack", "packList"},
                {"boxerLevel", "boxerLevel"},
                {"staff", "staff"},
                {"menuButton", "mainMenuButton"},
                {"mainMenu", "mainMenu"}};
    }

    // Fakes for every screen.
    void InstallAll() {
        for (auto& [name, id] : Fields()) {
            // The desk has to be a real BookFightMenuUI, since Booking() reads back what its class
            // was handed; a plain FakeScreen has no such fields.
            if (std::string(id) == "bookFightMenu")
                screens[name] = std::make_unique<FakeDesk>(name, journal, *ui, bank, 0);
            else
                screens[name] = std::make_unique<FakeScreen>(name, journal, id);
            ui->RegisterScreen(screens[name].get());
        }
    }
    // at() throws on a misspelt name, where operator[] would add an empty pointer and return a
    // reference through it.
    UI& S(const std::string& name) { return *screens.at(name); }
    // Casting to a reference throws std::bad_cast on the wrong class, for example when asked for
    // "booking", which is a FakeDesk.
    FakeScreen& Fake(const std::string& name) { return dynamic_cast<FakeScreen&>(S(name)); }
    FakeDesk& Desk() { return dynamic_cast<FakeDesk&>(S("booking")); }
    // What the desk was handed: the chosen boxer's ID (-1 for none), main event, event name and ID.
    std::tuple<int, bool, std::string, int> Booking() {
        // Packs the booking into a tuple so that one comparison covers all four values, with -1
        // standing for no boxer.
        const FakeDesk& d = Desk();
        return {d.SelectedBoxerId().value_or(-1), d.IsMainEvent(), d.EventName(), d.EventId()};
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // Walks Fields() and not the map, which would give the names in alphabetical order.
        for (auto& [name, id] : Fields())
            if (screens.count(name) && screens[name]->IsShown()) out.push_back(name);
        return out;
    }
    void SetTutorial(bool running) {
        // The flag is copied into the hook, so the answer holds until SetTutorial() is called
        // again.
        ui->isTutorialRunning = [running] { return running; };
    }
    int RateDialogs() {
        int n = 0;
        // Adds 1 for each rating dialog still in the list. A closed dialog leaves it, so the count
        // falls back to 0 once the player has answered.
        for (auto& p : box().createdPopups) n += p->Kind() == DialogKind::Rateus;
        return n;
    }

    std::vector<std::string> journal;
    // Declared after journal and bank and so destroyed before them; the fakes hold references to
    // both.
    std::map<std::string, std::unique_ptr<UI>> screens;
};

TEST_F(NavigationTest, GoBackWithOnlyTheMainMenuInTheHistoryDoesNothing) {
    InstallAll();
    ui->GoToMainMenu();
    journal.clear();
    ui->GoBack();
    EXPECT_TRUE(journal.empty());
    // The last entry stays, so the history isn't emptied and a later screen still has the main
    // menu to go back to.
    EXPECT_EQ(ui->BackActions.size(), 1u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"cash", "mainMenu"}));
}

TEST_F(NavigationTest, GoBackReopensThePreviousScreenWithItsArgumentsAndDropsTheTop) {
    InstallAll();
    ui->GoToMainMenu();
    // The setup function is kept in the history entry, which is how the arguments come back when
    // the screen is opened again.
    ui->OpenAs<FakeScreen>("eventInfo", [](FakeScreen& s) { s.event = {"Gala", 7}; });
    ui->OpenBankScreen();
    // Wipes the arguments, so finding "Gala" and 7 after GoBack() proves that they were handed
    // over anew.
    Fake("undercard").event = {};

    ui->GoBack();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"cash", "undercard", "menuButton"}));
    EXPECT_EQ(Fake("undercard").event, (std::pair<std::string, int>{"Gala", 7}));
    // Three entries (main menu, undercard, bank) become two: the bank's is dropped, and replaying
    // the undercard doesn't leave a second one.
    EXPECT_EQ(ui->BackActions.size(), 2u);

    // The undercard's entry is on top now: leaving it again comes back to it, not to the bank.
    ui->OpenStore();
    ui->GoBack();
    EXPECT_TRUE(S("undercard").IsShown());
    EXPECT_FALSE(S("bank").IsShown());
    EXPECT_EQ(ui->BackActions.size(), 2u);

    // Drops the undercard's entry and replays the main menu's, leaving one entry. The next
    // GoBack() then changes nothing.
    ui->GoBack();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"cash", "mainMenu"}));
    EXPECT_EQ(ui->BackActions.size(), 1u);
    ui->GoBack();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"cash", "mainMenu"}));
}

TEST_F(NavigationTest, GoBackKeepsTheHistoryWhenThePreviousScreenRefusesToOpen) {
    InstallAll();
    ui->GoToMainMenu();
    ui->OpenCoachesMenu();
    ui->OpenStore();
    // Switched on after the coach list was opened, because during the tutorial that opening would
    // have been refused and left no entry.
    SetTutorial(true);
    ui->GoBack();  // the coach list is refused now
    // The refused opening must put the history back as it was: main menu, coach list, store. If
    // the store's entry were lost, the screen on view and the top of the history would no longer
    // agree.
    EXPECT_EQ(ui->BackActions.size(), 3u);
    EXPECT_TRUE(S("store").IsShown());
    EXPECT_FALSE(S("coachList").IsShown());
}

TEST_F(NavigationTest, GoBackLateInTheTutorialGoesToTheMainMenu) {
    InstallAll();
    ui->GoToMainMenu();
    ui->OpenStore();
    SetTutorial(true);
    // Tutorial step 14 sends back straight to the main menu, without replaying the previous entry.
    prefs.SetInt("Tutorial_Step", 14);
    ui->GoBack();
    EXPECT_TRUE(S("mainMenu").IsShown());
    // Main menu and store were there before, so the new main menu entry makes three and nothing
    // was dropped.
    EXPECT_EQ(ui->BackActions.size(), 3u);  // the main menu adds its entry like any screen
}

TEST_F(NavigationTest, ThePersonListsAreRefusedDuringTheTutorial) {
    InstallAll();
    // Pointers to the handler's methods let one loop run the same check on each list.
    const std::vector<std::pair<const char*, void (UIHandler::*)()>> lists = {
        {"boxerList", &UIHandler::OpenBoxersMenu},
        {"coachList", &UIHandler::OpenCoachesMenu},
        {"physioList", &UIHandler::OpenPhysioMenu},
        {"matchMakerList", &UIHandler::OpenMatchMakerMenu},
        {"prManagerList", &UIHandler::OpenPRManagerMenu}};
    for (auto& [name, open] : lists) {
        SCOPED_TRACE(name);
        SetTutorial(true);
        // Puts a known screen in front, so that a refusal can be seen to leave it there.
        ui->OpenStore();
        const auto history = ui->BackActions.size();
        (ui.get()->*open)();
        EXPECT_FALSE(S(name).IsShown());
        EXPECT_TRUE(S("store").IsShown());
        EXPECT_EQ(ui->BackActions.size(), history);

        // The same call with the tutorial off succeeds, so the refusal came from the tutorial and
        // not from a missing screen.
        SetTutorial(false);
        (ui.get()->*open)();
        EXPECT_TRUE(S(name).IsShown());
        EXPECT_FALSE(S("store").IsShown());
    }
}

TEST_F(NavigationTest, EachScreenShowsTheCashCounterAndMenuButtonAsItsRowSays) {
    InstallAll();
    Boxer boxer;
    struct Row {
        const char* screen;
        std::function<void()> open;
        // The cash counter has a single column because it doesn't depend on the tutorial; the menu
        // button does and needs two. The last column says whether the opening adds a history
        // entry.
        bool cash, button, buttonInTutorial, back;
    };
    // Some screens appear twice because the way they are opened matters: the booking desk keeps
    // the menu button in the tutorial when it is given a boxer, and the pack screen drops it when
    // opened with equipment.
    const std::vector<Row> rows = {
        {"settings", [&] { ui->OpenSettingsMenu(); }, false, false, false, true},
        {"staff", [&] { ui->OpenStaffScreen(); }, true, true, false, true},
        {"boxerInfo", [&] { ui->OpenBoxerInfoView(3); }, true, false, false, true},
        {"coachInfo", [&] { ui->OpenCoachInfoView(3); }, false, false, false, true},
        {"fightInfo", [&] { ui->OpenFightInfoView(); }, true, true, false, true},
        {"booking", [&] { ui->OpenBookFightMenu(false, "", -1); }, true, true, false, true},
        {"booking", [&] { ui->OpenBookFightMenu(boxer, false, "", -1); }, true, true, true, true},
        {"fightSequence", [&] { ui->OpenFightSequence(); }, false, false, false, false},
        {"bank", [&] { ui->OpenBankScreen(); }, true, false, false, true},
        {"fightHistory", [&] { ui->OpenFightHistory(); }, false, false, false, true},
        {"eventHistory", [&] { ui->OpenEventHistory(boxer); }, true, true, true, true},
        {"objectives", [&] { ui->OpenObjectivesScreen(); }, true, false, false, true},
        {"pack", [&] { ui->OpenPackScreen(); }, true, true, false, true},
        {"pack", [&] { ui->OpenPackScreenWithEquipment(); }, true, false, false, true},
        {"undercard", [&] { ui->OpenUndercardEventInfoView("E", 1); }, true, true, false, true},
        {"pastUndercard", [&] { ui->OpenUndercardPastEventInfoView("E", 1); }, true, true, true, true},
        {"review", [&] { ui->OpenMainEventReview("E", 1); }, false, false, false, true},
        {"promoter", [&] { ui->OpenPromoterUI(); }, true, false, false, true},
        {"gym", [&] { ui->OpenGym(); }, true, true, true, false},
        {"start", [&] { ui->OpenStartScreen(); }, false, false, false, false},
    };
    for (bool tutorial : {false, true}) {
        SetTutorial(tutorial);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.screen) + (tutorial ? " in the tutorial" : ""));
            // The rows share one handler and its history keeps growing, so growth is measured and
            // not the total.
            const auto history = ui->BackActions.size();
            r.open();
            std::vector<std::string> expected;
            if (r.cash) expected.push_back("cash");
            // For the staff screen this adds the button in the first pass and leaves it out in the
            // second.
            if (tutorial ? r.buttonInTutorial : r.button) expected.push_back("menuButton");
            expected.push_back(r.screen);
            // Shown() answers in the order of Fields(), so the expected names are sorted the same
            // way. For the gym this gives gym, cash, menuButton, although the gym was added last.
            std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
                auto f = Fields();
                auto pos = [&](const std::string& n) {
                    return std::find_if(f.begin(), f.end(), [&](auto& p) { return n == p.first; }) -
                           f.begin();
                };
                return pos(a) < pos(b);
            });
            // Comparing the whole list also shows that the screen of the row before was hidden.
            EXPECT_EQ(Shown(), expected);
            EXPECT_EQ(ui->BackActions.size(), history + (r.back ? 1 : 0));
        }
    }
}

TEST_F(NavigationTest, TheStaffScreensBackActionOpensTheMainMenu) {
    InstallAll();
    ui->OpenStaffScreen();
    // Runs the entry itself instead of GoBack(), which would drop it and run the one beneath. It
    // shows that coming back to the staff screen lands on the main menu.
    ui->BackActions.back()();
    EXPECT_TRUE(S("mainMenu").IsShown());
    EXPECT_FALSE(S("staff").IsShown());
}

TEST_F(NavigationTest, TheBookingContextIsStoredAndHandedToTheDesk) {
    InstallAll();
    ui->OpenBookFightMenu(false, "Gala", 7);
    // The context is static in UIHandler and outlives a single handler, so a test has to set it
    // before reading it.
    EXPECT_FALSE(UIHandler::_isMainEvent);
    EXPECT_EQ(UIHandler::_MainEventName, "Gala");
    EXPECT_EQ(UIHandler::_eventId, 7);
    EXPECT_EQ(Booking(), std::make_tuple(-1, false, std::string("Gala"), 7));

    ui->OpenBoxersMenu();  // the boxers list marks the context as a main event
    EXPECT_TRUE(UIHandler::_isMainEvent);
    // Only the main event mark changed; the event name from the earlier booking is still held.
    EXPECT_EQ(UIHandler::_MainEventName, "Gala");

    Boxer boxer;
    boxer.ID = 55;
    ui->OpenBookFightMenu(boxer, true, "-----", -1);
    EXPECT_EQ(Booking(), std::make_tuple(55, true, std::string("-----"), -1));
    // Replayed from the history, the desk gets the same boxer and context again.
    ui->OpenStore();
    // Empties the desk, so that boxer 55 can come back only through the history entry.
    Desk().SetBooking(nullptr, false, "", 0);
    ui->GoBack();
    EXPECT_EQ(Booking(), std::make_tuple(55, true, std::string("-----"), -1));
}

TEST_F(NavigationTest, HideEverythingHidesInItsOrderAndSkipsMissingScreens) {
    InstallAll();
    ui->UnregisterScreen(&S("start"));
    ui->UnregisterScreen(&S("store"));
    // No screen has been shown yet, but each registered one is still told to hide, so the full
    // order can be read from the journal.
    ui->HideEverything();
    std::vector<std::string> expected;
    for (auto& [name, id] : Fields())
        if (std::string(name) != "start" && std::string(name) != "store")
            expected.push_back(std::string("hide:") + name);
    EXPECT_EQ(journal, expected);
}

TEST_F(NavigationTest, OpeningAMissingScreenLogsAndChangesNothing) {
    InstallAll();
    ui->UnregisterScreen(&S("bank"));
    ui->GoToMainMenu();
    journal.clear();
    ui->OpenBankScreen();
    // Not even a "hide:" entry: the screen is looked up before anything is hidden, so a failed
    // opening leaves the player where they were.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(ui->BackActions.size(), 1u);
    EXPECT_TRUE(Logged(errorLines, "Screen bank does not exist yet"));
}

TEST_F(NavigationTest, AddEquipmentOpensOverTheCurrentScreen) {
    InstallAll();
    ui->OpenStore();
    ui->OpenAddEquipmentMenu(Boxer{});
    EXPECT_TRUE(S("store").IsShown());
    EXPECT_TRUE(S("addEquipment").IsShown());
    // The one entry is the store's. The equipment menu lies over it and adds none of its own.
    EXPECT_EQ(ui->BackActions.size(), 1u);
}

// A screen's own arguments reach it as its class, before it shows, and again when back replays the opening;
// a screen of another class under the id is logged and opens without them.
TEST_F(NavigationTest, OpenAsHandsTheScreenItsArgumentsAsItsClass) {
    InstallAll();
    ui->GoToMainMenu();
    // Starts as true, so the check below also fails if the setup function isn't run at all.
    bool shownAtSetup = true;
    ui->OpenAs<FakeScreen>("eventInfo", [&](FakeScreen& s) {
        shownAtSetup = s.IsShown();
        s.event = {"Gala", 3};
    });
    EXPECT_FALSE(shownAtSetup);
    EXPECT_TRUE(S("undercard").IsShown());
    EXPECT_EQ(Fake("undercard").event, std::make_pair(std::string("Gala"), 3));
    ui->OpenStore();
    Fake("undercard").event = {};
    ui->GoBack();
    EXPECT_EQ(Fake("undercard").event, std::make_pair(std::string("Gala"), 3));

    bool reached = false;
    // The fake store isn't a MainMenuUI, so the setup function is skipped while the screen itself
    // still opens.
    ui->OpenAs<MainMenuUI>("store", [&](MainMenuUI&) { reached = true; });
    EXPECT_FALSE(reached);
    EXPECT_TRUE(S("store").IsShown());
    EXPECT_TRUE(Logged(errorLines, "Screen store is not of the class its opening expects"));
}

TEST_F(NavigationTest, TheFirstMainMenuVisitOnlyCreatesTheCounters) {
    InstallAll();
    int saves = 0;
    ui->isSignedIn = [] { return true; };
    ui->saveToCloud = [&] { ++saves; };
    // With limits of 1, the first visit would prompt and save at once if it were counted.
    ui->MaxHomePageCount = 1;
    ui->MaxHomePageCountForAutoSave = 1;
    ui->GoToMainMenu();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs.GetInt("AppRating", -1), 0);
    EXPECT_EQ(prefs.GetInt("AppRatingCount", -1), 0);
    EXPECT_EQ(prefs.GetInt("AutoSaveCount", -1), 0);
    EXPECT_EQ(RateDialogs(), 0);
    EXPECT_EQ(saves, 0);
    // The next visit counts, prompts and saves.
    ui->GoToMainMenu();
    ASSERT_EQ(RateDialogs(), 1);
    // Stars and two buttons alone do not say what is asked.
    EXPECT_EQ(box().Top()->Message.text, "Enjoying the game? Rate it!");
    EXPECT_EQ(saves, 1);
    // Saving puts the counter back to 0, so the next save is a full round of visits away.
    EXPECT_EQ(prefs.GetInt("AutoSaveCount", -1), 0);
}

TEST_F(NavigationTest, TheRatingPromptCountsVisitsUntilRated) {
    InstallAll();
    ui->MaxHomePageCount = 3;
    ui->GoToMainMenu();  // creates the keys
    ui->GoToMainMenu();
    ui->GoToMainMenu();
    // Three visits give 2, because the first one creates the counter at 0 without counting itself.
    EXPECT_EQ(prefs.GetInt("AppRatingCount"), 2);
    EXPECT_EQ(RateDialogs(), 0);

    // The start screen takes one off, never below 0.
    ui->OpenStartScreen();
    EXPECT_EQ(prefs.GetInt("AppRatingCount"), 1);
    // From 1 these two visits bring the count to 2 and then 3, the limit, which opens the prompt.
    ui->GoToMainMenu();
    ui->GoToMainMenu();
    ASSERT_EQ(RateDialogs(), 1);

    // "Later" restarts the count.
    box().Top()->CloseButton.Press();
    EXPECT_EQ(RateDialogs(), 0);
    EXPECT_EQ(prefs.GetInt("AppRatingCount"), 0);
    EXPECT_TRUE(Logged(debugLines, "Later Cliked"));
    // The count is already 0, so three start screens would take it to -3 without the lower bound.
    for (int i = 0; i < 3; ++i) ui->OpenStartScreen();
    EXPECT_EQ(prefs.GetInt("AppRatingCount"), 0);

    // The tutorial does not count.
    SetTutorial(true);
    ui->GoToMainMenu();
    EXPECT_EQ(prefs.GetInt("AppRatingCount"), 0);
    SetTutorial(false);

    // Rating hands the stars over and ends the prompts for good.
    int stars = 0;
    ui->rateApp = [&](int s) { stars = s; };
    // The stars are read from this preference when the dialog is confirmed, so it is set before
    // the button is pressed.
    prefs.SetInt("StarCount", 4);
    for (int i = 0; i < 3; ++i) ui->GoToMainMenu();
    ASSERT_EQ(RateDialogs(), 1);
    box().Top()->ContinueButton.Press();
    EXPECT_EQ(prefs.GetInt("AppRating"), 1);
    EXPECT_EQ(stars, 4);
    EXPECT_EQ(RateDialogs(), 0);
    // Ten visits are well over the limit of 3. An unchanged count shows that counting has stopped,
    // and not just the prompt.
    const int count = prefs.GetInt("AppRatingCount");
    for (int i = 0; i < 10; ++i) ui->GoToMainMenu();
    EXPECT_EQ(RateDialogs(), 0);
    EXPECT_EQ(prefs.GetInt("AppRatingCount"), count);
}

TEST_F(NavigationTest, AutoSaveRunsOnlyWhenSignedInAndOutsideTheTutorial) {
    InstallAll();
    int saves = 0;
    ui->saveToCloud = [&] { ++saves; };
    ui->MaxHomePageCountForAutoSave = 3;
    for (int i = 0; i < 6; ++i) ui->GoToMainMenu();
    // While signed out the counter isn't even created, so the first visit after signing in starts
    // it at 0.
    EXPECT_FALSE(prefs.HasKey("AutoSaveCount"));
    EXPECT_EQ(saves, 0);

    ui->isSignedIn = [] { return true; };
    ui->GoToMainMenu();  // creates the counter
    // This visit and the next take the counter to 1 and 2, one short of the limit.
    ui->GoToMainMenu();
    ui->GoToMainMenu();
    EXPECT_EQ(saves, 0);
    SetTutorial(true);
    ui->GoToMainMenu();
    // The tutorial visit leaves the count at 2 and doesn't reset it, so the next normal visit
    // reaches 3 and saves.
    EXPECT_EQ(prefs.GetInt("AutoSaveCount"), 2);
    SetTutorial(false);
    ui->GoToMainMenu();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(prefs.GetInt("AutoSaveCount"), 0);
}

TEST_F(NavigationTest, TheMainMenuMovesTheTutorialOnOncePastStepEleven) {
    InstallAll();
    std::vector<int> steps;
    ui->setTutorialStep = [&](int s) { steps.push_back(s); };
    SetTutorial(true);
    prefs.SetInt("Tutorial_Step", 11);
    // The hand isn't in Fields(), so it is made here and hiding the other screens doesn't touch
    // it. It can disappear only through the tutorial step itself.
    FakeScreen hand("hand", journal, "tutorialHand");
    ui->RegisterScreen(&hand);
    hand.Show();
    ui->GoToMainMenu();
    // Step 11 is the last value that does nothing; 12 is the first that moves on, to 13.
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(hand.IsShown());
    prefs.SetInt("Tutorial_Step", 12);
    ui->GoToMainMenu();
    EXPECT_FALSE(hand.IsShown());
    EXPECT_EQ(steps, std::vector<int>{13});
    EXPECT_TRUE(Logged(debugLines, "Main Menu function fired once"));
    // The hand is a local object, so it is taken out of the handler before it goes out of scope.
    ui->UnregisterScreen(&hand);
}

// Puts the real main menu and its button in place of their fakes, with the other screens still
// fake. The fakes stay in the map, so S("mainMenu") would give the wrong object here; tests use
// menu and menuButton.
class MainMenuTest : public NavigationTest {
  protected:
    void SetUp() override {
        InstallAll();
        // Built after InstallAll(), because the screen registered last under an ID is the one the
        // handler finds.
        menuButton = std::make_unique<MainMenuButtonUI>(*ui);
        menu = std::make_unique<MainMenuUI>(*ui, &scheduler, nullptr);
    }
    void TearDown() override {
        menu.reset();
        menuButton.reset();
    }
    std::unique_ptr<MainMenuButtonUI> menuButton;
    std::unique_ptr<MainMenuUI> menu;
};

TEST_F(MainMenuTest, ButtonsOpenTheirScreensAndHideWhenTheScreenIsMissing) {
    EXPECT_EQ(ui->Screen("mainMenu"), menu.get());
    EXPECT_EQ(ui->Screen("mainMenuButton"), menuButton.get());
    ui->UnregisterScreen(&S("store"));
    EXPECT_FALSE(menu->FindControl("mainMenu.store")->visible);
    // A hidden button refuses the press and says so, so a missing screen can't be opened from the
    // menu.
    EXPECT_EQ(menu->FindControl("mainMenu.store")->Press(), ControlResult::Hidden);

    ui->GoToMainMenu();
    ASSERT_EQ(menu->FindControl("mainMenu.rankings")->Press(), ControlResult::Done);
    EXPECT_TRUE(S("rankings").IsShown());
    EXPECT_FALSE(menu->IsShown());
    ASSERT_EQ(menuButton->Button.Press(), ControlResult::Done);
    EXPECT_TRUE(menu->IsShown());

    // Booking a main event needs one left today; without, the fight list offers the wait.
    prefs.SetInt("remainingEvents", 0);
    menu->FindControl("mainMenu.book")->Press();
    // With 0 events left the press leads to the fight list and the desk stays closed. With 2 left
    // the same button opens the desk.
    EXPECT_TRUE(S("fightInfo").IsShown());
    EXPECT_FALSE(S("booking").IsShown());
    prefs.SetInt("remainingEvents", 2);
    menu->FindControl("mainMenu.book")->Press();
    // Opened from the menu, the desk gets no boxer, a main event, the placeholder name and no
    // event ID.
    EXPECT_EQ(Booking(), std::make_tuple(-1, true, std::string("-----"), -1));
}

TEST_F(MainMenuTest, TheDemonstrationScrollsDownWaitsAndComesBackToTheTop) {
    menu->AutoScrollMainMenu();
    Advance(1.0);
    // Position 0 is the top and 1 the bottom. Halfway after one second means two seconds for the
    // way down; the tolerance allows for the size of a time step.
    EXPECT_NEAR(menu->ScrollPosition(), 0.5f, 0.02f);
    Advance(1.5);  // at the bottom and waiting
    EXPECT_FLOAT_EQ(menu->ScrollPosition(), 1.0f);
    Advance(2.0);
    // At 4.5 seconds in all, the reading fits one second of waiting and two for the way up: 1.5
    // seconds into it, 1 - 1.5 / 2 = 0.25.
    EXPECT_NEAR(menu->ScrollPosition(), 0.25f, 0.02f);
    Advance(1.0);
    EXPECT_FLOAT_EQ(menu->ScrollPosition(), 0.0f);
    // The demonstration also ends its own run on reaching the top, rather than just standing still
    // there.
    EXPECT_FALSE(menu->AutoScrolling());
    // Visiting the menu puts it back at the top.
    menu->Scroll.Set(0.7f);
    ui->GoToMainMenu();
    EXPECT_FLOAT_EQ(menu->ScrollPosition(), 0.0f);
}

}  // namespace
}  // namespace ringcraft::testing
