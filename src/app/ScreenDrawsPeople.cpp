// The dedicated layouts of the people screens: the boxer and staff lists, the staff screen, the boxer
// information view (header, pages, card, value bars, equipment boxes) and the person views.
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "app/ChartArt.h"
#include "app/Pictures.h"
#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

using namespace layout;

namespace {

// Returns the text after the last dot, so "staff.row.12" gives "12". With no dot, rfind returns
// npos, npos + 1 wraps to 0, and the whole id comes back. This is what ties a person's row to the
// buttons carrying the same last part.
std::string LastPart(const std::string& id) { return id.substr(id.rfind('.') + 1); }

// The numeric fields of a control's value as bars ("power": 64, ...), 0..100 unless a fraction.
void ValueBars(const Control& c) {
    // The keys serve as labels, so a value that is not an object draws no bars.
    if (!c.value.is_object()) return;
    for (auto it = c.value.begin(); it != c.value.end(); ++it) {
        if (!it->is_number()) continue;
        const float v = it->get<float>();
        // Both scales end in the same bar: 0.5 and 50 each fill half of it. The border value 1 is
        // read as a fraction, which means a full bar.
        const float fraction = v <= 1.0f ? v : v / 100.0f;
        // The printed figure is on the 0..100 scale in both cases, and the cast cuts decimals off
        // rather than rounding: 64.9 shows as "64".
        StatBar(FieldLabel(it.key()), std::to_string(static_cast<int>(v <= 1.0f ? v * 100 : v)), fraction,
                palette::Accent);
    }
}

// A portrait tile that opens something: picture on top, its name under it; a role over the name when given.
void PortraitTile(ScreenRenderer& r, Control& c, float w, float h, const std::string& role = {}) {
    // The corner is read before the button is submitted, because the button moves the cursor on.
    // Picture and texts are then placed from this corner over the button, which carries no label
    // of its own.
    ImVec2 p = ImGui::GetCursorScreenPos();
    if (GameButton(c.id.c_str(), "", ImVec2(w, h), c.interactable)) r.Queue(PressAction(c.id));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const std::string pic = PictureOf(c);
    const float roleH = role.empty() ? 0.0f : 30.0f;
    // What is left for the picture once the name, the margins and an optional role line are taken
    // off. A tile 250 high with a role leaves 160: picture from 10 to 170, role from 174 to 204,
    // name from 204 to 244.
    const float s = h - 60 - roleH;
    if (!role.empty())
        FittedText(dl, ImVec2(p.x + 8, p.y + h - 46 - roleH), ImVec2(p.x + w - 8, p.y + h - 46), role,
                   palette::Accent, 0.9f);
    if (!pic.empty()) {
        // The width follows from the height and the picture's proportions, capped to keep 8 pixels
        // free on either side; the result is centred in the tile.
        const float pw = std::min(w - 16, s * PictureCache::Aspect(pic));
        PictureBox(r.pictures(), pic, ImVec2(p.x + (w - pw) / 2, p.y + 10),
                   ImVec2(p.x + (w + pw) / 2, p.y + 10 + s));
    }
    FittedText(dl, ImVec2(p.x + 8, p.y + h - 46), ImVec2(p.x + w - 8, p.y + h - 6), c.text,
               c.interactable ? palette::Text : palette::TextDim, 1.05f);
}

// An equipment box: the piece's picture with its name under it, or a plus when empty.
void EquipmentBox(ScreenRenderer& r, Control& b, float w) {
    // A value that is no object, or has no "empty" flag, counts as a filled box.
    const bool empty = b.value.is_object() && b.value.value("empty", false);
    ImVec2 p = ImGui::GetCursorScreenPos();
    // The 34 extra pixels make room for the name: the picture ends at w - 14 and the name runs
    // from w - 12 to w + 32.
    const float h = w + 34;
    // Submitted before the empty case returns, so that a box showing the plus can be pressed as
    // well.
    if (GameButton(b.id.c_str(), "", ImVec2(w, h), b.interactable)) r.Queue(PressAction(b.id));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (empty) {
        ImVec2 c(p.x + w / 2, p.y + h / 2);
        dl->AddLine(ImVec2(c.x - 14, c.y), ImVec2(c.x + 14, c.y), palette::TextDim, 4);
        dl->AddLine(ImVec2(c.x, c.y - 14), ImVec2(c.x, c.y + 14), palette::TextDim, 4);
        return;
    }
    // A piece without a picture still gets its name below.
    if (std::string pic = PictureOf(b); !pic.empty())
        PictureBox(r.pictures(), pic, ImVec2(p.x + 10, p.y + 6), ImVec2(p.x + w - 10, p.y + w - 14));
    FittedText(dl, ImVec2(p.x + 4, p.y + w - 12), ImVec2(p.x + w - 4, p.y + h - 2), b.text, palette::Text,
               0.75f);
}

}  // namespace

