// The built-in player's decisions: it reads the screens through the driver and presses what a player would.
#include "cli/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "economy/NegotiateHandler.h"
#include "economy/PackSystemManager.h"
#include "economy/UnloackCardList.h"
#include "fight/FightHandler.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "platform/FileStore.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

// Largest frame while the player waits: routines still wake on time (the scheduler lands on wake moments).
constexpr double kIdleFrame = 0.5;
// A sensible player's day: a few sessions, not every minute of it.
constexpr int kMainEventsPerDay = 3;
constexpr int kAdsPerDay = 1;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Where the money came from and went, kind by kind, as the save file would name them.
Json BankTotals(BankHandler& bank) {
    BankData copy = bank.BankData();
    copy.OnBeforeSerialize();
    return Json(copy);
}

}  // namespace

Autoplayer::Autoplayer(GameHost& host, AutoplayOptions options)
    : host_(host),
      options_(std::move(options)),
      driver_(host),
      trace_(std::getenv("RINGCRAFT_AUTOPLAY_TRACE")) {}

Game& Autoplayer::game() const { return host_.game(); }

const Json& Autoplayer::Look() {
    if (!lookFresh_) {
        auto reply = ParseJson(driver_.HandleLine(R"({"cmd":"look"})"));
        look_ = reply && reply->is_object() ? *reply : Json::object();
        // Always the three lists, so every reader can walk them without checking.
        for (const char* key : {"screens", "controls", "dialogs"})
            if (!look_.contains(key) || !look_[key].is_array()) look_[key] = Json::array();
        lookFresh_ = true;
    }
    return look_;
}

bool Autoplayer::Press(const std::string& id) {
    lookFresh_ = false;
    ++presses_;
    Json cmd = {{"cmd", "press"}, {"id", id}};
    auto reply = ParseJson(driver_.HandleLine(DumpCompact(cmd)));
    const bool ok = reply && (*reply)["ok"] == true;
    if (trace_) {
        std::fprintf(stderr, "autoplay: press %s%s\n", id.c_str(), ok ? "" : " (refused)");
        auto after = ParseJson(driver_.HandleLine(R"({"cmd":"look"})"));
        if (after)
            std::fprintf(stderr, "autoplay:   now %s, %zu dialog(s) %s\n",
                         DumpCompact((*after)["screens"]).c_str(), (*after)["dialogs"].size(),
                         (*after)["dialogs"].empty()
                             ? ""
                             : (*after)["dialogs"].back().value("message", "").substr(0, 80).c_str());
    }
    return ok;
}

bool Autoplayer::Type(const std::string& id, const std::string& text) {
    lookFresh_ = false;
    Json cmd = {{"cmd", "type"}, {"id", id}, {"text", text}};
    auto reply = ParseJson(driver_.HandleLine(DumpCompact(cmd)));
    return reply && (*reply)["ok"] == true;
}

void Autoplayer::Advance(double seconds) {
    lookFresh_ = false;
    host_.Advance(seconds, kIdleFrame);
    Observe();
}

bool Autoplayer::On(const std::string& screen) {
    for (const auto& s : Look()["screens"])
        if (s == screen) return true;
    return false;
}

const Json* Autoplayer::Control(const std::string& id) {
    Look();
    if (!look_.contains("controls")) return nullptr;
    for (const auto& c : look_["controls"])
        if (c["id"] == id) return &c;
    return nullptr;
}

bool Autoplayer::Usable(const std::string& id) {
    const Json* c = Control(id);
    return c && (*c)["visible"] == true && (*c)["enabled"] == true;
}

// Visible rows `prefix<key>` (no further dot), in screen order.
std::vector<std::string> Autoplayer::Rows(const std::string& prefix) {
    std::vector<std::string> out;
    Look();
    if (!look_.contains("controls")) return out;
    for (const auto& c : look_["controls"]) {
        const std::string id = c["id"];
        if (c["visible"] == true && StartsWith(id, prefix) &&
            id.find('.', prefix.size()) == std::string::npos)
            out.push_back(id);
    }
    return out;
}

