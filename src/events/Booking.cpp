// The booking desk's rules: opponent windows and order, the title chance, the time text, the cost split and
// event names.
#include "events/Booking.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Boxer.h"
#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/UnloackCardList.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

namespace {

std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool HasUpcomingFight(const Boxer& b) { return GameHandler::Instance()->GetFight(b.ID) != nullptr; }

// Rank, ranks and tiers compared as the rules read them: a smaller BoxingLevel is a higher tier.
int Level(BoxingLevel l) { return static_cast<int>(l); }

bool InWindow(int rank, int low, int high) { return rank >= low && rank <= high; }

}  // namespace

std::vector<Boxer*> Booking::Candidates(const Boxer& player, BoxingLevel tier) {
    std::vector<Boxer*> out;
    GameData* data = GameData::Instance();
    GameHandler* gh = GameHandler::Instance();

    const int r = RankHandler::GetRankFromBoxer(player);
    const std::int32_t champ = RankHandler::GetChampId(player.Weight, tier);
    auto qualifies = [&](const Boxer& b) {
        return b.LevelOfBoxer == tier && b.Weight == player.Weight && b.ID != player.ID && !b.IsInjured() &&
               !HasUpcomingFight(b) && b.ID != champ;
    };

    std::vector<Boxer*> same, higher, lower;
    for (auto& [id, authored] : data->boxers) {
        if (authored.Buyable) continue;
        // The live record: a computer boxer's changes are kept on the database's own entry.
        Boxer* b = data->GetBoxer(id, true);
        if (!b || !qualifies(*b)) continue;
        const int own = Level(b->LevelOfBoxer);
        const int mine = Level(player.LevelOfBoxer);
        const int rank = RankHandler::GetRankFromBoxer(*b);
        if (own == mine) {
            if (InWindow(rank, r - kRankDistance, r + kRankDistance)) same.push_back(b);
        } else if (own < mine) {
            if (InWindow(rank, r - kRankDistance + kHigherTierShift, r + kRankDistance + kHigherTierShift))
                higher.push_back(b);
        } else {
            lower.push_back(b);
        }
    }
    out.insert(out.end(), same.begin(), same.end());
    out.insert(out.end(), higher.begin(), higher.end());
    out.insert(out.end(), lower.begin(), lower.end());
    for (Boxer& own : gh->AllOwnedBoxers())
        if (qualifies(own)) out.push_back(&own);
    return out;
}

bool Booking::CanFightChamp(const Boxer& player, BoxingLevel tier) {
    if (tier != player.LevelOfBoxer) return false;
    const int r = RankHandler::GetRankFromBoxer(player);
    if (r != 1 && r != 2) return false;
    return RankHandler::GetChampId(player.Weight, player.LevelOfBoxer) != player.ID;
}

std::vector<Boxer*> Booking::OpponentList(const Boxer& player, BoxingLevel tier) {
    std::vector<Boxer*> candidates = Candidates(player, tier);
    std::vector<std::pair<int, Boxer*>> ranked;
    ranked.reserve(candidates.size());
    for (Boxer* b : candidates) ranked.emplace_back(RankHandler::GetRankFromBoxer(*b), b);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Boxer*> list;
    list.reserve(ranked.size() + 1);
    if (CanFightChamp(player, tier)) {
        const std::int32_t champId = RankHandler::GetChampId(player.Weight, player.LevelOfBoxer);
        Boxer* champ = GameData::Instance()->GetBoxer(champId, true);

        // The champion's injury is not looked at here: a title shot is offered as long as the date is free.
        if (champ && !HasUpcomingFight(*champ) && champ->LevelOfBoxer == tier) list.push_back(champ);
    }
    for (const auto& [rank, b] : ranked) list.push_back(b);
    return list;
}

std::string Booking::TimeText(const TimeSpan& remaining) {
    // Whole hours of the span (the same as its hours component below a day, and never wrapping past one).
    const std::int64_t hours = remaining.Ticks() / kTicksPerHour;
    if (hours >= 1) return CountedText("injury.time.hours", hours) + " ";
    const int minutes = remaining.Minutes();
    if (minutes >= 1) return CountedText("injury.time.minutes", minutes) + " ";
    return LessThanAMinute();
}

FightCostShares Booking::SplitCost(std::int32_t cost, const Boxer& player) {
    const UnloackCardList& cards = GameHandler::Instance()->Cards();
    const MatchMaker& matchMaker = cards.CurrentSelectedMatchMaker();
    const std::int64_t staff = static_cast<std::int64_t>(cards.CurrentSelectedCoach().StartingPay) +
                               cards.CurrentSelectedPhysio().StartingPay +
                               cards.CurrentSelectedPRManager().StartingPay + matchMaker.StartingPay;
    const std::int64_t scheduling = matchMaker.fightScheduling;
    // Worked out in float and rounded halves-to-even, exactly as the cost itself takes it off.
    const std::int64_t m = static_cast<std::int64_t>(std::nearbyint(0.1f * static_cast<float>(scheduling)));
    const std::int64_t boxerPart = static_cast<std::int64_t>(player.StartingPay) +
                                   static_cast<std::int64_t>(std::trunc(0.5f * player.overallStat));
    FightCostShares shares;
    shares.boxerSalaries = Saturate(boxerPart - 10 * m);
    shares.staffSalaries = Saturate(staff - 40 * m);
    // The rest of the cost, so that the three always add up to it.
    shares.fightCosts =
        Saturate(static_cast<std::int64_t>(cost) - shares.boxerSalaries - shares.staffSalaries);
    return shares;
}

std::string Booking::TypedEventName(const std::string& typed) {
    std::string out;
    out.reserve(std::min(typed.size(), kMaxEventNameLength * 4));
    std::size_t characters = 0;
    for (std::size_t i = 0; i < typed.size();) {
        const auto c = static_cast<unsigned char>(typed[i]);
        // Length of this UTF-8 sequence; a stray byte counts as one character on its own.
        std::size_t len = 1;
        if (c >= 0xF0 && c <= 0xF7)
            len = 4;
        else if (c >= 0xE0)
            len = c <= 0xEF ? 3 : 1;
        else if (c >= 0xC0)
            len = 2;
        if (i + len > typed.size()) len = typed.size() - i;
        const bool control = c < 0x20 || c == 0x7F ||
                             (c == 0xC2 && len == 2 && static_cast<unsigned char>(typed[i + 1]) >= 0x80 &&
                              static_cast<unsigned char>(typed[i + 1]) <= 0x9F);
        if (!control) {
            if (characters == kMaxEventNameLength) break;
            out.append(typed, i, len);
            ++characters;
        }
        i += len;
    }
    return out;
}

std::string Booking::CleanEventName(const std::string& typed) {
    std::string name = TypedEventName(typed);
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = name.find_last_not_of(' ');
    return name.substr(first, last - first + 1);
}

}  // namespace ringcraft
