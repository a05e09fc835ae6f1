// The main menu's buttons, their wiring to the open operations, and the demonstration scroll.
#include "ui/screens/MainMenuUI.h"

#include <algorithm>

#include "core/Format.h"
#include "history/CareerHistory.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/NewsUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Moves the scroll from `from` to `to` linearly over `seconds` of real time, once a frame.
template <typename SetFn>
Routine Glide(Scheduler& scheduler, float from, float to, double seconds, SetFn set) {
    // Taken once, before the first frame. Progress comes from the time elapsed since then, not
    // from a count of frames, so a slow frame rate makes the steps larger but the glide no longer.
    const double start = scheduler.RealTime();
    for (;;) {
        // Capped at 1 so that a late frame cannot overshoot the target. Over 2 seconds from 0 to
        // 1, half a second in gives 0.25. The position is set before the end test, so the last
        // step lands on the target.
        const double t = std::min(1.0, (scheduler.RealTime() - start) / seconds);
        set(from + (to - from) * static_cast<float>(t));
        if (t >= 1.0) co_return;
        co_await NextFrame{};
    }
}

}  // namespace

// Both pointers may be null: without a scheduler the automatic scroll does nothing, and without a
// history no news banner appears.
MainMenuUI::MainMenuUI(UIHandler& nav, Scheduler* scheduler, const CareerHistory* history)
    : UI(nav), scheduler_(scheduler), history_(history) {
    Scroll.value = 0.0f;
    // This table drives the labels, the visibility, the presses and the order in Controls, so a
    // button needs an entry here to take part in any of them. The name in the middle is the screen
    // that must exist for the button to be shown.
    entries_ = {
        {&Boxers, "boxers", [](UIHandler& u) { u.OpenBoxersMenu(); }},
        {&Stable, "boxerInventory", [](UIHandler& u) { u.OpenBoxerInventory(); }},
        {&Staff, "staff", [](UIHandler& u) { u.OpenStaffScreen(); }},
        {&Fights, "fightInfo", [](UIHandler& u) { u.OpenFightInfoView(); }},
        {&Events, "eventHistory", [](UIHandler& u) { u.OpenEventHistory(); }},
        {&Rankings, "rankings", [](UIHandler& u) { u.OpenRankingsMenu(); }},
        {&Promoters, "promoters", [](UIHandler& u) { u.OpenPromoterUI(); }},
        {&Finances, "financeMenu", [](UIHandler& u) { u.OpenFinanceMenu(); }},
        {&Bank, "bank", [](UIHandler& u) { u.OpenBankScreen(); }},
        {&StoreButton, "store", [](UIHandler& u) { u.OpenStore(); }},
        {&Packs, "packList", [](UIHandler& u) { u.OpenPackScreen(); }},
        {&Gym, "gymView", [](UIHandler& u) { u.OpenGym(); }},
        {&ObjectivesButton, "objectives", [](UIHandler& u) { u.OpenObjectivesScreen(); }},
        {&News, "news", [](UIHandler& u) { u.Open("news"); }},
        {&Settings, "settings", [](UIHandler& u) { u.OpenSettingsMenu(); }},
        {&Book, "bookFightMenu",
         [](UIHandler& u) {
             // The same rule as the fight-info screen's book control: no desk without a main event left.
             if (u.prefs().GetInt("remainingEvents") < 1 && u.Screen("fightInfo"))
                 u.OpenFightInfoView();
             else
                 u.OpenBookFightMenu(true, "-----", -1);
         }},
    };
    Relabel();
    for (Entry& e : entries_) {
        auto open = e.open;
        e.button->AddListener([this, open] { open(Nav()); });
    }
    // The banner is wired by hand because it is not in the table and has its own visibility rule.
    NewsBanner.AddListener([this] { Nav().Open("news"); });
    Nav().RegisterScreen(this);
}

MainMenuUI::~MainMenuUI() {
    // The routine writes to this menu through a captured pointer, so it must not run on after the
    // menu is gone.
    if (scheduler_ && scroll_) scheduler_->Stop(scroll_);
}

// Each button's id doubles as its text key. The unread count is added after the loop, which has
// just reset the news label; with 3 unread the label ends in (3).
void MainMenuUI::Relabel() {
    for (Entry& e : entries_) e.button->text = Text(e.button->id);
    if (const std::size_t unread = NewsUI::UnreadCount(history_); unread > 0)
        News.text = FormatComposite("{0} ({1})", {Text("mainMenu.news"), static_cast<long long>(unread)});
}

// Runs on every Controls call, so a button appears as soon as its screen is registered, even if
// that happens after this menu was built.
void MainMenuUI::RefreshButtons() {
    UIHandler& u = Nav();
    for (Entry& e : entries_) e.button->visible = u.Screen(e.screen) != nullptr;
    const std::size_t waiting = history_ ? history_->UnseenFromBefore() : 0;
    // Depends on the loop above having set the news button's visibility: without a news screen
    // there is no banner either.
    NewsBanner.visible = News.visible && waiting > 0;
    if (NewsBanner.visible)
        NewsBanner.text = FormatComposite(Text("mainMenu.newsBanner"), {static_cast<long long>(waiting)});
}

std::vector<Control*> MainMenuUI::Controls() {
    RefreshButtons();
    std::vector<Control*> out;
    out.push_back(&NewsBanner);
    for (Entry& e : entries_) out.push_back(e.button);
    out.push_back(&Scroll);
    return out;
}

// Labels are renewed here but not in Controls, so a changed language or unread count reaches the
// buttons at the next Show.
void MainMenuUI::Show() {
    Relabel();
    RefreshButtons();
    UI::Show();
}

void MainMenuUI::SetScroll(float position) { Scroll.value = std::clamp(position, 0.0f, 1.0f); }

void MainMenuUI::ScrollToTop() { SetScroll(0.0f); }

float MainMenuUI::ScrollPosition() const {
    // The value is a JSON field that may hold something other than a number, which then counts as
    // the top.
    return Scroll.value.is_number() ? Scroll.value.get<float>() : 0.0f;
}

// Glides from the current position to the bottom in 2 seconds, rests for 1 and returns to the top
// in 2. It uses the scheduler without a check, so only AutoScrollMainMenu, which tests for null,
// should start it.
Routine MainMenuUI::ScrollRoutine() {
    auto set = [this](float p) { SetScroll(p); };
    co_await Glide(*scheduler_, ScrollPosition(), 1.0f, 2.0, set);
    co_await WaitRealSeconds{1};
    co_await Glide(*scheduler_, 1.0f, 0.0f, 2.0, set);
    // Marks the scroll as finished, so that neither the destructor nor a new start tries to stop
    // it.
    scroll_ = 0;
}

void MainMenuUI::AutoScrollMainMenu() {
    if (!scheduler_) return;
    // A second start replaces the running scroll; two routines at once would both set the position
    // every frame.
    if (scroll_) scheduler_->Stop(scroll_);
    scroll_ = 0;
    scroll_ = scheduler_->Start(ScrollRoutine());
}

bool MainMenuUI::AutoScrolling() const { return scheduler_ && scroll_ && scheduler_->IsRunning(scroll_); }

}  // namespace ringcraft
