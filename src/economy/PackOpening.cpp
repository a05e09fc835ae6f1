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
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "ui/BoxerCardScaleEffect.h"
#include "ui/PackListUI.h"
#include "shell/SoundHandler.h"
#include "ui/UIHandler.h"

namespace ringcraft {

namespace {

constexpr double kOpeningDelay = 0.5;   // before the rip and before the stripe starts to empty
constexpr double kRollSeconds = 1.9;
constexpr float kStripeRate = 0.5f;     // fill lost per second
constexpr float kStripeDone = 0.05f;
constexpr double kRevealDoneDelay = 1.0;
constexpr std::int32_t kCardStep = 70;  // height between two revealed cards

bool IsTutorial() {
    UIHandler* ui = UIHandler::Instance();
    return ui && ui->isTutorialRunning && ui->isTutorialRunning();
}

bool TutorialComplete() {
    return SerializationHandler::Attached() &&
           SerializationHandler::Prefs().GetInt(PrefKeys::TutorialStep, 0) > PrefKeys::MaxTutorialStep - 1;
}

void CloseDialog() {
    if (UIHandler* ui = UIHandler::Instance()) ui->HideDialog();
}

// The opening screen and button position of a pack identifier (the mystery pack for any other).
int Position(std::int32_t id) { return id >= 1 && id <= 6 ? id - 1 : 6; }

}  // namespace

template <typename T>
std::optional<PackCard> PackSystemManager::DrawFrom(std::vector<const T*>& list, bool keep) {
    if (list.empty()) return std::nullopt;
    const int pos = FightRandom().Range(0, static_cast<int>(list.size()));
    const T* card = list[static_cast<std::size_t>(pos)];
    if (!keep) list.erase(list.begin() + pos);
    if (!card) {
        Log::Error("A pack pool held an empty entry at the draw");
        return std::nullopt;
    }
    return PackCard(card);
}

std::optional<PackCard> PackSystemManager::DrawStaff(Pack& pool) {
    // Only the four staff lists take part; with all of them empty the draw ends without a card.
    if (pool.coachList.empty() && pool.prManagerList.empty() && pool.physioList.empty() && pool.matchMakerList.empty())
        return std::nullopt;
    for (;;) {
        switch (FightRandom().Range(1, 5)) {
            case 1: if (!pool.coachList.empty()) return DrawFrom(pool.coachList, false); break;
            case 2: if (!pool.prManagerList.empty()) return DrawFrom(pool.prManagerList, false); break;
            case 3: if (!pool.physioList.empty()) return DrawFrom(pool.physioList, false); break;
            default: if (!pool.matchMakerList.empty()) return DrawFrom(pool.matchMakerList, false); break;
        }
    }
}

std::optional<PackCard> PackSystemManager::DrawMystery() {
    Pack& p = mysteryPackList;
    if (PoolEmpty(7)) return std::nullopt;
    for (;;) {
        switch (FightRandom().Range(0, 6)) {
            case 0: if (!p.boxerList.empty()) return DrawFrom(p.boxerList, false); break;
            case 1: if (!p.coachList.empty()) return DrawFrom(p.coachList, false); break;
            case 2: if (!p.prManagerList.empty()) return DrawFrom(p.prManagerList, false); break;
            case 3: if (!p.physioList.empty()) return DrawFrom(p.physioList, false); break;
            case 4: if (!p.matchMakerList.empty()) return DrawFrom(p.matchMakerList, false); break;
            default:
                if (!p.equipmentsList.empty()) {
                    isEquipmentrevealed = true;
                    return DrawFrom(p.equipmentsList, true);  // equipment stays in the pool
                }
                break;
        }
    }
}

void PackSystemManager::Unlock(const PackCard& card) {
    UnloackCardList* cards = UnloackCardList::Instance();
    if (!cards) return;
    std::visit(
        [cards](const auto* so) {
            using SO = std::remove_cv_t<std::remove_pointer_t<decltype(so)>>;
            if constexpr (std::is_same_v<SO, BoxerSO>) cards->AddUnlockedBoxerCard(so->Boxer);
            else if constexpr (std::is_same_v<SO, CoachSO>) cards->AddUnlockedCoachCard(so->Coach);
            else if constexpr (std::is_same_v<SO, PRManagerSO>) cards->AddUnlockedPRManagerCard(so->PRManager);
            else if constexpr (std::is_same_v<SO, PhysioSO>) cards->AddUnlockedPhysioCard(so->physio);
            else if constexpr (std::is_same_v<SO, MatchMakerSO>) cards->AddUnlockedMatchMakerCard(so->matchMaker);
            else cards->AddUnlockedEquipmentCard(so->Equipment);
        },
        card);
}

void PackSystemManager::TellPoolEmpty() {
    if (UIHandler* ui = UIHandler::Instance()) ui->ShowDialog("popup.packempty", CloseDialog);
}

// Buying ------------------------------------------------------------------------------------------------

void PackSystemManager::BuyPack(std::int32_t id) {
    orderInLayer = 6;
    yPosForCard = 70;
    ForgetRevealedCards();
    if (IsTutorial())
        Confirmation(id);
    else if (packScreen)
        packScreen->PlaceConfirmation(id);
    else
        Log::Error("A pack was bought without the pack screen to confirm it");
    DetectEmptyPack();
}

void PackSystemManager::DetectEmptyPack() {
    if (!packScreen) return;
    for (int pos = 0; pos < kPackKinds; ++pos) {
        const std::int32_t id = pos + 1;
        if (Stock(id) <= 0 || !BankHandler::CanAfford(Price(id))) packScreen->SetPackUsable(pos, false);
    }
}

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
    const bool affordable = BankHandler::CanAfford(price);
    // The button of an unaffordable pack is disabled, but the cash may have gone while the box was open.
    if (!affordable && !IsTutorial()) {
        if (UIHandler* ui = UIHandler::Instance()) ui->ShowDialog("popup.cannotafford", CloseDialog);
        return;
    }
    if (affordable && price > 0) BankHandler::Transaction(BankTransactionOutgoing::PackCost, price);

