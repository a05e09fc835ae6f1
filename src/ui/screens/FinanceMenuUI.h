// The finance screen: totals per kind for today, the last seven recorded days or all time, and the profit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "economy/BankData.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class BankHandler;

// One row: a kind of each direction; the column decides which one counts.
class FinanceBoxInformation {
  public:
    BankTransactionOutgoing transactionOutgoingType = BankTransactionOutgoing::BoxerSalaries;
    BankTransactionIncoming transactionIncomingType = BankTransactionIncoming::Sponsorship;
    bool isOutgoing = false;  // set by the column before every update
    Control label;
    Control amountText;

    // The row's signed value in `data`, shown as "${0}" with its absolute value.
    std::int32_t UpdateInformation(const BankData& data);
};

// One column of rows with its total.
class FinanceBoxUI {
  public:
    bool IsOutgoing = false;
    std::vector<FinanceBoxInformation> InformationBoxes;
    Control TotalAmount;

    // Updates every row from `data` and returns the column's signed total.
    std::int32_t UpdateInformation(const BankData& data);
};

class FinanceMenuUI : public UI {
  public:
    // Filters: 0 today, 1 the last seven ledger entries, 2 all time.
    static constexpr int kDaily = 0;
    static constexpr int kWeekly = 1;
    static constexpr int kAll = 2;

    // The standard layout: one incoming column with a row per incoming kind, one outgoing column with a
    // row per outgoing kind.
    // Registers with the navigation controller as its finance screen.
    FinanceMenuUI(UIHandler& nav, BankHandler& bank);
    ~FinanceMenuUI() override;
    FinanceMenuUI(const FinanceMenuUI&) = delete;
    FinanceMenuUI& operator=(const FinanceMenuUI&) = delete;

    std::string Name() const override { return "financeMenu"; }
    std::vector<Control*> Controls() override;

    // Showing relabels the rows and filters in the current language and applies the daily filter.
    void Show() override;

    void FilterDailyShow() { ApplyFilter(kDaily); }
    void FilterWeeklyShow() { ApplyFilter(kWeekly); }
    void FilterAllShow() { ApplyFilter(kAll); }

    // The record a filter shows: today's entry (all zero when none), the sum of the last seven entries, or
    // the all-time totals.
    BankData DataForFilter(int filter);

    // Ribbon colour and "{0} ${1}" text from the profit: "+" and goodColor above 0, else "-" and badColor.
    void SetupRibbon(std::int32_t profit);

    std::vector<FinanceBoxUI> financeBoxes;
    std::string goodColor = "#4CB848FF";
    std::string badColor = "#D7263DFF";
    // The ribbon picture; its value is the colour it takes.
    Control ribbon{"finance.ribbon", ControlKind::Image};
    Control dailyBtn{"finance.daily", ControlKind::Button};
    Control weeklyBtn{"finance.weekly", ControlKind::Button};
    Control allBtn{"finance.all", ControlKind::Button};
    // Cash and the money in and out per day, from the ledger.
    Control chart{"finance.chart", ControlKind::Chart};

    // The profit of the last filter applied.
    std::int32_t Profit() const { return profit_; }
    int CurrentFilter() const { return filter_; }
    // The ribbon's text, found once inside the ribbon and kept.
    Control* RibbonText();

  private:
    BankHandler& bank_;

    void Relabel();
    void ApplyFilter(int filter);

    Control ribbonLabel_{"finance.ribbon.text", ControlKind::Text};
    Control* ribbonText_ = nullptr;
    std::int32_t profit_ = 0;
    int filter_ = kDaily;
};

}  // namespace ringcraft
