// The card shown on the reveal screen for each card drawn from a pack, with its rise-and-settle animation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "economy/PacksDetail.h"
#include "platform/Scheduler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class UIHandler;

class BoxerCardScaleEffect {
  public:
    static constexpr float kRiseHeight = 1100.0f;
    static constexpr double kRiseSeconds = 0.7;
    static constexpr double kSettleSeconds = 0.35;
    static constexpr float kSettleScale = 0.95f;

    // `slot` numbers the card's controls: packs.card.<slot>.<field>; `nav` shows their help.
    BoxerCardScaleEffect(UIHandler& nav, Scheduler& scheduler, int slot);
    // Stops the animation; the card goes with it.
    ~BoxerCardScaleEffect();
    BoxerCardScaleEffect(const BoxerCardScaleEffect&) = delete;
    BoxerCardScaleEffect& operator=(const BoxerCardScaleEffect&) = delete;

    // Fills the card from a drawn card: picture, panel of its kind, colour by card level, texts. A boxer card
    // also marks the player's boxer of that ID as unlocked.
    void SetCardDetails(const PackCard& card);
    // Starts the animation: up to the rise height, then the drawing order, the scale and the target height.
    void Show();

    // Colour index of a card level, the same table as the boxer card: Champion 0, HallOfFamer 1,
    // Journeyman 2, Prospect 3.
    static int ColorIndex(CardLevel level);
    // Style icon of the revealed boxer card.
    static int StyleIcon(BoxingStyle style);
    // Weight icon, as on the boxer card.
    static int WeightIcon(WeightDivision weight);

    std::string panel;        // "boxer", "equipment", "coach", "physio", "matchMaker", "prManager"
    std::string cardPicture;  // picture id
    int colorIndex = 2;
    std::string color;   // "RRGGBBAA" from the scene's card colours
    int styleIcon = -1;  // boxer cards only
    int weightIcon = -1;
    std::vector<Control> texts;  // packs.card.<slot>.<field>, in panel order
    // What the card's figures mean: packs.card.<slot>.<field>.help for the statistics' total, each staff
    // value, the pay and an equipment's improvement, and packs.card.<slot>.level.help for the card level.
    std::vector<Control> helps;

    // Layout: drawing order, canvas order (10 at the front of the stack, 9 behind), height, scale.
    std::int32_t orderInLayer = 0;
    std::int32_t canvasOrder = 0;
    float targetY = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    bool animating = false;

    // The card's controls: its picture, then the texts, each followed by its help button, then the card
    // level's.
    std::vector<Control*> Controls();
    const Control* Text(const std::string& field) const;

  private:
    void AddText(const std::string& field, std::string value);
    Routine Animate();

    UIHandler& nav_;
    Scheduler& scheduler_;
    int slot_;
    Control picture_;
    Scheduler::Id routine_ = 0;
};

}  // namespace ringcraft
