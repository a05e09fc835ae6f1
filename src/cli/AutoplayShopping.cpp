// The built-in player's spending: packs, staff, the gym and equipment, always with a night's fights kept
// back.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "cli/Autoplay.h"
#include "core/Enums.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/Gym.h"
#include "economy/PackSystemManager.h"
#include "economy/UnloackCardList.h"
#include "game/Game.h"

namespace ringcraft {
namespace {

// Cash kept back for fights before buying packs, equipment or upgrades: at least this, and more once the
// stable fights where a night's fights cost more (Reserve()).
constexpr std::int32_t kReserve = 20000;

double NumberIn(const std::string& text) {
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    return digits.empty() ? 0.0 : std::atof(digits.c_str());
}

std::int32_t Cash() { return GameHandler::Instance()->PlayerData().Cash(); }

}  // namespace

// A night of fights for the dearest boxer of the stable: four fights against an average opponent of its
// table, each costing both fighters' pay, half their overalls and the staff's pay.
std::int32_t Autoplayer::Reserve() const {
    GameData* db = GameData::Instance();
    UnloackCardList* cards = &game().cards();
    const double staff =
        cards->CurrentSelectedCoach().StartingPay + cards->CurrentSelectedPhysio().StartingPay +
        cards->CurrentSelectedMatchMaker().StartingPay + cards->CurrentSelectedPRManager().StartingPay;
    const std::vector<Boxer> all = db->AllBoxers();
    double dearest = 0;
    for (const Boxer& b : GameHandler::Instance()->PlayerData().Boxers()) {
        double sum = 0;
        int n = 0;
        for (const Boxer& o : all)
            if (!o.Buyable && !o.IsRetired && o.Weight == b.Weight && o.LevelOfBoxer == b.LevelOfBoxer) {
                sum += o.StartingPay + o.CurrentPay + std::trunc(0.5 * o.overallStat);
                ++n;
            }
        const double fight =
            staff + 2.0 * b.StartingPay + std::trunc(0.5 * b.overallStat) + (n ? sum / n : 0);
        dearest = std::max(dearest, fight);
    }
    return std::max(kReserve, static_cast<std::int32_t>(4 * dearest));
}

// Buys and opens pack `pack` (the pack screen's number) when the cash covers it and `keep` besides.
bool Autoplayer::BuyPack(int pack, std::int32_t keep) {
    if (!triedToday_.insert("pack" + std::to_string(pack)).second) return false;
    if (!Press("mainMenu.packs")) return false;
    const std::string n = std::to_string(pack);
    const Json* priceText = Control("packs.pack." + n + ".price");
    const double price = priceText ? NumberIn((*priceText)["text"].get<std::string>()) : 1e12;
    if (Cash() < price + keep) return false;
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
        triedToday_.erase("pack" + n);
    }
    return opened;
}

bool Autoplayer::BuyBoxerPack() {
    const auto& boxers = GameHandler::Instance()->PlayerData().Boxers();
    if (boxers.size() >= 6) return false;
    // With fewer than two boxers there is no main event to book: a pack is the way in.
    const std::int32_t keep = boxers.size() < 2 ? 0 : Reserve();
    return BuyPack(Cash() > 60000 + Reserve() ? 2 : 1, keep);
}

namespace {

// How much a member of staff is worth to the stable, by kind; the current one is compared with the unlocked.
double Worth(const Coach& c) {
    // The knowledge caps what training can reach; the four values together set how fast it gets there.
    const double sum = c.Knowledge + c.Ability + c.Communication + c.Discipline;
    return c.Knowledge + (sum > 250 ? 30 : sum > 150 ? 15 : 0);
}
double Worth(const Physio& p) { return p.injuryRecovery + p.injuryPrevention; }
double Worth(const MatchMaker& m) { return m.fightScheduling; }
double Worth(const PRManager& r) { return r.boxingFollowers; }

template <typename T>
std::int32_t BetterThanCurrent(const std::vector<T>& unlocked, const T& current) {
    std::int32_t best = -1;
    double bestWorth = Worth(current);
    for (const T& t : unlocked)
        if (Worth(t) > bestWorth) {
            bestWorth = Worth(t);
            best = t.ID;
        }
    return best;
}

}  // namespace

// Staff cards come from packs: a better coach first (training is where the statistics come from), then the
// other three; a staff pack is bought only with money to spare.
bool Autoplayer::HireBetterStaff() {
    UnloackCardList* cards = &game().cards();
    // The staff screen's button of the kind, the list it opens, and the unlocked member worth more than the
    // current one (-1 when none is).
    const std::tuple<const char*, const char*, std::int32_t> kinds[] = {
        {"coach", "coaches", BetterThanCurrent(cards->UnlockedCoachList(), cards->CurrentSelectedCoach())},
        {"physio", "physios", BetterThanCurrent(cards->UnlockedPhysioList(), cards->CurrentSelectedPhysio())},
        {"matchMaker", "matchMakers",
         BetterThanCurrent(cards->UnlockedMatchMakerList(), cards->CurrentSelectedMatchMaker())},
        {"prManager", "prManagers",
         BetterThanCurrent(cards->UnlockedPrmanagerList(), cards->CurrentSelectedPRManager())}};
    for (const auto& [kind, list, id] : kinds) {
        if (id < 0 || !triedToday_.insert(std::string("hire.") + kind + std::to_string(id)).second) continue;
        if (!Press("mainMenu.staff") || !Press(std::string("staff.") + kind)) return false;
        const std::string hire = std::string(list) + ".hire." + std::to_string(id);
        if (!Usable(hire) || !Press(hire)) return false;
        for (int guard = 0; guard < 4 && HandleDialog(); ++guard) {
        }
        return true;
    }
    return false;
}

