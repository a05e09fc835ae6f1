// The building blocks of the dedicated layouts, and the table of which screen uses which.
#include "app/ScreenLayout.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "app/Pictures.h"
#include "app/Widgets.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {
namespace layout {

namespace {
// An empty string is not a number here: TakeEntries relies on that, as the field of an entry's own
// control is empty and must not be read as a copy number.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(),
                                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
bool PlainText(const Control& c) {
    return c.value.is_object() && c.value.contains("plainText") && c.value["plainText"] == true;
}
}  // namespace

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
// The size test comes first, or the subtraction would wrap round for an id shorter than the
// suffix.
bool EndsWith(const std::string& s, const std::string& x) {
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

namespace {
// One list shared by all screens: Visible clears and refills it, HelpChips empties it. It holds
// plain pointers to the screen's controls, so it is meant to be drawn in the same pass that filled
// it.
std::vector<Control*>& PendingHelp() {
    static std::vector<Control*> pending;
    return pending;
}
}  // namespace

bool IsHelp(const Control& c) { return c.kind == ControlKind::Button && EndsWith(c.id, ".help"); }

// Returns pointers, not copies, in the screen's order, and leaves out null and hidden controls.
// Help buttons are diverted to the shared list, so the layout does not find them in the result. A
// second call before HelpChips runs drops the chips collected by the first.
std::vector<Control*> Visible(UI& screen) {
    std::vector<Control*> out;
    PendingHelp().clear();
    for (Control* c : screen.Controls())
        if (c && c->visible) (IsHelp(*c) ? PendingHelp() : out).push_back(c);
    return out;
}

void HelpChips(ScreenRenderer& r) {
    std::vector<Control*> chips;
    // Swapping empties the shared list, so the chips are drawn once even though both Footer and
    // DrawDedicatedScreen call this.
    chips.swap(PendingHelp());
    if (chips.empty()) return;
    const float width = ImGui::GetContentRegionAvail().x;
    float used = 0;
    for (Control* c : chips) {
        const std::string title =
            c->value.is_object() ? c->value.value("title", std::string()) : std::string();
        const std::string label = "? " + title;
        const float w = std::min(width, ImGui::CalcTextSize(label.c_str()).x * 0.9f + 28.0f);
        // The variable used is the width filled in the current row. With a width of 400 and chips
        // of 150, the second fits at 308; the third would need 466, so used goes back to 0 and it
        // starts a new row.
        if (used > 0 && used + 8 + w <= width)
            ImGui::SameLine(0, 8);
        else
            used = 0;
        if (GameButton(c->id.c_str(), label, ImVec2(w, kTouchTarget), c->interactable, false,
                       palette::Accent))
            r.Queue(PressAction(c->id));
        used += (used > 0 ? 8 : 0) + w;
    }
}

namespace {
template <typename Pred>
std::vector<Control*> TakeIf(std::vector<Control*>& rest, Pred pred) {
    // Splits the list in two, both keeping their order; the caller's list is replaced by what was
    // not taken, so later calls do not meet the same control again.
    std::vector<Control*> taken, kept;
    for (Control* c : rest) (pred(*c) ? taken : kept).push_back(c);
    rest = std::move(kept);
    return taken;
}
}  // namespace

std::vector<Control*> Take(std::vector<Control*>& rest, const std::string& prefix) {
    return TakeIf(rest, [&](const Control& c) { return StartsWith(c.id, prefix); });
}
// Returns a list even for one id, so callers can loop over it without asking whether the control
// exists.
std::vector<Control*> TakeExact(std::vector<Control*>& rest, const std::string& id) {
    return TakeIf(rest, [&](const Control& c) { return c.id == id; });
}
std::vector<Control*> TakeEnding(std::vector<Control*>& rest, const std::string& suffix) {
    return TakeIf(rest, [&](const Control& c) { return EndsWith(c.id, suffix); });
}

// Looks up with find, so a missing field gives null and is not added to the entry.
Control* Entry::Get(const std::string& field) const {
    auto it = fields.find(field);
    return it == fields.end() ? nullptr : it->second;
}
std::string Entry::Text(const std::string& field) const {
    Control* c = Get(field);
    return c && c->visible ? c->text : std::string();
}

// Groups controls by the id part after the prefix. With store.item. as prefix,
// store.item.gloves.name gives the key store.item.gloves and the field name, while
// store.item.gloves itself gets the empty field name and becomes the entry's main control. An id
// that is only the prefix has no key and stays in the list.
std::vector<Entry> TakeEntries(std::vector<Control*>& rest, const std::string& prefix) {
    std::vector<Entry> entries;
    std::vector<Control*> kept;
    for (Control* c : rest) {
        if (!StartsWith(c->id, prefix) || c->id.size() == prefix.size()) {
            kept.push_back(c);
            continue;
        }
        std::size_t dot = c->id.find('.', prefix.size());
        std::string key = c->id.substr(0, dot);
        std::string field = dot == std::string::npos ? std::string() : c->id.substr(dot + 1);
        // "<prefix><id>.2": the second copy of the same entry is an entry of its own.
        std::size_t next = field.find('.');
        // For store.item.gloves.2.name the field is first 2.name; as its first part is all digits,
        // the key becomes store.item.gloves.2 and the field name. A field such as name.short keeps
        // its dot, since its first part is no number.
        if (AllDigits(field.substr(0, next))) {
            key += "." + field.substr(0, next);
            field = next == std::string::npos ? std::string() : field.substr(next + 1);
        }
        // A search by key over the list keeps the entries in order of first appearance, where a
        // sorted map would reorder them.
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
        if (it == entries.end()) {
            entries.push_back({key, {}});
            it = entries.end() - 1;
        }
        it->fields[field] = c;
    }
    rest = std::move(kept);
    return entries;
}

void ScreenTitle(const std::string& text) {
    if (text.empty()) return;
    const float width = ImGui::GetContentRegionAvail().x;
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    FittedText(dl, ImVec2(p.x, p.y), ImVec2(p.x + width, p.y + 44), text, palette::Text, 1.45f);
    RoundFill(dl, ImVec2(p.x + width / 2 - 40, p.y + 48), ImVec2(p.x + width / 2 + 40, p.y + 51),
              palette::Accent, 1.5f);
    ImGui::Dummy(ImVec2(width, 58));
}

void SectionLabel(const std::string& text) {
    if (text.empty()) return;
    RichText(text, palette::Accent, ImGui::GetContentRegionAvail().x, 0.9f);
}

void TextPanel(const std::string& text, ImU32 color, ImU32 background, ImU32 border, float scale) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The height depends on how the text wraps, so the text is laid out first in the upper channel
    // and the panel is drawn behind it afterwards in the lower one.
    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(p.x + kPad, p.y + 10));
    RichText(text, color, width - 2 * kPad, scale);
    const float bottom = std::max(ImGui::GetItemRectMax().y + 10, p.y + 44);
    dl->ChannelsSetCurrent(0);
    RoundFill(dl, p, ImVec2(p.x + width, bottom), background, 8);
    if (border) dl->AddRect(p, ImVec2(p.x + width, bottom), border, 8, 0, 2);
    dl->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(p.x, bottom + 6));
    // An empty item after the cursor move makes the window count the new position as part of its
    // content.
    ImGui::Dummy(ImVec2(0, 0));
}

