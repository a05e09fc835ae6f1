// The screen half of the navigation controller: open operations, the back history and the main-menu visit.
#include <memory>

#include "core/Boxer.h"
#include "core/GameHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ui/screens/AddEquipmentUI.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/screens/BoxerInfoViewUI.h"
#include "ui/screens/CoachInfoViewUI.h"
#include "ui/screens/EventInfoViewUI.h"
#include "ui/screens/GymViewUI.h"
#include "ui/screens/MainEventFullReviwInfoUI.h"
#include "ui/screens/MainEventHistoryUI.h"
#include "ui/screens/PackListUI.h"
#include "ui/screens/PastFightUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// A boxer argument kept for a back action: replayed with the player's own record of that boxer when the
// player still holds it (the copy may be stale by then), otherwise with the copy.
struct HeldBoxer {
    // The copy is shared, so copying the back action that holds it does not duplicate the boxer.
    explicit HeldBoxer(const Boxer& b) : copy(std::make_shared<Boxer>(b)) {}
    const Boxer& Get() const {
        // The search runs at each replay, so a boxer who has changed since the page was opened is
        // shown as he is now.
        for (const Boxer& own : GameHandler::Instance()->AllOwnedBoxers())
            if (own.ID == copy->ID) return own;
        return *copy;
    }
    std::shared_ptr<Boxer> copy;
};

}  // namespace

bool UIHandler::Exists(UI* screen, std::string_view id) const {
    if (screen) return true;
    Log::ErrorF("Screen {} does not exist yet", id);
    return false;
}

void UIHandler::WrongScreenClass(const UI& screen) const {
    Log::ErrorF("Screen {} is not of the class its opening expects", screen.Name());
}

// Null is accepted because the hide order, the cash counter and the menu button may name screens
// that are not registered. Show or Hide is called even when the screen is already in that state,
// so overrides must bear repeated calls.
void UIHandler::SetShown(UI* screen, bool shown) {
    if (!screen) return;
    if (shown)
        screen->Show();
    else
        screen->Hide();
}

void UIHandler::HideEverything() {
    for (std::string_view id : HideOrder()) SetShown(Screen(id), false);
}

bool UIHandler::Open(std::string_view id, Setup setup, Action back, std::optional<MenuButton> menuButton) {
    // An id without a row still opens if its screen is registered, with the defaults of Opening.
    const ScreenDescription* row = FindScreen(id);
    const Opening how = row ? row->opening : Opening{};
    // Both refusals come before any change, so a false result leaves the shown screens and the
    // history as they were.
    if (how.refusedInTutorial && TutorialRunning()) return false;
    UI* screen = Screen(id);
    if (!Exists(screen, id)) return false;
    // An overlay opens on top of what is shown: nothing is hidden, and a back action passed for it
    // is dropped.
    if (!how.overlay) {
        HideEverything();
        if (how.remembered) {
            if (back)
                PushBack(std::move(back));
            else
                PushBack([this, again = std::string(id), setup, menuButton] {
                    // The entry keeps its own copy of setup and runs it again much later, so a
                    // setup used without an explicit back action must capture by value. The empty
                    // back argument makes the replay append an equal entry, which GoBack counts
                    // on.
                    Open(again, setup, {}, menuButton);
                });
        }
        ShowCash(how.cash);
        // The caller's choice beats the row's. A row with UnlessTutorial hides the button while
        // the tutorial runs, but a caller passing Shown still gets it.
        const MenuButton menu = menuButton.value_or(how.menuButton);
        ShowMenuButton(menu == MenuButton::Shown ||
                       (menu == MenuButton::UnlessTutorial && !TutorialRunning()));
    }
    // Arguments go in before Show(), because that is where a screen refreshes what it displays.
    if (setup) setup(*screen);
    screen->Show();
    return true;
}

void UIHandler::GoToMainMenu() {
    UI* menu = Screen("mainMenu");
    if (!Exists(menu, "mainMenu")) return;
    // Each visit appends an entry and the history is not cleared, so going back from the menu
    // reopens the screen before it.
    PushBack([this] { GoToMainMenu(); });
    HideEverything();
    ShowCash(true);
    ShowMenuButton(false);
    menu->ScrollToTop();
    menu->Show();

    // A stored step of 12 or more is sent to 13; 11 is left alone.
    if (TutorialRunning() && prefs_.GetInt("Tutorial_Step") > 11) {
        Log::Debug("Main Menu function fired once");
        SetShown(Screen("tutorialHand"), false);
        if (setTutorialStep) setTutorialStep(13);
    }
    Log::Debug("In menu");
    // Both run after the menu is shown, and each keeps its own count of visits in the preferences.
    RatingPrompt();
    AutoSave();
}