void Autoplayer::BackToMenu() {
    for (int guard = 0; guard < 6 && !On("mainMenu"); ++guard) {
        if (HandleDialog()) continue;
        if (Usable("mainMenuButton.menu")) {
            Press("mainMenuButton.menu");
            continue;
        }
        // No menu button here: the screen's own back control.
        std::string back;
        for (const auto& c : Look()["controls"]) {
            const std::string id = c["id"];
            if (c["visible"] == true && c["enabled"] == true && id.size() > 5 &&
                id.compare(id.size() - 5, 5, ".back") == 0) {
                back = id;
                break;
            }
        }
        // Nothing leads away (the fight check holds the player on the event's page): wait for the night.
        if (back.empty()) return;
        Press(back);
    }
}

bool Autoplayer::HandleDialog() {
    const Json look = Look();
    if (!look.contains("dialogs") || look["dialogs"].empty()) return false;
    const Json& top = look["dialogs"].back();
    // Offers of a video for a reward: watched once a game day, declined after that.
    const std::string offer = top.value("message", "");
    const LanguageHandler& language = game().language();
    if (offer == language.GetText("text.doubleAds") || offer == language.GetText("popup.query02")) {
        const bool watch = adsToday_ < kAdsPerDay;
        if (watch) ++adsToday_;
        static const std::vector<std::string> kYes = {"dialog.continue", "dialog.yes"};
        static const std::vector<std::string> kNo = {"dialog.close", "dialog.no", "dialog.cancel"};
        for (const std::string& id : watch ? kYes : kNo)
            for (const auto& c : top["controls"])
                if (c["id"] == id && c["visible"] == true && c["enabled"] == true) return Press(id);
    }
    // The tutorial's log-in offer is declined: the built-in player has no account.
    if (top.value("kind", "") == "login") return Press("dialog.close");
    // A yes, a continue or an ok moves the game on; time skips and ads are never bought.
    for (const char* id : {"dialog.continue", "dialog.yes", "dialog.ok", "dialog.close", "dialog.no"}) {
        for (const auto& c : top["controls"]) {
            if (c["id"] == id && c["visible"] == true && c["enabled"] == true) {
                const std::string message = top.value("message", "");
                if (message.find("Congratulations") != std::string::npos ||
                    message.find("reward") != std::string::npos)
                    ++objectivesClaimed_;
                return Press(id);
            }
        }
    }
    // Anything else that can be pressed (a rating prompt's "later", say).
    for (const auto& c : top["controls"]) {
        if (c["kind"] == "button" && c["visible"] == true && c["enabled"] == true &&
            c["id"] != "dialog.buy" && !StartsWith(c["id"].get<std::string>(), "dialog.star"))
            return Press(c["id"]);
    }
    return false;
}

bool Autoplayer::HandleFight() {
    if (!On("fightSequence")) return false;
    if (Usable("fight.auto")) {
        Press("fight.auto");
        return true;
    }
    if (Usable("fight.finish")) {
        Press("fight.finish");
        return true;
    }
    if (Usable("fight.stat.close")) {
        Press("fight.stat.close");
        return true;
    }
    Advance(5);
    return true;
}

bool Autoplayer::HandlePackReveal() {
    if (!On("packReveal")) return false;
    // Every card has been seen once the way back opens.
    if (Usable("packs.reveal.back")) {
        Press("packs.reveal.back");
        return true;
    }
    Advance(1);
    return true;
}

// A promotion the player chose to watch (a reward waits at its end): watched to the end, then closed.
bool Autoplayer::HandleAd() {
    if (!On("houseAd")) return false;
    if (Usable("houseAd.close")) {
        Press("houseAd.close");
        ++adsWatched_;
    } else {
        Advance(1);
    }
    return true;
}