// Takes a plain number, or from an object the number under fill, and under value only if fill is
// missing or no number; anything else, a number written as text included, gives the fallback.
float ValueNumber(const Control& c, float fallback) {
    if (c.value.is_number()) return c.value.get<float>();
    if (c.value.is_object())
        for (const char* k : {"fill", "value"})
            if (c.value.contains(k) && c.value[k].is_number()) return c.value[k].get<float>();
    return fallback;
}

std::pair<ImVec2, ImVec2> StatBar(const std::string& label, const std::string& valueText, float fraction,
                                  ImU32 color) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float labelW = std::min(130.0f, width * 0.32f), valueW = 56.0f;
    // A long name ("Подписчики промоутера") gets two lines rather than shrinking out of sight.
    const float h = ImGui::CalcTextSize(StripColorTags(label).c_str()).x > labelW * 1.15f ? 48.0f : 28.0f;
    const float mid = p.y + h / 2;
    FittedText(dl, p, ImVec2(p.x + labelW, p.y + h), label, palette::TextDim);
    const ImVec2 barMin(p.x + labelW + 8, mid - 5), barMax(p.x + width - valueW - 8, mid + 5);
    FillBar(barMin, barMax, fraction, color);
    FittedText(dl, ImVec2(p.x + width - valueW, mid - 14), ImVec2(p.x + width, mid + 14), valueText,
               palette::Text);
    ImGui::Dummy(ImVec2(width, h + 2));
    return {barMin, barMax};
}

