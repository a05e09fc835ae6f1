// The dedicated layouts of the fight nights: the fight-info screen, the event list, the event page and the
// past event page with their undercards, the event and fight histories, and the event review.
#include <imgui.h>

#include <algorithm>

#include "app/Pictures.h"
#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

using namespace layout;

namespace {

// A field that is missing and a field that is hidden both give an empty string, so callers need
// one test to decide whether to draw a picture box.
std::string PictureIn(const Entry& e, const std::string& field) {
    Control* c = e.Get(field);
    return c && c->visible ? PictureOf(*c) : std::string();
}

// A fight as a card: both corners' pictures and names facing each other, the middle lines between them,
// the card's buttons under it. The whole card presses the entry's own control.
void VersusCard(ScreenRenderer& r, const Entry& e, const std::string& leftPic, const std::string& leftName,
                const std::string& rightPic, const std::string& rightName,
                const std::vector<std::string>& middle, const std::vector<Control*>& buttons,
                float picSize = 84) {
    Control* main = e.Get("");
    // A hidden entry leaves here, before the draw list is split, so ChannelsSplit and
    // ChannelsMerge stay paired. An entry without its own control still gets a card, just not a
    // clickable one.
    if (main && !main->visible) return;
    const bool clickable = main && (main->kind == ControlKind::Button || main->kind == ControlKind::ListRow);
    // The clickable test also covers a null main, so main is read only when it exists. A disabled
    // row keeps its card but gets no hover colour and no press.
    const bool enabled = clickable && main->interactable;
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 s = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The background's height is known only after the content is laid out. The content therefore
    // goes into channel 1 first, the background into channel 0 later, and the merge puts it
    // underneath. ImGui does not support nested splits, so nothing drawn before the merge may
    // split this draw list again.
    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    const float side = picSize + 2 * kPad;
    // An empty path skips only the picture box. The corner keeps its width and the name strip its
    // place, so cards with and without pictures line up.
    const std::string lp = PictureIn(e, leftPic), rp = PictureIn(e, rightPic);
    if (!lp.empty())
        PictureBox(r.pictures(), lp, ImVec2(s.x + kPad, s.y + kPad),
                   ImVec2(s.x + kPad + picSize, s.y + kPad + picSize));
    if (!rp.empty())
        PictureBox(r.pictures(), rp, ImVec2(s.x + width - kPad - picSize, s.y + kPad),
                   ImVec2(s.x + width - kPad, s.y + kPad + picSize));
    FittedText(dl, ImVec2(s.x + 4, s.y + kPad + picSize + 2),
               ImVec2(s.x + side - 4, s.y + kPad + picSize + 30), e.Text(leftName), palette::Text, 0.85f);
    FittedText(dl, ImVec2(s.x + width - side + 4, s.y + kPad + picSize + 2),
               ImVec2(s.x + width - 4, s.y + kPad + picSize + 30), e.Text(rightName), palette::Text, 0.85f);
    // The middle column: "vs" and the fight's lines.
    ImGui::SetCursorScreenPos(ImVec2(s.x + side, s.y + kPad));
    ImGui::BeginGroup();
    // On a narrow window the two corners could use up the whole width, so the middle column never
    // goes below 60 pixels.
    const float midW = std::max(60.0f, width - 2 * side);
    {
        ImVec2 p = ImGui::GetCursorScreenPos();
        FittedText(dl, p, ImVec2(p.x + midW, p.y + 30), UiText("desktop.vs", "vs"), palette::Accent, 1.3f);
        ImGui::Dummy(ImVec2(midW, 30));
    }
    for (const auto& f : middle) {
        Control* c = e.Get(f);
        if (!c || !c->visible || c->text.empty()) continue;
        // The height follows the newlines in the text, capped at four lines. A text with two
        // newlines counts as three lines, so at a font size of 16 its box is 3 * 16 * 1.25 = 60
        // pixels tall.
        ImVec2 p = ImGui::GetCursorScreenPos();
        // Centred lines: each a fitted box as tall as its wrapped text.
        const float h =
            std::min(4.0f, 1.0f + static_cast<float>(std::count(c->text.begin(), c->text.end(), '\n'))) *
            ImGui::GetFontSize() * 1.25f;
        FittedText(dl, p, ImVec2(p.x + midW, p.y + h), c->text, ControlTextColor(*c, palette::TextDim),
                   0.95f);
        ImGui::Dummy(ImVec2(midW, h));
    }
    ImGui::EndGroup();
    // After EndGroup the item rectangle is that of the whole middle column. The taller of that
    // column and the picture with its name strip decides where the buttons start, so neither is
    // overlapped.
    float bottom = std::max(ImGui::GetItemRectMax().y, s.y + kPad + picSize + 32);
    std::vector<Control*> shown;
    for (Control* b : buttons)
        if (b && b->visible) shown.push_back(b);
    if (!shown.empty()) {
        ImGui::SetCursorScreenPos(ImVec2(s.x + kPad, bottom + 4));
        // The buttons share the inner width equally after the 8-pixel gaps are taken off. With an
        // inner width of 380 and two buttons, each gets (380 - 8) / 2 = 186.
        const float bw = (width - 2 * kPad - 8.0f * static_cast<float>(shown.size() - 1)) /
                         static_cast<float>(shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (i) ImGui::SameLine(0, 8);
            r.Button(*shown[i], ImVec2(bw, kTouchTarget), i == 0);
        }
        bottom = ImGui::GetItemRectMax().y;
    }
    const float height = bottom + kPad - s.y;
    dl->ChannelsSetCurrent(0);
    // The cursor returns to the card's corner so that the press area covers the whole card, now
    // that its height is measured.
    ImGui::SetCursorScreenPos(s);
    bool clicked = false;
    if (clickable) {
        ImGui::SetItemAllowOverlap();
        ImGui::BeginDisabled(!enabled);
        // ImGui hashes the full label into the item's ID, so entry keys must differ between cards
        // in the same window or their presses would collide.
        clicked = ImGui::InvisibleButton((e.key + "##vs").c_str(), ImVec2(width, height));
        ImGui::EndDisabled();
        RecordControl(main->id, enabled);
    }
    // Without a press area the last item would be some other widget, so the enabled test must come
    // first and stop IsItemHovered from being asked about it.
    const bool hovered = enabled && ImGui::IsItemHovered();
    RoundFill(dl, s, ImVec2(s.x + width, s.y + height), hovered ? palette::PanelHigh : palette::Panel, 10);
    // The two corners' colours along the card's edges.
    RoundFill(dl, s, ImVec2(s.x + 5, s.y + height), IM_COL32(0xC8, 0x20, 0x2B, 0xFF), 10,
              ImDrawFlags_RoundCornersLeft);
    RoundFill(dl, ImVec2(s.x + width - 5, s.y), ImVec2(s.x + width, s.y + height),
              IM_COL32(0x1F, 0x4F, 0xB8, 0xFF), 10, ImDrawFlags_RoundCornersRight);
    dl->ChannelsMerge();
    // Drawing jumped around the card, so the cursor is set explicitly to 8 pixels below it. The
    // empty Dummy submits an item there, which makes the window's content area grow to include the
    // card.
    ImGui::SetCursorScreenPos(ImVec2(s.x, s.y + height + 8));
    ImGui::Dummy(ImVec2(0, 0));
    // The press is queued once the card is finished and the channels are merged. A click is
    // possible only on the clickable path, so main is not null here.
    if (clicked) r.Queue(PressAction(main->id));
}

// Looks up the named fields in the given order and drops those the entry lacks. Hidden controls
// are still returned, and VersusCard filters them out before it divides the width.
std::vector<Control*> Buttons(const Entry& e, std::initializer_list<const char*> fields) {
    std::vector<Control*> out;
    for (const char* f : fields)
        if (Control* c = e.Get(f)) out.push_back(c);
    return out;
}

// The big two-corner header of an event page: "<prefix>.player.*" against "<prefix>.opponent.*".
void EventHeader(ScreenRenderer& r, std::vector<Control*>& rest, const std::string& prefix) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (Control* c : TakeExact(rest, prefix + ".name")) ScreenTitle(c->text);
    auto pp = TakeExact(rest, prefix + ".player.picture"), pn = TakeExact(rest, prefix + ".player.nick");
    auto op = TakeExact(rest, prefix + ".opponent.picture"), on = TakeExact(rest, prefix + ".opponent.nick");
    // All four controls are taken before this test, and the title is already drawn. If even one of
    // them is present, both coloured frames are drawn and the missing parts stay blank.
    if (pp.empty() && op.empty() && pn.empty() && on.empty()) return;
    const float s = 150;
    ImVec2 p = ImGui::GetCursorScreenPos();
    // Each picture is centred on a quarter line of the page. At a width of 600 the left one starts
    // at 150 - 75 = 75 and the right one at 450 - 75 = 375, both relative to the cursor.
    const float lx = p.x + width * 0.25f - s / 2, rx = p.x + width * 0.75f - s / 2;
    RoundFill(dl, ImVec2(lx - 6, p.y - 6), ImVec2(lx + s + 6, p.y + s + 6), IM_COL32(0xC8, 0x20, 0x2B, 0xFF),
              12);
    RoundFill(dl, ImVec2(rx - 6, p.y - 6), ImVec2(rx + s + 6, p.y + s + 6), IM_COL32(0x1F, 0x4F, 0xB8, 0xFF),
              12);
    if (!pp.empty()) PictureBox(r.pictures(), PictureOf(*pp[0]), ImVec2(lx, p.y), ImVec2(lx + s, p.y + s));
    if (!op.empty()) PictureBox(r.pictures(), PictureOf(*op[0]), ImVec2(rx, p.y), ImVec2(rx + s, p.y + s));
    FittedText(dl, ImVec2(p.x + width / 2 - 30, p.y), ImVec2(p.x + width / 2 + 30, p.y + s),
               UiText("desktop.vs", "vs"), palette::Accent, 1.5f);
    if (!pn.empty())
        FittedText(dl, ImVec2(p.x, p.y + s + 8), ImVec2(p.x + width / 2 - 4, p.y + s + 40), pn[0]->text,
                   palette::Text, 1.05f);
    if (!on.empty())
        FittedText(dl, ImVec2(p.x + width / 2 + 4, p.y + s + 8), ImVec2(p.x + width, p.y + s + 40),
                   on[0]->text, palette::Text, 1.05f);
    // The header is painted at absolute positions, so its space is reserved here: 150 for the
    // pictures plus 48, which leaves 8 pixels below the name strip.
    ImGui::Dummy(ImVec2(width, s + 48));
}

}  // namespace

