// News lines from their stored arguments.
#include "ui/widgets/NewsLines.h"

#include "core/Format.h"
#include "core/GameData.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/EnumText.h"

namespace ringcraft {

namespace {

// Turns stored news items into a line of text and a tone. NewsLine picks a text by the item's kind
// and fills it with arguments read through Str and Int, while NewsTone reads the same arguments to
// answer "good", "bad" or nothing. An absent or wrongly typed argument becomes an empty string or
// 0, so an incomplete item still yields a line. The two functions repeat the rules for rank and
// tier moves, which must be changed together.
std::string Str(const Json& args, const char* key) {
    return args.contains(key) && args[key].is_string() ? args[key].get<std::string>() : std::string();
}

long long Int(const Json& args, const char* key) {
    // The type is checked before get, which throws on a mismatch. A fraction loses its decimals:
    // 2.9 reads as 2.
    return args.contains(key) && args[key].is_number() ? args[key].get<long long>() : 0;
}

// A number outside the enumeration matches no case and reads as a muscle tear.
std::string InjuryText(long long injury) {
    switch (static_cast<Injury>(injury)) {
        case Injury::BrokenHand:
            return Text("text.brokenhand");
        case Injury::BrokenLeg:
            return Text("text.brokenleg");
        case Injury::MuscleTear:
            break;
    }
    return Text("text.muscletear");
}

// An absent rank arrives here as 0 and so also reads as unranked.
std::string RankText(long long rank) { return rank <= 0 ? Text("text.unranked") : NumberText(rank); }

// The name the news kept when the objective was reached (a reached objective can leave the game's list), else
// the one the list has now.
std::string ObjectiveName(const Json& args) {
    // The kept name is a text key, not finished words, so it still goes through Text and follows
    // the language.
    if (const std::string kept = Str(args, "name"); !kept.empty()) return Text(kept);
    const long long id = Int(args, "id");
    for (const auto& objective : GameData::Instance()->AllObjectives())
        if (objective && objective->ID == id) return Text(objective->Name);

    // With no kept name and no such objective in the list, the line shows the bare id.
    return std::to_string(id);
}

}  // namespace

std::string NewsLine(const NewsItem& item) {
    const Json& a = item.args;
    const std::string& k = item.kind;
    if (k == "result") {
        const std::string boxer = Str(a, "boxer"), opponent = Str(a, "opponent");
        switch (static_cast<FightResult>(Int(a, "result"))) {
            case FightResult::Win:
                return FormatComposite(Text("news.result.win"), {boxer, opponent});
            case FightResult::WinKO:
                return FormatComposite(Text("news.result.winko"), {boxer, opponent});
            case FightResult::Lose:
                return FormatComposite(Text("news.result.lose"), {boxer, opponent});
            case FightResult::LoseKO:
                return FormatComposite(Text("news.result.loseko"), {boxer, opponent});
            case FightResult::Waiting:
                break;
        }
        return FormatComposite(Text("news.result.win"), {boxer, opponent});
    }
    if (k == "injury")
        return FormatComposite(Text("news.injury"), {Str(a, "boxer"), InjuryText(Int(a, "injury"))});
    if (k == "recovered") return FormatComposite(Text("news.recovered"), {Str(a, "boxer")});
    if (k == "rank") {
        // From 12 to 8 is up, and so is 0 to 40, since entering the ranking beats being unranked;
        // 8 to 0 is down. An unchanged rank counts as down.
        const long long from = Int(a, "from"), to = Int(a, "to");
        // A smaller number is a better place; unranked (0) is the worst.
        const bool up = to > 0 && (from <= 0 || to < from);
        return FormatComposite(
            Text(up ? "news.rank.up" : "news.rank.down"),
            {Str(a, "boxer"), RankText(from), RankText(to), StoredTierText(Int(a, "tier"))});
    }
    if (k == "tier") {
        // Lower tier numbers are better: from 2 to 1 is up, from 1 to 2 is down, and an equal tier
        // counts as down.
        const bool up = Int(a, "to") < Int(a, "from");  // World is 0
        return FormatComposite(Text(up ? "news.tier.up" : "news.tier.down"),
                               {Str(a, "boxer"), StoredTierText(Int(a, "to"))});
    }
    if (k == "titleWon" || k == "titleLost" || k == "title") {
        // The three kinds differ only in their text; each gets the same four arguments in the same
        // order, so the texts must agree on the positions.
        const char* key = k == "titleWon"    ? "news.title.won"
                          : k == "titleLost" ? "news.title.lost"
                                             : "news.title.other";
        return FormatComposite(Text(key), {Str(a, "champion"), StoredDivisionText(Int(a, "division")),
                                           StoredTierText(Int(a, "tier")), Str(a, "former")});
    }
    if (k == "objective")
        return FormatComposite(Text("news.objective"), {ObjectiveName(a), MoneyText(Int(a, "reward"))});
    if (k == "money")
        return FormatComposite(Text("news.money"), {MoneyText(Int(a, "in")), MoneyText(Int(a, "out"))});
    // An unknown kind shows its own name rather than an empty line.
    return k;
}

std::string NewsTone(const NewsItem& item) {
    const std::string& k = item.kind;
    if (k == "result") {
        const auto r = static_cast<FightResult>(Int(item.args, "result"));
        return r == FightResult::Win || r == FightResult::WinKO ? "good" : "bad";
    }
    if (k == "injury" || k == "titleLost") return "bad";
    if (k == "recovered" || k == "titleWon" || k == "objective") return "good";
    // Same test as in NewsLine, so "good" goes with the text for moving up.
    if (k == "tier") return Int(item.args, "to") < Int(item.args, "from") ? "good" : "bad";
    if (k == "rank") {
        const long long from = Int(item.args, "from"), to = Int(item.args, "to");
        // From 8 to 0 is "bad": without the check that the new rank is above 0, falling out of the
        // ranking would pass as a smaller, better number.
        return to > 0 && (from <= 0 || to < from) ? "good" : "bad";
    }
    // Money, a plain "title" and unknown kinds carry no tone.
    return "";
}

}  // namespace ringcraft
