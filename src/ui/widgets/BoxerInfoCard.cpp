// The boxer card of the information view.
#include "ui/widgets/BoxerInfoCard.h"

#include "core/Format.h"
#include "core/SceneSettings.h"
#include "ui/widgets/BoxerCardScaleEffect.h"

namespace ringcraft {

namespace {
// Turns a boxer into the controls of an information card. SetCardDetails works out colour, icons
// and texts together and must run before Controls has more than an unfilled picture to give.
// CardTexts is shared with the pack cards, so a change there shows on both. Controls and Text
// return pointers into the card, and the next SetCardDetails makes those to texts invalid.
std::string Num(float v) { return FormatComposite("{0}", {v}); }
}  // namespace

BoxerInfoCard::BoxerInfoCard(std::string prefix)
    : prefix_(std::move(prefix)), picture_(prefix_ + ".picture", ControlKind::Image) {}

int BoxerInfoCard::StyleIcon(BoxingStyle style) {
    switch (style) {
        case BoxingStyle::InFighter:
            return 0;
        case BoxingStyle::OutFighter:
            return 1;
        case BoxingStyle::Powerhouse:
            return 2;
        case BoxingStyle::Unconventional:
            return 3;
        case BoxingStyle::Textbook:
            return 4;
        case BoxingStyle::Counter_Puncher:
            return 5;
    }
    return 0;
}

std::vector<std::pair<std::string, std::string>> BoxerInfoCard::CardTexts(const Boxer& boxer) {
    return {{"power", Num(boxer.Power())},         {"speed", Num(boxer.Speed())},
            {"technique", Num(boxer.Technique())}, {"defence", Num(boxer.Defense())},
            {"chin", Num(boxer.Chin())},           {"stamina", Num(boxer.Stamina())},
            {"total", Num(boxer.AllStats())},      {"name", boxer.FirstName + " " + boxer.LastName},
            {"nickname", boxer.NickName}};
}

std::string BoxerInfoCard::Opaque(const std::string& color) {
    // Too short to hold a colour, so it is returned unchanged. Otherwise the first six digits are
    // kept: "12AB3480" and "12AB34" both become "12AB34FF".
    if (color.size() < 6) return color;
    return color.substr(0, 6) + "FF";
}

void BoxerInfoCard::AddText(const std::string& field, std::string value) {
    texts.emplace_back(prefix_ + "." + field, ControlKind::Text, std::move(value));
}

void BoxerInfoCard::SetCardDetails(const Boxer& boxer, const std::array<std::string, 4>& colors) {
    // A copy, so later changes to the boxer do not reach the card until this is called again.
    currentTalikingBoxer = boxer;
    colorIndex = BoxerCardScaleEffect::ColorIndex(boxer.cardLevel);
    // ColorIndex returns 0 to 3, which fits the four entries.
    color = Opaque(colors[static_cast<std::size_t>(colorIndex)]);
    texts.clear();
    for (auto& [field, text] : CardTexts(boxer)) AddText(field, std::move(text));
    styleIcon = StyleIcon(boxer.Style);
    weightIcon = BoxerCardScaleEffect::WeightIcon(boxer.Weight);
    picture_.text = boxer.FirstName + " " + boxer.LastName;
    // Written only here: changing color or an icon member afterwards does not alter what the
    // picture control carries.
    picture_.value = Json{{"picture", boxer.CardPicture().id},
                          {"color", color},
                          {"styleIcon", styleIcon},
                          {"weightIcon", weightIcon}};
}

std::vector<Control*> BoxerInfoCard::Controls() {
    std::vector<Control*> out{&picture_};
    for (Control& t : texts) out.push_back(&t);
    return out;
}

const Control* BoxerInfoCard::Text(const std::string& field) const {
    const std::string id = prefix_ + "." + field;
    for (const Control& t : texts)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace ringcraft