// Like the other layouts here, it takes the controls it knows out of the visible list and hands
// the remainder to Generic, so a control without a dedicated place is still passed on for drawing.
void DrawFightInfo(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    for (Control* c : TakeExact(rest, "fightInfo.title")) ScreenTitle(c->text);
    WideButtons(r, TakeExact(rest, "fightInfo.addEvent"), true, 64);
    // Today's events (their own screen, shown with this one) come before the single fights.
    for (UI* s : r.ui().ShownScreens())
        if (s->Name() == "events") DrawEventList(r, *s);
    // History and back are taken ahead of Generic so that they appear in the footer and not among
    // the leftovers.
    auto history = TakeExact(rest, "fightInfo.history");
    auto back = TakeExact(rest, "fightInfo.back");
    for (const auto& e : TakeEntries(rest, "fightInfo.row."))
        VersusCard(r, e, "playerPicture", "playerNick", "opponentPicture", "", {"info"}, Buttons(e, {"add"}));
    r.Generic(rest);
    std::vector<Control*> footer = history;
    footer.insert(footer.end(), back.begin(), back.end());
    Footer(r, footer);
}

// Works from the screen it is given, so it can be drawn inside the fight-info page as well, which
// passes it the shown events screen.
void DrawEventList(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The daily allowance: the clock and the events left, side by side.
    auto countdown = TakeExact(rest, "events.countdown");
    auto remaining = TakeExact(rest, "events.remaining");
    // Either control is enough to draw the strip, and each keeps its own half. The strip is 52
    // tall and reserves 60, leaving an 8-pixel gap.
    if (!countdown.empty() || !remaining.empty()) {
        ImVec2 p = ImGui::GetCursorScreenPos();
        RoundFill(dl, p, ImVec2(p.x + width, p.y + 52), palette::PanelHigh, 10);
        if (!countdown.empty())
            FittedText(dl, ImVec2(p.x + 10, p.y), ImVec2(p.x + width / 2, p.y + 52), countdown[0]->text,
                       palette::Accent, 1.1f);
        if (!remaining.empty())
            FittedText(dl, ImVec2(p.x + width / 2, p.y), ImVec2(p.x + width - 10, p.y + 52),
                       remaining[0]->text, palette::Text);
        ImGui::Dummy(ImVec2(width, 60));
    }
    // The skip confirmation comes first, where the player looks.
    auto confirm = Take(rest, "events.confirm.");
    if (!confirm.empty()) {
        // The text is taken out of the confirm group first, so what is left for the footer is the
        // group's remaining controls.
        for (Control* c : TakeExact(confirm, "events.confirm.text"))
            RichText(c->text, palette::Text, width, 1.1f);
        Footer(r, confirm);
        ImGui::Dummy(ImVec2(0, 8));
    }
    for (const auto& e : TakeEntries(rest, "events.row."))
        VersusCard(r, e, "playerCard", "playerNick", "opponentCard", "opponentNick", {"time", "date"},
                   Buttons(e, {"skip"}));
    r.Generic(rest);
}

