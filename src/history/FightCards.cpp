// The past fights' cards and their file.
#include "history/FightCards.h"

#include "core/Fight.h"
#include "platform/FileStore.h"
#include "platform/Log.h"

namespace ringcraft {

namespace {

// Write stores this beside the list. Load goes by the fields and their types and does not look at
// it.
constexpr std::int32_t kVersion = 1;

// Reads an enum kept as a number. `last` is the highest value accepted, itself included, so with a
// last of 3 the numbers 0 to 3 pass while -1 and 4 fail. The check is made on 64 bits before the
// cast, so a large number cannot be cut down into the range. On false `*out` is left as it was.
template <typename E>
bool EnumIn(const Json& j, const char* key, E last, E* out) {
    if (!j.contains(key) || !j[key].is_number_integer()) return false;
    const auto v = j[key].get<std::int64_t>();
    if (v < 0 || v > static_cast<std::int64_t>(last)) return false;
    *out = static_cast<E>(v);
    return true;
}

}  // namespace

// All three have to match, and the order of the boxers counts: the same two the other way round
// are another fight.
bool KeptFight::Is(const Fight& f) const {
    return boxerOne == f.BoxerOneID && boxerTwo == f.BoxerTwoID && time == f._timeToHappen;
}

// Slashes at the end are dropped first, so "data" and "data/" give the same path.
FightCards::FightCards(FileStore& files, std::string dataDir) : files_(files) {
    while (!dataDir.empty() && dataDir.back() == '/') dataDir.pop_back();
    path_ = dataDir + "/CareerHistory/fights.json";
}

FightCards::~FightCards() = default;

// The keys are the ones FromJson asks for, so both change together. Result and punch go out as
// plain numbers: reordering either enum would give the cards already on disk another meaning.
Json FightCards::ToJson(const KeptFight& f) {
    Json rounds = Json::array();
    for (const FightHandler::RoundRecord& r : f.rounds)
        rounds.push_back(Json{{"won", r.playerWon},
                              {"punch", static_cast<std::int32_t>(r.punch)},
                              {"cover", r.cover},
                              {"plan", r.planSwing}});
    return Json{{"one", f.boxerOne},  {"two", f.boxerTwo},
                {"time", f.time},     {"result", static_cast<std::int32_t>(f.result)},
                {"player", f.player}, {"opponent", f.opponent},
                {"rounds", rounds}};
}

// The card is built in a local and moved to `*out` only at the end, so a card refused halfway
// leaves the caller's one untouched.
bool FightCards::FromJson(const Json& j, KeptFight* out) {
    if (!j.is_object()) return false;
    KeptFight f;
    auto integer = [&j](const char* key, auto* v) {
        if (!j.contains(key) || !j[key].is_number_integer()) return false;
        *v = j[key].get<std::remove_pointer_t<decltype(v)>>();
        return true;
    };
    // Waiting serves as the upper bound here, as leanBack does for the punches below. An
    // enumerator added after either would make its cards count as damaged until the bound is
    // moved.
    if (!integer("one", &f.boxerOne) || !integer("two", &f.boxerTwo) || !integer("time", &f.time) ||
        !EnumIn(j, "result", FightResult::Waiting, &f.result))
        return false;
    if (!j.contains("player") || !j["player"].is_string() || !j.contains("opponent") ||
        !j["opponent"].is_string() || !j.contains("rounds") || !j["rounds"].is_array())
        return false;
    f.player = j["player"].get<std::string>();
    f.opponent = j["opponent"].get<std::string>();
    // No fight goes longer than the distance.
    if (j["rounds"].size() > static_cast<std::size_t>(FightHandler::kDistance)) return false;
    // One bad round refuses the whole card, as a card with a gap would show the later rounds under
    // wrong numbers.
    for (const Json& r : j["rounds"]) {
        FightHandler::RoundRecord round;
        if (!r.is_object() || !r.contains("won") || !r["won"].is_boolean() ||
            !EnumIn(r, "punch", BoxerPunch::leanBack, &round.punch))
            return false;
        round.playerWon = r["won"].get<bool>();
        round.cover = r.value("cover", false);
        // A missing or non-integer plan counts as 0, and of the rest only the sign is kept: 5
        // becomes 1 and -3 becomes -1.
        const std::int32_t plan =
            r.contains("plan") && r["plan"].is_number_integer() ? r["plan"].get<int>() : 0;
        round.planSwing = plan > 0 ? 1 : plan < 0 ? -1 : 0;
        f.rounds.push_back(round);
    }
    *out = std::move(f);
    return true;
}

void FightCards::Load() {
    fights_.clear();
    if (!files_.FileExists(path_)) return;
    std::string error;
    const std::optional<std::string> text = files_.ReadFile(path_, &error);
    const std::optional<Json> j = text ? ParseJson(*text, &error) : std::nullopt;
    if (!j || !j->is_object() || !j->contains("fights") || !(*j)["fights"].is_array()) {
        // Only the past fights' cards are lost; the file is written anew with the next fight.
        Log::InfoF("The fight cards {} could not be read ({}); they start again", path_,
                   error.empty() ? "not a list of fights" : error);
        return;
    }
    // A damaged card costs only itself. The file keeps it until the next Keep writes the list
    // anew.
    std::size_t dropped = 0;
    for (const Json& f : (*j)["fights"]) {
        KeptFight kept;
        if (FromJson(f, &kept))
            fights_.push_back(std::move(kept));
        else
            ++dropped;
    }
    while (fights_.size() > kMaxFights) fights_.pop_front();
    if (dropped) Log::InfoF("The fight cards {}: {} damaged cards left out", path_, dropped);
}

// A card kept again is erased and appended, so it moves to the newest end and is the last to be
// trimmed. With 200 cards held, a new fight makes 201 and the front one goes.
void FightCards::Keep(KeptFight fight) {
    for (auto it = fights_.begin(); it != fights_.end(); ++it)
        if (it->boxerOne == fight.boxerOne && it->boxerTwo == fight.boxerTwo && it->time == fight.time) {
            // The erase invalidates the iterator, so the loop has to end here.
            fights_.erase(it);
            break;
        }
    fights_.push_back(std::move(fight));
    while (fights_.size() > kMaxFights) fights_.pop_front();
    Write();
}

// Searches from the newest back. The pointer leads into the deque itself: a later Keep or Load can
// invalidate it, so it is not to be held across them.
const KeptFight* FightCards::Find(const Fight& fight) const {
    for (auto it = fights_.rbegin(); it != fights_.rend(); ++it)
        if (it->Is(fight)) return &*it;
    return nullptr;
}

void FightCards::Write() {
    Json list = Json::array();
    for (const KeptFight& f : fights_) list.push_back(ToJson(f));
    // Building the text and writing it both sit inside the try, so a failure of either is logged
    // and does not reach the caller of Keep.
    try {
        files_.WriteFile(path_, DumpCompact(Json{{"version", kVersion}, {"fights", list}}));
    } catch (const std::exception& e) {
        // The cards stay in memory; the next fight tries the file again.
        Log::InfoF("The fight cards could not be saved: {}", e.what());
    }
}

}  // namespace ringcraft
