// The card packs: their pools, stocks and prices, drawing cards into the collection, and the opening
// sequence.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/GameData.h"
#include "core/SceneSettings.h"
#include "economy/PacksDetail.h"
#include "platform/Scheduler.h"

namespace ringcraft {

class BankHandler;
class GameHandler;
class ObjectiveHandler;
class Preferences;
class UnloackCardList;
class SoundHandler;

// The pack shop as the pack rules see it (the shop screen implements it).
class PackShopView {
  public:
    virtual void PlaceConfirmation(std::int32_t id) = 0;
    virtual void RemoveConfirmation() = 0;
    // Button and picture of the pack at `position` (0..6) usable or not.
    virtual void SetPackUsable(int position, bool usable) = 0;
    virtual void ShowShop() = 0;
    virtual void HideShop() = 0;

  protected:
    ~PackShopView() = default;
};

// The reveal screen as the opening sequence drives it: one opening screen per pack (0..6) with its stripe and
// roll, and the revealed cards.
class PackRevealView {
  public:
    // Shows the reveal screen with its buttons off and only the opening screen at `position`.
    virtual void ShowOpening(int position) = 0;
    virtual void HideOpenings() = 0;
    virtual void HideReveal() = 0;
    virtual float RollPosition(int position) const = 0;
    virtual float RollDestination(int position) const = 0;
    virtual void SetRollPosition(int position, float value) = 0;
    virtual void SetStripeFill(int position, float fill) = 0;
    // A new pack: no cards yet, the stack starts again.
    virtual void ResetCards() = 0;
    virtual void ForgetCards() = 0;
    virtual void RevealCard(const PackCard& card) = 0;
    // Every card is out: the buttons work and the stack is ready to be turned.
    virtual void RevealDone() = 0;
    // Brings the next card to the front.
    virtual void NextCard() = 0;

  protected:
    ~PackRevealView() = default;
};

// The pool of a pack that mixes kinds.
struct Pack {
    std::vector<const BoxerSO*> boxerList;
    std::vector<const CoachSO*> coachList;
    std::vector<const PRManagerSO*> prManagerList;
    std::vector<const PhysioSO*> physioList;
    std::vector<const MatchMakerSO*> matchMakerList;
    std::vector<const EquipmentSO*> equipmentsList;
};

// The pools and stocks of the seven packs. A null entry stands for a saved card that could not be found.
struct PackPools {
    std::vector<const BoxerSO*> basicBoxerPackList;
    std::int32_t basicBoxerPackCount = 0;
    std::vector<const BoxerSO*> advancedBoxerPackList;
    std::int32_t advancedBoxerPackCount = 0;
    std::vector<const BoxerSO*> expertBoxerPackList;
    std::int32_t expertBoxerPackCount = 0;
    Pack mysteryPackList;
    std::int32_t mysteryPackCount = 0;
    Pack basicStaffPackList;
    std::int32_t basicStaffPackCount = 0;
    Pack advancedStaffPackList;
    std::int32_t advancedStaffPackCount = 0;
    std::vector<const EquipmentSO*> equipmentsPackList;
    std::int32_t equipmentsPackCount = 0;
};

// The untouched authored pools and stocks, from which damaged pools are rebuilt. Nothing changes it.
class PackSystemData : public PackPools {
  public:
    // Resolves the authored identifiers against the content; an identifier with no card is logged and left
    // out.
    PackSystemData(const PackSettings& settings, const DefaultGameDataSO& content);
    ~PackSystemData();
    PackSystemData(const PackSystemData&) = delete;
    PackSystemData& operator=(const PackSystemData&) = delete;
};

class PackSystemManager : public PackPools {
  public:
    // Pack identifiers as the shop's buttons pass them; anything outside 1..6 is the mystery pack.
    static constexpr int kPackKinds = 7;
    static constexpr float kRevealGap = 1.5f;  // seconds after each revealed card

    // What the packs use besides their content: the prices go to the bank, each opened pack to the objective
    // rules; the preferences hold the tutorial step and the pack-save mark.
    struct Parts {
        GameHandler& game;
        UnloackCardList& cards;
        SoundHandler& sound;
        BankHandler& bank;
        ObjectiveHandler& objectives;
    };
    // Becomes the game controller's pack manager and the collection's start step.
    PackSystemManager(Scheduler& scheduler, Preferences& prefs, const PackSettings& settings,
                      const DefaultGameDataSO& content, Parts parts);
    ~PackSystemManager();
    PackSystemManager(const PackSystemManager&) = delete;
    PackSystemManager& operator=(const PackSystemManager&) = delete;