// The prefix selects the family of control ids, so one layout serves every screen whose ids follow
// the same pattern.
void DrawEventPage(ScreenRenderer& r, UI& screen, const std::string& prefix) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, prefix + ".back");
    EventHeader(r, rest, prefix);
    const float width = ImGui::GetContentRegionAvail().x;
    for (Control* c : TakeExact(rest, prefix + ".result")) {
        ImVec2 p = ImGui::GetCursorScreenPos();
        // The object test guards the lookup, which works by key. A value that is not an object, or
        // has no "won" key, counts as not won and gets the Bad colour.
        const bool won = c->value.is_object() && c->value.value("won", false);
        RoundFill(ImGui::GetWindowDrawList(), p, ImVec2(p.x + width, p.y + 50),
                  won ? palette::Good : palette::Bad, 10);
        FittedText(ImGui::GetWindowDrawList(), p, ImVec2(p.x + width, p.y + 50), c->text, palette::Text,
                   1.3f);
        ImGui::Dummy(ImVec2(width, 56));
    }
    WideButtons(r, TakeExact(rest, prefix + ".addUndercard"), true, 60);
    WideButtons(r, TakeExact(rest, prefix + ".review"), true, 56);
    WideButtons(r, TakeExact(rest, prefix + ".card"), false, 56);
    for (const auto& e : TakeEntries(rest, prefix + ".row."))
        VersusCard(r, e, "playerPicture", "playerNick", "opponentPicture", "opponentNick", {"result"},
                   Buttons(e, {"card"}), 64);
    r.Generic(rest);
    Footer(r, back);
}

