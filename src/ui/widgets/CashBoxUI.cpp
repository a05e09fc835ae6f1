// The cash counter and its counting routine.
#include "ui/widgets/CashBoxUI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/GameHandler.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

namespace {

std::vector<CashBoxUI*>& Live() {
    static std::vector<CashBoxUI*> live;
    return live;
}

// As the loaded language writes whole numbers: English keeps the plain digits.
std::string CashToText(std::int32_t cash) { return NumberText(cash); }

}  // namespace

CashBoxUI::CashBoxUI() { Start(); }

CashBoxUI::CashBoxUI(UIHandler& nav) : UI(nav) { Start(); }

void CashBoxUI::Start() {
    Show(GameHandler::Instance()->PlayerData().Cash());
    Live().push_back(this);
}

CashBoxUI::~CashBoxUI() {
    if (scheduler_ && routine_) scheduler_->Stop(routine_);
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

const std::vector<CashBoxUI*>& CashBoxUI::LiveCounters() { return Live(); }

void CashBoxUI::UpdateMoneyAll(std::int32_t newAmount) {
    // A copy: a counter may go away while another one starts its count.
    auto live = Live();
    for (CashBoxUI* c : live) c->UpdateMoney(newAmount);
}

std::int32_t CashBoxUI::ShownAmount() const { return shown_; }

void CashBoxUI::Show(std::int32_t amount) {
    shown_ = amount;
    CashText.text = CashToText(amount);
}

bool CashBoxUI::Counting() const { return scheduler_ && routine_ && scheduler_->IsRunning(routine_); }

void CashBoxUI::UpdateMoney(std::int32_t newAmount) {
    GameHandler* g = GameHandler::Instance();

    // The earlier count is stopped so the counter always ends on the cash of the last transaction.
    if (scheduler_ && routine_) scheduler_->Stop(routine_);
    scheduler_ = &g->GetScheduler();
    routine_ = scheduler_->Start(CountMoney(newAmount));
}

Routine CashBoxUI::CountMoney(std::int32_t newAmount) {
    const std::int32_t start = ShownAmount();
    const double diff = static_cast<double>(newAmount) - start;
    const double duration = std::min(std::abs(diff) * 0.1, 5.0);
    Scheduler* s = scheduler_;
    const double startTime = s->GameTime();
    std::int32_t shown = start;
    while (shown != newAmount) {
        co_await NextFrame{};
        const double elapsed = s->GameTime() - startTime;
        const double t = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0;
        // Exactly the target at the end, whatever the rounding of large amounts.
        shown = t >= 1.0 ? newAmount : static_cast<std::int32_t>(std::nearbyint(start + diff * t));
        Show(shown);
    }
}

}  // namespace ringcraft