bool Autoplayer::BuyStaffPack() {
    const UnloackCardList* cards = &game().cards();
    const Coach& coach = cards->CurrentSelectedCoach();
    // The dearer pack holds the Champions and Hall of Famers; the cheap one is a first step up from the
    // starter. After the Hall of Fame coach the other three are worth it too (the matchmaker adds to every
    // purse, the PR manager to every follower won), so the dear pack stays on the list until all four are
    // Hall of Famers.
    const bool allBest = coach.cardLevel == CardLevel::HallOfFamer &&
                         cards->CurrentSelectedPhysio().cardLevel == CardLevel::HallOfFamer &&
                         cards->CurrentSelectedMatchMaker().cardLevel == CardLevel::HallOfFamer &&
                         cards->CurrentSelectedPRManager().cardLevel == CardLevel::HallOfFamer;
    if (allBest) return false;  // nothing better to find
    if (BuyPack(6, Reserve() + 2 * kReserve)) return true;
    if (coach.cardLevel == CardLevel::HallOfFamer) return false;
    if (coach.cardLevel != CardLevel::Journeyman) return false;
    if (!On("mainMenu")) BackToMenu();
    return BuyPack(5, Reserve() + kReserve);
}

bool Autoplayer::ClaimObjectives() {
    if (!triedToday_
             .insert("objectives@" +
                     std::to_string(GameHandler::Instance()->PlayerData().PastFights().size()))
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
    // Two nights' reserve stays after the upgrade. The gym wins no fights and a better coach does: while the
    // Hall of Fame coach is still to be found, the gym waits until the cash covers the dear staff pack too.
    std::int64_t keep = 2 * Reserve();
    const UnloackCardList* cards = &game().cards();
    const PackSystemManager& packs = game().packs();
    const GymRoomHandler* gym = GymRoomHandler::Instance();
    const std::int32_t level = GameHandler::Instance()->PlayerData().GymLevel();
    if (level >= 1 && level <= static_cast<std::int32_t>(gym->gymCosts.size()))
        keep += gym->gymCosts[level - 1];
    if (cards->CurrentSelectedCoach().cardLevel != CardLevel::HallOfFamer && packs.advancedStaffPackCount > 0)
        keep += packs.advancedStaffPackCost;
    if (Cash() < keep) return false;
    if (!triedToday_.insert("gym").second) return false;
    if (!Press("mainMenu.gym") || !Usable("gym.upgrade")) return false;
    Press("gym.upgrade");
    for (int guard = 0; guard < 4 && HandleDialog(); ++guard) {
    }
    return GameHandler::Instance()->PlayerData().GymLevel() > level;
}

bool Autoplayer::BuyAndFitEquipment() {
    // A piece in stock goes on a boxer first: the boxer's page, its equipment page, the first free box.
    if (!GameHandler::Instance()->PlayerData().OwnedEquipment().empty() && triedToday_.insert("fit").second) {
        const std::size_t before = GameHandler::Instance()->PlayerData().OwnedEquipment().size();
        if (Press("mainMenu.boxers")) {
            for (const std::string& row : Rows("boxers.row.")) {
                if (!Press(row) || !On("boxerInfo")) {
                    BackToMenu();
                    Press("mainMenu.boxers");
                    continue;
                }
                Press("boxerInfo.page.1");
                for (const std::string& box : Rows("boxerInfo.equip.")) {
                    if (!Usable(box) || !Press(box)) continue;
                    const auto pieces = Rows("addEquipment.item.");
                    if (!pieces.empty())
                        Press(pieces.front());
                    else if (Usable("addEquipment.close"))
                        Press("addEquipment.close");
                    for (int guard = 0; guard < 3 && HandleDialog(); ++guard) {
                    }
                    break;
                }
                if (GameHandler::Instance()->PlayerData().OwnedEquipment().size() < before) return true;
                BackToMenu();
                Press("mainMenu.boxers");
            }
        }
        BackToMenu();
    }
    if (Cash() < 4 * Reserve()) return false;
    // One piece at a time: buy only when the stock is empty.
    if (!GameHandler::Instance()->PlayerData().OwnedEquipment().empty()) return false;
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
    if (best.empty() || bestPrice > Cash() - 3 * Reserve()) return false;
    const std::size_t before = GameHandler::Instance()->PlayerData().OwnedEquipment().size();
    Press(best);
    for (int guard = 0; guard < 4 && HandleDialog(); ++guard) {
    }
    return GameHandler::Instance()->PlayerData().OwnedEquipment().size() > before;
}

}  // namespace ringcraft
