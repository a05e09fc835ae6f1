// The boxer card on the first page of the boxer information view: statistics, names, colour and icons.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/Boxer.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class BoxerInfoCard {
  public:
    // Control ids: <prefix>.picture and <prefix>.<field>.
    explicit BoxerInfoCard(std::string prefix = "boxerInfo.card");

    // Fills the card from the boxer: colour by card level, the six statistics and their total, the names,
    // the style and weight icons. `colors` are the scene's card colours by card level.
    void SetCardDetails(const Boxer& boxer, const std::array<std::string, 4>& colors);

    // Style icon of the boxer card: InFighter 0, OutFighter 1, Powerhouse 2, Unconventional 3, Textbook 4,
    // Counter_Puncher 5.
    static int StyleIcon(BoxingStyle style);
    // The card's texts as (field, text) in card order: the six statistics, their total, the full name and the
    // nickname. A card drawn from a pack shows the same.
    static std::vector<std::pair<std::string, std::string>> CardTexts(const Boxer& boxer);
    // "RRGGBBAA" made fully opaque.
    static std::string Opaque(const std::string& color);

    Boxer currentTalikingBoxer;
    int colorIndex = 2;
    std::string color;  // "RRGGBBFF", given to the first child picture of every part of the panel
    int styleIcon = -1;
    int weightIcon = -1;
    std::vector<Control> texts;  // power, speed, technique, defence, chin, stamina, total, name, nickname

    // The picture (value: picture, colour, icons), then the texts.
    std::vector<Control*> Controls();
    const Control* Text(const std::string& field) const;

  private:
    void AddText(const std::string& field, std::string value);

    std::string prefix_;
    Control picture_;
};

}  // namespace ringcraft
