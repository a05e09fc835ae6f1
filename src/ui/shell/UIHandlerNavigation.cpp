// The screen half of the navigation controller: open operations, the back history and the main-menu visit.
#include <memory>

#include "core/Boxer.h"
#include "core/GameHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// A boxer argument kept for a back action: replayed with the player's own record of that boxer when the
// player still holds it (the copy may be stale by then), otherwise with the copy.
struct HeldBoxer {
    explicit HeldBoxer(const Boxer& b) : copy(std::make_shared<Boxer>(b)) {}
    const Boxer& Get() const {
        if (GameHandler* g = GameHandler::Instance())
            for (const Boxer& own : g->AllOwnedBoxers())
                if (own.ID == copy->ID) return own;
        return *copy;
    }
    std::shared_ptr<Boxer> copy;
};

}  // namespace

bool UIHandler::Exists(UI* screen, const char* what) const {
    if (screen) return true;
    Log::ErrorF("Screen {} does not exist yet", what);
    return false;
}

void UIHandler::SetShown(UI* screen, bool shown) {
    if (!screen) return;
    if (shown)
        screen->Show();
    else
        screen->Hide();
}

void UIHandler::HideEverything() {
    UI* const order[] = {GymView,
                         StartView,
                         BoxerView,
                         BoxerList,
                         CoachView,
                         CoachList,
                         PhysioView,
                         PhysioList,
                         MatchMakerView,
                         MatchMakerList,
                         PRManagerList,
                         PRManagerView,
                         FightSequence,
                         CashBox,
                         BoxerInfoView,
                         CoachInfoView,
                         FightInfoView,
                         UnderCardEventInfoView,
                         UnderCardPastEventInfoView,
                         MainEventReview,
                         promoterUI,
                         BookFightMenu,
                         AddEquipment,
                         BankScreen,
                         Store,
                         FinanceMenu,
                         FightHistory,
                         MainEventHistory,
                         RankingsMenu,
                         Objectives,
                         SettingsMenu,
                         PackListView,
                         BoxerLevelView,
                         StaffScreenView,
                         BoxerInventory,
                         CoachInventory,
                         MainMenuButton,
                         MainMenu,
                         RankingsBoxerLevelScreen};
    for (UI* screen : order) SetShown(screen, false);
}

void UIHandler::GoToMainMenu() {
    if (!Exists(MainMenu, "MainMenu")) return;
    PushBack([this] { GoToMainMenu(); });
    HideEverything();
    ShowCash(true);
    ShowMenuButton(false);
    MainMenu->ScrollToTop();
    MainMenu->Show();

    if (TutorialRunning() && prefs_.GetInt("Tutorial_Step") > 11) {
        Log::Debug("Main Menu function fired once");
        SetShown(Indicator, false);
        if (setTutorialStep) setTutorialStep(13);
    }
    Log::Debug("In menu");
    RatingPrompt();
    AutoSave();
}

