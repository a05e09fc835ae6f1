// The revealed card: its texts by kind of card and its animation on the reveal screen.
#include "ui/widgets/BoxerCardScaleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Format.h"
#include "core/GameHandler.h"
#include "core/SceneSettings.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/BoxerInfoCard.h"
#include "ui/widgets/HelpTip.h"

namespace ringcraft {

namespace {

// Turns one drawn card into controls and plays its reveal. SetCardDetails finds the kind of card
// held by the variant, rebuilds the texts and helps and picks the colour. Show starts Animate on
// the scheduler, which moves y, scale and canvasOrder over several frames, and Controls reads them
// whenever the screen asks. The slot number in the control ids ties texts, helps and lookups
// together, so they must all build the same prefix.
std::string Num(float v) { return FormatComposite("{0}", {v}); }
std::string Num(std::int32_t v) { return NumberText(v); }

bool EndsWithLevelHelp(const std::string& id) {
    static const std::string kEnd = ".level.help";
    // The size test comes first because the subtraction would wrap round on a shorter id.
    // "packs.card.0.level.help" has 23 characters and the ending 11, so the comparison starts at
    // 12.
    return id.size() > kEnd.size() && id.compare(id.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

std::string FullName(const Person& p) { return p.FirstName + " " + p.LastName; }

// Eases out past the end and back (a slight overshoot).
float OutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    // Gives 0 at t = 0 and 1 at t = 1, but runs past 1 in between: at t = 0.5, u is -0.5 and the
    // result is 1 - 0.338 + 0.425, about 1.088.
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

BoxerCardScaleEffect::BoxerCardScaleEffect(UIHandler& nav, Scheduler& scheduler, int slot)
    : nav_(nav),
      scheduler_(scheduler),
      slot_(slot),
      picture_("packs.card." + std::to_string(slot), ControlKind::Image) {}

BoxerCardScaleEffect::~BoxerCardScaleEffect() {
    // The routine writes to this object's members, so it must not run on after the card is gone.
    if (routine_) scheduler_.Stop(routine_);
}

int BoxerCardScaleEffect::ColorIndex(CardLevel level) {
    switch (level) {
        case CardLevel::Champion:
            return 0;
        case CardLevel::HallOfFamer:
            return 1;
        case CardLevel::Journeyman:
            return 2;
        case CardLevel::Prospect:
            return 3;
    }
    // A value outside the enum gets the Journeyman colour, which keeps the index within 0 to 3.
    return 2;
}

// Not the same table as BoxerInfoCard::StyleIcon: Unconventional is 0 and InFighter 3 here, the
// other way round there. An index from one must not be used with the icons of the other.
int BoxerCardScaleEffect::StyleIcon(BoxingStyle style) {
    switch (style) {
        case BoxingStyle::Unconventional:
            return 0;
        case BoxingStyle::OutFighter:
            return 1;
        case BoxingStyle::Powerhouse:
            return 2;
        case BoxingStyle::InFighter:
            return 3;
        case BoxingStyle::Textbook:
            return 4;
        case BoxingStyle::Counter_Puncher:
            return 5;
    }
    return 0;
}

int BoxerCardScaleEffect::WeightIcon(WeightDivision weight) {
    switch (weight) {
        case WeightDivision::Cruiser:
            return 0;
        case WeightDivision::Heavy:
            return 1;
        case WeightDivision::Middle:
            return 2;
        case WeightDivision::Welter:
            return 3;
        case WeightDivision::Light:
            return 4;
    }
    return 0;
}

void BoxerCardScaleEffect::AddText(const std::string& field, std::string value) {
    texts.emplace_back("packs.card." + std::to_string(slot_) + "." + field, ControlKind::Text,
                       std::move(value));
}

void BoxerCardScaleEffect::SetCardDetails(const PackCard& card) {
    // Pointers from an earlier Controls or Text call into these lists are invalid from here on, so
    // they must be fetched again.
    texts.clear();
    helps.clear();
    // Only the boxer branch sets the icons; the reset keeps a staff or equipment card from showing
    // those of a boxer shown before.
    styleIcon = weightIcon = -1;
    CardLevel level = CardLevel::Journeyman;
    // The second test guards against a null pointer in the variant. In that case no branch runs,
    // the texts stay empty and the level stays Journeyman.
    if (auto* b = std::get_if<const BoxerSO*>(&card); b && *b) {
        const Boxer& boxer = (*b)->Boxer;
        panel = "boxer";
        cardPicture = boxer.CardPicture().id;
        level = boxer.cardLevel;
        for (auto& [field, text] : BoxerInfoCard::CardTexts(boxer)) AddText(field, std::move(text));
        styleIcon = StyleIcon(boxer.Style);
        weightIcon = WeightIcon(boxer.Weight);
        // The copy in the player's stable is the one that remembers it was revealed.
        for (Boxer& own : GameHandler::Instance()->PlayerData().Boxers())
            if (own.ID == boxer.ID) {
                // `own` is a reference into the player's list; a copy would lose the change.
                own.SetUnLockStatus(true);
                break;
            }

    } else if (auto* e = std::get_if<const EquipmentSO*>(&card); e && *e) {
        const Equipment& item = (*e)->Equipment;
        panel = "equipment";
        cardPicture = item._cardPicture.id;
        level = item.cardLevel;
        AddText("reward", EnumText(item.Reward));
        AddText("improvement", "+" + Num(item.Improvement));
        AddText("name", EquipmentName(item.ID, item.Name));
    } else if (auto* c = std::get_if<const CoachSO*>(&card); c && *c) {
        const Coach& coach = (*c)->Coach;
        panel = "coach";
        cardPicture = coach._cardPicture.id;
        level = coach.cardLevel;
        AddText("knowledge", Num(coach.Knowledge));
        AddText("discipline", Num(coach.Discipline));
        AddText("communication", Num(coach.Communication));
        AddText("ability", Num(coach.Ability));
        AddText("name", FullName(coach));
        AddText("pay", Num(coach.StartingPay));
        AddText("style", EnumText(coach.Style));
        AddText("title", nav_.language().GetText("card.title.coach"));
    } else if (auto* p = std::get_if<const PhysioSO*>(&card); p && *p) {
        const Physio& physio = (*p)->physio;
        panel = "physio";
        cardPicture = physio._cardPicture.id;
        level = physio.cardLevel;
        AddText("injuryRecovery", Num(physio.injuryRecovery));
        AddText("injuryPrevention", Num(physio.injuryPrevention));
        AddText("name", FullName(physio));
        AddText("pay", Num(physio.StartingPay));
        AddText("title", nav_.language().GetText("card.title.physio"));
    } else if (auto* m = std::get_if<const MatchMakerSO*>(&card); m && *m) {
        const MatchMaker& mm = (*m)->matchMaker;
        panel = "matchMaker";
        cardPicture = mm._cardPicture.id;
        level = mm.cardLevel;
        AddText("fightNegotiation", Num(mm.fightNegotiation));
        AddText("fightScheduling", Num(mm.fightScheduling));
        AddText("scouting", Num(mm.scouting));
        AddText("name", FullName(mm));
        AddText("pay", Num(mm.StartingPay));
        AddText("title", nav_.language().GetText("card.title.matchmaker"));
    } else if (auto* r = std::get_if<const PRManagerSO*>(&card); r && *r) {
        const PRManager& pr = (*r)->PRManager;
        panel = "prManager";
        cardPicture = pr._cardPicture.id;
        level = pr.cardLevel;
        AddText("boxingFollowers", Num(pr.boxingFollowers));
        AddText("promoterFollowers", Num(pr.promoterFollowers));
        AddText("name", FullName(pr));
        AddText("pay", Num(pr.StartingPay));
        AddText("title", nav_.language().GetText("card.title.prmanager"));
    }
    const std::string prefix = "packs.card." + std::to_string(slot_) + ".";
    for (const Control& t : texts)
        if (Control help = CardFieldHelp(nav_, t.id, t.id.substr(prefix.size())); !help.id.empty())
            helps.push_back(std::move(help));
    if (!texts.empty())
        helps.push_back(HelpControl(nav_, prefix + "level", "help.cardlevel.title", "help.cardlevel"));
    colorIndex = ColorIndex(level);
    color = nav_.cardColors[static_cast<std::size_t>(colorIndex)];
    picture_.text = panel;
    picture_.value =
        Json{{"picture", cardPicture}, {"color", color}, {"order", canvasOrder}, {"y", y}, {"scale", scale}};
}

void BoxerCardScaleEffect::Show() {
    // Two running animations would both write y and scale. A restarted one begins from wherever
    // the card is now.
    if (routine_) scheduler_.Stop(routine_);
    routine_ = scheduler_.Start(Animate());
}

Routine BoxerCardScaleEffect::Animate() {
    animating = true;
    const double start = scheduler_.RealTime();
    const float fromY = y;
    for (;;) {
        const float t = static_cast<float>(std::min(1.0, (scheduler_.RealTime() - start) / kRiseSeconds));
        // Starts slowly and gathers speed: halfway through, the factor is 1 - cos(45 degrees),
        // about 0.293, so a card starting at 0 has risen about 322 of the 1100.
        y = fromY + (kRiseHeight - fromY) * (1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f));
        if (t >= 1.0f) break;
        co_await NextFrame{};
    }
    // The order changes between the two phases, while the card is at the top of its rise, so it
    // comes down already in its place in the stack.
    canvasOrder = orderInLayer;
    const double settle = scheduler_.RealTime();
    const float fromScale = scale;
    for (;;) {
        const float t = static_cast<float>(std::min(1.0, (scheduler_.RealTime() - settle) / kSettleSeconds));
        const float k = OutBack(t);
        scale = fromScale + (kSettleScale - fromScale) * k;
        // The overshoot in k carries both values past their ends and back. With a starting scale
        // of 1 and targetY 0, k of about 1.088 halfway gives a scale near 0.946 and y near -96,
        // before they settle at 0.95 and 0.
        y = kRiseHeight + (targetY - kRiseHeight) * k;
        if (t >= 1.0f) break;
        co_await NextFrame{};
    }
    animating = false;
    // Tells Show and the destructor that there is nothing left to stop.
    routine_ = 0;
}

std::vector<Control*> BoxerCardScaleEffect::Controls() {
    // Rebuilt on each call because Animate changes y, scale and canvasOrder after SetCardDetails
    // wrote the value.
    picture_.value =
        Json{{"picture", cardPicture}, {"color", color}, {"order", canvasOrder}, {"y", y}, {"scale", scale}};
    std::vector<Control*> out{&picture_};
    for (auto& t : texts) {
        out.push_back(&t);
        for (Control& h : helps)
            if (h.id == t.id + ".help") out.push_back(&h);
    }
    // The level has no text of its own, so the loop above cannot match its help. A text field
    // named "level" would get this button listed twice.
    if (!helps.empty() && EndsWithLevelHelp(helps.back().id)) out.push_back(&helps.back());
    return out;
}

const Control* BoxerCardScaleEffect::Text(const std::string& field) const {
    const std::string id = "packs.card." + std::to_string(slot_) + "." + field;
    for (const auto& t : texts)
        if (t.id == id) return &t;
    // Reached when this kind of card lacks the field, such as "pay" on an equipment card.
    return nullptr;
}

}  // namespace ringcraft