// Content goes first, in the upper channel, as the card's height follows from it; background,
// outline and click area come afterwards in the lower one. An entry without a main control is
// still drawn, only not pressable as a card, but a hidden main control hides the whole card.
void EntryCard(ScreenRenderer& r, const Entry& e, const CardFields& fields,
               const std::vector<Control*>& extra) {
    Control* main = e.Get("");
    if (main && !main->visible) return;
    const bool clickable = main && (main->kind == ControlKind::Button || main->kind == ControlKind::ListRow);
    // True only with a main control present, so later code may use main whenever clickable or
    // enabled holds.
    const bool enabled = clickable && main->interactable;
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();

    std::string pic;
    if (Control* pc = e.Get(fields.picture); pc && pc->visible) pic = PictureOf(*pc);
    if (pic.empty() && main) pic = PictureOf(*main);
    std::string pic2;
    // An empty field name must not reach Get, because it would return the main control and its
    // picture could appear twice.
    if (Control* pc = fields.picture2.empty() ? nullptr : e.Get(fields.picture2); pc && pc->visible)
        pic2 = PictureOf(*pc);
    bool highlight = (e.Get("highlight") && e.Get("highlight")->visible) ||
                     (main && main->value.is_object() && main->value.value("outline", false));

    std::vector<Control*> buttons;
    for (const auto& b : fields.buttons)
        if (Control* c = e.Get(b); c && c->visible) buttons.push_back(c);
    for (Control* c : extra)
        if (c && c->visible) buttons.push_back(c);

    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    const float picS = pic.empty() ? 0.0f : fields.pictureSize;
    const float pic2S = pic2.empty() ? 0.0f : fields.pictureSize * 0.8f;
    if (!pic.empty())
        PictureBox(r.pictures(), pic, ImVec2(start.x + kPad, start.y + kPad),
                   ImVec2(start.x + kPad + picS * PictureCache::Aspect(pic), start.y + kPad + picS));
    const float textX = start.x + kPad + (picS > 0 ? picS * PictureCache::Aspect(pic) + kPad : 0);
    const std::string figure = fields.figure.empty() ? std::string() : e.Text(fields.figure);
    const float figureW =
        figure.empty() ? 0.0f
                       : std::clamp(ImGui::CalcTextSize(figure.c_str()).x * 1.2f + 12, 64.0f, width * 0.34f);
    const float right =
        start.x + width - kPad - (pic2S > 0 ? pic2S + kPad : 0) - (figureW > 0 ? figureW + 6 : 0);
    const float textW = std::max(60.0f, right - textX);
    ImGui::SetCursorScreenPos(ImVec2(textX, start.y + kPad));
    // Inside the group each new line starts at textX; without it the lines after the first would
    // jump back to the window's edge.
    ImGui::BeginGroup();
    Control* titleControl = fields.title.empty() ? main : e.Get(fields.title);
    if (titleControl && titleControl->visible && !titleControl->text.empty())
        RichText(titleControl->text,
                 ControlTextColor(*titleControl, enabled || !clickable ? palette::Text : palette::TextDim),
                 textW, 1.1f, PlainText(*titleControl));
    for (const auto& f : fields.lines) {
        Control* c = e.Get(f);
        if (!c || !c->visible) continue;
        if (c->kind == ControlKind::FillBar) {
            ImVec2 p = ImGui::GetCursorScreenPos();
            FillBar(ImVec2(p.x, p.y + 4), ImVec2(p.x + textW, p.y + 14), ValueNumber(*c), palette::Accent);
            ImGui::Dummy(ImVec2(textW, 18));
            if (!c->text.empty()) RichText(c->text, palette::TextDim, textW, 0.9f);
        } else if (!c->text.empty()) {
            RichText(c->text, ControlTextColor(*c, palette::TextDim), textW, 0.95f, PlainText(*c));
        }
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Control* b = buttons[i];
        const std::string label = b->text.empty() ? FieldLabel(b->id) : b->text;
        const float w = std::clamp(ImGui::CalcTextSize(label.c_str()).x + 32.0f, 110.0f, textW);
        // After the first button, each joins the previous one's line if it still fits in the text
        // column, else it starts a new line.
        if (i > 0 && ImGui::GetItemRectMax().x + w + 8 < textX + textW) ImGui::SameLine(0, 8);
        r.Button(*b, ImVec2(w, kTouchTarget), i == 0);
    }
    ImGui::EndGroup();
    // The last item is now the whole group, so this is the lowest end of the texts and buttons,
    // the picture and the second picture.
    const float bottom =
        std::max({ImGui::GetItemRectMax().y, start.y + kPad + picS, start.y + kPad + pic2S}) + kPad;
    const float height = std::max(bottom - start.y, kTouchTarget + 8);
    if (figureW > 0) {
        const float fx = start.x + width - kPad - (pic2S > 0 ? pic2S + kPad : 0) - figureW;
        const ImU32 plain = fields.figureIsGood ? palette::Good : palette::Accent;
        const Control* fc = e.Get(fields.figure);
        FittedText(dl, ImVec2(fx, start.y + 4), ImVec2(fx + figureW, start.y + height - 4), figure,
                   fc ? ControlTextColor(*fc, plain) : plain, 1.15f);
    }
    if (!pic2.empty()) {
        const float px = start.x + width - kPad - pic2S;
        PictureBox(r.pictures(), pic2, ImVec2(px, start.y + (height - pic2S) / 2),
                   ImVec2(px + pic2S, start.y + (height + pic2S) / 2));
    }
    dl->ChannelsSetCurrent(0);
    ImGui::SetCursorScreenPos(start);
    bool clicked = false;
    if (clickable) {
        // Under the card's own buttons, so they keep their clicks.
        ImGui::SetItemAllowOverlap();
        ImGui::BeginDisabled(!enabled);
        // Covers the whole card from its start corner. The key in the id keeps the cards of a list
        // apart, as TakeEntries gives each entry a different key.
        clicked = ImGui::InvisibleButton((e.key + "##card").c_str(), ImVec2(width, height));
        ImGui::EndDisabled();
        RecordControl(main->id, enabled);
    }
    // Refers to the invisible button submitted just above; enabled rules out the cards where there
    // was none.
    const bool hovered = enabled && ImGui::IsItemHovered();
    ImU32 bg = highlight ? IM_COL32(0x3A, 0x33, 0x1C, 0xFF) : palette::Panel;
    if (hovered) bg = palette::PanelHigh;
    RoundFill(dl, start, ImVec2(start.x + width, start.y + height), bg, 10.0f);
    if (highlight)
        dl->AddRect(start, ImVec2(start.x + width, start.y + height), palette::Accent, 10.0f, 0, 2.0f);
    // In the lower channel, so the veil darkens the panel but not the texts over it.
    if (clickable && !enabled)
        RoundFill(dl, start, ImVec2(start.x + width, start.y + height), IM_COL32(0, 0, 0, 0x50), 10.0f);
    dl->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + height + 8));
    ImGui::Dummy(ImVec2(0, 0));
    if (clicked) r.Queue(PressAction(main->id));
}

