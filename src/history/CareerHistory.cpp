// Samples of the career and the news between them.
#include "history/CareerHistory.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Boxer.h"
#include "core/DateTime.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/BankData.h"
#include "economy/BankHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "rankings/RankData.h"
#include "rankings/RankHandler.h"

namespace ringcraft {

namespace {

// A sample at least this often while the game runs, so an injury that heals on its own is seen.
constexpr std::int64_t kTickSeconds = 60;

std::string BoxerName(const Boxer& b) { return b.FirstName + " " + b.LastName; }

// Gives an empty string when no boxer is found for the id, so news can hold a blank name instead
// of failing the sample.
std::string NameOf(std::int32_t id) {
    Boxer* b = GameData::Instance()->GetBoxer(id, true);
    return b ? BoxerName(*b) : std::string();
}

// Looks at the player's roster as it is now, not as it was when the fight or title change
// happened.
bool Owned(std::int32_t id) {
    for (const Boxer& b : GameHandler::Instance()->PlayerData().Boxers())
        if (b.ID == id) return true;
    return false;
}

template <typename E>
E EnumFrom(const Json& j, const char* key, E fallback) {
    // The fallback covers a missing key and a value that is not an integer. An integer is cast as
    // it stands, without a check against the enum's values.
    return j.contains(key) && j[key].is_number_integer() ? static_cast<E>(j[key].get<std::int32_t>())
                                                         : fallback;
}

}  // namespace

// The position in this array is the key of CareerSample::champions, in memory and in the history
// file. Four levels follow each division, so index 0 is Cruiser World, 5 is Light Continental and
// 19 is Heavy Domestic. Another order would pin saved champions to the wrong titles.
const std::array<std::pair<WeightDivision, BoxingLevel>, 20>& CareerHistory::TitleTables() {
    static const auto tables = [] {
        std::array<std::pair<WeightDivision, BoxingLevel>, 20> t{};
        std::size_t i = 0;
        for (WeightDivision d : {WeightDivision::Cruiser, WeightDivision::Light, WeightDivision::Welter,
                                 WeightDivision::Middle, WeightDivision::Heavy})
            for (BoxingLevel l :
                 {BoxingLevel::World, BoxingLevel::Continental, BoxingLevel::National, BoxingLevel::Domestic})
                t[i++] = {d, l};
        return t;
    }();
    return tables;
}

// Enums are stored as their numbers, so renumbering BoxingLevel or Injury changes the meaning of
// existing files.
Json ToJson(const CareerSample& s) {
    Json boxers = Json::array();
    for (const HistoryBoxer& b : s.boxers)
        boxers.push_back(Json{{"id", b.id},
                              {"name", b.name},
                              {"followers", b.followers},
                              {"rank", b.rank},
                              {"tier", static_cast<std::int32_t>(b.tier)},
                              {"injured", b.injured},
                              {"injury", static_cast<std::int32_t>(b.injury)}});
    return Json{{"day", s.day},
                {"cash", s.cash},
                {"promoterFollowers", s.promoterFollowers},
                {"boxers", boxers},
                {"champions", s.champions},
                {"pastFights", s.pastFights},
                {"unlockedObjectives", s.unlockedObjectives}};
}

// A missing key takes its default, so a sample with fewer fields still loads. A wrong type under a
// key read with value(), such as text for "cash", throws, and Load then drops the whole history.
CareerSample SampleFromJson(const Json& j) {
    CareerSample s;
    s.day = j.value("day", std::string());
    s.cash = j.value("cash", 0);
    s.promoterFollowers = j.value("promoterFollowers", 0);
    if (j.contains("boxers") && j["boxers"].is_array())
        for (const Json& b : j["boxers"]) {
            HistoryBoxer h;
            h.id = b.value("id", 0);
            h.name = b.value("name", std::string());
            h.followers = b.value("followers", 0);
            h.rank = b.value("rank", 0);
            h.tier = EnumFrom(b, "tier", BoxingLevel::Domestic);
            h.injured = b.value("injured", false);
            h.injury = EnumFrom(b, "injury", Injury::MuscleTear);
            s.boxers.push_back(std::move(h));
        }
    // Filled first, so a short list or an entry that is not an integer leaves NoChampion in its
    // slot, which Compare passes over.
    s.champions.fill(RankData::NoChampion);
    if (j.contains("champions") && j["champions"].is_array())
        for (std::size_t i = 0; i < s.champions.size() && i < j["champions"].size(); ++i)
            if (j["champions"][i].is_number_integer()) s.champions[i] = j["champions"][i].get<std::int32_t>();
    s.pastFights = j.value("pastFights", 0);
    if (j.contains("unlockedObjectives") && j["unlockedObjectives"].is_array())
        for (const Json& id : j["unlockedObjectives"])
            if (id.is_number_integer()) s.unlockedObjectives.push_back(id.get<std::int32_t>());
    return s;
}

CareerHistory::CareerHistory(FileStore& files, std::string dataDir) : files_(files) {
    while (!dataDir.empty() && dataDir.back() == '/') dataDir.pop_back();
    // With the trailing slashes gone, "saves/" and "saves" both give
    // "saves/CareerHistory/history.json".
    path_ = dataDir + "/CareerHistory/history.json";
}

CareerHistory::~CareerHistory() = default;

// Replaces everything in memory with the file's content, or with an empty history if any part of
// it fails to parse. It then notes where the news of earlier runs ends.
void CareerHistory::Load() {
    days_.clear();
    news_.clear();
    hasLast_ = false;
    nextSeq_ = 1;
    seen_ = 0;
    std::string error;
    // With no file the error stays empty, so a first start falls through both branches below
    // without a log line.
    std::optional<std::string> text =
        files_.FileExists(path_) ? files_.ReadFile(path_, &error) : std::nullopt;
    if (text) {
        std::optional<Json> j = ParseJson(*text, &error);
        try {
            if (!j || !j->is_object()) throw std::runtime_error(error.empty() ? "not an object" : error);
            // at() throws when "days" or "news" is absent, so a file lacking either list is
            // rejected as a whole.
            for (const Json& d : j->at("days")) days_.push_back(SampleFromJson(d));
            for (const Json& n : j->at("news")) {
                NewsItem item;
                item.seq = n.at("seq").get<std::int64_t>();
                item.day = n.value("day", std::string());
                item.kind = n.at("kind").get<std::string>();
                item.args = n.value("args", Json::object());
                // Numbering goes on above the highest number read: items 4 and 5 make the next one
                // 6.
                nextSeq_ = std::max(nextSeq_, item.seq + 1);
                news_.push_back(std::move(item));
            }
            seen_ = j->value("seen", std::int64_t{0});
            // Without a last sample, the next one only sets the baseline and produces no news.
            if (j->contains("last") && j->at("last").is_object()) {
                last_ = SampleFromJson(j->at("last"));
                hasLast_ = true;
            }
        } catch (const std::exception& e) {
            // Only the charts and the news lose their past; the file is written anew with the next sample.
            Log::InfoF("The career history {} could not be read ({}); it starts again", path_, e.what());
            // The loops above may have filled part of the lists before the throw, so every field
            // is set back.
            days_.clear();
            news_.clear();
            hasLast_ = false;
            nextSeq_ = 1;
            seen_ = 0;
        }
    } else if (!error.empty() && files_.FileExists(path_)) {
        Log::InfoF("The career history {} could not be read ({}); it starts again", path_, error);
    }
    seenAtStart_ = seen_;
    // Items numbered above this were added in the current run; UnseenFromBefore relies on that
    // border.
    newestAtStart_ = news_.empty() ? 0 : news_.back().seq;
}

// With seen_ at 3, newestAtStart_ at 6 and item 7 added in this run, the items 4 to 6 count and
// the result is 3. After MarkSeen it is 0.
std::size_t CareerHistory::UnseenFromBefore() const {
    std::size_t n = 0;
    for (const NewsItem& item : news_)
        if (item.seq > seen_ && item.seq <= newestAtStart_) ++n;
    return n;
}

// Take reads the ranks and the player data, so nothing is sampled until the database is built, the
// ranks are loaded and the gate for the player data is open.
bool CareerHistory::Ready() const {
    if (!GameData::Built() || !RankHandler::IsLoaded()) return false;
    return SerializationHandler::GateOpen(SerializationHandler::playerDataLocation());
}

void CareerHistory::Tick() {
    const std::uint64_t written = files_.Stats().filesWritten;
    const std::int64_t now = DateTime::UtcNow().Ticks();
    // Goes on at once when the store's count of written files has changed, otherwise only after 60
    // seconds. If the history's own write moves that count, the extra sample finds nothing new and
    // writes nothing, so the two do not keep each other going.
    if (written == filesSeen_ && now - lastTickTicks_ < kTickSeconds * kTicksPerSecond) return;
    filesSeen_ = written;
    lastTickTicks_ = now;
    Sample();
}

// Copies the state into plain values, so that a later Compare still has the old figures after the
// live objects have changed.
CareerSample CareerHistory::Take(const std::string& day) const {
    CareerSample s;
    const PlayerData& p = GameHandler::Instance()->PlayerData();
    s.day = day;
    s.cash = p.Cash();
    s.promoterFollowers = p.OwnPromoter().followers;
    for (const Boxer& b : p.Boxers()) {
        HistoryBoxer h;
        h.id = b.ID;
        h.name = BoxerName(b);
        h.followers = b.followers;
        h.tier = b.LevelOfBoxer;
        const std::int32_t rank = RankHandler::GetRankFromBoxer(b);
        // A rank beyond the size of the boxer's table is stored as 0: in a table of 50, rank 51
        // becomes 0 and rank 50 stays.
        h.rank = rank > RankHandler::AmountOfRanksInDivision(b.Weight, b.LevelOfBoxer) ? 0 : rank;
        h.injured = b.IsInjured();
        h.injury = b.CurInjury;
        s.boxers.push_back(std::move(h));
    }
    // The stored champions as they stand: asking the rules would record a rank 1 where none is.
    RankData& ranks = RankHandler::Data();
    const auto& tables = TitleTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        s.champions[i] = ranks.ChampionField(tables[i].first, tables[i].second);
    // Only the count is kept; Compare uses it as the index of the first fight it has not reported.
    s.pastFights = static_cast<std::int32_t>(p.PastFights().size());
    s.unlockedObjectives = p.UnlockedObjectives();
    return s;
}

bool CareerHistory::Sample() { return SampleAs(BankHandler::TodayKey()); }

// Takes a sample under the given day and returns true only if it differed from the last one and
// was recorded. The day is a parameter, so the caller decides which entry is filled.
bool CareerHistory::SampleAs(const std::string& day) {
    if (!Ready()) return false;
    CareerSample now = Take(day);
    if (hasLast_ && now == last_) return false;
    // Must run before days_ changes: Compare searches days_ backwards for the day before the last
    // sample, and the new sample would be found there first.
    if (hasLast_) Compare(last_, now);
    last_ = now;
    hasLast_ = true;
    // Each day keeps one entry, its latest sample. A new day is appended and the oldest drops out
    // beyond kMaxDays; a further sample on the same day overwrites the entry.
    if (days_.empty() || days_.back().day != now.day) {
        days_.push_back(now);
        while (days_.size() > kMaxDays) days_.pop_front();
    } else {
        days_.back() = now;
    }
    Write();
    return true;
}

// Dropping old items does not renumber the rest, so seen_ stays valid as a mark.
void CareerHistory::Add(const std::string& day, std::string kind, Json args) {
    news_.push_back(NewsItem{nextSeq_++, day, std::move(kind), std::move(args)});
    while (news_.size() > kMaxNews) news_.pop_front();
}

// Turns the differences between two samples into news. Events within a day carry the new sample's
// day; the money and rank summary carries the day that ended.
void CareerHistory::Compare(const CareerSample& before, const CareerSample& now) {
    GameHandler* gh = GameHandler::Instance();
    const PlayerData& p = gh->PlayerData();
    // A day ended: its money and the rank moves over it, from the day before's last look.
    if (before.day != now.day) {
        // Uses the ledger only if it is already loaded; without it, or without an entry for that
        // day, the money item is left out.
        if (const FilterBankData* ledger = BankHandler::LoadedLedger())
            if (const BankData* entry = ledger->Find(before.day)) {
                std::int64_t in = 0, out = 0;
                for (BankTransactionIncoming k : BankData::AllIncoming()) in += entry->Incoming(k);
                // Subtracting gives the opposite sign of the stored sum: entries of -200 and -50
                // make out 250.
                for (BankTransactionOutgoing k : BankData::AllOutgoing()) out -= entry->Outgoing(k);
                if (in != 0 || out != 0) Add(before.day, "money", Json{{"in", in}, {"out", out}});
            }
        const CareerSample* dayBefore = nullptr;
        // Finds the latest recorded day other than the one that ended, even if days lie between.
        // With samples for Monday and Tuesday and the new one on Wednesday, Tuesday's closing
        // ranks are compared with Monday's.
        for (auto it = days_.rbegin(); it != days_.rend(); ++it)
            if (it->day != before.day) {
                dayBefore = &*it;
                break;
            }
        // Ranks are compared only within the same tier, since a place in another tier's table is
        // no rise or fall; the change of tier has its own news below.
        if (dayBefore)
            for (const HistoryBoxer& b : before.boxers)
                for (const HistoryBoxer& o : dayBefore->boxers)
                    if (o.id == b.id && o.tier == b.tier && o.rank != b.rank)
                        Add(before.day, "rank",
                            Json{{"boxer", b.name},
                                 {"tier", static_cast<std::int32_t>(b.tier)},
                                 {"from", o.rank},
                                 {"to", b.rank}});
    }
    // New results, in the order they were fought.
    const auto& fights = p.PastFights();
    // With 12 fights before and 14 now, indexes 12 and 13 are reported. A negative count from the
    // file is raised to 0, as it would otherwise become a huge unsigned index and skip every
    // fight.
    for (std::size_t i = static_cast<std::size_t>(std::max(before.pastFights, 0)); i < fights.size(); ++i) {
        Fight f = fights[i];
        // If both boxers belong to the player, the first one is told as the player's and the
        // second as the opponent.
        const bool oneMine = Owned(f.BoxerOneID);
        const std::int32_t mine = oneMine ? f.BoxerOneID : f.BoxerTwoID;
        const std::int32_t other = oneMine ? f.BoxerTwoID : f.BoxerOneID;
        Add(now.day, "result",
            Json{{"boxer", NameOf(mine)},
                 {"opponent", NameOf(other)},
                 {"result", static_cast<std::int32_t>(f.Result)},
                 {"main", f.isMainFight}});
    }
    for (const HistoryBoxer& b : now.boxers) {
        auto old = std::find_if(before.boxers.begin(), before.boxers.end(),
                                [&](const HistoryBoxer& o) { return o.id == b.id; });
        // A boxer who has just joined has no earlier state to compare with, so he brings no news
        // until the next sample.
        if (old == before.boxers.end()) continue;
        // Only the change is news, so a lasting injury is told once, and one that comes and heals
        // between two samples is not told.
        if (b.injured && !old->injured)
            Add(now.day, "injury", Json{{"boxer", b.name}, {"injury", static_cast<std::int32_t>(b.injury)}});
        if (!b.injured && old->injured) Add(now.day, "recovered", Json{{"boxer", b.name}});
        if (b.tier != old->tier)
            Add(now.day, "tier",
                Json{{"boxer", b.name},
                     {"from", static_cast<std::int32_t>(old->tier)},
                     {"to", static_cast<std::int32_t>(b.tier)}});
    }
    // Titles in every table: the player's own wins and losses, and every other change of champion.
    const auto& tables = TitleTables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::int32_t was = before.champions[i], is = now.champions[i];
        // A title that becomes vacant or is filled from vacant makes no news. This also keeps
        // slots missing from an older file from showing up as title changes.
        if (was == is || is == RankData::NoChampion || was == RankData::NoChampion) continue;
        // The new champion is checked first, so a title passing between two of the player's boxers
        // counts as won.
        const char* kind = Owned(is) ? "titleWon" : Owned(was) ? "titleLost" : "title";
        Add(now.day, kind,
            Json{{"division", static_cast<std::int32_t>(tables[i].first)},
                 {"tier", static_cast<std::int32_t>(tables[i].second)},
                 {"champion", NameOf(is)},
                 {"former", NameOf(was)}});
    }
    // Reports the ids that the earlier sample lacks, in the order of the player's list.
    for (std::int32_t id : now.unlockedObjectives) {
        if (std::find(before.unlockedObjectives.begin(), before.unlockedObjectives.end(), id) !=
            before.unlockedObjectives.end())
            continue;
        Json args{{"id", id}};
        // Name and reward are added only when the id has a definition; otherwise the item carries
        // the id alone.
        for (const auto& o : GameData::Instance()->AllObjectives())
            if (o && o->ID == id) {
                args["name"] = o->Name;
                args["reward"] = o->Reward;
            }

        Add(now.day, "objective", std::move(args));
    }
}

