// The house advertisement card and its countdown.
#include "ui/screens/HouseAdUI.h"

#include "core/Format.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// One card runs at a time, and a stored done_ callback marks it as up. Present stores the
// callback, shows the card and starts the countdown routine, which finally swaps the skip button
// for the close button. Either button leads to End, which stops the routine, hides the card and
// reports the result.
HouseAdUI::HouseAdUI(UIHandler& nav, Scheduler& scheduler) : UI(nav), scheduler_(scheduler) {
    SkipButton.AddListener([this] { End(HouseAdNetwork::ShowResult::Skipped); });
    CloseButton.AddListener([this] { End(HouseAdNetwork::ShowResult::Finished); });
    Nav().RegisterScreen(this);
}

HouseAdUI::~HouseAdUI() {
    // The routine writes to this object's controls, so it must not run on after them.
    if (countdown_) scheduler_.Stop(countdown_);
}

std::vector<Control*> HouseAdUI::Controls() {
    return {&Title, &Promotion, &Countdown, &SkipButton, &CloseButton};
}

bool HouseAdUI::Present(int promotion, int seconds, std::function<void(HouseAdNetwork::ShowResult)> done) {
    if (done_) return false;
    done_ = std::move(done);
    Title.text = Text("houseAd.title");
    Promotion.text = Text("houseAd.promo." + std::to_string(promotion));
    SkipButton.text = Text("houseAd.skip");
    CloseButton.text = Text("houseAd.close");
    SkipButton.visible = true;
    CloseButton.visible = false;
    Show();
    countdown_ = scheduler_.Start(CountdownRoutine(seconds));
    return true;
}

Routine HouseAdUI::CountdownRoutine(int seconds) {
    // With 3 seconds the text counts 3, 2, 1; with 0 or less the loop is skipped and the card can
    // be closed at once.
    for (int left = seconds; left > 0; --left) {
        Countdown.text = FormatComposite(Text("houseAd.countdown"), {left});
        co_await WaitRealSeconds{1};
    }
    Countdown.text = Text("houseAd.earned");
    SkipButton.visible = false;
    CloseButton.visible = true;
    countdown_ = 0;
}

void HouseAdUI::End(HouseAdNetwork::ShowResult result) {
    // Ignores a press when no card is up, so a card's end is reported once.
    if (!done_) return;
    if (countdown_) scheduler_.Stop(countdown_);
    countdown_ = 0;
    Hide();
    // The report may show a dialog or start another card: hand it over last.
    auto done = std::move(done_);
    // A moved-from std::function has no guaranteed state; clearing it lets the callback itself
    // call Present.
    done_ = nullptr;
    done(result);
}

}  // namespace ringcraft
