// The cash counter shown on every screen: counts up or down to the new cash over a few seconds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class CashBoxUI : public UI {
  public:
    // Shows the player's cash at once (0 without a game controller). Registers as a live counter.
    CashBoxUI();
    // The registered counter of the navigation controller.
    explicit CashBoxUI(UIHandler& nav);
    // Stops a count still running, so the routine never outlives the counter.
    ~CashBoxUI() override;
    CashBoxUI(const CashBoxUI&) = delete;
    CashBoxUI& operator=(const CashBoxUI&) = delete;

    std::string Name() const override { return "cashBox"; }
    std::vector<Control*> Controls() override { return {&CashText}; }

    // The cash as a plain integer, no grouping.
    Control CashText{"cashBox.cash", ControlKind::Text};

    // Starts counting towards `newAmount` on the game controller's scheduler, so the count goes on while the
    // counter is hidden. A count still running is stopped; the new one starts from the number shown now.
    void UpdateMoney(std::int32_t newAmount);

    // The counting routine itself: from the number shown to `newAmount` within min(|diff| * 0.1, 5) seconds.
    Routine CountMoney(std::int32_t newAmount);

    // The number shown now.
    std::int32_t ShownAmount() const;
    bool Counting() const;

    // Every live counter (the bank tells them all about a new cash).
    static const std::vector<CashBoxUI*>& LiveCounters();
    static void UpdateMoneyAll(std::int32_t newAmount);

    // Shows the amount at once, without counting, as the loaded language writes numbers; the next count
    // starts from it.
    void Show(std::int32_t amount);

  private:
    void Start();
    Scheduler* scheduler_ = nullptr;
    Scheduler::Id routine_ = 0;
    std::int32_t shown_ = 0;
};

}  // namespace ringcraft
