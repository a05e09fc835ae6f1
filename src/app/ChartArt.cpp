// A small chart drawn with ImGui's draw list: plain lines and rectangles, cheap for the software renderer.
#include "app/ChartArt.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Widgets.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

namespace {

// Turns a chart value in Json into shapes on the current ImGui window's draw list. LineChart first
// measures the range of two axes over their series, then maps day indexes and figures to pixels
// and draws from back to front: marks, the series in their given order, then rivals' names, dates
// and the legend. The range pass has to finish before anything is mapped, since series on the same
// axis share its scale. Nothing is kept between calls.
constexpr ImU32 kRank = IM_COL32(0x5A, 0xA8, 0xF0, 0xFF);
constexpr ImU32 kRival = IM_COL32(0x8A, 0x90, 0xA2, 0x90);

struct Axis {
    double lo = 0, hi = 1;
    bool inverted = false;
    bool log = false;
    // On a log axis values below 1 count as 1, which keeps log10 at zero or above: with lo 1 and
    // hi 1000, 10 maps to (1 - 0) / (3 - 0), a third of the way up. A range without height gives
    // 0.5, the middle, instead of a division by zero. On an inverted axis the lowest value comes
    // out at the top.
    double Map(double v) const {  // 0 at the bottom, 1 at the top
        double a = log ? std::log10(std::max(v, 1.0)) : v;
        double l = log ? std::log10(std::max(lo, 1.0)) : lo, h = log ? std::log10(std::max(hi, 1.0)) : hi;
        double t = h > l ? (a - l) / (h - l) : 0.5;
        return inverted ? 1.0 - t : t;
    }
};

ImU32 SeriesColor(const std::string& id) {
    if (id == "in") return palette::Good;
    if (id == "out") return palette::Bad;
    if (id == "rank") return kRank;
    if (id == "rival") return kRival;
    return palette::Accent;
}

// "dd-MM-yyyy" as day and month in the language's order and marks ("dd/MM").
std::string ShortDay(const std::string& key) { return DayText(key, "format.daymonth", "dd/MM"); }

// Rounds first, so a rank of 0.4 becomes 0 and shows as "-", like any rank not above zero; 3 shows
// as "#3".
std::string Figure(const std::string& id, double v) {
    const long long n = std::llround(v);
    if (id == "cash" || id == "in" || id == "out") return MoneyText(n);
    if (id == "rank") return n <= 0 ? "-" : "#" + std::to_string(n);
    return NumberText(n);
}

}  // namespace