    std::vector<PackCard> drawn;
    if (id <= 3) {
        auto& pool = id == 1 ? basicBoxerPackList : id == 2 ? advancedBoxerPackList : expertBoxerPackList;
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
        SavePlayerData();
        openingRoutine_ = scheduler_.Start(OpenPackRoutine(id, drawn, true, false));
    } else if (id == 4) {
        for (int i = 0; i < 4; ++i) {
            auto card = DrawFrom(equipmentsPackList, true);
            if (!card) continue;
            Unlock(*card);
            drawn.push_back(*card);
        }
        SavePlayerData();
        openingRoutine_ = scheduler_.Start(OpenPackRoutine(id, drawn, false, false));
    } else if (id <= 6) {
        Pack& pool = id == 5 ? basicStaffPackList : advancedStaffPackList;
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
        if (ranOut) TellPoolEmpty();
        drawn.assign(currentHybridList.begin(), currentHybridList.begin() + std::min<std::size_t>(2, currentHybridList.size()));
        openingRoutine_ = scheduler_.Start(OpenPackRoutine(id, drawn, true, false));
    } else {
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
    if (packScreen) packScreen->Hide();
    if (revealScreen) {
        revealScreen->Show();
        revealScreen->cardButton.interactable = false;
        revealScreen->backButton.interactable = false;
        for (int pos = 0; pos < kPackKinds; ++pos) {
            FakePackScreenUiSetUp& s = revealScreen->openingScreens[static_cast<std::size_t>(pos)];
            const bool show = pos == Position(id);
            if (show && !s.shown) {
                s.stripeFill = 1.0f;
                s.rollRest = s.rollPosition;
            } else if (!show && s.shown) {
                s.rollPosition = s.rollRest;
            }
            s.shown = show;
        }
    }
}

void PackSystemManager::HideOpenings() {
    if (!revealScreen) return;
    for (auto& s : revealScreen->openingScreens) {
        if (s.shown) s.rollPosition = s.rollRest;
        s.shown = false;
    }
}

Routine PackSystemManager::OpenPackRoutine(std::int32_t id, std::vector<PackCard> drawn, bool tellObjectives,
                                           bool waitFrame) {
    if (waitFrame) co_await NextFrame{};
    ShowOpening(id);
    if (rollRoutine_) scheduler_.Stop(rollRoutine_);
    rollRoutine_ = scheduler_.Start(MoveStripeRoll(id));
    co_await StartAnimationForPackStripe(id);
    for (const PackCard& card : drawn) {
        RevealBoxerCards(card);
        co_await WaitRealSeconds{kRevealGap};
    }
    if (tellObjectives) {
        ObjectiveHandler::PackObj();
        ObjectiveHandler::CheckAllObjectives();
    }
    co_await AllCardRevealDone();
    openingRoutine_ = 0;
}

Routine PackSystemManager::MoveStripeRoll(std::int32_t id) {
    const std::size_t pos = static_cast<std::size_t>(Position(id));
    co_await WaitRealSeconds{kOpeningDelay};
    if (SoundHandler* sound = SoundHandler::Instance()) sound->PlayRipPackOpens();
    if (!revealScreen) co_return;
    const float start = revealScreen->openingScreens[pos].rollPosition;
    const double t0 = scheduler_.RealTime();
    for (;;) {
        if (!revealScreen) co_return;
        FakePackScreenUiSetUp& s = revealScreen->openingScreens[pos];
        const double t = std::min(1.0, (scheduler_.RealTime() - t0) / kRollSeconds);
        s.rollPosition = start + (s.rollDestination - start) * static_cast<float>(t);
        if (t >= 1.0) break;
        co_await NextFrame{};
    }
    rollRoutine_ = 0;
}

Routine PackSystemManager::StartAnimationForPackStripe(std::int32_t id) {
    const std::size_t pos = static_cast<std::size_t>(Position(id));
    co_await WaitRealSeconds{kOpeningDelay};
    const double t0 = scheduler_.RealTime();
    for (;;) {
        const float fill = std::max(0.0f, 1.0f - kStripeRate * static_cast<float>(scheduler_.RealTime() - t0));
        if (revealScreen) revealScreen->openingScreens[pos].stripeFill = fill;
        if (fill <= kStripeDone) {
            if (SoundHandler* sound = SoundHandler::Instance()) sound->PlayCoinsPackOpened();
            break;
        }
        co_await NextFrame{};
    }
}

void PackSystemManager::RevealBoxerCards(const PackCard& card) {
    orderInLayer += 1;
    auto view = std::make_unique<BoxerCardScaleEffect>(scheduler_, static_cast<int>(unlockedCardList.size()));
    view->orderInLayer = orderInLayer;
    view->targetY = static_cast<float>(yPosForCard);
    view->SetCardDetails(card);
    yPosForCard -= kCardStep;
    view->Show();
    unlockedCardList.push_back(std::move(view));
}

Routine PackSystemManager::AllCardRevealDone() {
    co_await WaitRealSeconds{kRevealDoneDelay};
    if (revealScreen) {
        revealScreen->backButton.interactable = true;
        revealScreen->cardButton.interactable = true;
    }
    const std::size_t n = unlockedCardList.size();
    yPosForCard = SetYPosition(n);
    index = n >= 2 ? static_cast<std::int32_t>(n) - 2 : 0;
}

void PackSystemManager::ForgetRevealedCards() { unlockedCardList.clear(); }

// Reveal screen buttons --------------------------------------------------------------------------------

void PackSystemManager::CardButtonClicked() {
    const std::int32_t n = static_cast<std::int32_t>(unlockedCardList.size());
    if (n == 0) return;
    if (index < 0 || index >= n) index = n - 1;
    const float base = static_cast<float>(SetYPosition(static_cast<std::size_t>(n)));
    BoxerCardScaleEffect& front = *unlockedCardList[static_cast<std::size_t>(index)];
    front.canvasOrder = 10;
    front.y = front.targetY = base;
    float height = base;
    for (std::int32_t i = 0; i < n; ++i) {
        if (i == index) continue;
        BoxerCardScaleEffect& card = *unlockedCardList[static_cast<std::size_t>(i)];
        height += static_cast<float>(kCardStep);
        card.y = card.targetY = height;
        card.canvasOrder = 9;
    }
    index = index == 0 ? n - 1 : index - 1;
}

void PackSystemManager::CardUnlockBackButtonCLicked() {
    if (rollRoutine_) scheduler_.Stop(rollRoutine_);
    rollRoutine_ = 0;
    if (openingRoutine_) scheduler_.Stop(openingRoutine_);
    openingRoutine_ = 0;
    HideOpenings();
    if (TutorialComplete()) {
        if (revealScreen) revealScreen->Hide();
        ForgetRevealedCards();
        if (packScreen) packScreen->Show();
        return;
    }
    UIHandler* ui = UIHandler::Instance();
    if (ui) ui->HideEverything();
    if (ui && ui->setTutorialStep) ui->setTutorialStep(5);
    if (revealScreen) revealScreen->Hide();
    ForgetRevealedCards();
}

}  // namespace ringcraft
