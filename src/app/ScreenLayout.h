// The building blocks of the dedicated screen layouts: a screen's title, entry cards with a portrait, a
// headline figure and their own buttons, stat bars, a footer of back buttons, and the table that picks a
// screen's dedicated layout by its id.
#pragma once
#include <imgui.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Renderer.h"

namespace ringcraft {

class Control;
class FightSequenceUI;
class UI;

namespace layout {

bool StartsWith(const std::string& s, const std::string& prefix);
bool EndsWith(const std::string& s, const std::string& suffix);
// The screen's visible controls in their order; its help buttons ("<figure>.help") are set aside for
// HelpChips.
std::vector<Control*> Visible(UI& screen);
// The help buttons set aside by the last Visible, as a row of small "?" chips named by their figure; drawn
// once (Footer draws them above the back buttons, else after the screen's own layout).
void HelpChips(ScreenRenderer& r);
// Whether a control is a figure's help button.
bool IsHelp(const Control& c);
// Pulls the controls whose id starts with `prefix` out of `rest`.
std::vector<Control*> Take(std::vector<Control*>& rest, const std::string& prefix);
// Pulls the controls whose id is exactly `id` out of `rest`.
std::vector<Control*> TakeExact(std::vector<Control*>& rest, const std::string& id);
// Pulls the controls whose id ends with `suffix` out of `rest` (".back", ".pointer", ...).
std::vector<Control*> TakeEnding(std::vector<Control*>& rest, const std::string& suffix);

// The entries of a list: consecutive ids "<prefix><key>[.<field>]", keyed by "<prefix><key>", in order.
struct Entry {
    std::string key;
    std::map<std::string, Control*> fields;  // "" is the entry's own control, else the field name
    Control* Get(const std::string& field) const;
    std::string Text(const std::string& field) const;
};
std::vector<Entry> TakeEntries(std::vector<Control*>& rest, const std::string& prefix);

// The screen's heading: large, with the accent rule under it.
void ScreenTitle(const std::string& text);
// A small dim heading over a section.
void SectionLabel(const std::string& text);

// How an entry card is filled.
struct CardFields {
    std::string title;                 // field of the headline ("" the entry's own text)
    std::vector<std::string> lines;    // fields shown dim under it, in order
    std::string figure;                // field shown large on the right (a price, a purse, a result)
    std::string picture = "picture";   // field holding the portrait; the entry's own value when missing
    std::string picture2;              // a second portrait on the right (an opponent)
    std::vector<std::string> buttons;  // fields that are buttons of their own, under the texts
    float pictureSize = 76.0f;
    bool figureIsGood = true;  // the figure in green, else in the accent
};
// One card; the whole card presses the entry's own control when it is a button or a list row. Extra
// buttons (`extra`, from other entries such as "objectives.claim.<id>") go with the card's own buttons.
void EntryCard(ScreenRenderer& r, const Entry& e, const CardFields& fields,
               const std::vector<Control*>& extra = {});
// Wrapped text in a panel as tall as the text; `border` 0 draws none.
void TextPanel(const std::string& text, ImU32 color, ImU32 background, ImU32 border = 0, float scale = 1.0f);
// A labelled bar 0..1 with its value's text on the right; returns where the bar went.
std::pair<ImVec2, ImVec2> StatBar(const std::string& label, const std::string& valueText, float fraction,
                                  ImU32 color);
// The number a control's value holds ("fill", "value" or the value itself), else `fallback`.
float ValueNumber(const Control& c, float fallback = 0);
// The back and close buttons in a row across the bottom of the content.
void Footer(ScreenRenderer& r, const std::vector<Control*>& buttons);
// Buttons as a row of tabs: the shown one (the screen disables it) drawn as the selected tab.
// With `plainEnds` the first and last are ordinary buttons (back and next around page tabs).
void TabStrip(ScreenRenderer& r, const std::vector<Control*>& tabs, bool plainEnds = false);
// Wide buttons, one per line.
void WideButtons(ScreenRenderer& r, const std::vector<Control*>& buttons, bool accent = false,
                 float height = 56.0f);

}  // namespace layout

// Draws `screen` with its dedicated layout when it has one; false leaves it to the generic layout.
bool DrawDedicatedScreen(ScreenRenderer& r, UI& screen);

// The dedicated layouts, by area.
void DrawPersonList(ScreenRenderer& r, UI& screen, const std::string& prefix);
void DrawStaffScreen(ScreenRenderer& r, UI& screen);
void DrawBoxerInfo(ScreenRenderer& r, UI& screen);
void DrawPersonView(ScreenRenderer& r, UI& screen);
void DrawInventory(ScreenRenderer& r, UI& screen);
void DrawFightInfo(ScreenRenderer& r, UI& screen);
void DrawEventList(ScreenRenderer& r, UI& screen);
void DrawEventPage(ScreenRenderer& r, UI& screen, const std::string& prefix);
void DrawUndercards(ScreenRenderer& r, UI& screen);
void DrawEventHistory(ScreenRenderer& r, UI& screen);
void DrawFightHistory(ScreenRenderer& r, UI& screen);
void DrawReview(ScreenRenderer& r, UI& screen);
void DrawStore(ScreenRenderer& r, UI& screen);
void DrawAddEquipment(ScreenRenderer& r, UI& screen);
void DrawGym(ScreenRenderer& r, UI& screen);
void DrawObjectives(ScreenRenderer& r, UI& screen);
void DrawPromoters(ScreenRenderer& r, UI& screen);
void DrawBoxerLevel(ScreenRenderer& r, UI& screen);
void DrawBank(ScreenRenderer& r, UI& screen);
void DrawFinances(ScreenRenderer& r, UI& screen);
void DrawHouseAd(ScreenRenderer& r, UI& screen);
void DrawSettings(ScreenRenderer& r, UI& screen);
void DrawNews(ScreenRenderer& r, UI& screen);
// A past fight's card and punches, or the word that they were not kept.
void DrawPastFight(ScreenRenderer& r, UI& screen);
// The fight-over page, all of it in the window with Finish at its foot.
void DrawFightOver(ScreenRenderer& r, FightSequenceUI& fs);
// A fight's card as a panel `height` tall: a column a round, the winner's colour on it, the totals at the
// right; from a control whose text starts with the card's headline and whose value is the card.
float DrawFightCardPanel(const Control& card, float height);
// Punches landed by class as bars growing out from the middle, the player's to the left; the rows' values
// hold "player", "opponent" and "label".
float DrawPunchPanel(const Control* title, const std::vector<const Control*>& rows, const std::string& player,
                     const std::string& opponent, float rowH);

}  // namespace ringcraft