// Draws a list of people whose control ids share the given prefix. Each group is taken out of
// `rest` before it is drawn, so that the generic pass near the end draws just what no group
// claimed; a new kind of control therefore appears there until it gets a place of its own.
void DrawPersonList(ScreenRenderer& r, UI& screen, const std::string& prefix) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, prefix + ".back");
    auto title = TakeExact(rest, prefix + ".title");
    for (Control* c : title) ScreenTitle(c->text);
    auto info = TakeExact(rest, prefix + ".info");
    // The person picked last, with their bars, over the list.
    for (Control* c : info) {
        ImVec2 p = ImGui::GetCursorScreenPos();
        const float width = ImGui::GetContentRegionAvail().x;
        // The panel's height is known once the text and bars are laid out, yet the panel has to
        // lie beneath them. The content goes to channel 1 first, the background to channel 0
        // afterwards, and the merge puts channel 0 underneath.
        ImGui::GetWindowDrawList()->ChannelsSplit(2);
        ImGui::GetWindowDrawList()->ChannelsSetCurrent(1);
        ImGui::SetCursorScreenPos(ImVec2(p.x + kPad, p.y + kPad));
        // The group turns the text and the bars into one item, so the item rectangle read after
        // EndGroup spans both. Without it the rectangle would be that of the last item alone.
        ImGui::BeginGroup();
        RichText(c->text, palette::Text, width - 2 * kPad, 1.15f);
        ValueBars(*c);
        ImGui::EndGroup();
        const float bottom = ImGui::GetItemRectMax().y + kPad;
        ImGui::GetWindowDrawList()->ChannelsSetCurrent(0);
        RoundFill(ImGui::GetWindowDrawList(), p, ImVec2(p.x + width, bottom), palette::PanelHigh, 10);
        ImGui::GetWindowDrawList()->ChannelsMerge();
        ImGui::SetCursorScreenPos(ImVec2(p.x, bottom + 8));
        // An empty item after moving the cursor makes ImGui count the new position towards the
        // window's content size.
        ImGui::Dummy(ImVec2(0, 0));
    }
    auto rows = TakeEntries(rest, prefix + ".row.");
    auto signs = TakeEntries(rest, prefix + ".sign.");
    auto hires = TakeEntries(rest, prefix + ".hire.");
    // Collects the buttons for one person by comparing last parts: row "7" gets sign "7", then
    // hire "7". Entries without a control under the empty key are skipped, and a person with
    // neither gets an empty list. Signs and hires have already left `rest`, so one that matches no
    // row is not drawn by the generic pass.
    auto actionFor = [&](const std::string& id) {
        std::vector<Control*> out;
        for (auto* list : {&signs, &hires})
            for (const auto& e : *list)
                if (LastPart(e.key) == id)
                    if (Control* c = e.Get("")) out.push_back(c);
        return out;
    };
    CardFields fields;
    fields.lines = {"name", "nickname", "record", "stat", "pay", "info"};
    fields.figure = "pay";
    for (const auto& e : rows) EntryCard(r, e, fields, actionFor(LastPart(e.key)));
    r.Generic(rest);
    Footer(r, back);
}