bool Autoplayer::HandleNamePopup() {
    if (!On("mainEventNamePopup")) return false;
    Type("eventName.input", "Fight Night " + std::to_string(eventsBooked_ + 1));
    Press("eventName.confirm");
    return true;
}

namespace {

// The lowest overall a boxer of each tier has (World, Continental, National, Domestic): a boxer at that mark
// holds its own at the foot of the tier's table.
constexpr double kTierFloor[] = {1500, 1000, 600, 300};

// The share of rounds a boxer of overall `own` takes from one of overall `other` (the round rule: the player
// wins a round when a draw from 0.2 to 0.75 is at most its share of the two overalls).
double RoundChance(double own, double other) {
    if (own + other <= 0) return 0.5;
    const double s = own / (own + other);
    return std::clamp((s - 0.2) / 0.55, 0.0, 1.0);
}

}  // namespace

bool Autoplayer::BookFromDesk(std::int32_t boxerId, bool allowDown) {
    if (!Press("bookFight.boxer." + std::to_string(boxerId))) return false;
    const Boxer* me = GameData::Instance()->GetBoxer(boxerId, true);
    if (!me) return false;
    const int own = static_cast<int>(me->LevelOfBoxer);
    // A fight in another tier moves the boxer there, win or lose. It steps up once it holds its tier's belt
    // or is as good as the foot of the tier above, and stays in its own tier otherwise.
    const bool champion = RankHandler::GetChampId(me->Weight, me->LevelOfBoxer) == boxerId;
    const bool ready = own > 0 && (champion || me->overallStat >= kTierFloor[own - 1]);
    std::vector<int> tiers;
    if (ready) tiers.push_back(own - 1);
    tiers.push_back(own);
    if (!ready && own > 0) tiers.push_back(own - 1);
    // When nothing in or above its tier could be staged, a cheaper fight below (which moves it down) beats
    // none.
    if (allowDown)
        for (int t = own + 1; t <= 3; ++t) tiers.push_back(t);
    const double mine = me->AllStatsWithEquipment();
    const std::int32_t myRank = RankHandler::GetRankFromBoxer(*me);
    static const char* kTierNames[] = {"World", "Continental", "National", "Domestic"};
    for (int t : tiers) {
        const std::string tier = std::string("bookFight.tier.") + kTierNames[t];
        if (!Usable(tier) || !Press(tier)) continue;
        if (!Look()["dialogs"].empty()) {  // nobody free in this bracket: back to the boxer
            HandleDialog();
            if (!Usable("bookFight.tier.Domestic")) Press("bookFight.boxer." + std::to_string(boxerId));
            continue;
        }
        // The pick: a title chance it can take, else the best-ranked opponent above it that it should beat
        // (a win over a worse-ranked boxer of its own table earns no points), else the one it beats
        // likeliest.
        std::string title, climb, easiest;
        std::int32_t climbRank = 1 << 30;
        double easiestChance = -1;
        const std::int32_t champ = RankHandler::GetChampId(me->Weight, static_cast<BoxingLevel>(t));
        for (const std::string& row : Rows("bookFight.opponent.")) {
            const std::int32_t id = std::atoi(row.substr(std::string("bookFight.opponent.").size()).c_str());
            if (GameHandler::Instance()->OwnsBoxer(id)) continue;  // never the player's own boxer
            const Boxer* other = GameData::Instance()->GetBoxer(id, true);
            if (!other) continue;
            const double chance = RoundChance(mine, other->AllStatsWithEquipment());
            const std::int32_t rank = RankHandler::GetRankFromBoxer(*other);
            if (id == champ && t == own && chance >= 0.45) title = row;
            if (chance >= 0.5 && (t != own || rank < myRank) && rank < climbRank) {
                climbRank = rank;
                climb = row;
            }
            if (chance > easiestChance) {
                easiestChance = chance;
                easiest = row;
            }
        }
        const std::string pick = !title.empty() ? title : !climb.empty() ? climb : easiest;
        if (pick.empty()) {  // only the player's own boxers here: back to the tiers, the next one
            Press("bookFight.back");
            if (!Usable("bookFight.tier.Domestic")) Press("bookFight.boxer." + std::to_string(boxerId));
            continue;
        }
        if (!Press(pick)) return false;
        return Press("bookFight.offer");
    }
    return false;
}

