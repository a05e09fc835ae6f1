// The tier screen: which tiers are open to the boxer, and booking a fight at the chosen one.
#include "ui/screens/BoxerLevelViewUI.h"

#include <array>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// This order, highest tier first, is the order of the buttons. The list is also what a selection
// is looked up in, so a tier left out here has no button and cannot be chosen.
constexpr std::array kTiers = {BoxingLevel::World, BoxingLevel::Continental, BoxingLevel::National,
                               BoxingLevel::Domestic};

}  // namespace

BoxerLevelViewUI::BoxerLevelViewUI(UIHandler& nav)
    : UI(nav),
      backButton("boxerLevel.back", ControlKind::Button),
      tutorialMarker("boxerLevel.marker", ControlKind::Image) {
    for (BoxingLevel t : kTiers) {
        const std::string name = ToString(t);
        TierButton& b = tierButtons.emplace_back();
        b.level = t;
        b.button = Control("boxerLevel.tier." + name, ControlKind::Button, TierText(t));
        // The listener carries its own copy of the ToString() name, the same text
        // SelectLevelForBoxer() compares against, so the two must keep using one spelling.
        b.button.AddListener([this, name] { SelectLevelForBoxer(name); });
        b.picture = Control("boxerLevel.tier." + name + ".picture", ControlKind::Image);
    }
    backButton.AddListener([this] { Nav().OpenBoxersMenu(); });
    tutorialMarker.visible = false;
    Nav().RegisterScreen(this);
}

BoxerLevelViewUI::~BoxerLevelViewUI() {}

std::vector<Control*> BoxerLevelViewUI::Controls() {
    std::vector<Control*> out;
    for (auto& b : tierButtons) {
        out.push_back(&b.button);
        out.push_back(&b.picture);
    }
    out.push_back(&backButton);
    out.push_back(&tutorialMarker);
    return out;
}

// Keeps a copy, and null empties it. The buttons do not change until the next Refresh(), so call
// this before Show().
void BoxerLevelViewUI::SetBoxer(const Boxer* b) {
    if (b)
        boxer = *b;
    else
        boxer.reset();
}

void BoxerLevelViewUI::Show() {
    UI::Show();
    Refresh();
}

// Either measure is enough, and each limit must be exceeded, not just reached. A boxer with 600
// overall and 5000 followers has only Domestic, while 601 overall opens National. With 500 overall
// and 12000 followers, National and Continental are open but World is not.
bool BoxerLevelViewUI::TierEnabled(BoxingLevel level, float overallStat, std::int32_t followers) {
    switch (level) {
        case BoxingLevel::Domestic:
            return true;
        case BoxingLevel::National:
            return overallStat > 600 || followers > 5000;
        case BoxingLevel::Continental:
            return overallStat > 1000 || followers > 10000;
        case BoxingLevel::World:
            return overallStat > 1500 || followers > 25000;
    }
    return false;
}

void BoxerLevelViewUI::Refresh() {
    // The stored copy may be older than the player's record (training, fights since it was handed over).
    if (boxer) {
        // When no record is found, the copy already held stays in use.
        if (const Boxer* fresh = GameData::Instance()->GetBoxer(boxer->ID, true)) boxer = *fresh;
    }
    for (auto& b : tierButtons) {
        // Testing boxer first keeps the empty optional from being read. Without a boxer every tier
        // is off, even Domestic.
        const bool enabled = boxer && TierEnabled(b.level, boxer->overallStat, boxer->followers);
        b.button.text = TierText(b.level);
        b.button.interactable = enabled;
        b.button.textColor = enabled ? enabledTextColor : disabledTextColor;
        b.picture.textColor = enabled ? std::string() : disabledPictureMaterial;
    }
    UIHandler& ui = Nav();
    const bool tutorial = ui.TutorialRunning();
    backButton.text = Text("button.back");
    // During the tutorial the way back is closed, but a held boxer always has Domestic open, so a
    // tier can still be pressed.
    backButton.interactable = !tutorial;
    tutorialMarker.visible = tutorial;
}

// The tier is checked again here against the held boxer, so the rule does not rest on the button
// state alone. An unknown name matches no tier and does nothing.
void BoxerLevelViewUI::SelectLevelForBoxer(const std::string& selectedLevel) {
    if (!boxer) return;
    for (BoxingLevel t : kTiers) {
        if (selectedLevel != ToString(t)) continue;
        if (!TierEnabled(t, boxer->overallStat, boxer->followers)) return;
        // The tier is stored before the booking menu opens, so it is already in the player data by
        // then. The event details are read from the handler's static fields at the moment of the
        // press.
        GameHandler::Instance()->PlayerData().SetSelectedBoxerLevel(t);
        Nav().OpenBookFightMenu(*boxer, UIHandler::_isMainEvent, UIHandler::_MainEventName,
                                UIHandler::_eventId);
        return;
    }
}

}  // namespace ringcraft