void UIHandler::RatingPrompt() {
    // The first visit only creates the keys. With a limit of 10 and nothing taken off the count,
    // the next ten visits count 1 to 10 and the last of them shows the prompt.
    if (!prefs_.HasKey("AppRating")) {
        prefs_.SetInt("AppRating", 0);
        prefs_.SetInt("AppRatingCount", 0);
        return;
    }
    if (TutorialRunning() || prefs_.GetInt("AppRating") == 1) return;
    const int count = prefs_.GetInt("AppRatingCount") + 1;
    // Saved before the limit is tested, so the count stays at the limit and the next visit asks
    // again unless a button was pressed.
    prefs_.SetInt("AppRatingCount", count);
    Log::DebugF("App Ratng Count : {}", count);
    if (count < MaxHomePageCount) return;
    ShowRateudpopup(
        [this] {
            Log::Debug("Rate Clicked");
            // A stored 1 ends the counting and the prompts for good.
            prefs_.SetInt("AppRating", 1);
            HideDialog();
            if (rateApp) rateApp(prefs_.GetInt("StarCount"));
        },
        [this] {
            Log::Debug("Later Cliked");
            // Starting from 0 again puts the next prompt a full round of visits away.
            prefs_.SetInt("AppRatingCount", 0);
            HideDialog();
        });
}

void UIHandler::AutoSave() {
    if (!(isSignedIn && isSignedIn())) return;
    if (!prefs_.HasKey("AutoSaveCount")) {
        prefs_.SetInt("AutoSaveCount", 0);
        return;
    }
    if (TutorialRunning()) return;
    // With a limit of 5, the first signed-in visit creates the key, the next four store 1 to 4,
    // and the sixth reaches 5, resets the count and saves. Visits during the tutorial do not
    // count.
    const int count = prefs_.GetInt("AutoSaveCount") + 1;
    if (count < MaxHomePageCountForAutoSave) {
        prefs_.SetInt("AutoSaveCount", count);
        return;
    }
    prefs_.SetInt("AutoSaveCount", 0);
    if (saveToCloud) saveToCloud();
}

void UIHandler::GoBack() {
    // From step 14 on, back leads to the main menu whatever the history holds.
    if (TutorialRunning() && prefs_.GetInt("Tutorial_Step") > 13) {
        GoToMainMenu();
        return;
    }
    // The top entry belongs to the current screen, so going back needs two. From A, B, C the
    // replay of B gives A, B, C, B, and erasing from index 2 leaves A, B.
    const std::size_t n = BackActions.size();
    if (n < 2) return;
    // A copy: the replay appends to the list.
    Action previous = BackActions[n - 2];
    previous();
    // Keep the previous screen's entry on top: drop the one we left and the fresh one just appended. A
    // replay that opened nothing (screen gone, refused) leaves the history as it stood.
    if (BackActions.size() > n)
        BackActions.erase(BackActions.begin() + static_cast<std::ptrdiff_t>(n - 1), BackActions.end());
}

void UIHandler::OpenStartScreen() {
    // Takes one off the count RatingPrompt keeps, never going below 0: 7 becomes 6, 0 stays. Being
    // part of setup, it does not run when the screen is missing.
    Open("startScreen", [this](UI&) {
        const int count = prefs_.GetInt("AppRatingCount");
        if (count > 0) prefs_.SetInt("AppRatingCount", count - 1);
    });
}

void UIHandler::OpenSettingsMenu() { Open("settings"); }

void UIHandler::OpenBoxersMenu() {
    // Set inside setup, so an opening the tutorial refuses leaves the booking context untouched.
    Open("boxers", [](UI&) { _isMainEvent = true; });
}

void UIHandler::OpenCoachesMenu() { Open("coaches"); }
void UIHandler::OpenPhysioMenu() { Open("physios"); }
void UIHandler::OpenMatchMakerMenu() { Open("matchMakers"); }
void UIHandler::OpenPRManagerMenu() { Open("prManagers"); }

void UIHandler::OpenStaffScreen() {
    // The entry leads to the main menu and not to this screen, so back from a page opened here
    // skips the staff screen.
    Open("staff", {}, [this] { GoToMainMenu(); });
}

void UIHandler::OpenBoxerInfoView(int boxerID) {
    OpenAs<BoxerInfoViewUI>("boxerInfo", [boxerID](BoxerInfoViewUI& s) { s.SetPersonId(boxerID, false); });
}

void UIHandler::OpenCoachInfoView(int coachID) {
    OpenAs<CoachInfoViewUI>("coachInfo", [coachID](CoachInfoViewUI& s) { s.SetPersonId(coachID); });
}

void UIHandler::OpenFightInfoView() { Open("fightInfo"); }

void UIHandler::OpenBookFightMenu(bool isMainEvent, const std::string& eventName, int eventId) {
    // The statics are written in setup so that a replay from the history restores them too. The
    // name is captured by value because the entry outlives the caller's string.
    OpenAs<BookFightMenuUI>("bookFightMenu", [isMainEvent, eventName, eventId](BookFightMenuUI& s) {
        _isMainEvent = isMainEvent;
        _MainEventName = eventName;
        _eventId = eventId;
        s.SetBooking(nullptr, isMainEvent, eventName, eventId);
    });
}