// The top dialog says the fight cannot be paid for: closed, and the booking counts as failed.
bool Autoplayer::RefusedForMoney() {
    const Json& dialogs = Look()["dialogs"];
    if (dialogs.empty()) return false;
    if (dialogs.back().value("message", "") != game().language().GetText("pupup.cannotaffordfight"))
        return false;
    HandleDialog();
    return true;
}

bool Autoplayer::BookAnyBoxer(const std::function<bool()>& enter, const std::function<bool()>& booked) {
    for (bool allowDown : {false, true}) {
        for (std::size_t i = 0; i < 6; ++i) {
            if (!On("mainMenu")) BackToMenu();
            if (!enter()) return false;
            const auto boxers = Rows("bookFight.boxer.");
            if (i >= boxers.size()) break;
            const std::int32_t id =
                std::atoi(boxers[i].substr(std::string("bookFight.boxer.").size()).c_str());
            if (!BookFromDesk(id, allowDown)) continue;
            bool refused = false;
            for (int guard = 0; guard < 6; ++guard) {
                if (RefusedForMoney()) {
                    refused = true;
                    break;
                }
                if (HandleNamePopup()) continue;
                if (!HandleDialog()) break;
            }
            if (!refused && booked()) return true;
        }
    }
    return false;
}

bool Autoplayer::BookMainEvent() {
    if (!GameHandler::Instance()->PlayerData().UpcomingEvents().empty()) return false;
    if (eventsToday_ >= kMainEventsPerDay) return false;
    if (!triedToday_.insert("main").second) return false;
    const std::size_t before = GameHandler::Instance()->PlayerData().UpcomingEvents().size();
    const bool done = BookAnyBoxer(
        [this] { return Press("mainMenu.book"); },
        [before] { return GameHandler::Instance()->PlayerData().UpcomingEvents().size() > before; });
    if (!done) return false;
    ++eventsBooked_;
    ++eventsToday_;
    triedToday_.erase("main");
    return true;
}

bool Autoplayer::BookUndercard() {
    const auto& events = GameHandler::Instance()->PlayerData().UpcomingEvents();
    if (events.empty() || events.front().UndercardsFight().size() >= 3) return false;
    if (!triedToday_.insert("undercard" + std::to_string(events.front().UndercardsFight().size())).second)
        return false;
    const std::size_t before = GameHandler::Instance()->PlayerData().UpcomingFights().size();
    const bool done = BookAnyBoxer(
        [this] {
            if (!Press("mainMenu.fights")) return false;
            const auto rows = Rows("events.row.");
            return !rows.empty() && Press(rows.front()) && Usable("eventInfo.addUndercard") &&
                   Press("eventInfo.addUndercard");
        },
        [before] { return GameHandler::Instance()->PlayerData().UpcomingFights().size() > before; });
    if (done) ++undercardsBooked_;
    return done;
}

