// The charts' series, built from the bank's ledger and the career history, as the value of a chart control:
// {"title", "labels": [day keys], "series": [{"id", "label", "values", "inverted"}], "marks": [{"at",
// "text"}], "empty"} ("empty" is the text shown while there is nothing to draw).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "economy/BankData.h"
#include "persistence/Json.h"

namespace ringcraft {

class CareerHistory;

// At most this many days are drawn; the newest stay.
constexpr std::size_t kChartDays = 30;

// Cash at the end of each ledger day (worked back from today's cash), with that day's money in and out.
Json FinanceChart(const FilterBankData& ledger, std::int32_t cashNow);
// One boxer's followers and rank per day, today's state last; the days where the boxer's tier changed are
// marked with the new tier's name.
Json BoxerChart(const CareerHistory* history, std::int32_t boxerId);
// The player's followers per day beside each rival promoter's.
Json PromoterChart(const CareerHistory* history);

}  // namespace ringcraft