void UIHandler::OpenBookFightMenu(const Boxer& selectedBoxer, bool isMainEvent, const std::string& eventName,
                                  int eventId) {
    HeldBoxer held(selectedBoxer);
    // The setup may capture the boxer by reference only because an explicit back action is given:
    // Open then runs setup at once and does not store it. The back action uses the held copy
    // instead.
    OpenAs<BookFightMenuUI>(
        "bookFightMenu",
        [&selectedBoxer, isMainEvent, eventName, eventId](BookFightMenuUI& s) {
            s.SetBooking(&selectedBoxer, isMainEvent, eventName, eventId);
        },
        [this, held, isMainEvent, eventName, eventId] {
            OpenBookFightMenu(held.Get(), isMainEvent, eventName, eventId);
        },
        MenuButton::Shown);
}

void UIHandler::OpenFightSequence() { Open("fightSequence"); }

void UIHandler::OpenAddEquipmentMenu(const Boxer& boxer) {
    // The reference is good only during this call, so this row must stay one that leaves no
    // history entry.
    OpenAs<AddEquipmentUI>("addEquipment", [&boxer](AddEquipmentUI& s) { s.SetBoxer(&boxer); });
}

void UIHandler::OpenBankScreen() { Open("bank"); }
void UIHandler::OpenStore() { Open("store"); }
void UIHandler::OpenFightHistory() { Open("fightHistory"); }
void UIHandler::OpenPastFight(const Fight& fight) {
    // The whole fight is captured by value, so the page can be reopened after the caller's object
    // is gone.
    OpenAs<PastFightUI>("pastFight", [fight](PastFightUI& s) { s.SetFight(fight); });
}

void UIHandler::OpenEventHistory() {
    // The null matters because both overloads share one screen, which could otherwise keep the
    // boxer of an earlier opening.
    OpenAs<MainEventHistoryUI>("eventHistory", [](MainEventHistoryUI& s) { s.SetBoxer(nullptr); });
}

void UIHandler::OpenEventHistory(const Boxer& currentBoxer) {
    HeldBoxer held(currentBoxer);
    OpenAs<MainEventHistoryUI>(
        "eventHistory", [&currentBoxer](MainEventHistoryUI& s) { s.SetBoxer(&currentBoxer); },
        [this, held] {
            Log::Debug("Back ButtonClick");
            OpenEventHistory(held.Get());
        });
}

void UIHandler::OpenFinanceMenu() { Open("financeMenu"); }
void UIHandler::OpenRankingsMenu() { Open("rankings"); }
void UIHandler::OpenObjectivesScreen() { Open("objectives"); }

void UIHandler::OpenPackScreen() {
    // The tutorial is asked when setup runs, so a replay after its end passes true.
    OpenAs<PackListUI>("packList", [this](PackListUI& s) { s.SetPackMode(false, !TutorialRunning()); });
}

void UIHandler::OpenPackScreenWithEquipment() {
    // The default back entry remembers the Hidden choice as well, so coming back here also hides
    // the menu button.
    OpenAs<PackListUI>(
        "packList", [](PackListUI& s) { s.SetPackMode(true, true); }, {}, MenuButton::Hidden);
}

void UIHandler::OpenBoxerLevelScreen() { Open("boxerLevel"); }

void UIHandler::OpenUndercardEventInfoView(const std::string& eventName, int eventId) {
    OpenAs<EventInfoViewUI>("eventInfo",
                            [eventName, eventId](EventInfoViewUI& s) { s.SetEvent(eventName, eventId); });
}

void UIHandler::OpenUndercardPastEventInfoView(const std::string& eventName, int eventId) {
    // Same class as the undercard page above but another registered screen; only the id tells them
    // apart.
    OpenAs<EventInfoViewUI>("pastEvent",
                            [eventName, eventId](EventInfoViewUI& s) { s.SetEvent(eventName, eventId); });
}

void UIHandler::OpenMainEventReview(const std::string& eventName, int eventId) {
    OpenAs<MainEventFullReviwInfoUI>("mainEventReview", [eventName, eventId](MainEventFullReviwInfoUI& s) {
        s.SetEvent(eventName, eventId);
    });
}

void UIHandler::OpenPromoterUI() { Open("promoters"); }

void UIHandler::OpenGym() {
    // The level is read at each opening, so going back to the gym after an upgrade passes the new
    // one.
    OpenAs<GymViewUI>("gymView",
                      [](GymViewUI& s) { s.SetGymLevel(GameHandler::Instance()->PlayerData().GymLevel()); });
}

void UIHandler::OpenBoxerInventory() { Open("boxerInventory"); }
void UIHandler::OpenCoachInventory() { Open("coachInventory"); }

// The popup bypasses Open: nothing else is hidden and no history entry is added, so closing it
// needs only Hide().
void UIHandler::mainEventNamePopUpShow() {
    UI* popup = Screen("mainEventNamePopup");
    if (Exists(popup, "mainEventNamePopup")) popup->Show();
}

void UIHandler::mainEventNamePopUpClose() {
    UI* popup = Screen("mainEventNamePopup");
    if (Exists(popup, "mainEventNamePopup")) popup->Hide();
}

}  // namespace ringcraft
