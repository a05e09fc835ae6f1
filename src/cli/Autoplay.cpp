// The built-in player's decisions: it reads the screens through the driver and presses what a player would.
#include "cli/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "core/Game.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "platform/FileStore.h"
#include "rankings/RankHandler.h"
#include "ui/UIHandler.h"

namespace ringcraft {
namespace {

// Largest frame while the player waits: routines still wake on time (the scheduler lands on wake moments).
constexpr double kIdleFrame = 0.5;
// Cash kept back for purses and offers before buying packs, equipment or upgrades.
constexpr std::int32_t kReserve = 20000;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

double NumberIn(const std::string& text) {
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    return digits.empty() ? 0.0 : std::atof(digits.c_str());
}

std::int32_t Cash() { return GameHandler::Instance()->PlayerData().Cash(); }

}  // namespace

Autoplayer::Autoplayer(Game& game, AutoplayOptions options)
    : game_(game), options_(std::move(options)), driver_(game), trace_(std::getenv("RINGCRAFT_AUTOPLAY_TRACE")) {}

Json Autoplayer::Look() {
    if (!lookFresh_) {
        auto reply = ParseJson(driver_.HandleLine(R"({"cmd":"look"})"));
        look_ = reply ? *reply : Json::object();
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
    if (trace_) std::fprintf(stderr, "autoplay: press %s%s\n", id.c_str(), ok ? "" : " (refused)");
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
    game_.Advance(seconds, kIdleFrame);
    Observe();
}

bool Autoplayer::On(const std::string& screen) {
    const Json look = Look();
    if (!look.contains("screens")) return false;
    for (const auto& s : look["screens"])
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
        if (c["visible"] == true && StartsWith(id, prefix) && id.find('.', prefix.size()) == std::string::npos)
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
        if (back.empty()) {
            game_.ui().GoToMainMenu();
            lookFresh_ = false;
        } else {
            Press(back);
        }
    }
}

bool Autoplayer::HandleDialog() {
    const Json look = Look();
    if (!look.contains("dialogs") || look["dialogs"].empty()) return false;
    const Json& top = look["dialogs"].back();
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

bool Autoplayer::HandleNamePopup() {
    if (!On("mainEventNamePopup")) return false;
    Type("eventName.input", "Fight Night " + std::to_string(eventsBooked_ + 1));
    Press("eventName.confirm");
    return true;
}

bool Autoplayer::BookFromDesk(std::int32_t boxerId) {
    if (!Press("bookFight.boxer." + std::to_string(boxerId))) return false;
    // The highest tier open to the boxer: bigger purses and the road to the titles.
    std::string tier;
    for (const char* t : {"World", "Continental", "National", "Domestic"}) {
        if (Usable(std::string("bookFight.tier.") + t)) {
            tier = std::string("bookFight.tier.") + t;
            break;
        }
    }
    if (tier.empty() || !Press(tier)) return false;
    // A beatable opponent: the lowest overall among the offered, never the player's own boxer.
    std::string best;
    double bestStat = 1e9;
    for (const std::string& row : Rows("bookFight.opponent.")) {
        const Json* pic = Control(row + ".picture");
        if (pic && (*pic).contains("value") && (*pic)["value"].is_object() &&
            (*pic)["value"].value("textColor", "") == "grey")
            continue;
        const Json* stat = Control(row + ".stat");
        const double s = stat ? NumberIn((*stat)["text"].get<std::string>()) : 0.0;
        if (s < bestStat) {
            bestStat = s;
            best = row;
        }
    }
    if (best.empty() || !Press(best)) return false;
    return Press("bookFight.offer");
}

bool Autoplayer::BookMainEvent() {
    if (!GameHandler::Instance()->PlayerData().UpcomingEvents().empty()) return false;
    if (!triedToday_.insert("main").second) return false;
    if (!Press("mainMenu.book")) return false;
    const auto boxers = Rows("bookFight.boxer.");
    if (boxers.empty()) return false;
    const std::int32_t id = std::atoi(boxers.front().substr(std::string("bookFight.boxer.").size()).c_str());
    const std::size_t before = GameHandler::Instance()->PlayerData().UpcomingEvents().size();
    if (!BookFromDesk(id)) return false;
    for (int guard = 0; guard < 6; ++guard) {
        if (HandleNamePopup()) continue;
        if (!HandleDialog()) break;
    }
    if (GameHandler::Instance()->PlayerData().UpcomingEvents().size() > before) {
        ++eventsBooked_;
        triedToday_.erase("main");
        return true;
    }
    return false;
}

bool Autoplayer::BookUndercard() {
    const auto& events = GameHandler::Instance()->PlayerData().UpcomingEvents();
    if (events.empty() || events.front().UndercardsFight().size() >= 3) return false;
    if (!triedToday_.insert("undercard" + std::to_string(events.front().UndercardsFight().size())).second)
        return false;
    if (!Press("mainMenu.fights")) return false;
    const auto rows = Rows("events.row.");
    if (rows.empty() || !Press(rows.front()) || !Usable("eventInfo.addUndercard")) return false;
    if (!Press("eventInfo.addUndercard")) return false;
    const auto boxers = Rows("bookFight.boxer.");
    if (boxers.empty()) return false;
    const std::int32_t id = std::atoi(boxers.front().substr(std::string("bookFight.boxer.").size()).c_str());
    const std::size_t before = GameHandler::Instance()->PlayerData().UpcomingFights().size();
    if (!BookFromDesk(id)) return false;
    for (int guard = 0; guard < 4 && HandleDialog(); ++guard) {
    }
    if (GameHandler::Instance()->PlayerData().UpcomingFights().size() > before) {
        ++undercardsBooked_;
        return true;
    }
    return false;
}

bool Autoplayer::BuyBoxerPack() {
    const auto& boxers = GameHandler::Instance()->PlayerData().Boxers();
    if (boxers.size() >= 6) return false;
    if (!triedToday_.insert("pack").second) return false;
    if (!Press("mainMenu.packs")) return false;
    const int pack = Cash() > 60000 + kReserve ? 2 : 1;
    const std::string n = std::to_string(pack);
    const Json* priceText = Control("packs.pack." + n + ".price");
    const double price = priceText ? NumberIn((*priceText)["text"].get<std::string>()) : 1e12;
    // With fewer than two boxers there is no main event to book: a pack is the way in.
    if (Cash() < price + (boxers.size() < 2 ? 0 : kReserve)) return false;
    const std::string buy = "packs.buy." + n;
    if (!Usable(buy) || !Press(buy)) return false;
    if (Usable("packs.open")) Press("packs.open");
    bool opened = false;
    for (int guard = 0; guard < 40; ++guard) {
        if (HandleDialog()) continue;
        if (On("packReveal")) opened = true;
        if (!HandlePackReveal()) break;
    }
    if (opened) {
        ++packsOpened_;
        triedToday_.erase("pack");
    }
    return opened;
}

bool Autoplayer::ClaimObjectives() {
    if (!triedToday_.insert("objectives@" + std::to_string(GameHandler::Instance()->PlayerData().PastFights().size()))
             .second)
        return false;
    if (!Press("mainMenu.objectives")) return false;
    bool claimed = false;
    for (int guard = 0; guard < 8; ++guard) {
        const auto claims = Rows("objectives.claim.");
        if (claims.empty()) break;
        Press(claims.front());
        for (int d = 0; d < 4 && HandleDialog(); ++d) {
        }
        claimed = true;
    }
    return claimed;
}

bool Autoplayer::UpgradeGym() {
    if (Cash() < 2 * kReserve) return false;
    if (!triedToday_.insert("gym").second) return false;
    if (!Press("mainMenu.gym") || !Usable("gym.upgrade")) return false;
    const std::int32_t level = GameHandler::Instance()->PlayerData().GymLevel();
    Press("gym.upgrade");
    for (int guard = 0; guard < 4 && HandleDialog(); ++guard) {
    }
    return GameHandler::Instance()->PlayerData().GymLevel() > level;
}

bool Autoplayer::BuyAndFitEquipment() {
    if (Cash() < 4 * kReserve) return false;
    if (!triedToday_.insert("store").second) return false;
    if (!Press("mainMenu.store")) return false;
    // The cheapest piece on sale.
    std::string best;
    double bestPrice = 1e12;
    for (const std::string& row : Rows("store.item.")) {
        const Json* price = Control(row + ".price");
        const double p = price ? NumberIn((*price)["text"].get<std::string>()) : 1e12;
        if (p < bestPrice && Usable(row)) {
            bestPrice = p;
            best = row;
        }
    }
    if (best.empty() || bestPrice > Cash() - 3 * kReserve) return false;
    const std::size_t before = GameHandler::Instance()->PlayerData().OwnedEquipment().size();
    Press(best);
    for (int guard = 0; guard < 4 && HandleDialog(); ++guard) {
    }
    return GameHandler::Instance()->PlayerData().OwnedEquipment().size() > before;
}

// While the tutorial runs the player follows it: the pointed-at control, else the first usable one.
bool Autoplayer::FinishTutorial() {
    if (!game_.ui().TutorialRunning()) return false;
    if (HandleDialog()) return true;
    if (HandleFight() || HandlePackReveal() || HandleNamePopup()) return true;
    for (const auto& c : Look()["controls"]) {
        const std::string id = c["id"];
        if (c["kind"] == "button" && c["visible"] == true && c["enabled"] == true && id != "mainMenuButton.menu" &&
            id.find(".back") == std::string::npos) {
            return Press(id);
        }
    }
    Advance(1);
    return true;
}

void Autoplayer::Think() {
    // One action a visit to the menu, most urgent first; an action that went nowhere comes back first.
    using Plan = bool (Autoplayer::*)();
    for (Plan plan : {&Autoplayer::ClaimObjectives, &Autoplayer::BuyBoxerPack, &Autoplayer::BookMainEvent,
                      &Autoplayer::BookUndercard, &Autoplayer::UpgradeGym, &Autoplayer::BuyAndFitEquipment}) {
        const bool acted = (this->*plan)();
        if (acted) return;
        if (!On("mainMenu")) BackToMenu();
    }
    // Nothing to do: let time pass, finely when a fight is near.
    std::int64_t next = endTicks_;
    for (const Fight& f : GameHandler::Instance()->PlayerData().UpcomingFights())
        next = std::min(next, f._timeToHappen);
    const std::int64_t now = DateTime::UtcNow().Ticks();
    const double untilFight = static_cast<double>(next - now) / kTicksPerSecond;
    Advance(untilFight > 1800 ? 1800 : untilFight > 60 ? untilFight - 30 : 15);
}

void Autoplayer::Step() {
    // Every game opens with the loader and the start screen, whose start button is usable some seconds later.
    if (On("loader") || On("startScreen")) {
        if (!On("startScreen") || !Press("startScreen.start")) Advance(1);
        return;
    }
    if (FinishTutorial()) return;
    if (HandleDialog() || HandleFight() || HandlePackReveal() || HandleNamePopup()) return;
    if (On("mainEventReview")) {
        Press("review.back");
        if (On("mainEventReview")) BackToMenu();
        return;
    }
    if (!On("mainMenu")) {
        BackToMenu();
        if (!On("mainMenu")) Advance(5);
        return;
    }
    Think();
    BackToMenu();
}

void Autoplayer::Observe() {
    const std::int32_t cash = Cash();
    lowestCash_ = std::min<std::int64_t>(lowestCash_, cash);
    // Titles: a table whose champion is one of the player's boxers.
    std::set<std::string> held;
    for (int d = 0; d <= 4; ++d)
        for (int t = 0; t <= 3; ++t) {
            const auto division = static_cast<WeightDivision>(d);
            const auto tier = static_cast<BoxingLevel>(t);
            const std::int32_t champ = RankHandler::GetChampId(division, tier);
            if (GameHandler::Instance()->OwnsBoxer(champ))
                held.insert(std::string(ToString(division)) + "/" + ToString(tier) + "/" + std::to_string(champ));
        }
    for (const auto& h : held)
        if (!titlesHeld_.count(h)) ++titlesWon_;
    titlesHeld_ = held;

    const int day = static_cast<int>((DateTime::UtcNow().Ticks() - startTicks_) / kTicksPerDay);
    if (day != lastDayIndex_) {
        lastDayIndex_ = day;
        triedToday_.clear();
        if (options_.dayLog && day > 0) {
            const PlayerData& p = GameHandler::Instance()->PlayerData();
            options_.dayLog(Json{{"day", day},
                                 {"cash", cash},
                                 {"boxers", p.Boxers().size()},
                                 {"fights", p.PastFights().size()},
                                 {"events", p.PastEvents().size()},
                                 {"gymLevel", p.GymLevel()}});
        }
    }
}

Json Autoplayer::Run() {
    const auto wallStart = std::chrono::steady_clock::now();
    startTicks_ = DateTime::UtcNow().Ticks();
    endTicks_ = startTicks_ + static_cast<std::int64_t>(options_.days) * kTicksPerDay;
    lowestCash_ = Cash();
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

Json Autoplayer::Summary() const {
    const PlayerData& p = GameHandler::Instance()->PlayerData();
    int wins = 0, kos = 0;
    for (const Fight& f : p.PastFights()) {
        if (f.Result == FightResult::Win || f.Result == FightResult::WinKO) ++wins;
        if (f.Result == FightResult::WinKO) ++kos;
    }
    // World is 0: the lowest level number is the best tier.
    std::map<std::string, int> best;
    for (const Boxer& b : p.Boxers()) {
        auto [it, fresh] = best.emplace(ToString(b.Weight), static_cast<int>(b.LevelOfBoxer));
        if (!fresh) it->second = std::min(it->second, static_cast<int>(b.LevelOfBoxer));
    }
    Json bestTier = Json::object();
    for (const auto& [division, level] : best) bestTier[division] = ToString(static_cast<BoxingLevel>(level));
    Json grades = Json::array();
    for (const auto& e : p.PastEvents()) grades.push_back(e.EventGrade());
    const FileStats& files = game_.platform().files->Stats();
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
                {"gymLevel", p.GymLevel()},
                {"presses", presses_},
                {"filesWritten", files.filesWritten},
                {"bytesWritten", files.bytesWritten},
                {"fsyncs", files.fsyncs},
                {"wallSeconds", wallSeconds_}};
}

}  // namespace ringcraft