void Footer(ScreenRenderer& r, const std::vector<Control*>& buttons) {
    // Before the early return, so the chips also appear on a screen without footer buttons.
    HelpChips(r);
    std::vector<Control*> shown;
    for (Control* c : buttons)
        if (c && c->visible && c->kind == ControlKind::Button) shown.push_back(c);
    if (shown.empty()) return;
    ImGui::Dummy(ImVec2(0, 6));
    // The list is not empty here, so the divisor is at least 1 and size minus 1 does not wrap:
    // three buttons in 400 pixels get 128 each.
    const float w = (ImGui::GetContentRegionAvail().x - 8.0f * static_cast<float>(shown.size() - 1)) /
                    static_cast<float>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i) ImGui::SameLine(0, 8);
        r.Button(*shown[i], ImVec2(w, 56));
    }
}

// A tab that cannot be pressed is shown as the selected one. With plainEnds the first and last tab
// stay ordinary buttons even when disabled, so they do not look selected.
void TabStrip(ScreenRenderer& r, const std::vector<Control*>& tabs, bool plainEnds) {
    if (tabs.empty()) return;
    const float width = ImGui::GetContentRegionAvail().x;
    const float w = (width - 6.0f * static_cast<float>(tabs.size() - 1)) / static_cast<float>(tabs.size());
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (i) ImGui::SameLine(0, 6);
        Control& t = *tabs[i];
        const bool end = plainEnds && (i == 0 || i + 1 == tabs.size());
        if (t.interactable || end) {
            r.Button(t, ImVec2(w, kTouchTarget));
            continue;
        }
        ImVec2 p = ImGui::GetCursorScreenPos();
        RoundFill(dl, p, ImVec2(p.x + w, p.y + kTouchTarget), palette::Accent, 10);
        FittedText(dl, ImVec2(p.x + 6, p.y), ImVec2(p.x + w - 6, p.y + kTouchTarget),
                   t.text.empty() ? FieldLabel(t.id) : t.text, palette::AccentText);
        ImGui::Dummy(ImVec2(w, kTouchTarget));
    }
    ImGui::Dummy(ImVec2(0, 4));
}

