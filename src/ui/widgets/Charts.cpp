// Chart series from the saved history.
#include "ui/widgets/Charts.h"

#include <algorithm>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/BankHandler.h"
#include "history/CareerHistory.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/EnumText.h"

namespace ringcraft {

namespace {

// `style`: "line", "bars" or "level" (a rival's flat line); series of one `axis` share a scale; an inverted
// axis has its smallest value on top (rank 1 is the best).
Json Series(const char* id, const std::string& label, const std::vector<double>& values, const char* style,
            int axis, bool inverted = false) {
    Json s{{"id", id}, {"label", label}, {"values", values}, {"style", style}, {"axis", axis}};
    if (inverted) s["inverted"] = true;
    return s;
}

Json Chart(const char* titleKey, const std::vector<std::string>& labels, Json series, Json marks) {
    return Json{{"title", Text(titleKey)},
                {"labels", labels},
                {"series", std::move(series)},
                {"marks", std::move(marks)},
                {"empty", Text("chart.empty")}};
}

// The samples to draw: the newest saved days (the history samples every frame that saved, so the last is
// today's).
std::vector<CareerSample> Days(const CareerHistory* history) {
    std::vector<CareerSample> days;
    if (history) days.assign(history->Days().begin(), history->Days().end());
    // Today from the live state: a history that could not be read, or one not sampled yet today, still
    // shows where the career stands. The rank is read only when the rankings are loaded already (reading
    // them would load and write them); else the last known rank stands.
    const PlayerData& p = GameHandler::Instance()->PlayerData();
    CareerSample today;
    today.day = BankHandler::TodayKey();
    today.cash = p.Cash();
    today.promoterFollowers = p.OwnPromoter().followers;
    for (const Boxer& b : p.Boxers()) {
        HistoryBoxer h{
            b.ID, b.FirstName + " " + b.LastName, b.followers, 0, b.LevelOfBoxer, b.IsInjured(), b.CurInjury};
        if (RankHandler::IsLoaded()) {
            const std::int32_t rank = RankHandler::GetRankFromBoxer(b);
            h.rank = rank > RankHandler::AmountOfRanksInDivision(b.Weight, b.LevelOfBoxer) ? 0 : rank;
        } else if (!days.empty()) {
            for (const HistoryBoxer& o : days.back().boxers)
                if (o.id == b.ID) h.rank = o.rank;
        }
        today.boxers.push_back(std::move(h));
    }
    if (!days.empty() && days.back().day == today.day)
        days.back() = std::move(today);
    else if (!days.empty() || !p.Boxers().empty())
        days.push_back(std::move(today));
    if (days.size() > kChartDays)
        days.erase(days.begin(), days.end() - static_cast<std::ptrdiff_t>(kChartDays));
    return days;
}

}  // namespace

Json FinanceChart(const FilterBankData& ledger, std::int32_t cashNow) {
    struct Day {
        std::string key;
        double in = 0, out = 0, net = 0;
    };
    std::vector<Day> days;
    for (const auto& [key, data] : ledger.FilterBankTransactions) {
        if (key == FilterBankData::kPlaceholderKey) continue;
        Day d{key};
        for (BankTransactionIncoming k : BankData::AllIncoming()) d.in += data.Incoming(k);
        for (BankTransactionOutgoing k : BankData::AllOutgoing()) d.out -= data.Outgoing(k);
        d.net = d.in - d.out;
        days.push_back(std::move(d));
    }
    // In the order of the calendar, whatever order the days were first booked in.
    auto order = [](const std::string& key) {
        return key.size() == 10 ? key.substr(6, 4) + key.substr(3, 2) + key.substr(0, 2) : key;
    };
    std::stable_sort(days.begin(), days.end(),
                     [&](const Day& x, const Day& y) { return order(x.key) < order(y.key); });
    // Each day's closing cash: today's, less what the later days brought.
    std::vector<double> cash(days.size());
    double running = cashNow;
    for (std::size_t i = days.size(); i-- > 0;) {
        cash[i] = running;
        running -= days[i].net;
    }
    const std::size_t from = days.size() > kChartDays ? days.size() - kChartDays : 0;
    std::vector<std::string> labels;
    std::vector<double> c, in, out;
    for (std::size_t i = from; i < days.size(); ++i) {
        labels.push_back(days[i].key);
        c.push_back(cash[i]);
        in.push_back(days[i].in);
        out.push_back(days[i].out);
    }
    Json series = Json::array({Series("cash", Text("chart.cash"), c, "line", 0),
                               Series("in", Text("chart.incoming"), in, "bars", 1),
                               Series("out", Text("chart.outgoing"), out, "bars", 1)});
    return Chart("chart.finance.title", labels, std::move(series), Json::array());
}

Json BoxerChart(const CareerHistory* history, std::int32_t boxerId) {
    std::vector<std::string> labels;
    std::vector<double> followers, rank;
    Json marks = Json::array();
    bool haveTier = false;
    BoxingLevel lastTier = BoxingLevel::Domestic;
    auto add = [&](const std::string& day, std::int32_t f, std::int32_t r, BoxingLevel tier) {
        if (haveTier && tier != lastTier)
            marks.push_back(Json{{"at", labels.size()},
                                 {"text", StoredTierText(static_cast<long long>(tier))},
                                 {"tier", ToString(tier)}});
        haveTier = true;
        lastTier = tier;
        labels.push_back(day);
        followers.push_back(f);
        rank.push_back(r);
    };
    for (const CareerSample& d : Days(history))
        for (const HistoryBoxer& b : d.boxers)
            if (b.id == boxerId) add(d.day, b.followers, b.rank, b.tier);
    Json rankSeries = Series("rank", Text("chart.rank"), rank, "line", 1, true);
    // An unranked day has no place on the rank line.
    for (Json& v : rankSeries["values"])
        if (v.get<double>() <= 0) v = nullptr;
    Json series =
        Json::array({Series("followers", Text("chart.followers"), followers, "line", 0), rankSeries});
    return Chart("chart.boxer.title", labels, std::move(series), std::move(marks));
}

Json PromoterChart(const CareerHistory* history) {
    std::vector<std::string> labels;
    std::vector<double> mine;
    for (const CareerSample& d : Days(history)) {
        labels.push_back(d.day);
        mine.push_back(d.promoterFollowers);
    }
    GameHandler* gh = GameHandler::Instance();
    Json series = Json::array();
    series.push_back(Series("player", gh->PlayerData().PlayerName(), mine, "line", 0));
    // The rivals of the league table (the last authored promoter is not in it), level at their followers.
    const auto& authored = gh->DefaultGameDataSo().Promoters;
    for (std::size_t i = 0; i + 1 < authored.size(); ++i) {
        const Promoter& p = authored[i].Promoter;
        series.push_back(Series("rival", p.FirstName + " " + p.LastName,
                                std::vector<double>(labels.size(), static_cast<double>(p.followers)), "level",
                                0));
    }

    Json chart = Chart("chart.promoters.title", labels, std::move(series), Json::array());
    // The rivals' followers run from thousands to millions: a log scale keeps every line in sight.
    chart["log"] = true;
    chart["rivalsLabel"] = Text("chart.rivals");
    return chart;
}

}  // namespace ringcraft
