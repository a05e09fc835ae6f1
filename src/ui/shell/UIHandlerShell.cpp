// The navigation controller as the rules' shell: each request goes to the screen or service that shows it.
#include "core/Boxer.h"
#include "core/Fight.h"
#include "platform/Log.h"
#include "shell/SoundHandler.h"
#include "ui/screens/EventInfoViewUI.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/screens/MainEventFullReviwInfoUI.h"
#include "ui/shell/AdHandler.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/CashBoxUI.h"

namespace ringcraft {

// Passes the requests of the game rules on to the screens, the dialog box, the loading display and
// the advertising. Screens are looked up on each call rather than kept here. The fight calls go
// through FightScreen, which ends in a fatal log when no fight screen exists. FightPrepare has to
// come before the lines and hits of a fight; FightRoundsOver and then FightOver close it.
void UIHandler::AddClickToButtons() {
    for (UI* screen : screens_) {
        if (!screen || screen->Name() == "dialogBox") continue;
        for (Control* c : screen->Controls())
            if (c && c->kind == ControlKind::Button)
                c->AddListener([&sound = sound_] { sound.PlayButtonClick(); });
    }
}

// The loop relies on HideDialog taking a popup off createdPopups each time; if one stayed on the
// list, this would never end.
void UIHandler::HideAllDialogs() {
    while (!DialogBox.createdPopups.empty()) HideDialog();
}

void UIHandler::SetTimeCountdownText(std::function<std::string()> text) {
    DialogBox.TimeCountdownText = std::move(text);
}

void UIHandler::ShowOnlyCash() {
    HideEverything();
    SetShown(Screen("cashBox"), true);
}

void UIHandler::HideStaffScreen() { SetShown(Screen("staff"), false); }

void UIHandler::OpenDueEventPage(const std::string& eventName, int eventId) {
    OpenUndercardEventInfoView(eventName, eventId);
    // With this button hidden and the page's back button disabled, neither leads away from the due
    // event. Both changes follow the open call, so they have the last word on these controls.
    SetShown(Screen("mainMenuButton"), false);
    if (auto* page = ScreenAs<EventInfoViewUI>("eventInfo")) page->BackButton().interactable = false;
}

bool UIHandler::OpenMainEventReview(const std::string& eventName, int eventId, Action back) {
    auto* review = ScreenAs<MainEventFullReviwInfoUI>("mainEventReview");
    // False means that nothing was opened and `back` was dropped without being run, so the caller
    // has to carry on itself.
    if (!review) return false;
    review->SetBackAction(std::move(back));
    OpenMainEventReview(eventName, eventId);
    return true;
}

void UIHandler::BuildGymScreen() {
    UI* gym = Screen("gymView");
    if (!gym) return;
    // Runs the screen's Show once without leaving it on display.
    gym->Show();
    gym->Hide();
}

void UIHandler::SetTutorialStep(int step) {
    if (setTutorialStep) setTutorialStep(step);
}

FightSequenceUI& UIHandler::FightScreen() const {
    auto* screen = ScreenAs<FightSequenceUI>("fightSequence");
    if (!screen) Log::Fatal("A fight was shown with no fight screen built");
    return *screen;
}

AdHandler& UIHandler::ads() const {
    if (!ads_) Log::Fatal("An advertisement was asked for before the Game built the advertising");
    return *ads_;
}

// Through the navigation, which hides the other screens first.
void UIHandler::OpenFightScreen() {
    FightScreen();  // a game without one stops here rather than fight unseen
    OpenFightSequence();
}

void UIHandler::FightPrepare(const Boxer& player) {
    FightSequenceUI& screen = FightScreen();
    // Captured before BeginFight, so the figures are those the boxer had going into the fight.
    screen.fightOverPlayerStat.CaptureBeforeFight(player);
    screen.BeginFight(player);
    screen.SetGamePlanButtonActive(true);
    screen.CanTap = true;
}

bool UIHandler::FightCanTap() const { return FightScreen().CanTap; }

void UIHandler::FightLine(const std::string& line) { FightScreen().ChangeText(line); }

void UIHandler::FightHit(std::optional<bool> playerWins, BoxerPunch punch) {
    FightScreen().AddHit(playerWins, punch);
}

void UIHandler::FightRoundsOver() {
    FightSequenceUI& screen = FightScreen();
    screen.SetGamePlanButtonActive(false);
    screen.AddHit(std::nullopt, BoxerPunch::Uppercut);
}

void UIHandler::FightOver() { FightScreen().ShowFightOver(); }

void UIHandler::CashChanged(std::int32_t cash) { CashBoxUI::UpdateMoneyAll(cash); }

void UIHandler::StartNetworkLoading() { loading_.StartNetworkLoading(); }

void UIHandler::EndNetworkLoading() { loading_.EndNetworkLoading(); }

void UIHandler::ShowAd(std::int32_t reward) { ads().ShowAd(reward); }

void UIHandler::RequestReload(Action before) {
    // With a handler set, running `before` is left to it; without one it runs here, so its work is
    // not lost.
    if (requestReload) {
        requestReload(std::move(before));
    } else if (before) {
        before();
    }
}

}  // namespace ringcraft