void DrawUndercards(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    // The row ids must begin with the screen's own name, which lets one function draw differently
    // named undercard screens.
    const std::string prefix = screen.Name() + ".row.";
    for (const auto& e : TakeEntries(rest, prefix))
        VersusCard(r, e, "playerPicture", "playerNick", "opponentPicture", "opponentNick", {"result"},
                   Buttons(e, {"card"}), 64);
    r.Generic(rest);
}

// These cards pass no nicknames. The event's name and date go into the middle column instead,
// between slightly smaller pictures of 72.
void DrawEventHistory(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "eventHistory.back");
    for (Control* c : TakeExact(rest, "eventHistory.title")) ScreenTitle(c->text);
    for (const auto& e : TakeEntries(rest, "eventHistory.row."))
        VersusCard(r, e, "playerPicture", "", "opponentPicture", "", {"name", "date"}, Buttons(e, {"review"}),
                   72);
    for (Control* c : TakeExact(rest, "eventHistory.empty"))
        RichText(c->text, palette::TextDim, ImGui::GetContentRegionAvail().x);
    r.Generic(rest);
    Footer(r, back);
}

void DrawFightHistory(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "fightHistory.back");
    for (Control* c : TakeExact(rest, "fightHistory.title")) ScreenTitle(c->text);
    // The boxers to filter by, as chips; "all" first.
    std::vector<Control*> chips = TakeExact(rest, "fightHistory.all");
    for (Control* c : Take(rest, "fightHistory.boxer.")) chips.push_back(c);
    const float width = ImGui::GetContentRegionAvail().x;
    float x = 0;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        // A chip without text falls back to a label derived from its control id, so it is not
        // drawn blank.
        const std::string label = chips[i]->text.empty() ? FieldLabel(chips[i]->id) : chips[i]->text;
        const float w = std::clamp(ImGui::CalcTextSize(label.c_str()).x + 36, 96.0f, width);
        // x holds where the next chip would start, gap included. With a width of 300 and chips of
        // 100, the second ends at 108 + 100 = 208 and stays on the line; the third would end at
        // 316, so it wraps and x restarts at 0.
        if (i && x + w <= width)
            ImGui::SameLine(0, 8);
        else
            x = 0;
        if (GameButton(chips[i]->id.c_str(), label, ImVec2(w, kTouchTarget), chips[i]->interactable, false))
            r.Queue(PressAction(chips[i]->id));
        x += w + 8;
    }
    if (!chips.empty()) ImGui::Dummy(ImVec2(0, 6));
    // Names are relative to each row entry, and one set of fields serves all rows.
    CardFields fields;
    fields.title = "playerNick";
    fields.lines = {"opponentNick", "purse", "time"};
    fields.figure = "result";
    fields.figureIsGood = false;
    fields.buttons = {"card"};
    for (const auto& e : TakeEntries(rest, "fightHistory.row.")) EntryCard(r, e, fields);
    r.Generic(rest);
    Footer(r, back);
}