// Draws the staff members as tiles, then the remaining controls, the confirm button and the
// footer. Back and confirm are taken out first, which keeps them out of the generic pass and lets
// them stand at the bottom.
void DrawStaffScreen(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "staff.back");
    auto confirm = TakeExact(rest, "staff.confirm");
    for (Control* c : TakeExact(rest, "staff.title")) ScreenTitle(c->text);
    // The four members of staff as portrait tiles, two a row, each under its role's name.
    std::vector<std::pair<Control*, std::string>> tiles;
    // The order of this list sets the order of the tiles, whatever order the screen holds them in.
    // A role whose control is not visible adds no tile, so the next one moves up. The pairs live
    // just for the loop, hence the role is copied into `tiles`.
    for (const auto& [k, role] :
         {std::pair{"staff.coach", UiText("desktop.role.coach", "Coach")},
          std::pair{"staff.physio", UiText("desktop.role.physio", "Physio")},
          std::pair{"staff.matchMaker", UiText("desktop.role.matchMaker", "Matchmaker")},
          std::pair{"staff.prManager", UiText("desktop.role.prManager", "PR manager")}})
        for (Control* c : TakeExact(rest, k)) tiles.emplace_back(c, role);
    // Two tiles and the 10 pixel gap fill the row: 410 available gives 200 each.
    const float w = (ImGui::GetContentRegionAvail().x - 10) / 2;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Odd indexes join the tile before them; even ones start a new row.
        if (i % 2) ImGui::SameLine(0, 10);
        ImGui::BeginGroup();
        PortraitTile(r, *tiles[i].first, w, 250, tiles[i].second);
        ImGui::EndGroup();
    }
    ImGui::Dummy(ImVec2(0, 8));
    r.Generic(rest);
    WideButtons(r, confirm, true, 64);
    Footer(r, back);
}

