// Buying and opening packs: the confirmation, the draws into the collection, the opening animation on the
// scheduler, the reveal of the drawn cards and the two buttons of the reveal screen.
#include <algorithm>
#include <variant>

#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "economy/PackSystemManager.h"
#include "economy/UnloackCardList.h"
#include "fight/FightRandom.h"
#include "objectives/ObjectiveHandler.h"
#include "persistence/PreferenceKeys.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "shell/Shell.h"
#include "shell/SoundHandler.h"

namespace ringcraft {

namespace {

constexpr double kOpeningDelay = 0.5;  // before the rip and before the stripe starts to empty
constexpr double kRollSeconds = 1.9;
// The stripe starts full at 1 and counts as empty at 0.05, so it takes 0.95 / 0.5 = 1.9 seconds,
// the same as kRollSeconds. Roll and stripe also share kOpeningDelay, so changing one of these
// values alone makes them end apart.
constexpr float kStripeRate = 0.5f;  // fill lost per second
constexpr float kStripeDone = 0.05f;
constexpr double kRevealDoneDelay = 1.0;

bool IsTutorial() { return Shell::Current().TutorialRunning(); }

void CloseDialog() { Shell::Current().HideDialog(); }

// The opening screen and button position of a pack identifier (the mystery pack for any other).
int Position(std::int32_t id) { return id >= 1 && id <= 6 ? id - 1 : 6; }

}  // namespace

// Works on the caller's own list: with keep false the drawn entry leaves the pool and cannot be
// drawn from it again, with keep true it may come up repeatedly. An empty list or a null entry
// gives no card.
template <typename T>
std::optional<PackCard> PackSystemManager::DrawFrom(std::vector<const T*>& list, bool keep) {
    if (list.empty()) return std::nullopt;
    // The result is used directly as an index, so this counts on Range leaving out its upper
    // bound: three entries give positions 0, 1 or 2.
    const int pos = FightRandom().Range(0, static_cast<int>(list.size()));
    const T* card = list[static_cast<std::size_t>(pos)];
    // The pointer was copied out above, since erasing moves the later entries down. A null entry
    // is removed as well and so cannot spoil a later draw.
    if (!keep) list.erase(list.begin() + pos);
    if (!card) {
        Log::Error("A pack pool held an empty entry at the draw");
        return std::nullopt;
    }
    return PackCard(card);
}

// Rolls for a kind first and for a card within it second, so the length of a list carries no
// weight: a single physio holds one number of the roll, just as twenty coaches do.
std::optional<PackCard> PackSystemManager::DrawStaff(Pack& pool) {
    // Only the four staff lists take part; with all of them empty the draw ends without a card.
    if (pool.coachList.empty() && pool.prManagerList.empty() && pool.physioList.empty() &&
        pool.matchMakerList.empty())
        return std::nullopt;
    // A roll that lands on an empty list breaks out of the switch and rolls again. The check above
    // guarantees a list with an entry, so a later roll can end the loop.
    for (;;) {
        switch (FightRandom().Range(1, 5)) {
            case 1:
                if (!pool.coachList.empty()) return DrawFrom(pool.coachList, false);
                break;
            case 2:
                if (!pool.prManagerList.empty()) return DrawFrom(pool.prManagerList, false);
                break;
            case 3:
                if (!pool.physioList.empty()) return DrawFrom(pool.physioList, false);
                break;
            // Takes the remaining number, 4, and keeps the compiler from seeing a path without a
            // case.
            default:
                if (!pool.matchMakerList.empty()) return DrawFrom(pool.matchMakerList, false);
                break;
        }
    }
}

std::optional<PackCard> PackSystemManager::DrawMystery() {
    Pack& p = mysteryPackList;
    // The loop below has no way out when all six lists are empty, so that case has to be caught
    // here.
    if (PoolEmpty(7)) return std::nullopt;
    for (;;) {
        switch (FightRandom().Range(0, 6)) {
            case 0:
                if (!p.boxerList.empty()) return DrawFrom(p.boxerList, false);
                break;
            case 1:
                if (!p.coachList.empty()) return DrawFrom(p.coachList, false);
                break;
            case 2:
                if (!p.prManagerList.empty()) return DrawFrom(p.prManagerList, false);
                break;
            case 3:
                if (!p.physioList.empty()) return DrawFrom(p.physioList, false);
                break;
            case 4:
                if (!p.matchMakerList.empty()) return DrawFrom(p.matchMakerList, false);
                break;
            default:
                if (!p.equipmentsList.empty()) {
                    // Tells Confirmation that the draw gave equipment, in which case it leaves the
                    // mystery pack's stock alone.
                    isEquipmentrevealed = true;
                    return DrawFrom(p.equipmentsList, true);  // equipment stays in the pool
                }
                break;
        }
    }
}

void PackSystemManager::Unlock(const PackCard& card) {
    UnloackCardList* cards = &cards_;
    // The branch is chosen at compile time from the type the card points to, with const stripped
    // because the pools hold pointers to const. The last branch takes whatever is not named above
    // it, so a new card kind needs its own branch before it.
    std::visit(
        [cards](const auto* so) {
            using SO = std::remove_cv_t<std::remove_pointer_t<decltype(so)>>;
            if constexpr (std::is_same_v<SO, BoxerSO>)
                cards->AddUnlockedBoxerCard(so->Boxer);
            else if constexpr (std::is_same_v<SO, CoachSO>)
                cards->AddUnlockedCoachCard(so->Coach);
            else if constexpr (std::is_same_v<SO, PRManagerSO>)
                cards->AddUnlockedPRManagerCard(so->PRManager);
            else if constexpr (std::is_same_v<SO, PhysioSO>)
                cards->AddUnlockedPhysioCard(so->physio);
            else if constexpr (std::is_same_v<SO, MatchMakerSO>)
                cards->AddUnlockedMatchMakerCard(so->matchMaker);
            else
                cards->AddUnlockedEquipmentCard(so->Equipment);
        },
        card);
}

void PackSystemManager::TellPoolEmpty() { Shell::Current().ShowDialog("popup.packempty", CloseDialog); }

// Buying ------------------------------------------------------------------------------------------------

void PackSystemManager::BuyPack(std::int32_t id) {
    if (revealScreen) revealScreen->ResetCards();
    // The tutorial has no confirmation box: the purchase runs inside this call. Otherwise the box
    // is only placed, and nothing is charged yet.
    if (IsTutorial())
        Confirmation(id);
    else if (packScreen)
        packScreen->PlaceConfirmation(id);
    else
        Log::Error("A pack was bought without the pack screen to confirm it");
    // Comes last so that a tutorial purchase is already counted in the cash and stock it reads.
    DetectEmptyPack();
}

// Only switches packs off, never on again. Button positions start at 0 and identifiers at 1; a
// pack priced 500 goes off at cash 400 even with stock left.
void PackSystemManager::DetectEmptyPack() {
    if (!packScreen) return;
    for (int pos = 0; pos < kPackKinds; ++pos) {
        const std::int32_t id = pos + 1;
        if (Stock(id) <= 0 || !bank_.CanAfford(Price(id))) packScreen->SetPackUsable(pos, false);
    }
}

// The refusals all come before the charge, so a refused purchase costs neither cash, stock nor
// cards. After the charge the order is draw, unlock, save, then animate. An identifier outside 1
// to 6 is treated as 7, the mystery pack.
void PackSystemManager::Confirmation(std::int32_t selectedPackID) {
    if (packScreen) packScreen->RemoveConfirmation();
    const std::int32_t id = selectedPackID >= 1 && selectedPackID <= 6 ? selectedPackID : 7;
    if (Opening()) {
        Log::Debug("A pack is still being opened; the new one waits for the player");
        return;
    }
    if (Stock(id) <= 0) return;
    // A pool with nothing left would take the price for no card at all.
    if (PoolEmpty(id)) {
        TellPoolEmpty();
        return;
    }
    const std::int32_t price = Price(id);
    const bool affordable = bank_.CanAfford(price);
    // The button of an unaffordable pack is disabled, but the cash may have gone while the box was open.
    if (!affordable && !IsTutorial()) {
        Shell::Current().ShowDialog("popup.cannotafford", CloseDialog);
        return;
    }
    // In the tutorial an unaffordable pack is still opened, without a charge. A free pack books
    // nothing, as Transaction expects a positive amount.
    if (affordable && price > 0) bank_.Transaction(BankTransactionOutgoing::PackCost, price);

    std::vector<PackCard> drawn;
    if (id <= 3) {
        // The reference matters: the draws must shrink the real pool, not a copy of it.
        auto& pool = id == 1 ? basicBoxerPackList : id == 2 ? advancedBoxerPackList : expertBoxerPackList;
        // A pool with two cards left gives two cards; the third draw is skipped, while price and
        // stock go down as for a full pack.
        for (int i = 0; i < 3; ++i) {
            auto card = DrawFrom(pool, false);
            if (!card) {
                if (id == 1) Log::Error("Exception+++++++++ :- the basic boxer pack has no card left");
                continue;
            }
            Unlock(*card);
            drawn.push_back(*card);
        }
        StockRef(id) -= 1;
        // Saved before the animation starts, so stopping the routine with the back button takes
        // back nothing that was drawn.
        SavePlayerData();
        openingRoutine_ = scheduler_.Start(OpenPackRoutine(id, drawn, true, false));
    } else if (id == 4) {
        for (int i = 0; i < 4; ++i) {
            // Equipment is kept in its pool, so one pack can hold the same piece twice, and a pool
            // of two pieces still fills all four draws.
            auto card = DrawFrom(equipmentsPackList, true);
            if (!card) continue;
            Unlock(*card);
            drawn.push_back(*card);
        }
        SavePlayerData();
        openingRoutine_ = scheduler_.Start(OpenPackRoutine(id, drawn, false, false));
    } else if (id <= 6) {
        Pack& pool = id == 5 ? basicStaffPackList : advancedStaffPackList;
        // This list is shared with the mystery pack, so cards from an earlier purchase have to go
        // first.
        currentHybridList.clear();
        bool ranOut = false;
        for (int i = 0; i < 2; ++i) {
            auto card = DrawStaff(pool);
            if (!card) {
                ranOut = true;
                continue;
            }
            currentHybridList.push_back(*card);
            Unlock(*card);
        }
        StockRef(id) -= 1;
        SavePlayerData();
        // With one staff member left the player gets that card and also this message, shown only
        // after the purchase is saved.
        if (ranOut) TellPoolEmpty();
        // The minimum keeps the end of the range inside the list when fewer than two cards were
        // drawn: with one card it copies one.
        drawn.assign(currentHybridList.begin(),
                     currentHybridList.begin() + std::min<std::size_t>(2, currentHybridList.size()));
        openingRoutine_ = scheduler_.Start(OpenPackRoutine(id, drawn, true, false));
    } else {
        // DrawMystery only ever sets this flag, so it must be cleared before each draw or an
        // earlier piece of equipment would spare the stock again.
        isEquipmentrevealed = false;
        currentHybridList.clear();
        if (auto card = DrawMystery()) {
            currentHybridList.push_back(*card);
            Unlock(*card);
        }
        if (!isEquipmentrevealed) StockRef(id) -= 1;
        SavePlayerData();
        openingRoutine_ = scheduler_.Start(OpenPackRoutine(id, currentHybridList, false, true));
    }
}

// Opening sequence -------------------------------------------------------------------------------------

void PackSystemManager::ShowOpening(std::int32_t id) {
    // The shop goes first: hiding it takes its reveal screen along.
    if (packScreen) packScreen->HideShop();
    if (revealScreen) revealScreen->ShowOpening(Position(id));
}

void PackSystemManager::HideOpenings() {
    if (revealScreen) revealScreen->HideOpenings();
}

// The cards are taken by value because the routine outlives the Confirmation call that started it.
// Boxer and staff packs report to the objectives; equipment and mystery packs do not, and only the
// mystery pack waits a frame first.
Routine PackSystemManager::OpenPackRoutine(std::int32_t id, std::vector<PackCard> drawn, bool tellObjectives,
                                           bool waitFrame) {
    if (waitFrame) co_await NextFrame{};
    ShowOpening(id);
    // A roll still running from before is stopped, so that two routines never move a roll at the
    // same time.
    if (rollRoutine_) scheduler_.Stop(rollRoutine_);
    // The roll is started on its own and runs beside the stripe; only the stripe is awaited, so
    // the cards appear once it is empty.
    rollRoutine_ = scheduler_.Start(MoveStripeRoll(id));
    co_await StartAnimationForPackStripe(id);
    // The gap follows the last card too, so the end of the reveal comes kRevealGap plus
    // kRevealDoneDelay after it.
    for (const PackCard& card : drawn) {
        if (revealScreen) revealScreen->RevealCard(card);
        co_await WaitRealSeconds{kRevealGap};
    }
    if (tellObjectives) {
        objectives_.PackObj();
        objectives_.CheckAllObjectives();
    }
    co_await AllCardRevealDone();
    // Zero stands for no routine, so the back button does not try to stop one that has ended.
    openingRoutine_ = 0;
}

Routine PackSystemManager::MoveStripeRoll(std::int32_t id) {
    const int pos = Position(id);
    co_await WaitRealSeconds{kOpeningDelay};
    sound_.PlayRipPackOpens();
    if (!revealScreen) co_return;
    // Read after the delay, so the movement starts from where the roll stands at that moment.
    const float start = revealScreen->RollPosition(pos);
    const double t0 = scheduler_.RealTime();
    for (;;) {
        // The screen can go away while the routine waits, so it is tested again after each frame.
        if (!revealScreen) co_return;
        // Progress goes from 0 to 1: after 0.95 seconds it is 0.5, half way. The cap stops a late
        // frame from carrying the roll past its destination.
        const double t = std::min(1.0, (scheduler_.RealTime() - t0) / kRollSeconds);
        revealScreen->SetRollPosition(
            pos, start + (revealScreen->RollDestination(pos) - start) * static_cast<float>(t));
        // Tested after the position is set, so the roll is placed at its destination before the
        // loop ends.
        if (t >= 1.0) break;
        co_await NextFrame{};
    }
    rollRoutine_ = 0;
}

// Measures from the clock rather than counting frames: the fill is 0.5 after one second at any
// frame rate. Without a reveal screen the time still runs, so the waiting routine goes on as
// usual.
Routine PackSystemManager::StartAnimationForPackStripe(std::int32_t id) {
    const int pos = Position(id);
    co_await WaitRealSeconds{kOpeningDelay};
    const double t0 = scheduler_.RealTime();
    for (;;) {
        const float fill =
            std::max(0.0f, 1.0f - kStripeRate * static_cast<float>(scheduler_.RealTime() - t0));
        if (revealScreen) revealScreen->SetStripeFill(pos, fill);
        if (fill <= kStripeDone) {
            sound_.PlayCoinsPackOpened();
            break;
        }
        co_await NextFrame{};
    }
}

Routine PackSystemManager::AllCardRevealDone() {
    co_await WaitRealSeconds{kRevealDoneDelay};
    if (revealScreen) revealScreen->RevealDone();
}

// Reveal screen buttons --------------------------------------------------------------------------------

void PackSystemManager::CardButtonClicked() {
    if (revealScreen) revealScreen->NextCard();
}

void PackSystemManager::CardUnlockBackButtonCLicked() {
    // Both routines are stopped before the screens are touched, or they could go on moving the
    // roll and revealing cards on a screen being closed.
    if (rollRoutine_) scheduler_.Stop(rollRoutine_);
    rollRoutine_ = 0;
    if (openingRoutine_) scheduler_.Stop(openingRoutine_);
    openingRoutine_ = 0;
    HideOpenings();
    if (TutorialComplete()) {
        if (revealScreen) {
            revealScreen->HideReveal();
            revealScreen->ForgetCards();
        }
        // ShowOpening hid the shop for the animation, so it has to be brought back here.
        if (packScreen) packScreen->ShowShop();
        return;
    }
    Shell& shell = Shell::Current();
    // While the tutorial is unfinished the shop does not return: everything is hidden first and
    // then step 5 is set, so hiding cannot undo what the step shows.
    shell.HideEverything();
    shell.SetTutorialStep(5);
    if (revealScreen) {
        revealScreen->HideReveal();
        revealScreen->ForgetCards();
    }
}

}  // namespace ringcraft