void DrawReview(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "review.back");
    for (Control* c : TakeExact(rest, "review.name")) ScreenTitle(c->text);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The grade in a gold ring, the night's money as a ledger, the promoter's level bar under it.
    for (Control* c : TakeExact(rest, "review.grade")) {
        // The centre sits 70 below the cursor. With a radius of 64 and a stroke of 5 the ring ends
        // near 136, inside the 150 reserved below.
        ImVec2 p = ImGui::GetCursorScreenPos(), centre(p.x + width / 2, p.y + 70);
        dl->AddCircleFilled(centre, 64, palette::PanelHigh, 48);
        dl->AddCircle(centre, 64, palette::Accent, 48, 5);
        FittedText(dl, ImVec2(centre.x - 54, centre.y - 44), ImVec2(centre.x + 54, centre.y + 44), c->text,
                   palette::Accent, 2.2f);
        ImGui::Dummy(ImVec2(width, 150));
    }
    // Captures the remaining controls by reference, so each call removes its line from what
    // Generic gets later. The call order is the order on the page, and an absent figure adds no
    // panel.
    auto ledgerLine = [&](const char* id, ImU32 color) {
        for (Control* c : TakeExact(rest, id)) TextPanel(c->text, color, palette::Panel);
    };
    ledgerLine("review.income", palette::Good);
    ledgerLine("review.tickets", palette::Text);
    ledgerLine("review.expense", palette::Bad);
    ledgerLine("review.netProfit", palette::Accent);
    ledgerLine("review.followers", palette::Text);
    for (Control* c : TakeExact(rest, "review.level")) RichText(c->text, palette::Text, width, 1.1f);
    for (Control* c : TakeExact(rest, "review.levelBar")) {
        ImVec2 p = ImGui::GetCursorScreenPos();
        FillBar(ImVec2(p.x, p.y + 4), ImVec2(p.x + width, p.y + 22), ValueNumber(*c), palette::Accent);
        ImGui::Dummy(ImVec2(width, 28));
    }
    // The fight's card beside Back, so the page still ends in view.
    auto footer = TakeExact(rest, "review.card");
    // Back is appended after the card button, so it stays last in the footer even when there is no
    // card.
    footer.insert(footer.end(), back.begin(), back.end());
    r.Generic(rest);
    Footer(r, footer);
}

}  // namespace ringcraft
