// The pack shop (seven packs side by side with their buttons and the confirmation box) and the card reveal
// screen with the seven opening screens.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/PackSystemManager.h"
#include "platform/Scheduler.h"
#include "ui/shell/UI.h"
#include "ui/widgets/BoxerCardScaleEffect.h"

namespace ringcraft {

// The opening screen of one kind of pack: its stripe and the roll that slides off when it opens.
struct FakePackScreenUiSetUp {
    static constexpr float kRollDestination = 400.0f;

    bool shown = false;
    float stripeFill = 1.0f;
    float rollPosition = 0.0f;
    float rollRest = 0.0f;  // where the roll rests; remembered when the screen is shown
    float rollDestination = kRollDestination;
    Control stripe;  // packs.opening.<n>.stripe: fill amount
    Control roll;    // packs.opening.<n>.roll: position
};

// The screen of the cards just revealed from a pack.
class PackRevealUI : public UI, public PackRevealView {
  public:
    static constexpr std::int32_t kCardStep = 70;  // height between two revealed cards

    PackRevealUI(UIHandler& nav, Scheduler& scheduler, PackSystemManager& packs);
    ~PackRevealUI() override;
    PackRevealUI(const PackRevealUI&) = delete;
    PackRevealUI& operator=(const PackRevealUI&) = delete;

    std::string Name() const override { return "packReveal"; }
    std::vector<Control*> Controls() override;
    // Relabels the buttons in the current language.
    void Show() override;

    // The opening sequence's side (see PackRevealView).
    void ShowOpening(int position) override;
    void HideOpenings() override;
    void HideReveal() override { Hide(); }
    float RollPosition(int position) const override { return openingScreens[Slot(position)].rollPosition; }
    float RollDestination(int position) const override {
        return openingScreens[Slot(position)].rollDestination;
    }
    void SetRollPosition(int position, float value) override {
        openingScreens[Slot(position)].rollPosition = value;
    }
    void SetStripeFill(int position, float fill) override {
        openingScreens[Slot(position)].stripeFill = fill;
    }
    void ResetCards() override;
    void ForgetCards() override { unlockedCardList.clear(); }
    void RevealCard(const PackCard& card) override;
    void RevealDone() override;
    void NextCard() override;

    std::array<FakePackScreenUiSetUp, 7> openingScreens;
    Control cardButton;  // packs.next: brings the next card to the front
    Control backButton;  // packs.reveal.back

    // The revealed cards of the pack being opened, in reveal order.
    std::vector<std::unique_ptr<BoxerCardScaleEffect>> unlockedCardList;
    std::int32_t orderInLayer = 0;
    std::int32_t yPosForCard = 0;
    std::int32_t index = 0;

  private:
    static std::size_t Slot(int position) { return static_cast<std::size_t>(position); }
    void Relabel();

    Scheduler& scheduler_;
    PackSystemManager& packs_;
};

class PackListUI : public UI, public PackShopView {
  public:
    static constexpr float kPackSpacing = 300.0f;  // horizontal distance between two packs
    static constexpr float kScaleStep = 0.0085f;

    // One pack of the shop: picture and stripe (grey when it cannot be bought), price and stock.
    struct PackImage {
        Control picture;  // packs.pack.<n>: value holds material and scale
        Control stripe;   // packs.pack.<n>.stripe
        Control price;    // packs.pack.<n>.price
        Control stock;    // packs.pack.<n>.stock
        Control help;     // packs.pack.<n>.help: what the pack holds and what its stock means
        bool grey = false;
        float scale = 1.0f;
    };

    // Registers itself and its reveal screen; the shop is the navigation controller's pack screen.
    PackListUI(UIHandler& nav, Scheduler& scheduler, PackSystemManager& packs);
    ~PackListUI() override;
    PackListUI(const PackListUI&) = delete;
    PackListUI& operator=(const PackListUI&) = delete;

    std::string Name() const override { return "packList"; }
    std::vector<Control*> Controls() override;

    // Not while a fight runs. Outside the tutorial every pack may be bought; during it only the basic boxer
    // pack. Then the packs out of stock or beyond the cash are disabled.
    void Show() override;
    // Also forgets the turn to the equipment pack and removes an open confirmation box.
    void Hide() override;
    void SetPackMode(bool equipmentPack, bool backUsable);
    // Turns the row so that the equipment pack is the one in the centre.
    void GoToEquip();

    // The confirmation box for the pack `id`: packs.open opens it, packs.cancel removes the box.
    void PlaceConfirmation(std::int32_t id) override;
    void RemoveConfirmation() override;
    bool ConfirmationShown() const { return confirmOpen.visible; }

    // Button and picture of the pack at position `position` (0..6) usable or not.
    void SetPackUsable(int position, bool usable) override;
    void ShowShop() override { Show(); }
    void HideShop() override { Hide(); }
    // One frame of the centre effect: the pack nearest the centre grows, the others shrink.
    void Tick(double dt);
    // The pack nearest the centre marker.
    int NearestToCenter() const;

    std::array<Control, 7> allPackButtons;  // packs.buy.<n>, n = 1..7
    std::array<PackImage, 7> packImageList;
    Control scroll;             // packs.scroll: 0 shows the first pack in the centre, 1 the last
    Control backButton;         // packs.back: to the main menu
    Control tutorialIndicator;  // packs.indicator
    Control confirmText;        // packs.confirm
    Control confirmOpen;        // packs.open
    Control confirmCancel;      // packs.cancel
    std::int32_t confirmPackId = 0;
    float middleElementScale = 1.0f;
    float otherElementScale = 0.8f;
    float _center = 0.0f;  // horizontal place of the centre marker
    bool equipmentFirst = false;
    bool backUsable = true;

    PackRevealUI reveal;

  private:
    void RefreshTexts();
    float PackX(int position) const;

    Scheduler& scheduler_;
    PackSystemManager& packs_;
    Scheduler::Id frameStep_ = 0;
};

}  // namespace ringcraft
