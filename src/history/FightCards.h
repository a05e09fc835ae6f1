// The cards of the player's past fights, kept for looking back: round by round who won and with which punch,
// and what the game plan did, in a file of the game's own ("CareerHistory/fights.json" in the data folder).
// The file only ever costs that view: a missing or damaged one starts empty, and nothing of the game's
// records is written here or read from here.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "fight/FightHandler.h"
#include "persistence/Json.h"

namespace ringcraft {

class Fight;
class FileStore;

// One fight as the ring saw it.
struct KeptFight {
    // The fight's identity, as Fight compares two records.
    std::int32_t boxerOne = 0;
    std::int32_t boxerTwo = 0;
    std::int64_t time = 0;
    FightResult result = FightResult::Waiting;
    // The nicknames when it was fought: a boxer may be gone by the time the card is opened.
    std::string player;
    std::string opponent;
    std::vector<FightHandler::RoundRecord> rounds;
    bool Is(const Fight& f) const;
};

class FightCards {
  public:
    // The last 200 fights are kept (a few kilobytes each at most); the oldest go first.
    static constexpr std::size_t kMaxFights = 200;

    FightCards(FileStore& files, std::string dataDir);
    ~FightCards();
    FightCards(const FightCards&) = delete;
    FightCards& operator=(const FightCards&) = delete;

    const std::string& Path() const { return path_; }
    // Reads the file; a missing or damaged one (logged) leaves no cards.
    void Load();
    // Keeps a fight's card (in place of one kept before for the same fight) and writes the file.
    void Keep(KeptFight fight);
    // The card of this fight, or null when it is not kept.
    const KeptFight* Find(const Fight& fight) const;
    const std::deque<KeptFight>& Fights() const { return fights_; }

    // The file's form of one card, and back (null fields where a card is damaged: it is left out).
    static Json ToJson(const KeptFight& f);
    static bool FromJson(const Json& j, KeptFight* out);

  private:
    void Write();

    FileStore& files_;
    std::string path_;
    std::deque<KeptFight> fights_;
};

}  // namespace ringcraft