void UIHandler::RatingPrompt() {
    if (!prefs_.HasKey("AppRating")) {
        prefs_.SetInt("AppRating", 0);
        prefs_.SetInt("AppRatingCount", 0);
        return;
    }
    if (TutorialRunning() || prefs_.GetInt("AppRating") == 1) return;
    const int count = prefs_.GetInt("AppRatingCount") + 1;
    prefs_.SetInt("AppRatingCount", count);
    Log::DebugF("App Ratng Count : {}", count);
    if (count < MaxHomePageCount) return;
    ShowRateudpopup(
        [this] {
            Log::Debug("Rate Clicked");
            prefs_.SetInt("AppRating", 1);
            HideDialog();
            if (rateApp) rateApp(prefs_.GetInt("StarCount"));
        },
        [this] {
            Log::Debug("Later Cliked");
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
    const int count = prefs_.GetInt("AutoSaveCount") + 1;
    if (count < MaxHomePageCountForAutoSave) {
        prefs_.SetInt("AutoSaveCount", count);
        return;
    }
    prefs_.SetInt("AutoSaveCount", 0);
    if (saveToCloud) saveToCloud();
}

void UIHandler::GoBack() {
    if (TutorialRunning() && prefs_.GetInt("Tutorial_Step") > 13) {
        GoToMainMenu();
        return;
    }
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
    if (!Exists(StartView, "StartView")) return;
    HideEverything();
    ShowCash(false);
    ShowMenuButton(false);
    const int count = prefs_.GetInt("AppRatingCount");
    if (count > 0) prefs_.SetInt("AppRatingCount", count - 1);
    StartView->Show();
}

bool UIHandler::Prepare(UI* screen, const char* what, Action back, bool cash, bool menuButton) {
    if (!Exists(screen, what)) return false;
    HideEverything();
    if (back) PushBack(std::move(back));
    ShowCash(cash);
    ShowMenuButton(menuButton);
    return true;
}

void UIHandler::OpenSettingsMenu() {
    if (!Prepare(
            SettingsMenu, "SettingsMenu", [this] { OpenSettingsMenu(); }, false, false))
        return;
    SettingsMenu->Show();
}

void UIHandler::OpenBoxersMenu() {
    if (TutorialRunning()) return;
    if (!Prepare(
            BoxerList, "BoxerList", [this] { OpenBoxersMenu(); }, true, true))
        return;
    _isMainEvent = true;
    BoxerList->Show();
}

void UIHandler::OpenCoachesMenu() {
    if (TutorialRunning()) return;
    if (!Prepare(
            CoachList, "CoachList", [this] { OpenCoachesMenu(); }, true, true))
        return;
    CoachList->Show();
}

void UIHandler::OpenPhysioMenu() {
    if (TutorialRunning()) return;
    if (!Prepare(
            PhysioList, "PhysioList", [this] { OpenPhysioMenu(); }, true, true))
        return;
    PhysioList->Show();
}

void UIHandler::OpenMatchMakerMenu() {
    if (TutorialRunning()) return;
    if (!Prepare(
            MatchMakerList, "MatchMakerList", [this] { OpenMatchMakerMenu(); }, true, true))
        return;
    MatchMakerList->Show();
}

void UIHandler::OpenPRManagerMenu() {
    if (TutorialRunning()) return;
    if (!Prepare(
            PRManagerList, "PRManagerList", [this] { OpenPRManagerMenu(); }, true, true))
        return;
    PRManagerList->Show();
}

void UIHandler::OpenStaffScreen() {
    if (!Prepare(
            StaffScreenView, "StaffScreenView", [this] { GoToMainMenu(); }, true, !TutorialRunning()))
        return;
    StaffScreenView->Show();
}

void UIHandler::OpenBoxerInfoView(int boxerID) {
    if (!Prepare(
            BoxerInfoView, "BoxerInfoView", [this, boxerID] { OpenBoxerInfoView(boxerID); }, true, false))
        return;
    BoxerInfoView->SetPersonId(boxerID, false);
    BoxerInfoView->Show();
}

void UIHandler::OpenCoachInfoView(int coachID) {
    if (!Prepare(
            CoachInfoView, "CoachInfoView", [this, coachID] { OpenCoachInfoView(coachID); }, false, false))
        return;
    CoachInfoView->SetPersonId(coachID, false);
    CoachInfoView->Show();
}

void UIHandler::OpenFightInfoView() {
    if (!Prepare(
            FightInfoView, "FightInfoView", [this] { OpenFightInfoView(); }, true, !TutorialRunning()))
        return;
    FightInfoView->Show();
}

void UIHandler::OpenBookFightMenu(bool isMainEvent, const std::string& eventName, int eventId) {
    if (!Prepare(
            BookFightMenu, "BookFightMenu",
            [this, isMainEvent, eventName, eventId] { OpenBookFightMenu(isMainEvent, eventName, eventId); },
            true, !TutorialRunning()))
        return;
    _isMainEvent = isMainEvent;
    _MainEventName = eventName;
    _eventId = eventId;
    BookFightMenu->SetBooking(nullptr, isMainEvent, eventName, eventId);
    BookFightMenu->Show();
}

void UIHandler::OpenBookFightMenu(const Boxer& selectedBoxer, bool isMainEvent, const std::string& eventName,
                                  int eventId) {
    HeldBoxer held(selectedBoxer);
    if (!Prepare(
            BookFightMenu, "BookFightMenu",
            [this, held, isMainEvent, eventName, eventId] {
                OpenBookFightMenu(held.Get(), isMainEvent, eventName, eventId);
            },
            true, true))
        return;
    BookFightMenu->SetBooking(&selectedBoxer, isMainEvent, eventName, eventId);
    BookFightMenu->Show();
}

void UIHandler::OpenFightSequence() {
    if (!Prepare(FightSequence, "FightSequence", Action{}, false, false)) return;
    FightSequence->Show();
}

void UIHandler::OpenAddEquipmentMenu(const Boxer& boxer) {
    // An overlay: the screen below stays as it is.
    if (!Exists(AddEquipment, "AddEquipment")) return;
    AddEquipment->SetBoxer(&boxer, false);
    AddEquipment->Show();
}

void UIHandler::OpenBankScreen() {
    if (!Prepare(
            BankScreen, "BankScreen", [this] { OpenBankScreen(); }, true, false))
        return;
    BankScreen->Show();
}

void UIHandler::OpenStore() {
    if (!Prepare(
            Store, "Store", [this] { OpenStore(); }, true, true))
        return;
    Store->Show();
}

void UIHandler::OpenFightHistory() {
    if (!Prepare(
            FightHistory, "FightHistory", [this] { OpenFightHistory(); }, false, false))
        return;
    FightHistory->Show();
}

void UIHandler::OpenEventHistory() {
    if (!Prepare(
            MainEventHistory, "MainEventHistory", [this] { OpenEventHistory(); }, true, true))
        return;
    MainEventHistory->SetBoxer(nullptr, false);
    MainEventHistory->Show();
}

void UIHandler::OpenEventHistory(const Boxer& currentBoxer) {
    HeldBoxer held(currentBoxer);
    if (!Prepare(
            MainEventHistory, "MainEventHistory",
            [this, held] {
                Log::Debug("Back ButtonClick");
                OpenEventHistory(held.Get());
            },
            true, true))
        return;
    MainEventHistory->SetBoxer(&currentBoxer, false);
    MainEventHistory->Show();
}

void UIHandler::OpenFinanceMenu() {
    if (!Prepare(
            FinanceMenu, "FinanceMenu", [this] { OpenFinanceMenu(); }, true, true))
        return;
    FinanceMenu->Show();
}

void UIHandler::OpenRankingsMenu() {
    if (!Prepare(
            RankingsMenu, "RankingsMenu", [this] { OpenRankingsMenu(); }, true, true))
        return;
    RankingsMenu->Show();
}

void UIHandler::OpenObjectivesScreen() {
    if (!Prepare(
            Objectives, "Objectives", [this] { OpenObjectivesScreen(); }, true, false))
        return;
    Objectives->Show();
}

void UIHandler::OpenPackScreen() {
    const bool done = !TutorialRunning();
    if (!Prepare(
            PackListView, "PackListView", [this] { OpenPackScreen(); }, true, done))
        return;
    PackListView->SetPackMode(false, done);
    PackListView->Show();
}

void UIHandler::OpenPackScreenWithEquipment() {
    if (!Prepare(
            PackListView, "PackListView", [this] { OpenPackScreenWithEquipment(); }, true, false))
        return;
    PackListView->SetPackMode(true, true);
    PackListView->Show();
}

void UIHandler::OpenBoxerLevelScreen() {
    if (!Prepare(
            BoxerLevelView, "BoxerLevelView", [this] { OpenBoxerLevelScreen(); }, true, false))
        return;
    BoxerLevelView->Show();
}

void UIHandler::OpenUndercardEventInfoView(const std::string& eventName, int eventId) {
    if (!Prepare(
            UnderCardEventInfoView, "UnderCardEventInfoView",
            [this, eventName, eventId] { OpenUndercardEventInfoView(eventName, eventId); }, true,
            !TutorialRunning()))
        return;
    UnderCardEventInfoView->SetEvent(eventName, eventId);
    UnderCardEventInfoView->Show();
}

void UIHandler::OpenUndercardPastEventInfoView(const std::string& eventName, int eventId) {
    if (!Prepare(
            UnderCardPastEventInfoView, "UnderCardPastEventInfoView",
            [this, eventName, eventId] { OpenUndercardPastEventInfoView(eventName, eventId); }, true, true))
        return;
    UnderCardPastEventInfoView->SetEvent(eventName, eventId);
    UnderCardPastEventInfoView->Show();
}

void UIHandler::OpenMainEventReview(const std::string& eventName, int eventId) {
    if (!Prepare(
            MainEventReview, "MainEventReview",
            [this, eventName, eventId] { OpenMainEventReview(eventName, eventId); }, false, false))
        return;
    MainEventReview->SetEvent(eventName, eventId);
    MainEventReview->Show();
}

void UIHandler::OpenPromoterUI() {
    if (!Prepare(
            promoterUI, "promoterUI", [this] { OpenPromoterUI(); }, true, false))
        return;
    promoterUI->Show();
}

void UIHandler::OpenGym() {
    GameHandler* g = GameHandler::Instance();
    if (!Prepare(GymView, "GymView", Action{}, true, true)) return;
    GymView->SetGymLevel(g ? g->PlayerData().GymLevel() : 1);
    GymView->Show();
}

void UIHandler::OpenBoxerInventory() {
    if (!Prepare(
            BoxerInventory, "BoxerInventory", [this] { OpenBoxerInventory(); }, true, true))
        return;
    BoxerInventory->Show();
}

void UIHandler::OpenCoachInventory() {
    if (!Prepare(
            CoachInventory, "CoachInventory", [this] { OpenCoachInventory(); }, true, true))
        return;
    CoachInventory->Show();
}

void UIHandler::mainEventNamePopUpShow() {
    if (Exists(mainEventNamePopUp, "mainEventNamePopUp")) mainEventNamePopUp->Show();
}

void UIHandler::mainEventNamePopUpClose() {
    if (Exists(mainEventNamePopUp, "mainEventNamePopUp")) mainEventNamePopUp->Hide();
}

}  // namespace ringcraft