// Draws the boxer view without asking which page is open: each section takes its own controls from
// `rest` and adds little or nothing when they are not visible. The order of the sections is thus
// the order on screen, and controls that no section claims reach the generic pass.
void DrawBoxerInfo(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The header: name large, followers and style under it.
    for (Control* c : TakeExact(rest, "boxerInfo.name")) ScreenTitle(c->text);
    {
        auto followers = TakeExact(rest, "boxerInfo.followers");
        auto style = TakeExact(rest, "boxerInfo.style");
        ImVec2 p = ImGui::GetCursorScreenPos();
        if (!followers.empty()) {
            // The count alone says nothing: its name goes in front.
            std::string t = followers[0]->text;
            // "12,500" gets its label in front, while "12,500 fans" already explains itself and
            // stays as it is. The empty check is needed because all_of is true for an empty
            // string.
            if (!t.empty() && std::all_of(t.begin(), t.end(), [](char ch) {
                    // isdigit is undefined for negative values, which a plain char can hold for
                    // bytes outside ASCII, hence the cast.
                    return std::isdigit(static_cast<unsigned char>(ch)) || ch == ',' || ch == '.';
                }))
                t = FieldLabel(followers[0]->id) + " " + t;
            FittedText(dl, p, ImVec2(p.x + width / 2 - 4, p.y + 28), t, palette::TextDim);
        }
        if (!style.empty())
            FittedText(dl, ImVec2(p.x + width / 2 + 4, p.y), ImVec2(p.x + width, p.y + 28), style[0]->text,
                       palette::TextDim);
        // The two texts are drawn at fixed positions, so this item reserves their line. With
        // neither present no gap is left.
        if (!followers.empty() || !style.empty()) ImGui::Dummy(ImVec2(width, 32));
    }
    // The pages as a tab strip: back, the three pages, next.
    {
        std::vector<Control*> strip;
        for (const char* k : {"boxerInfo.page.back", "boxerInfo.page.0", "boxerInfo.page.1",
                              "boxerInfo.page.2", "boxerInfo.page.next"})
            for (Control* c : TakeExact(rest, k)) strip.push_back(c);
        // True when the strip starts with back, ends with next and has at least one page between
        // them. If either end is hidden, the strip is passed on as plain tabs.
        const bool ends = strip.size() >= 3 && LastPart(strip.front()->id) == "back" &&
                          LastPart(strip.back()->id) == "next";
        TabStrip(r, strip, ends);
    }
    // Page 0: the card, framed in its level's colour, with its figures in a grid under the picture.
    auto card = Take(rest, "boxerInfo.card.");
    if (!card.empty()) {
        Control* picture = nullptr;
        std::vector<Control*> figures;
        std::string name, nick;
        // Three ids have fixed places on the card; the others become figures for the grid, in
        // their existing order.
        for (Control* c : card) {
            if (c->id == "boxerInfo.card.picture")
                picture = c;
            else if (c->id == "boxerInfo.card.name")
                name = c->text;
            else if (c->id == "boxerInfo.card.nickname")
                nick = c->text;
            else
                figures.push_back(c);
        }
        const float cw = 300, ch = 380;
        ImVec2 p = ImGui::GetCursorScreenPos(), a(p.x + (width - cw) / 2, p.y + 6);
        // The accent stays as the frame colour when the picture has no colour, or one that is not
        // a string or cannot be parsed.
        ImU32 frame = palette::Accent;
        if (picture && picture->value.is_object() && picture->value.contains("color") &&
            picture->value["color"].is_string())
            if (auto col = ParseColorValue(picture->value["color"].get<std::string>()))
                frame = ToImColor(*col);
        // The frame is a filled box 6 pixels larger than the card on every side. It has to be
        // drawn first, since the panel, picture and caption band then cover its middle and leave
        // the border visible.
        RoundFill(dl, ImVec2(a.x - 6, a.y - 6), ImVec2(a.x + cw + 6, a.y + ch + 6), frame, 14);
        if (picture) {
            // The card art keeps its shape inside the frame.
            const std::string pic = PictureOf(*picture);
            // The picture is 300 high, from 5 to 305, and so ends just above the caption band at
            // 310. With an aspect of 0.75 it is 225 wide; a wide picture is capped at 290.
            const float ph = ch - 80, pw = std::min(cw - 10, ph * PictureCache::Aspect(pic));
            RoundFill(dl, a, ImVec2(a.x + cw, a.y + ch - 70), palette::Panel, 8);
            PictureBox(r.pictures(), pic, ImVec2(a.x + (cw - pw) / 2, a.y + 5),
                       ImVec2(a.x + (cw + pw) / 2, a.y + 5 + ph));
        }
        RoundFill(dl, ImVec2(a.x, a.y + ch - 70), ImVec2(a.x + cw, a.y + ch), IM_COL32(0, 0, 0, 0xC0), 8);
        FittedText(dl, ImVec2(a.x + 8, a.y + ch - 68), ImVec2(a.x + cw - 8, a.y + ch - 36), name,
                   palette::Text, 1.1f);
        FittedText(dl, ImVec2(a.x + 8, a.y + ch - 36), ImVec2(a.x + cw - 8, a.y + ch - 4), nick,
                   palette::Accent);
        // Reserves the whole card in the layout: 6 above it, 380 for the card, 6 for the lower
        // frame edge and 6 of space, 398 in total.
        ImGui::Dummy(ImVec2(width, ch + 18));
        // The total closes the grid on a line of its own.
        Control* total = nullptr;
        // The total is removed so that it does not also take a cell in the grid. The loop must
        // stop right after the erase, which invalidates the iterator.
        for (auto it = figures.begin(); it != figures.end(); ++it)
            if ((*it)->id == "boxerInfo.card.total") {
                total = *it;
                figures.erase(it);
                break;
            }
        // Three cells and two gaps of 8 fill the width: 316 gives cells of 100.
        const float fw = (width - 16) / 3;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            if (i % 3) ImGui::SameLine(0, 8);
            ImVec2 q = ImGui::GetCursorScreenPos();
            RoundFill(dl, q, ImVec2(q.x + fw, q.y + 64), palette::Panel, 8);
            FittedText(dl, ImVec2(q.x, q.y + 4), ImVec2(q.x + fw, q.y + 26), FieldLabel(figures[i]->id),
                       palette::TextDim, 0.85f);
            FittedText(dl, ImVec2(q.x, q.y + 26), ImVec2(q.x + fw, q.y + 60), figures[i]->text, palette::Text,
                       1.3f);
            // The cell's content is drawn at fixed positions, so this item gives it a size;
            // SameLine and the next row rely on it.
            ImGui::Dummy(ImVec2(fw, 64));
        }
        if (total) {
            ImVec2 q = ImGui::GetCursorScreenPos();
            RoundFill(dl, q, ImVec2(q.x + width, q.y + 52), palette::PanelHigh, 8);
            dl->AddRect(q, ImVec2(q.x + width, q.y + 52), palette::Accent, 8, 0, 2);
            FittedText(dl, ImVec2(q.x + kPad, q.y), ImVec2(q.x + width / 2, q.y + 52), FieldLabel(total->id),
                       palette::TextDim);
            FittedText(dl, ImVec2(q.x + width / 2, q.y), ImVec2(q.x + width - kPad, q.y + 52), total->text,
                       palette::Accent, 1.4f);
            ImGui::Dummy(ImVec2(width, 56));
        }
    }
    // Page 1: the tabs, the pay, then the statistics or the information.
    { TabStrip(r, Take(rest, "boxerInfo.tab.")); }
    // What the boxer costs a fight: money, in the accent, neither good nor bad news.
    for (Control* c : TakeExact(rest, "boxerInfo.pay.title"))
        RichText(c->text, palette::Accent, width, 1.25f);
    for (Control* c : TakeExact(rest, "boxerInfo.pay.text")) RichText(c->text, palette::TextDim, width);
    for (Control* c : Take(rest, "boxerInfo.stat.")) {
        // The value and, in a lighter shade, what the equipment adds to it.
        // Both are fill amounts 0..1 of the bar.
        float v = 0, eq = 0;
        if (c->value.is_object()) {
            v = c->value.value("value", 0.0f);
            eq = c->value.value("equipment", 0.0f);
        }
        // The light bar reaches to the larger of the two amounts, and the accent is painted over
        // it up to `v`. With value 0.6 and equipment 0.75, the light shade stays visible from 0.6
        // to 0.75. `equipment` is therefore an end point on the same scale, and one no larger than
        // `v` disappears under the accent.
        const auto [a, b] =
            StatBar(FieldLabel(c->id), c->text, std::max(v, eq), IM_COL32(0xF2, 0xD2, 0x8A, 0xFF));
        // StatBar hands back the bar's corners. The accent is a completely filled bar in a
        // rectangle shortened to `v`, clamped so that it cannot run past the right edge.
        if (v > 0)
            FillBar(a, ImVec2(a.x + (b.x - a.x) * std::clamp(v, 0.0f, 1.0f), b.y), 1.0f, palette::Accent);
    }
    // The information lines ("Age - 22") as a two-column table: the label dim, the value bright.
    for (Control* c : Take(rest, "boxerInfo.info.")) {
        // The first separator decides: "Record - 10 - 2" splits into "Record" and "10 - 2". A line
        // without one is all value and starts at the left padding, with no label column.
        const std::size_t dash = c->text.find(" - ");
        const std::string label = dash == std::string::npos ? std::string() : c->text.substr(0, dash);
        const std::string value = dash == std::string::npos ? c->text : c->text.substr(dash + 3);
        ImVec2 p = ImGui::GetCursorScreenPos();
        const float labelW = label.empty() ? 0.0f : 150.0f;
        if (!label.empty()) {
            ImGui::SetCursorScreenPos(ImVec2(p.x + kPad, p.y + 6));
            RichText(label, palette::TextDim, labelW - kPad);
        }
        ImGui::SetCursorScreenPos(ImVec2(p.x + kPad + labelW, p.y + 6));
        RichText(value, palette::Text, width - labelW - 2 * kPad);
        // Measured right after the value is drawn, so a wrapped value pushes the line down. A
        // short one still gets 30 pixels plus 6 of space.
        const float bottom = std::max(ImGui::GetItemRectMax().y, p.y + 30) + 6;
        dl->AddLine(ImVec2(p.x, bottom), ImVec2(p.x + width, bottom), palette::Panel, 1);
        ImGui::SetCursorScreenPos(ImVec2(p.x, bottom + 2));
        ImGui::Dummy(ImVec2(0, 0));
    }
    for (Control* c : TakeExact(rest, "boxerInfo.rank")) RichText(c->text, palette::Accent, width, 1.1f);
    for (Control* c : TakeExact(rest, "boxerInfo.chart")) LineChart(c->value, width);
    // The booked fight: the opponent's picture beside its text, its bars under it.
    {
        auto text = TakeExact(rest, "boxerInfo.fight.text");
        auto opponent = TakeExact(rest, "boxerInfo.fight.opponent");
        if (!text.empty() || !opponent.empty()) {
            // The text starts 100 pixels in when there is a picture 90 wide, otherwise at the left
            // edge. Its wrap width shrinks to match: 400 becomes 300.
            ImVec2 p = ImGui::GetCursorScreenPos();
            float x = p.x;
            if (!opponent.empty()) {
                PictureBox(r.pictures(), PictureOf(*opponent[0]), p, ImVec2(p.x + 90, p.y + 90));
                x += 100;
            }
            ImGui::SetCursorScreenPos(ImVec2(x, p.y));
            if (!text.empty()) RichText(text[0]->text, palette::Text, p.x + width - x);
            // Keeps at least 90 pixels, the picture's height, so that the bars below start clear
            // of it even when the text is a single line.
            ImGui::SetCursorScreenPos(ImVec2(p.x, std::max(ImGui::GetItemRectMax().y, p.y + 90) + 6));
            ImGui::Dummy(ImVec2(0, 0));
        }
        // Numbers above 1 are taken as 0..100 and scaled down; the rest already are fractions.
        for (Control* c : Take(rest, "boxerInfo.fight.stat."))
            StatBar(FieldLabel(c->id), c->text, ValueNumber(*c) > 1 ? ValueNumber(*c) / 100 : ValueNumber(*c),
                    palette::Bad);
    }
    for (Control* c : TakeExact(rest, "boxerInfo.injury")) RichText(c->text, palette::Bad, width, 1.1f);
    WideButtons(r, TakeExact(rest, "boxerInfo.addFight"), true, 60);
    // The equipment: four boxes in a row, the empty ones inviting a piece.
    {
        auto boxes = Take(rest, "boxerInfo.equip.");
        // The prefix above also matches the add button. It has to leave `boxes` here, or it would
        // be drawn as a fifth kind of box in the row instead of a wide button beneath it.
        std::vector<Control*> add = TakeExact(boxes, "boxerInfo.equip.add");
        if (!boxes.empty()) {
            // The width is for four boxes and three gaps of 8 however many there are, so fewer
            // boxes keep their size: 424 gives 100 each.
            const float w = (width - 24) / 4;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (i) ImGui::SameLine(0, 8);
                EquipmentBox(r, *boxes[i], w);
            }
            ImGui::Dummy(ImVec2(0, 4));
        }
        WideButtons(r, add, false, 52);
    }
    // Gathered before the generic pass so that these buttons appear in the footer and not twice.
    std::vector<Control*> actions;
    for (const char* k : {"boxerInfo.fightHistory", "boxerInfo.eventHistory", "boxerInfo.fire"})
        for (Control* c : TakeExact(rest, k)) actions.push_back(c);
    r.Generic(rest);
    Footer(r, actions);
}

