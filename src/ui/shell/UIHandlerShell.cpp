// The navigation controller as the rules' shell: each request goes to the screen or service that shows it.
#include "core/Boxer.h"
#include "core/Fight.h"
#include "shell/SoundHandler.h"
#include "ui/screens/EventInfoViewUI.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/screens/MainEventFullReviwInfoUI.h"
#include "ui/shell/AdHandler.h"
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/CashBoxUI.h"

namespace ringcraft {

void UIHandler::AddClickToButtons() {
    for (UI* screen : screens_) {
        if (!screen || screen->Name() == "dialogBox") continue;
        for (Control* c : screen->Controls())
            if (c && c->kind == ControlKind::Button)
                c->AddListener([&sound = sound_] { sound.PlayButtonClick(); });
    }
}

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
    SetShown(Screen("mainMenuButton"), false);
    if (auto* page = ScreenAs<EventInfoViewUI>("eventInfo")) page->BackButton().interactable = false;
}

bool UIHandler::OpenMainEventReview(const std::string& eventName, int eventId, Action back) {
    auto* review = ScreenAs<MainEventFullReviwInfoUI>("mainEventReview");
    if (!review) return false;
    review->SetBackAction(std::move(back));
    OpenMainEventReview(eventName, eventId);
    return true;
}

void UIHandler::BuildGymScreen() {
    UI* gym = Screen("gymView");
    if (!gym) return;
    gym->Show();
    gym->Hide();
}

void UIHandler::SetTutorialStep(int step) {
    if (setTutorialStep) setTutorialStep(step);
}

// As the fight screen opens itself: through the navigation when it knows the screen.
void UIHandler::OpenFightScreen() {
    // Through the navigation, which hides the other screens first.
    if (Screen("fightSequence"))
        OpenFightSequence();
    else if (FightSequenceUI* screen = FightSequenceUI::Instance())
        screen->Show();
}

void UIHandler::FightPrepare(const Boxer& player) {
    if (FightSequenceUI* screen = FightSequenceUI::Instance()) {
        screen->fightOverPlayerStat.CaptureBeforeFight(player);
        screen->BeginFight(player);
        screen->SetGamePlanButtonActive(true);
        screen->CanTap = true;
    }
}

bool UIHandler::FightCanTap() const {
    FightSequenceUI* screen = FightSequenceUI::Instance();
    return !screen || screen->CanTap;
}

void UIHandler::FightLine(const std::string& line) {
    if (FightSequenceUI* screen = FightSequenceUI::Instance()) screen->ChangeText(line);
}

void UIHandler::FightHit(std::optional<bool> playerWins, BoxerPunch punch) {
    if (FightSequenceUI* screen = FightSequenceUI::Instance()) screen->AddHit(playerWins, punch);
}

void UIHandler::FightRoundsOver() {
    if (FightSequenceUI* screen = FightSequenceUI::Instance()) {
        screen->SetGamePlanButtonActive(false);
        screen->AddHit(std::nullopt, BoxerPunch::Uppercut);
    }
}

void UIHandler::FightOver() {
    if (FightSequenceUI* screen = FightSequenceUI::Instance()) screen->ShowFightOver();
}

void UIHandler::CashChanged(std::int32_t cash) { CashBoxUI::UpdateMoneyAll(cash); }

void UIHandler::StartNetworkLoading() {
    if (LoadingHandler* loading = LoadingHandler::Instance()) loading->StartNetworkLoading();
}

void UIHandler::EndNetworkLoading() {
    if (LoadingHandler* loading = LoadingHandler::Instance()) loading->EndNetworkLoading();
}

void UIHandler::ShowAd(std::int32_t reward) {
    if (AdHandler* ads = AdHandler::Instance()) ads->ShowAd(reward);
}

void UIHandler::RequestReload(Action before) {
    if (requestReload) {
        requestReload(std::move(before));
    } else if (before) {
        before();
    }
}

}  // namespace ringcraft