    // The authored pools and stocks, untouched by play.
    const PackSystemData& Authored() const { return data_; }

    std::int32_t basicBoxerPackCost = 0;
    std::int32_t advancedBoxerPackCost = 0;
    std::int32_t expertBoxerPackCost = 0;
    std::int32_t basicStaffPackCost = 0;
    std::int32_t advancedStaffPackCost = 0;
    std::int32_t equipmentPackCost = 0;
    std::int32_t mystryPackCost = 0;

    std::vector<PackCard> currentHybridList;  // the cards drawn for the staff or mystery pack being opened
    bool isEquipmentrevealed = false;
    // The two pack screens, set by themselves while they exist.
    PackShopView* packScreen = nullptr;
    PackRevealView* revealScreen = nullptr;

    // Bound to the seven pack buttons: asks first (outside the tutorial), then Confirmation.
    void BuyPack(std::int32_t id);
    // Closes the confirmation box, charges, draws, lowers the stock, saves and starts the opening sequence.
    void Confirmation(std::int32_t selectedPackID);
    // Disables the buttons of packs out of stock or beyond the player's cash.
    void DetectEmptyPack();
    // Start-up: the saved pools when the tutorial is over, else the authored ones saved; then repair and
    // shuffle.
    void PackManagerStart();
    // Writes pools and stocks as the pack file and marks it with the "PackData" preference.
    void SavePlayerData();
    // Reads the pack file into the pools; false when there is none to read or it cannot be used.
    bool ReloadPackData();
    // Repairs damaged pools, then shuffles all eighteen lists.
    void SuffleCardInEachList();
    // Rebuilds every list holding an empty entry (every list with `all`) from the authored pools, leaving
    // out the cards already unlocked.
    void FunctionToRestoreDataIfNull(bool all = false);
    // The two buttons of the reveal screen.
    void CardButtonClicked();
    void CardUnlockBackButtonCLicked();

    // Stock and price of a pack by its identifier.
    std::int32_t Stock(std::int32_t id) const;
    std::int32_t Price(std::int32_t id) const;
    // The pack has no card left to give (its whole pool is empty).
    bool PoolEmpty(std::int32_t id) const;
    // Pools and stocks as they would be saved.
    PacksDetail ToRecord() const;
    // The opening sequence (from the confirmation to the end of the reveal) is running.
    bool Opening() const;
    // Base height of the revealed stack for that many cards: 70, 0, -70, -140, ...
    static std::int32_t SetYPosition(std::size_t count);

  private:
    std::int32_t& StockRef(std::int32_t id);
    // One card from a list, removed unless `keep`; nothing when the list is empty.
    template <typename T>
    std::optional<PackCard> DrawFrom(std::vector<const T*>& list, bool keep);
    // A draw over the kinds of a mixed pool; nothing once every list of it is empty.
    std::optional<PackCard> DrawStaff(Pack& pool);
    std::optional<PackCard> DrawMystery();
    void Unlock(const PackCard& card);
    void TellPoolEmpty();
    void ShowOpening(std::int32_t id);
    void HideOpenings();
    Routine OpenPackRoutine(std::int32_t id, std::vector<PackCard> drawn, bool tellObjectives,
                            bool waitFrame);
    Routine MoveStripeRoll(std::int32_t id);
    Routine StartAnimationForPackStripe(std::int32_t id);
    Routine AllCardRevealDone();

    // The tutorial is over (its step is past the last one).
    bool TutorialComplete() const;

    Scheduler& scheduler_;
    Preferences& prefs_;
    const DefaultGameDataSO& content_;
    GameHandler& game_;
    UnloackCardList& cards_;
    SoundHandler& sound_;
    BankHandler& bank_;
    ObjectiveHandler& objectives_;
    PackSystemData data_;
    Scheduler::Id openingRoutine_ = 0;
    Scheduler::Id rollRoutine_ = 0;  // the running pack-roll animation
};

}  // namespace ringcraft