// Lays out a person by the kind of each control and the ending of its id, so it needs no screen
// prefix. The order of the passes matters, as each takes controls out of `rest`: the name must go
// before the facts, or a short name would become a chip.
void DrawPersonView(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeEnding(rest, ".back");
    const float width = ImGui::GetContentRegionAvail().x;
    // The portrait centred, then the texts, then the bars.
    std::vector<Control*> pictures;
    // Takes the first image that has a picture as the portrait; later images stay in `rest` for
    // the generic pass. Because erase returns the next element, the iterator moves on by itself
    // only when nothing was removed.
    for (auto it = rest.begin(); it != rest.end();)
        if ((*it)->kind == ControlKind::Image && !PictureOf(**it).empty() && pictures.empty()) {
            pictures.push_back(*it);
            it = rest.erase(it);
        } else {
            ++it;
        }
    for (Control* c : pictures) {
        ImVec2 p = ImGui::GetCursorScreenPos();
        PictureBox(r.pictures(), PictureOf(*c), ImVec2(p.x + (width - 160) / 2, p.y),
                   ImVec2(p.x + (width + 160) / 2, p.y + 160));
        ImGui::Dummy(ImVec2(width, 168));
    }
    std::vector<Control*> bars;
    for (auto it = rest.begin(); it != rest.end();)
        if ((*it)->kind == ControlKind::FillBar) {
            bars.push_back(*it);
            it = rest.erase(it);
        } else {
            ++it;
        }
    // The name as the heading, the short facts as chips under it.
    for (Control* c : TakeEnding(rest, ".name")) ScreenTitle(c->text);
    {
        std::vector<Control*> facts;
        // A fact is a non-empty text of at most 24 bytes without a line break. The size counts
        // bytes, so accented letters in UTF-8 use up more than one. Longer texts are left for the
        // generic pass.
        for (auto it = rest.begin(); it != rest.end();)
            if ((*it)->kind == ControlKind::Text && !(*it)->text.empty() && (*it)->text.size() <= 24 &&
                (*it)->text.find('\n') == std::string::npos) {
                facts.push_back(*it);
                it = rest.erase(it);
            } else {
                ++it;
            }
        ImDrawList* dl = ImGui::GetWindowDrawList();
        float x = 0;
        for (std::size_t i = 0; i < facts.size(); ++i) {
            // The text plus 16 pixels on either side, but never wider than the row.
            const float w = std::min(width, ImGui::CalcTextSize(facts[i]->text.c_str()).x + 32);
            // `x` is the width used so far, including the gap after the last chip. At width 300,
            // chips of 120, 100 and 90 give 120 + 8 + 100 = 228, which fits, then 236 + 90 = 326,
            // which does not, so the third starts a new row. The first chip has nothing to stand
            // beside.
            if (i && x + w <= width)
                ImGui::SameLine(0, 8);
            else
                x = 0;
            // Read after SameLine, which may have moved the cursor back up to the current row.
            ImVec2 p = ImGui::GetCursorScreenPos();
            RoundFill(dl, p, ImVec2(p.x + w, p.y + 36), palette::PanelHigh, 18);
            FittedText(dl, p, ImVec2(p.x + w, p.y + 36), facts[i]->text,
                       ControlTextColor(*facts[i], palette::Text));
            ImGui::Dummy(ImVec2(w, 36));
            x += w + 8;
        }
        if (!facts.empty()) ImGui::Dummy(ImVec2(0, 6));
    }
    // Texts, then the bars, then the actions in one row with the way back.
    std::vector<Control*> actions;
    // Buttons without a picture go to the footer. Those with one stay in `rest` and are drawn with
    // the generic controls.
    for (auto it = rest.begin(); it != rest.end();)
        if ((*it)->kind == ControlKind::Button && PictureOf(**it).empty()) {
            actions.push_back(*it);
            it = rest.erase(it);
        } else {
            ++it;
        }
    r.Generic(rest);
    for (Control* b : bars) {
        const float v = ValueNumber(*b);
        StatBar(FieldLabel(b->id), b->text, v > 1 ? v / 100 : v, palette::Accent);
    }
    // The way back is added last, so it follows the actions in the footer.
    actions.insert(actions.end(), back.begin(), back.end());
    Footer(r, actions);
    ImGui::Dummy(ImVec2(0, 8));
}