// A control that is no button is drawn by ControlWidget rather than left out, unlike in Footer.
void WideButtons(ScreenRenderer& r, const std::vector<Control*>& buttons, bool accent, float height) {
    for (Control* c : buttons)
        if (c && c->visible) {
            if (c->kind == ControlKind::Button)
                r.Button(*c, ImVec2(0, height), accent);
            else
                r.ControlWidget(*c);
        }
}

}  // namespace layout

namespace {

using ScreenDraw = void (*)(ScreenRenderer&, UI&);

// Fits the two-argument type of the table; the screen's own name tells the shared layout which of
// the five lists it is drawing.
void PersonList(ScreenRenderer& r, UI& s) { DrawPersonList(r, s, s.Name()); }
void EventList(ScreenRenderer& r, UI& s) {
    // Inside the fight-info screen the list is drawn by that screen, under its title and button.
    UI* info = r.ui().Screen("fightInfo");
    // When nothing is drawn here the screen still counts as handled, because DrawDedicatedScreen
    // returns true for it all the same.
    if (!(info && info->IsShown())) DrawEventList(r, s);
}
void EventInfo(ScreenRenderer& r, UI& s) { DrawEventPage(r, s, "eventInfo"); }
void PastEvent(ScreenRenderer& r, UI& s) { DrawEventPage(r, s, "pastEvent"); }

// The screens with a layout of their own, by screen id; every other screen gets the generic one.
constexpr std::pair<std::string_view, ScreenDraw> kDedicated[] = {
    {"boxers", PersonList},
    {"coaches", PersonList},
    {"physios", PersonList},
    {"matchMakers", PersonList},
    {"prManagers", PersonList},
    {"staff", DrawStaffScreen},
    {"boxerInfo", DrawBoxerInfo},
    {"boxerView", DrawPersonView},
    {"coachInfo", DrawPersonView},
    {"coachView", DrawPersonView},
    {"physioView", DrawPersonView},
    {"matchMakerView", DrawPersonView},
    {"prManagerView", DrawPersonView},
    {"boxerInventory", DrawInventory},
    {"coachInventory", DrawInventory},
    {"fightInfo", DrawFightInfo},
    {"fights", DrawFightInfo},
    {"events", EventList},
    {"eventInfo", EventInfo},
    {"pastEvent", PastEvent},
    {"undercards", DrawUndercards},
    {"pastUndercards", DrawUndercards},
    {"eventHistory", DrawEventHistory},
    {"fightHistory", DrawFightHistory},
    {"pastFight", DrawPastFight},
    {"mainEventReview", DrawReview},
    {"store", DrawStore},
    {"addEquipment", DrawAddEquipment},
    {"gymView", DrawGym},
    {"objectives", DrawObjectives},
    {"promoters", DrawPromoters},
    {"boxerLevel", DrawBoxerLevel},
    {"bank", DrawBank},
    {"financeMenu", DrawFinances},
    {"houseAd", DrawHouseAd},
    {"settings", DrawSettings},
    {"news", DrawNews},
};

}  // namespace

// Looks the id up in the table from the top and runs the first match; false tells the caller that
// the screen has no layout of its own.
bool DrawDedicatedScreen(ScreenRenderer& r, UI& screen) {
    const std::string id = screen.Name();
    for (const auto& [name, draw] : kDedicated)
        if (name == id) {
            draw(r, screen);
            // Catches the help buttons of layouts that do not end in Footer; after a Footer the
            // list is already empty.
            layout::HelpChips(r);
            return true;
        }
    return false;
}

}  // namespace ringcraft