void LineChart(const Json& value, float width, float height) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 q(p.x + width, p.y + height);
    RoundFill(dl, p, q, palette::Panel, 10);
    const std::string title = value.is_object() ? value.value("title", std::string()) : std::string();
    FittedText(dl, ImVec2(p.x + 10, p.y + 4), ImVec2(q.x - 10, p.y + 30), title, palette::TextDim, 0.9f);
    // The references below may bind to this list, so it has to live as long as they do.
    const Json empty = Json::array();
    const Json& labels = value.is_object() && value.contains("labels") ? value["labels"] : empty;
    const Json& series = value.is_object() && value.contains("series") ? value["series"] : empty;
    const std::size_t n = labels.is_array() ? labels.size() : 0;
    // A line needs two days; a single day is drawn as its figures only.
    const ImVec2 a(p.x + 14, p.y + 44), b(q.x - 14, q.y - 50);
    // A value that is not an object ends up here too, because its labels are empty. The
    // value.value calls further down rely on that, as they throw on anything but an object.
    if (n == 0) {
        FittedText(dl, a, b, value.is_object() ? value.value("empty", std::string()) : std::string(),
                   palette::TextDim, 0.9f);
        ImGui::Dummy(ImVec2(width, height + 8));
        return;
    }
    const bool log = value.value("log", false);
    // Each axis's range over its series.
    Axis axes[2];
    bool seen[2] = {false, false};
    for (const Json& s : series) {
        const int ax = std::clamp(s.value("axis", 0), 0, 1);
        axes[ax].inverted = s.value("inverted", false);
        axes[ax].log = log;
        for (const Json& v : s["values"]) {
            if (!v.is_number()) continue;
            const double d = v.get<double>();
            // The first number replaces the default 0 to 1 range; otherwise figures of 40 to 55
            // would be scaled from 0. An axis without a number keeps the default.
            if (!seen[ax]) axes[ax].lo = axes[ax].hi = d;
            axes[ax].lo = std::min(axes[ax].lo, d);
            axes[ax].hi = std::max(axes[ax].hi, d);
            seen[ax] = true;
        }
        // Bars stand on zero.
        if (s.value("style", std::string()) == "bars") axes[ax].lo = std::min(axes[ax].lo, 0.0);
    }
    const float step = n > 1 ? (b.x - a.x) / static_cast<float>(n - 1) : 0.0f;
    // A lone day has no step and sits in the middle; five days over 200 pixels stand 50 apart, the
    // first and last on the edges.
    auto X = [&](std::size_t i) { return n > 1 ? a.x + step * static_cast<float>(i) : (a.x + b.x) / 2; };
    auto Y = [&](const Axis& ax, double v) { return b.y - static_cast<float>(ax.Map(v)) * (b.y - a.y); };
    dl->AddLine(ImVec2(a.x, b.y), ImVec2(b.x, b.y), palette::PanelHigh, 1.0f);
    // Marks (tier changes) first, under the lines.
    if (value.contains("marks"))
        for (const Json& m : value["marks"]) {
            const std::size_t at = m.value("at", std::size_t{0});
            if (at >= n) continue;
            const float x = X(at);
            dl->AddLine(ImVec2(x, a.y), ImVec2(x, b.y), palette::PanelHigh, 2.0f);
            FittedText(dl, ImVec2(x - 60, a.y - 2), ImVec2(x + 60, a.y + 16), m.value("text", std::string()),
                       palette::Accent, 0.75f);
        }
    // Bars of one axis side by side within a day.
    int barCount = 0;
    for (const Json& s : series) barCount += s.value("style", std::string()) == "bars";
    // The bars of a day fill 70% of its step: with a step of 20 and two bar series the slot is 14
    // and each bar 7 wide, the first starting 7 left of the day and the second on it.
    const float slot = n > 1 ? step * 0.7f : (b.x - a.x) * 0.2f;
    const float barW = barCount > 0 ? std::max(1.0f, slot / static_cast<float>(barCount)) : 0.0f;
    int barIndex = 0;
    bool rivalsDrawn = false;
    std::vector<std::pair<float, std::string>> levels;  // a rival's line height and name
    for (const Json& s : series) {
        const std::string style = s.value("style", std::string("line"));
        const std::string id = s.value("id", std::string());
        const Axis& ax = axes[std::clamp(s.value("axis", 0), 0, 1)];
        const ImU32 color = SeriesColor(id);
        const Json& v = s["values"];
        if (style == "bars") {
            const float zero = Y(ax, 0.0);
            for (std::size_t i = 0; i < v.size() && i < n; ++i) {
                if (!v[i].is_number()) continue;
                const float x0 = X(i) - slot / 2 + barW * static_cast<float>(barIndex);
                const float y = Y(ax, v[i].get<double>());
                // Bars under half a pixel are left out. The two heights are put in order because a
                // figure below zero hangs under the zero line, and the colour keeps its hue but
                // takes alpha 0xB0.
                if (std::fabs(y - zero) >= 0.5f)
                    dl->AddRectFilled(ImVec2(x0, std::min(y, zero)), ImVec2(x0 + barW - 1, std::max(y, zero)),
                                      (color & 0x00FFFFFF) | 0xB0000000);
            }
            ++barIndex;
            continue;
        }
        if (style == "level") {
            // A rival's level runs across the whole chart; the names go on after the lines, apart.
            rivalsDrawn = true;
            if (v.empty() || !v.back().is_number()) continue;
            const float y = Y(ax, v.back().get<double>());
            dl->AddLine(ImVec2(a.x, y), ImVec2(b.x, y), color, 1.0f);
            levels.push_back({y, s.value("label", std::string())});
            continue;
        }
        const float thick = 2.5f;
        // A segment needs numbers at both ends, so a missing day leaves a gap: 3, null, 5, 6 draws
        // only 5 to 6. Writing i + 1 < size avoids the wrap that size - 1 would have on an empty
        // list.
        for (std::size_t i = 0; i + 1 < v.size() && i + 1 < n; ++i)
            if (v[i].is_number() && v[i + 1].is_number())
                dl->AddLine(ImVec2(X(i), Y(ax, v[i].get<double>())),
                            ImVec2(X(i + 1), Y(ax, v[i + 1].get<double>())), color, thick);
        if (style == "line" && !v.empty() && v.back().is_number()) {
            const float y = Y(ax, v.back().get<double>());
            dl->AddCircleFilled(ImVec2(X(std::min(v.size(), n) - 1), y), 4.0f, color, 12);
        }
    }
    // Rivals close together would write their names over each other: each name sits just above its line
    // unless that is too near the name above, and the column stays inside the chart.
    if (!levels.empty()) {
        // Pairs sort by height first, so the topmost line leads; both passes below depend on that
        // order.
        std::sort(levels.begin(), levels.end());
        const float gap = ImGui::GetFontSize() * 0.7f + 2.0f;
        // The first pass pushes names down until they are a gap apart, the second pushes them back
        // up from the bottom edge. With a gap of 16, a bottom of 110 and lines at 100 and 105, the
        // first gives 100 and 116, the second 110 and then 94.
        std::vector<float> at(levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i)
            at[i] = std::max(levels[i].first, i > 0 ? at[i - 1] + gap : a.y + gap);
        for (std::size_t i = levels.size(); i-- > 0;)
            at[i] = std::min(at[i], i + 1 < levels.size() ? at[i + 1] - gap : b.y);
        for (std::size_t i = 0; i < levels.size(); ++i)
            FittedText(dl, ImVec2(a.x, at[i] - gap), ImVec2(a.x + (b.x - a.x) * 0.45f, at[i]),
                       levels[i].second, palette::TextDim, 0.7f);
    }
    // The first and last day under the axis.
    FittedText(dl, ImVec2(a.x - 4, b.y + 2), ImVec2(a.x + 60, b.y + 18),
               ShortDay(labels[0].get<std::string>()), palette::TextDim, 0.7f);
    if (n > 1)
        FittedText(dl, ImVec2(b.x - 60, b.y + 2), ImVec2(b.x + 4, b.y + 18),
                   ShortDay(labels[n - 1].get<std::string>()), palette::TextDim, 0.7f);
    // The legend: each own series with its newest figure; the rivals once.
    std::vector<std::pair<std::string, ImU32>> legend;
    for (const Json& s : series) {
        const std::string id = s.value("id", std::string());
        if (id == "rival") continue;
        const Json& v = s["values"];
        std::string text = s.value("label", std::string());
        if (!v.empty()) text += "  " + (v.back().is_number() ? Figure(id, v.back().get<double>()) : "-");
        legend.push_back({text, SeriesColor(id)});
    }
    if (rivalsDrawn) legend.push_back({value.value("rivalsLabel", std::string()), kRival});
    const float cell = (q.x - p.x - 20) / static_cast<float>(std::max<std::size_t>(legend.size(), 1));
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const float x = p.x + 10 + cell * static_cast<float>(i);
        // Full alpha is forced here because kRival is translucent and would make a faint swatch.
        dl->AddRectFilled(ImVec2(x, q.y - 24), ImVec2(x + 10, q.y - 14), legend[i].second | 0xFF000000);
        FittedText(dl, ImVec2(x + 14, q.y - 30), ImVec2(x + cell - 4, q.y - 8), legend[i].first,
                   palette::Text, 0.75f);
    }
    // Draw list calls do not move ImGui's cursor; the dummy item reserves the chart's space plus 8
    // units for what follows.
    ImGui::Dummy(ImVec2(width, height + 8));
}

}  // namespace ringcraft