// Draws a choice of people as tiles for more than one screen; the screen's name supplies the id
// prefix and the fallback heading. Close and back controls are joined into one footer list, close
// first.
void DrawInventory(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    const std::string prefix = screen.Name() + ".";
    auto close = TakeEnding(rest, ".close");
    auto back = TakeEnding(rest, ".back");
    close.insert(close.end(), back.begin(), back.end());
    auto title = TakeEnding(rest, ".title");
    for (Control* c : title) ScreenTitle(c->text);
    // Without a title of its own, the name of the button that opens it says what this is.
    if (title.empty())
        ScreenTitle(screen.Name() == "coachInventory" ? UiText("staff.coaches", "My coaches")
                                                      : UiText("mainMenu.stable", "My stable"));
    // The people to pick from as portrait tiles, three a row.
    std::vector<Control*> boxes = Take(rest, prefix + "box.");
    // An injured boxer's note goes on its tile, above the name.
    std::map<std::string, std::string> notes;
    const std::string injury = ".injury";
    // Notes must be sorted out before the tiles are drawn, or each would become a tile itself. A
    // box id ending in "box.3.injury" stores its text under the same id without ".injury", which
    // is exactly the id of the tile it belongs to.
    for (auto it = boxes.begin(); it != boxes.end();) {
        const std::string& id = (*it)->id;
        // The strict size test comes first: it keeps the subtraction from wrapping below zero and
        // rejects an id that is nothing but the suffix.
        if (id.size() > injury.size() && id.compare(id.size() - injury.size(), injury.size(), injury) == 0) {
            notes[id.substr(0, id.size() - injury.size())] = (*it)->text;
            it = boxes.erase(it);
        } else {
            ++it;
        }
    }
    // Three tiles and two gaps of 10 fill the row: 320 gives 100 each. The tile is then 156 high,
    // leaving 96 for the picture, or 66 when a note takes its line.
    const float w = (ImGui::GetContentRegionAvail().x - 20) / 3;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i % 3) ImGui::SameLine(0, 10);
        ImGui::BeginGroup();
        auto note = notes.find(boxes[i]->id);
        PortraitTile(r, *boxes[i], w, w + 56, note != notes.end() ? note->second : std::string());
        ImGui::EndGroup();
    }
    r.Generic(rest);
    Footer(r, close);
}

}  // namespace ringcraft