// While the tutorial runs the player does what the mentor says: the top dialog confirmed, otherwise the one
// control each screen of the tutorial waits for.
bool Autoplayer::FinishTutorial() {
    if (!game().ui().TutorialRunning()) return false;
    if (HandleAd() || HandleDialog() || HandleFight() || HandleNamePopup()) return true;
    std::string id;
    auto first = [&](const std::string& prefix) {
        for (const std::string& row : Rows(prefix))
            if (Usable(row)) return row;
        return std::string();
    };
    if (On("packReveal")) {
        if (Usable("packs.reveal.back")) id = "packs.reveal.back";
    } else if (On("packList")) {
        id = Usable("packs.open") ? "packs.open" : "packs.buy.1";
        if (id == "packs.open") ++packsOpened_;
    } else if (On("staff")) {
        if (Usable("staff.confirm")) id = "staff.confirm";
    } else if (On("bookFightMenu")) {
        if (Usable("bookFight.offer")) id = "bookFight.offer";
        for (const char* prefix : {"bookFight.opponent.", "bookFight.tier.", "bookFight.boxer."})
            if (id.empty()) id = first(prefix);
        if (StartsWith(id, "bookFight.tier.")) id = "bookFight.tier.Domestic";
    } else if (On("boxerLevel")) {
        id = "boxerLevel.tier.Domestic";
    } else if (On("eventInfo")) {
        id = "eventInfo.addUndercard";
    } else if (On("fightInfo")) {
        id = Usable("fightInfo.addEvent") ? "fightInfo.addEvent" : first("events.row.");
    } else if (On("settings")) {
        for (const auto& c : Look()["controls"]) {
            const std::string cid = c["id"];
            if (c["visible"] == true && c["enabled"] == true && cid.size() > 5 &&
                cid.compare(cid.size() - 5, 5, ".back") == 0)
                id = cid;
        }
    }
    if (id.empty() || !Usable(id)) {
        Advance(0.5);
        return true;
    }
    Press(id);
    return true;
}

void Autoplayer::Think() {
    // One action a visit to the menu, most urgent first; an action that went nowhere comes back first.
    using Plan = bool (Autoplayer::*)();
    for (Plan plan : {&Autoplayer::ClaimObjectives, &Autoplayer::BuyBoxerPack, &Autoplayer::HireBetterStaff,
                      &Autoplayer::BookMainEvent, &Autoplayer::BookUndercard, &Autoplayer::BuyStaffPack,
                      &Autoplayer::UpgradeGym, &Autoplayer::BuyAndFitEquipment}) {
        const bool acted = (this->*plan)();
        if (acted) return;
        if (!On("mainMenu")) BackToMenu();
    }
    // Nothing to do: let time pass, finely when a fight is near.
    const std::int64_t now = DateTime::Now().Ticks();
    std::int64_t next = now + (endTicks_ - DateTime::UtcNow().Ticks());
    for (const Fight& f : GameHandler::Instance()->PlayerData().UpcomingFights())
        next = std::min(next, f.TimeToHappen().Ticks());
    const double untilFight = static_cast<double>(next - now) / kTicksPerSecond;
    Advance(untilFight > 1800 ? 1800 : untilFight > 60 ? untilFight - 30 : 15);
}

void Autoplayer::Step() {
    if (trace_) {
        const Json look = Look();
        std::string dialogs;
        for (const auto& d : look.value("dialogs", Json::array()))
            dialogs += " [" + d.value("kind", "") + ": " + d.value("message", "").substr(0, 60) + "]";
        const NegotiateHandler* talks = NegotiateHandler::Instance();
        const FightHandler* fights = FightHandler::Instance();
        std::fprintf(stderr, "autoplay: %s at %s%s%s%s%s\n",
                     DateTime::UtcNow().ToString("yyyy/MM/dd HH:mm:ss").c_str(),
                     DumpCompact(look.value("screens", Json::array())).c_str(), dialogs.c_str(),
                     GameHandler::Instance()->checkPopupUp ? " (popup up)" : "",
                     talks->CurrentlyTalking ? " (talking)" : "",
                     fights->CurrentlyFighting ? " (fighting)" : "");
    }
    // Every game opens with the loader and the start screen, whose start button is usable some seconds later.
    if (On("loader") || On("startScreen")) {
        if (!On("startScreen") || !Press("startScreen.start")) Advance(1);
        return;
    }
    if (FinishTutorial()) return;
    if (HandleAd() || HandleDialog() || HandleFight() || HandlePackReveal() || HandleNamePopup()) return;
    if (On("mainEventReview")) {
        Press("review.back");
        if (On("mainEventReview")) BackToMenu();
        return;
    }
    if (!On("mainMenu")) {
        const FightHandler* fights = FightHandler::Instance();
        if (!fights->CurrentlyFighting && !GameHandler::Instance()->checkPopupUp) BackToMenu();

        if (!On("mainMenu")) Advance(3);
        return;
    }
    Think();
}

