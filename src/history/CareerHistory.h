// The career as it went: one sample per day for the charts, and the news of what happened, kept in a file of
// the game's own ("CareerHistory/history.json" in the data folder). The file only ever costs the charts and
// the news: a missing or damaged one starts a new history, and nothing of the game's records is written here.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "persistence/Json.h"

namespace ringcraft {

class FileStore;

// A boxer of the player as one sample saw it.
struct HistoryBoxer {
    std::int32_t id = 0;
    std::string name;
    std::int32_t followers = 0;
    std::int32_t rank = 0;  // 0: unranked in its table
    BoxingLevel tier = BoxingLevel::Domestic;
    bool injured = false;
    Injury injury = Injury::MuscleTear;
    bool operator==(const HistoryBoxer&) const = default;
};

// The state of the career at one look: what the charts draw and what the news compares.
struct CareerSample {
    std::string day;  // the bank's day key, "dd-MM-yyyy"
    std::int32_t cash = 0;
    std::int32_t promoterFollowers = 0;
    std::vector<HistoryBoxer> boxers;
    std::array<std::int32_t, 20> champions{};  // by division, then tier, as kTitleTables lists them
    std::int32_t pastFights = 0;
    std::vector<std::int32_t> unlockedObjectives;
    bool operator==(const CareerSample&) const = default;
};

// One piece of news; the words are put together when shown, in the language of the moment.
struct NewsItem {
    std::int64_t seq = 0;
    std::string day;
    // "result", "injury", "recovered", "rank", "tier", "titleWon", "titleLost", "title", "objective", "money"
    std::string kind;
    Json args = Json::object();
};

class CareerHistory {
  public:
    // The twenty title tables in the order of CareerSample::champions.
    static const std::array<std::pair<WeightDivision, BoxingLevel>, 20>& TitleTables();
    // At most this many days and news are kept; the oldest go first.
    static constexpr std::size_t kMaxDays = 400;
    static constexpr std::size_t kMaxNews = 300;

    CareerHistory(FileStore& files, std::string dataDir);
    ~CareerHistory();
    CareerHistory(const CareerHistory&) = delete;
    CareerHistory& operator=(const CareerHistory&) = delete;

    const std::string& Path() const { return path_; }

    // Reads the file; a missing or damaged one (logged) leaves an empty history.
    void Load();

    // Called once a frame: takes a sample when the saves moved since the last one or a minute of game time
    // has passed. Cheap when nothing changed.
    void Tick();
    // Takes a sample now when the career is far enough for one (tutorial over, records loaded): adds the
    // day's sample and the news since the last sample, and writes the file when something changed. A sample
    // reads the records only; it never loads, creates or writes one of them. True when something changed.
    bool Sample();
    // The same with the sample filed under another day key ("dd-MM-yyyy"): the screenshot tour and the
    // benchmarks give a new player a past this way.
    bool SampleAs(const std::string& day);

    const std::deque<CareerSample>& Days() const { return days_; }
    const std::deque<NewsItem>& News() const { return news_; }
    // The news the player has not opened yet, oldest first.
    std::vector<NewsItem> Unseen() const;
    // News seen when this session began; the start of a returning player's session shows what came since.
    std::int64_t SeenAtStart() const { return seenAtStart_; }
    // How many pieces the file brought that are still unread: what happened since the last visit, for the
    // start of a returning player's session (0 once the news was opened, and for news of this session).
    std::size_t UnseenFromBefore() const;
    std::int64_t Seen() const { return seen_; }
    // Everything so far counts as read (the news view was opened).
    void MarkSeen();

    // The first and the last sample's state, for tests.
    bool HasLast() const { return hasLast_; }
    const CareerSample& Last() const { return last_; }

  private:
    bool Ready() const;
    CareerSample Take(const std::string& day) const;
    void Compare(const CareerSample& before, const CareerSample& now);
    void Add(const std::string& day, std::string kind, Json args);
    void Write();
    Json ToJson() const;

    FileStore& files_;
    std::string path_;
    std::deque<CareerSample> days_;
    std::deque<NewsItem> news_;
    CareerSample last_;
    bool hasLast_ = false;
    std::int64_t nextSeq_ = 1;
    std::int64_t seen_ = 0;
    std::int64_t seenAtStart_ = 0;
    std::int64_t newestAtStart_ = 0;
    std::uint64_t filesSeen_ = ~0ull;
    std::int64_t lastTickTicks_ = 0;
};

Json ToJson(const CareerSample& s);
CareerSample SampleFromJson(const Json& j);

}  // namespace ringcraft
