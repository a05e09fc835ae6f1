// The finance screen: three filters over the bank's records, column totals and the profit ribbon.
#include "ui/screens/FinanceMenuUI.h"

#include <fmt/format.h>

#include <cstdlib>

#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/BankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Charts.h"

namespace ringcraft {

namespace {

// "${0}" with the absolute value; widened so the lowest int32 has an absolute value too.
std::string Dollars(std::int32_t value) { return MoneyText(std::llabs(static_cast<long long>(value))); }

// A kind with no case leaves the switch and is labelled with ToString(kind), so a newly added kind
// shows untranslated text until it gets a case here.
std::string RowText(BankTransactionIncoming kind) {
    switch (kind) {
        case BankTransactionIncoming::Sponsorship:
            return Text("finance.sponsorship");
        case BankTransactionIncoming::PrizeMoney:
            return Text("finance.prizemoney");
        case BankTransactionIncoming::Objectives:
            return Text("finance.objectives");
        case BankTransactionIncoming::Investments:
            return Text("finance.investments");
    }
    return ToString(kind);
}

// The outgoing overload, with the same fallback to ToString(kind). Relabel picks between the two
// by the type of the field it passes.
std::string RowText(BankTransactionOutgoing kind) {
    switch (kind) {
        case BankTransactionOutgoing::BoxerSalaries:
            return Text("finance.boxersalaries");
        case BankTransactionOutgoing::staffSalaries:
            return Text("finance.staffsalaries");
        case BankTransactionOutgoing::FightCosts:
            return Text("finance.fightcosts");
        case BankTransactionOutgoing::GymCosts:
            return Text("finance.gymcosts");
        case BankTransactionOutgoing::EquipmentCosts:
            return Text("finance.equipmentcosts");
        case BankTransactionOutgoing::PackCost:
            return Text("finance.packcost");
        case BankTransactionOutgoing::SkipFightTimeCost:
            return Text("finance.skipfighttimecost");
    }
    return ToString(kind);
}

// A column with a row per kind: "finance.<side>.<Kind>" and its ".label", the kind kept in `kindOf`.
template <typename Kind>
FinanceBoxUI Column(bool outgoing, const std::vector<Kind>& kinds, Kind FinanceBoxInformation::*kindOf) {
    const char* side = outgoing ? "outgoing" : "incoming";
    FinanceBoxUI box;
    box.IsOutgoing = outgoing;
    box.TotalAmount = Control(fmt::format("finance.{}.total", side), ControlKind::Text);
    for (Kind kind : kinds) {
        FinanceBoxInformation row;
        // The member pointer lets one template fill either kind field. The row's other kind keeps
        // its default and means nothing, so it must be read only through the direction flag.
        row.*kindOf = kind;
        // The control ids are built from ToString(kind), not from the translated label, so a
        // change of language leaves them as they are.
        row.label = Control(fmt::format("finance.{}.{}.label", side, ToString(kind)), ControlKind::Text);
        row.amountText = Control(fmt::format("finance.{}.{}", side, ToString(kind)), ControlKind::Text);
        box.InformationBoxes.push_back(std::move(row));
    }
    return box;
}

}  // namespace

// Returns the value with its sign while the text loses it: a value of -250 is displayed as 250 but
// still counts as -250 in the column total. isOutgoing must already match the column, since it
// decides which of the two kinds is looked up.
std::int32_t FinanceBoxInformation::UpdateInformation(const BankData& data) {
    std::int32_t value =
        isOutgoing ? data.Outgoing(transactionOutgoingType) : data.Incoming(transactionIncomingType);
    amountText.text = Dollars(value);
    return value;
}

std::int32_t FinanceBoxUI::UpdateInformation(const BankData& data) {
    std::int32_t total = 0;
    for (auto& row : InformationBoxes) {
        // Column() leaves this flag at false, so it has to be copied before the row reads it;
        // otherwise an outgoing row would look up its default incoming kind.
        row.isOutgoing = IsOutgoing;
        // Rows returning -300 and -200 make a total of -500, shown as 500. A plain + on int32
        // would be undefined on overflow.
        total = SaturatingAdd(total, row.UpdateInformation(data));
    }
    TotalAmount.text = Dollars(total);
    return total;
}

// The columns must exist before Relabel, which walks them. No filter is applied here, so the
// amounts, ribbon and chart stay unfilled until Show or one of the filter methods runs. The
// listeners capture this.
FinanceMenuUI::FinanceMenuUI(UIHandler& nav, BankHandler& bank) : UI(nav), bank_(bank) {
    financeBoxes.push_back(
        Column(false, BankData::AllIncoming(), &FinanceBoxInformation::transactionIncomingType));
    financeBoxes.push_back(
        Column(true, BankData::AllOutgoing(), &FinanceBoxInformation::transactionOutgoingType));
    Relabel();

    dailyBtn.AddListener([this] { FilterDailyShow(); });
    weeklyBtn.AddListener([this] { FilterWeeklyShow(); });
    allBtn.AddListener([this] { FilterAllShow(); });
    Nav().RegisterScreen(this);
}

FinanceMenuUI::~FinanceMenuUI() {}

// The pointers reach into the financeBoxes vectors, so adding or removing a column or row can
// leave a list returned earlier dangling.
std::vector<Control*> FinanceMenuUI::Controls() {
    std::vector<Control*> out;
    for (auto& box : financeBoxes) {
        for (auto& row : box.InformationBoxes) {
            out.push_back(&row.label);
            out.push_back(&row.amountText);
        }
        out.push_back(&box.TotalAmount);
    }
    out.push_back(&ribbon);
    out.push_back(&ribbonLabel_);
    out.push_back(&dailyBtn);
    out.push_back(&weeklyBtn);
    out.push_back(&allBtn);
    out.push_back(&chart);
    return out;
}

// Rewrites only the row labels and the filter buttons; the amounts and the ribbon text come from
// ApplyFilter.
void FinanceMenuUI::Relabel() {
    for (auto& box : financeBoxes)
        for (auto& row : box.InformationBoxes)
            row.label.text =
                box.IsOutgoing ? RowText(row.transactionOutgoingType) : RowText(row.transactionIncomingType);
    dailyBtn.text = Text("finance.daily");
    weeklyBtn.text = Text("finance.weekly");
    allBtn.text = Text("finance.all");
}

// Each showing goes back to the daily filter, whichever one was active before, and reads the
// figures anew.
void FinanceMenuUI::Show() {
    UI::Show();
    Relabel();
    FilterDailyShow();
}

BankData FinanceMenuUI::DataForFilter(int filter) {
    switch (filter) {
        case kDaily: {
            // Find gives null when today has no entry; an empty record then stands in, so the rows
            // are still rewritten instead of keeping the previous filter's amounts.
            const BankData* today = bank_.FilterBankData().Find(BankHandler::TodayKey());
            return today ? *today : BankData{};
        }
        case kWeekly:
            return bank_.FilterBankData().SumOfLast(7);
        // Takes kAll and also any number that is not a known filter.
        default:
            return bank_.BankData();
    }
}

// The kept pointer refers to a member of this same object, so a copied screen would point into the
// original; copying is deleted in the class.
Control* FinanceMenuUI::RibbonText() {
    // The ribbon carries one text; looked up once and kept.
    if (!ribbonText_) ribbonText_ = &ribbonLabel_;
    return ribbonText_;
}

// Dollars drops the sign, so the prefix is the text's only sign: -750 gives "-" followed by the
// amount 750. A profit of exactly 0 takes the "-" and badColor branch.
void FinanceMenuUI::SetupRibbon(std::int32_t profit) {
    ribbon.value = profit > 0 ? goodColor : badColor;
    RibbonText()->text = fmt::format("{0} {1}", profit > 0 ? "+" : "-", Dollars(profit));
}

// Every filter change ends up here. One record is fetched once and handed to both columns, so the
// rows, totals and profit all describe the same data.
void FinanceMenuUI::ApplyFilter(int filter) {
    filter_ = filter;
    const BankData data = DataForFilter(filter);
    std::int32_t profit = 0;
    // The columns return signed totals, so adding them is enough: 900 incoming and -650 outgoing
    // leave a profit of 250.
    for (auto& box : financeBoxes) profit = SaturatingAdd(profit, box.UpdateInformation(data));
    profit_ = profit;
    SetupRibbon(profit);
    // The button of the active filter is disabled and the other two enabled; with kWeekly only
    // weeklyBtn cannot be pressed.
    dailyBtn.interactable = filter != kDaily;
    weeklyBtn.interactable = filter != kWeekly;
    allBtn.interactable = filter != kAll;
    // The chart does not depend on the filter: it is given the whole ledger and the current cash
    // each time.
    chart.value = FinanceChart(bank_.FilterBankData(), GameHandler::Instance()->PlayerData().Cash());
}

}  // namespace ringcraft