void Autoplayer::Observe() {
    const std::int32_t cash = GameHandler::Instance()->PlayerData().Cash();
    // The lowest point counts from the end of the tutorial (before it the stable has not been handed over).
    if (!game().ui().TutorialRunning() && game().prefs().GetInt("Tutorial_Step") >= 13) {
        if (!lowestSeen_) lowestCash_ = cash;
        lowestSeen_ = true;
        lowestCash_ = std::min<std::int64_t>(lowestCash_, cash);
    }
    // Titles: a table whose champion is one of the player's boxers.
    std::set<std::string> held;
    for (int d = 0; d <= 4; ++d)
        for (int t = 0; t <= 3; ++t) {
            const auto division = static_cast<WeightDivision>(d);
            const auto tier = static_cast<BoxingLevel>(t);
            const std::int32_t champ = RankHandler::GetChampId(division, tier);
            if (GameHandler::Instance()->OwnsBoxer(champ))
                held.insert(std::string(ToString(division)) + "/" + ToString(tier) + "/" +
                            std::to_string(champ));
        }
    for (const auto& h : held)
        if (!titlesHeld_.count(h)) ++titlesWon_;
    titlesHeld_ = held;

    const int day = static_cast<int>((DateTime::UtcNow().Ticks() - startTicks_) / kTicksPerDay);
    if (day != lastDayIndex_) {
        lastDayIndex_ = day;
        triedToday_.clear();
        eventsToday_ = 0;
        adsToday_ = 0;
        if (options_.dayLog && day > 0) {
            const PlayerData& p = GameHandler::Instance()->PlayerData();
            options_.dayLog(Json{{"day", day},
                                 {"cash", cash},
                                 {"lowestCash", lowestCash_},
                                 {"bestTier", BestTiers()},
                                 {"titlesHeld", titlesHeld_.size()},
                                 {"boxers", p.Boxers().size()},
                                 {"fights", p.PastFights().size()},
                                 {"events", p.PastEvents().size()},
                                 {"gymLevel", p.GymLevel()},
                                 {"belts", Belts()},
                                 {"stable", Stable()},
                                 {"staff", Staff()},
                                 {"packStock", PackStock()},
                                 {"bank", BankTotals(game().bank())}});
        }
    }
}

Json Autoplayer::Run() {
    const auto wallStart = std::chrono::steady_clock::now();
    startTicks_ = DateTime::UtcNow().Ticks();
    endTicks_ = startTicks_ + static_cast<std::int64_t>(options_.days) * kTicksPerDay;
    Observe();
    while (DateTime::UtcNow().Ticks() < endTicks_) {
        const std::string state = DumpCompact(Look());
        stuckSteps_ = state == lastState_ ? stuckSteps_ + 1 : 0;
        lastState_ = state;
        if (stuckSteps_ > 20) {
            // Nothing the player did changed anything: wait, then start again from the menu.
            Advance(60);
            BackToMenu();
            stuckSteps_ = 0;
            continue;
        }
        Step();
    }
    wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return Summary();
}

// Each boxer of the stable as it stands: tier, rank, overall and followers.
Json Autoplayer::Stable() const {
    Json out = Json::array();
    for (const Boxer& b : GameHandler::Instance()->PlayerData().Boxers())
        out.push_back(Json{{"id", b.ID},
                           {"division", ToString(b.Weight)},
                           {"tier", ToString(b.LevelOfBoxer)},
                           {"rank", RankHandler::GetRankFromBoxer(b)},
                           {"overall", static_cast<int>(b.overallStat)},
                           {"followers", b.followers}});
    return out;
}