// Returns copies, oldest first, so the caller's list survives later samples that drop old news.
std::vector<NewsItem> CareerHistory::Unseen() const {
    std::vector<NewsItem> out;
    for (const NewsItem& n : news_)
        if (n.seq > seen_) out.push_back(n);
    return out;
}

void CareerHistory::MarkSeen() {
    // With no news the mark stays where it is, and an unchanged mark skips the write.
    const std::int64_t newest = news_.empty() ? seen_ : news_.back().seq;
    if (newest == seen_) return;
    seen_ = newest;
    Write();
}

Json CareerHistory::ToJson() const {
    Json days = Json::array();
    for (const CareerSample& d : days_) days.push_back(ringcraft::ToJson(d));
    // The namespace is needed because inside this class the member ToJson hides the free function.
    Json news = Json::array();
    for (const NewsItem& n : news_)
        news.push_back(Json{{"seq", n.seq}, {"day", n.day}, {"kind", n.kind}, {"args", n.args}});
    Json j{{"version", 1}, {"seen", seen_}, {"days", days}, {"news", news}};
    if (hasLast_) j["last"] = ringcraft::ToJson(last_);
    return j;
}

// Writes the whole history each time. Failures stop here because Tick runs inside the frame loop;
// the lists in memory stay intact, so the next successful write holds everything.
void CareerHistory::Write() {
    try {
        files_.WriteFile(path_, DumpCompact(ToJson()));
    } catch (const std::exception& e) {
        // The store keeps it and tries again with the next save; the game goes on.
        Log::InfoF("The career history could not be saved: {}", e.what());
    }
}

}  // namespace ringcraft