// The current four, by card level (0 Journeyman .. 3 Hall of Famer), and the staff cards still in the packs.
Json Autoplayer::Staff() const {
    Json out = Json::object();
    const UnloackCardList& cards = game().cards();
    out["coach"] = static_cast<int>(cards.CurrentSelectedCoach().cardLevel);
    out["physio"] = static_cast<int>(cards.CurrentSelectedPhysio().cardLevel);
    out["matchMaker"] = static_cast<int>(cards.CurrentSelectedMatchMaker().cardLevel);
    out["prManager"] = static_cast<int>(cards.CurrentSelectedPRManager().cardLevel);
    return out;
}

// The packs left in the shop, by the shop's numbers 1 to 7 (position 0 is pack 1).
Json Autoplayer::PackStock() const {
    Json out = Json::array();
    const PackSystemManager& m = game().packs();
    for (std::int32_t n :
         {m.basicBoxerPackCount, m.advancedBoxerPackCount, m.expertBoxerPackCount, m.equipmentsPackCount,
          m.basicStaffPackCount, m.advancedStaffPackCount, m.mysteryPackCount})
        out.push_back(n);
    return out;
}

// The belts held now, "Division/Tier" each.
Json Autoplayer::Belts() const {
    Json out = Json::array();
    for (const std::string& held : titlesHeld_) out.push_back(held.substr(0, held.rfind('/')));
    return out;
}

// The best tier each division has reached among the player's boxers (World is 0: the lowest number).
Json Autoplayer::BestTiers() const {
    std::map<std::string, int> best;
    for (const Boxer& b : GameHandler::Instance()->PlayerData().Boxers()) {
        auto [it, fresh] = best.emplace(ToString(b.Weight), static_cast<int>(b.LevelOfBoxer));
        if (!fresh) it->second = std::min(it->second, static_cast<int>(b.LevelOfBoxer));
    }
    Json out = Json::object();
    for (const auto& [division, level] : best) out[division] = ToString(static_cast<BoxingLevel>(level));
    return out;
}

Json Autoplayer::Summary() const {
    const PlayerData& p = GameHandler::Instance()->PlayerData();
    int wins = 0, kos = 0;
    for (const Fight& f : p.PastFights()) {
        if (f.Result == FightResult::Win || f.Result == FightResult::WinKO) ++wins;
        if (f.Result == FightResult::WinKO) ++kos;
    }
    const Json bestTier = BestTiers();
    Json grades = Json::array();
    for (const auto& e : p.PastEvents()) grades.push_back(e.EventGrade());
    const FileStats& files = game().platform().files->Stats();
    return Json{{"days", options_.days},
                {"fights", p.PastFights().size()},
                {"wins", wins},
                {"knockouts", kos},
                {"titles", titlesWon_},
                {"titlesHeld", titlesHeld_.size()},
                {"bestTier", bestTier},
                {"cash", p.Cash()},
                {"lowestCash", lowestCash_},
                {"boxers", p.Boxers().size()},
                {"events", p.PastEvents().size()},
                {"grades", grades},
                {"eventsBooked", eventsBooked_},
                {"undercardsBooked", undercardsBooked_},
                {"packsOpened", packsOpened_},
                {"objectivesClaimed", objectivesClaimed_},
                {"adsWatched", adsWatched_},
                {"gymLevel", p.GymLevel()},
                {"belts", Belts()},
                {"bank", BankTotals(game().bank())},
                {"presses", presses_},
                {"filesWritten", files.filesWritten},
                {"bytesWritten", files.bytesWritten},
                {"fsyncs", files.fsyncs},
                {"wallSeconds", wallSeconds_}};
}

}  // namespace ringcraft
