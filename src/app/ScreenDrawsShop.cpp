// The dedicated layouts of the money and management screens: store, fitting overlay, gym and sponsors,
// objectives, promoters, the tier screen, bank, finances, the house advert and the settings.
#include <imgui.h>

#include <algorithm>
#include <cctype>

#include "app/ArenaCache.h"
#include "app/ChartArt.h"
#include "app/FightArt.h"
#include "app/GymArt.h"
#include "app/Pictures.h"
#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "core/Format.h"
#include "ui/screens/DialogBoxUI.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

using namespace layout;

namespace {

// Without a dot rfind gives npos, npos + 1 wraps to 0 and the whole id comes back; "gym.room.ring"
// gives "ring".
std::string LastPart(const std::string& id) { return id.substr(id.rfind('.') + 1); }

// Text drawn left- or right-aligned in a box (FittedText centres): the box is narrowed to the text.
void AlignedText(ImDrawList* dl, ImVec2 min, ImVec2 max, const std::string& text, ImU32 color, float scale,
                 bool right) {
    // Measured without colour tags, which would otherwise count as text, plus 4 pixels of slack.
    // In a box from 0 to 200, a text 60 wide at scale 1 needs 64, so right-aligned it gets 136 to
    // 200. A text wider than the box leaves the box whole for FittedText.
    const float w = ImGui::CalcTextSize(StripColorTags(text).c_str()).x * scale + 4;
    if (w < max.x - min.x) {
        if (right)
            min.x = max.x - w;
        else
            max.x = min.x + w;
    }
    FittedText(dl, min, max, text, color, scale);
}

// A label on the left and its amount on the right, one ledger line.
void LedgerLine(const std::string& label, const std::string& amount, ImU32 color, bool strong = false) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float h = strong ? 48.0f : 38.0f;
    RoundFill(dl, p, ImVec2(p.x + width, p.y + h), strong ? palette::PanelHigh : palette::Panel, 6);
    if (strong)
        RoundFill(dl, ImVec2(p.x, p.y), ImVec2(p.x + 5, p.y + h), color, 6, ImDrawFlags_RoundCornersLeft);
    AlignedText(dl, ImVec2(p.x + kPad, p.y), ImVec2(p.x + width * 0.62f, p.y + h), label,
                strong ? palette::Text : palette::TextDim, strong ? 1.05f : 0.95f, false);
    AlignedText(dl, ImVec2(p.x + width * 0.62f, p.y), ImVec2(p.x + width - kPad, p.y + h), amount, color,
                strong ? 1.2f : 1.0f, true);
    // Draw list calls do not move the layout cursor, so an empty item of the line's size reserves
    // its place; without it the next line would be drawn over this one.
    ImGui::Dummy(ImVec2(width, h + 2));
}

// Tiles two a row: a big picture over the texts, pressing the tile's own control.
void TileGrid(ScreenRenderer& r, const std::vector<Entry>& entries, const std::vector<std::string>& lines,
              const std::string& figure) {
    const float width = ImGui::GetContentRegionAvail().x;
    const float w = (width - 10) / 2, h = 250;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // The entry's own control is stored under the empty field name by TakeEntries; it is null
        // when the entry has only named fields.
        Control* main = e.Get("");
        if (i % 2) ImGui::SameLine(0, 10);
        ImVec2 p = ImGui::GetCursorScreenPos();
        if (main && main->kind == ControlKind::Button) {
            if (GameButton(main->id.c_str(), "", ImVec2(w, h), main->interactable))
                r.Queue(PressAction(main->id));
        } else {
            RoundFill(dl, p, ImVec2(p.x + w, p.y + h), palette::Panel, 10);
            ImGui::Dummy(ImVec2(w, h));
        }
        std::string pic;
        if (Control* pc = e.Get("picture")) pic = PictureOf(*pc);
        if (pic.empty() && main) pic = PictureOf(*main);
        if (!pic.empty()) {
            const float ps = 110, pw = ps * PictureCache::Aspect(pic);
            PictureBox(r.pictures(), pic, ImVec2(p.x + (w - pw) / 2, p.y + 10),
                       ImVec2(p.x + (w + pw) / 2, p.y + 10 + ps));
        }
        // Texts start at a fixed 128, below the picture's end at 120, even when there is no
        // picture, so names line up across a row. An empty line is skipped without leaving a gap.
        float y = p.y + 128;
        for (const auto& f : lines) {
            const std::string t = e.Text(f);
            if (t.empty()) continue;
            FittedText(dl, ImVec2(p.x + 8, y), ImVec2(p.x + w - 8, y + 30), t,
                       f == lines.front() ? palette::Text : palette::TextDim,
                       f == lines.front() ? 1.0f : 0.9f);
            y += 30;
        }
        if (const std::string t = e.Text(figure); !t.empty()) {
            ImVec2 a(p.x + 12, p.y + h - 44), b(p.x + w - 12, p.y + h - 8);
            RoundFill(dl, a, b, main && main->interactable ? palette::Accent : palette::Disabled, 18);
            FittedText(dl, a, b, t, main && main->interactable ? palette::AccentText : palette::TextDim,
                       1.05f);
        }
    }
    ImGui::Dummy(ImVec2(0, 4));
}

// A title belt: the strap, the side plates and the big centre plate in the tier's metal.
void DrawBelt(ImDrawList* dl, ImVec2 centre, float w, ImU32 metal, bool open) {
    // The main measures are fractions of w: at 130 the centre plate has a radius of 28.6 and the
    // strap is 31.2 high. A closed belt ignores the metal passed in and is drawn in greys.
    const ImU32 strap = open ? IM_COL32(0x2A, 0x1A, 0x12, 0xFF) : IM_COL32(0x30, 0x30, 0x34, 0xFF);
    if (!open) metal = IM_COL32(0x6A, 0x6C, 0x74, 0xFF);
    RoundFill(dl, ImVec2(centre.x - w / 2, centre.y - w * 0.12f),
              ImVec2(centre.x + w / 2, centre.y + w * 0.12f), strap, w * 0.1f);
    for (float side : {-0.34f, 0.34f})
        RoundFill(dl, ImVec2(centre.x + w * side - w * 0.07f, centre.y - w * 0.09f),
                  ImVec2(centre.x + w * side + w * 0.07f, centre.y + w * 0.09f), metal, 4);
    dl->AddCircleFilled(centre, w * 0.22f, metal, 32);
    dl->AddCircle(centre, w * 0.16f, strap, 32, 2);
}

}  // namespace

// The order of work is much the same in the layouts that follow: Visible lists the controls, each
// Take call removes the ones it returns, and what is left over goes to Generic, so a control
// unknown to the layout is still passed on. Anything taken has to be drawn here, as Generic no
// longer sees it.
void DrawStore(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeEnding(rest, ".back");
    for (Control* c : TakeExact(rest, "store.title")) ScreenTitle(c->text);
    TileGrid(r, TakeEntries(rest, "store.item."), {"name", "reward"}, "price");
    r.Generic(rest);
    Footer(r, back);
}

void DrawAddEquipment(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto close = TakeExact(rest, "addEquipment.close");
    for (Control* c : TakeExact(rest, "addEquipment.title")) ScreenTitle(c->text);
    for (Control* c : TakeExact(rest, "addEquipment.empty"))
        RichText(c->text, palette::TextDim, ImGui::GetContentRegionAvail().x, 1.1f);
    CardFields fields;
    fields.title = "name";
    fields.figure = "reward";
    for (const auto& e : TakeEntries(rest, "addEquipment.item.")) EntryCard(r, e, fields);
    r.Generic(rest);
    Footer(r, close);
}

// Reads the rooms and the popularity first, since the parts above the popularity bar depend on
// them. The number of lit rooms goes to the gym moment, which answers with a strength for the
// flare; that one value then drives the name band and the badge's glow, while DrawGymFloor gets
// the moment itself.
void DrawGym(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    auto back = TakeExact(rest, "gym.back");
    auto bar = TakeExact(rest, "gym.popularity");
    auto pct = TakeExact(rest, "gym.popularity.text");
    // Either a fraction or a percentage; above 1 it is divided by 100 where it is used, so 65
    // becomes 0.65 and 0.65 stays. Exactly 1 counts as a full bar. Without a bar it is 0.
    const float popularity = bar.empty() ? 0.0f : ValueNumber(*bar[0]);
    std::vector<GymRoomTile> rooms;
    for (Control* c : Take(rest, "gym.room.")) {
        GymRoomTile t;
        t.id = LastPart(c->id);
        t.name = c->text;
        // A room whose value is no object keeps the tile's default level and lit state; in an
        // object, a missing level reads as 1 and a missing lit as unlit.
        if (c->value.is_object()) {
            t.level = c->value.value("level", 1);
            t.lit = c->value.value("lit", false);
        }
        rooms.push_back(std::move(t));
    }
    const int lit = static_cast<int>(
        std::count_if(rooms.begin(), rooms.end(), [](const GymRoomTile& t) { return t.lit; }));
    GymMoment& moment = r.gymMoment();
    const float time = r.Time();
    // The moment waits for the player to see it: not while the upgrade's dialog covers the gym.
    if (!rooms.empty()) moment.Observe(lit, !r.ui().DialogBox.Top(), time);
    // Read after Observe, so a moment that begins in this frame already shows. A negative room
    // means none is flaring.
    const float flash = moment.room >= 0 ? moment.Intensity(moment.room, time) : 0.0f;
    // The gym room: the ring under the lights, busier the more popular the gym is.
    const bool firstScreen =
        std::any_of(rest.begin(), rest.end(), [](Control* c) { return c->id == "gym.level"; });
    // Depends on gym.level still being in the list: the check has to come before TakeExact removes
    // that control for the badge further down.
    if (firstScreen) {
        const float h = rooms.empty() ? 220.0f : 150.0f;
        ImVec2 p = ImGui::GetCursorScreenPos(), q(p.x + width, p.y + h);
        // Keeps the arena, the bag and the band inside the picture; it has to be matched by the
        // PopClipRect at the end of this block, or the rest of the window would stay clipped.
        dl->PushClipRect(p, q, true);
        r.gymArena().Draw(dl, p, q, time,
                          std::clamp(popularity > 1 ? popularity / 100 : popularity, 0.0f, 1.0f));
        // A heavy bag on its chain at the side.
        const ImVec2 hook(p.x + width * 0.86f, p.y + 8);
        dl->AddLine(hook, ImVec2(hook.x, p.y + 36), palette::TextDim, 3);
        RoundFill(dl, ImVec2(hook.x - 16, p.y + 36), ImVec2(hook.x + 16, p.y + 124),
                  IM_COL32(0x8C, 0x1C, 0x22, 0xFF), 14);
        RoundFill(dl, ImVec2(hook.x - 16, p.y + 64), ImVec2(hook.x + 16, p.y + 70),
                  IM_COL32(0x20, 0x20, 0x24, 0xFF));
        // The index comes from the renderer's moment and the rooms from this frame's controls, so
        // it is checked against the list before use; with no rooms the test fails even if a flare
        // is running.
        if (flash > 0 && moment.room < static_cast<int>(rooms.size())) {
            // The new room's name across the picture while its tile flares.
            const ImVec2 ba(p.x, p.y + h * 0.5f - 26), bb(q.x, p.y + h * 0.5f + 26);
            RoundFill(dl, ba, bb, IM_COL32(0, 0, 0, static_cast<int>(0xC0 * flash)));
            const std::string text = FormatComposite(UiText("gym.room.new", "New room: {0}"),
                                                     {rooms[static_cast<std::size_t>(moment.room)].name});
            // The text fades later than its band: times 1.6 and capped at 1, it stays opaque until
            // flash drops to 0.625. At 0.5 the band has half its strength while the text still has
            // 80 percent.
            FittedText(dl, ba, bb, text,
                       IM_COL32(0xF2, 0xB2, 0x33, static_cast<int>(0xFF * std::min(1.0f, flash * 1.6f))),
                       1.3f);
        }
        dl->PopClipRect();
        ImGui::Dummy(ImVec2(width, h + 6));
    }
    // The gym's level as a badge with its number, the level's text and one pip a room beside it.
    for (Control* c : TakeExact(rest, "gym.level")) {
        // Collects only the first run of digits: "Level 12 of 20" gives 12, and a text without
        // digits leaves the badge blank. The cast matters because isdigit must not get a negative
        // char, which bytes of non-Latin text can be.
        std::string digits;
        for (char ch : c->text)
            if (std::isdigit(static_cast<unsigned char>(ch)))
                digits += ch;
            else if (!digits.empty())
                break;
        ImVec2 p = ImGui::GetCursorScreenPos();
        const float h = rooms.empty() ? 100.0f : 84.0f;
        RoundFill(dl, p, ImVec2(p.x + width, p.y + h), palette::Panel, 12);
        const float glow = 1.0f + 0.15f * flash;
        dl->AddCircleFilled(ImVec2(p.x + 50, p.y + h / 2), 32 * glow, palette::Accent, 40);
        FittedText(dl, ImVec2(p.x + 20, p.y + h / 2 - 28), ImVec2(p.x + 80, p.y + h / 2 + 28), digits,
                   palette::AccentText, 1.6f);
        if (rooms.empty()) {
            FittedText(dl, ImVec2(p.x + 100, p.y + 10), ImVec2(p.x + width - kPad, p.y + h - 10), c->text,
                       palette::Text, 1.3f);
        } else {
            FittedText(dl, ImVec2(p.x + 100, p.y + 8), ImVec2(p.x + width - kPad, p.y + 46), c->text,
                       palette::Text, 1.25f);
            // This branch has at least one room, so there is no division by zero. With 300 pixels
            // beside the badge and 6 rooms each pip gets 50, drawn 46 wide with 2 free on either
            // side.
            const float pipW = (width - 100 - kPad) / static_cast<float>(rooms.size());
            for (std::size_t i = 0; i < rooms.size(); ++i) {
                const ImVec2 a(p.x + 100 + pipW * static_cast<float>(i) + 2, p.y + 56),
                    b(a.x + pipW - 4, p.y + 66);
                RoundFill(dl, a, b, rooms[i].lit ? palette::Accent : palette::Disabled, 4);
            }
        }
        ImGui::Dummy(ImVec2(width, h + 8));
    }
    if (!rooms.empty()) {
        const ImVec2 p = ImGui::GetCursorScreenPos();
        // DrawGymFloor draws at p and returns the height it used, which the empty item then
        // reserves; p has to be read before the cursor moves.
        ImGui::Dummy(ImVec2(width, DrawGymFloor(dl, p, width, rooms, moment, time)));
    }
    if (!bar.empty()) {
        StatBar(bar[0]->text.empty() ? FieldLabel(bar[0]->id) : bar[0]->text, pct.empty() ? "" : pct[0]->text,
                popularity > 1 ? popularity / 100 : popularity, palette::Accent);
    } else {
        for (Control* c : pct) RichText(c->text, palette::Text, width);
    }
    WideButtons(r, TakeExact(rest, "gym.upgrade"), true, 64);
    WideButtons(r, TakeExact(rest, "gym.sponsors"), false, 56);
    // The sponsors: logo, name, payout.
    CardFields fields;
    fields.title = "name";
    fields.figure = "payout";
    for (const auto& e : TakeEntries(rest, "gym.sponsor.")) EntryCard(r, e, fields);
    r.Generic(rest);
    Footer(r, back);
}

// Rows and claim buttons arrive as separate id families and are joined by the last part of their
// keys: the button objectives.claim.7 goes into the card of objectives.row.7.
void DrawObjectives(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "objectives.back");
    for (Control* c : TakeExact(rest, "objectives.title")) ScreenTitle(c->text);
    auto claims = TakeEntries(rest, "objectives.claim.");
    CardFields fields;
    fields.title = "name";
    fields.lines = {"description", "progress", "completed"};
    fields.figure = "reward";
    for (const auto& e : TakeEntries(rest, "objectives.row.")) {
        std::vector<Control*> extra;
        for (const auto& c : claims)
            if (LastPart(c.key) == LastPart(e.key))
                if (Control* b = c.Get("")) extra.push_back(b);
        Entry shown = e;
        // The row's own text repeats the name: the name field says it.
        if (!shown.Get("name")) fields.title.clear();
        // An empty title makes EntryCard use the entry's own control as heading. The claim button,
        // if any, follows the texts inside the card.
        EntryCard(r, shown, fields, extra);
        // The fields are shared by all rows; left empty, the title would make the following rows
        // use their own text even when they have a name.
        fields.title = "name";
    }
    r.Generic(rest);
    Footer(r, back);
}

void DrawPromoters(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "promoters.back");
    for (Control* c : TakeExact(rest, "promoters.title")) ScreenTitle(c->text);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (Control* c : TakeExact(rest, "promoters.chart")) LineChart(c->value, width);
    // The league table: place, picture, name, followers, and the player's cash on their own line.
    for (const auto& e : TakeEntries(rest, "promoters.row.")) {
        // The rank comes from the id, not from the order of the rows: promoters.row.4 is place 4.
        const std::string place = LastPart(e.key);
        ImVec2 p = ImGui::GetCursorScreenPos(), q(p.x + width, p.y + 76);
        // Only a row with a visible, non-empty value text counts as the player's own; Text gives
        // an empty string for a missing or hidden field.
        const bool mine = !e.Text("value").empty();
        RoundFill(dl, p, q, mine ? IM_COL32(0x3A, 0x33, 0x1C, 0xFF) : palette::Panel, 10);
        if (mine) dl->AddRect(p, q, palette::Accent, 10, 0, 2);
        const bool podium = place == "1" || place == "2" || place == "3";
        dl->AddCircleFilled(ImVec2(p.x + 30, p.y + 38), 20, podium ? palette::Accent : palette::PanelHigh);
        FittedText(dl, ImVec2(p.x + 10, p.y + 18), ImVec2(p.x + 50, p.y + 58), place,
                   podium ? palette::AccentText : palette::Text);
        if (Control* pc = e.Get("picture"))
            PictureBox(r.pictures(), PictureOf(*pc), ImVec2(p.x + 60, p.y + 8), ImVec2(p.x + 120, p.y + 68));
        FittedText(dl, ImVec2(p.x + 130, p.y + 6), ImVec2(q.x - 130, p.y + 40), e.Text("name"), palette::Text,
                   1.05f);
        FittedText(dl, ImVec2(p.x + 130, p.y + 40), ImVec2(q.x - 130, q.y - 6), e.Text("value"),
                   palette::Good, 0.9f);
        FittedText(dl, ImVec2(q.x - 126, p.y + 6), ImVec2(q.x - 10, q.y - 6), e.Text("followers"),
                   palette::Accent, 1.0f);
        ImGui::Dummy(ImVec2(width, 82));
    }
    r.Generic(rest);
    Footer(r, back);
}

// Goes through its own list of tiers, so the order on screen does not depend on the order of the
// controls, and a tier without a main control is left out.
void DrawBoxerLevel(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "boxerLevel.back");
    for (Control* c : TakeExact(rest, "boxerLevel.title")) ScreenTitle(c->text);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The four tiers as belts, top tier first: the closed ones greyed.
    const struct {
        const char* name;
        ImU32 metal;
    } tiers[] = {{"World", IM_COL32(0xF2, 0xC2, 0x3A, 0xFF)},
                 {"Continental", IM_COL32(0xC8, 0xCC, 0xD6, 0xFF)},
                 {"National", IM_COL32(0xC8, 0x7E, 0x3C, 0xFF)},
                 {"Domestic", IM_COL32(0x4C, 0x8C, 0xE0, 0xFF)}};
    for (const auto& [tier, metal] : tiers) {
        // The prefix has no closing dot, so it takes the tier's control together with whatever
        // lies below it, such as its picture. No tier name begins with another, so the groups stay
        // apart.
        auto parts = Take(rest, std::string("boxerLevel.tier.") + tier);
        Control* main = nullptr;
        Control* picture = nullptr;
        // The exact id is the tier itself and every other match is treated as its picture; with
        // several, the last one wins.
        for (Control* c : parts) (c->id == std::string("boxerLevel.tier.") + tier ? main : picture) = c;
        if (!main) continue;
        ImVec2 p = ImGui::GetCursorScreenPos();
        r.Button(*main, ImVec2(width, 110), false);
        DrawBelt(dl, ImVec2(p.x + 80, p.y + 55), 130, metal, main->interactable);
        if (picture && !PictureOf(*picture).empty()) {
            const std::string pic = PictureOf(*picture);
            const float h = 86, w = h * PictureCache::Aspect(pic);
            PictureBox(r.pictures(), pic, ImVec2(p.x + 12, p.y + 12), ImVec2(p.x + 12 + w, p.y + 12 + h),
                       main->interactable ? IM_COL32_WHITE : IM_COL32(0x70, 0x70, 0x70, 0xFF));
        }
        if (!main->interactable)
            RoundFill(dl, p, ImVec2(p.x + width, p.y + 110), IM_COL32(0, 0, 0, 0x40), 10);
    }
    r.Generic(rest);
    Footer(r, back);
}

// Each control is asked for by its exact id, and a missing one gives an empty list that draws
// nothing.
void DrawBank(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "bank.back");
    for (Control* c : TakeExact(rest, "bank.title")) ScreenTitle(c->text);
    // The referral code, large, in a panel; the actions under it.
    for (Control* c : TakeExact(rest, "bank.shareText"))
        TextPanel(c->text, palette::Text, palette::PanelHigh, palette::Accent, 1.1f);
    WideButtons(r, TakeExact(rest, "bank.getCode"), true, 64);
    WideButtons(r, TakeExact(rest, "bank.share"), true, 64);
    WideButtons(r, TakeExact(rest, "bank.guide"), false, 56);
    r.Generic(rest);
    Footer(r, back);
}

void DrawFinances(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeEnding(rest, ".back");
    for (Control* c : TakeEnding(rest, ".title")) ScreenTitle(c->text);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The period tabs on top, the shown one (disabled) as the selected tab.
    {
        std::vector<Control*> tabs;
        // Taken one by one to fix the order of the tabs, whatever order the controls come in.
        for (const char* k : {"finance.daily", "finance.weekly", "finance.all"})
            for (Control* c : TakeExact(rest, k)) tabs.push_back(c);
        TabStrip(r, tabs);
    }
    // The profit ribbon in its colour.
    auto ribbon = TakeExact(rest, "finance.ribbon");
    auto ribbonText = Take(rest, "finance.ribbon.");
    if (!ribbon.empty() || !ribbonText.empty()) {
        ImU32 color = palette::Accent;
        Tone tone = Tone::Plain;
        // The accent colour and the plain tone stay in place when the value is no string or cannot
        // be parsed. Otherwise the colour is sorted into a tone, which goes into both the ribbon's
        // colour and the marking of its figure.
        if (!ribbon.empty() && ribbon[0]->value.is_string())
            if (auto c = ParseColorValue(ribbon[0]->value.get<std::string>())) {
                tone = ToneOf(*c);
                color = ToneColor(tone, ToImColor(*c));
            }
        ImVec2 p = ImGui::GetCursorScreenPos();
        const float h = 64;
        ImVec2 tailL[3] = {ImVec2(p.x, p.y), ImVec2(p.x + 24, p.y + h / 2), ImVec2(p.x, p.y + h)};
        ImVec2 tailR[3] = {ImVec2(p.x + width, p.y), ImVec2(p.x + width, p.y + h),
                           ImVec2(p.x + width - 24, p.y + h / 2)};
        // The bar comes first and the triangles in the background colour then cut into its ends.
        // The bar begins 12 in and each triangle's tip reaches 24, so the notch is 12 deep halfway
        // down.
        RoundFill(dl, ImVec2(p.x + 12, p.y), ImVec2(p.x + width - 12, p.y + h), color);
        dl->AddTriangleFilled(tailL[0], tailL[1], tailL[2], palette::Background);
        dl->AddTriangleFilled(tailR[0], tailR[1], tailR[2], palette::Background);
        if (!ribbonText.empty())
            FittedText(dl, ImVec2(p.x + 30, p.y), ImVec2(p.x + width - 30, p.y + h),
                       MarkedFigure(ribbonText[0]->text, tone), palette::Text, 1.5f);
        ImGui::Dummy(ImVec2(width, h + 10));
    }
    for (Control* c : TakeExact(rest, "finance.chart")) LineChart(c->value, width);
    // Two ledgers: what came in (green) and what went out (red), each closed by its total.
    for (const char* side : {"incoming", "outgoing"}) {
        const std::string prefix = std::string("finance.") + side + ".";
        auto part = Take(rest, prefix);
        if (part.empty()) continue;
        Control* total = nullptr;
        Control* heading = nullptr;
        // Keyed by the tail of the amount a label belongs to: finance.incoming.tickets.label is
        // stored under tickets. The lookup waits until all controls are sorted, so a label may
        // come before or after its amount.
        std::map<std::string, Control*> labels;
        std::vector<Control*> amounts;
        for (Control* c : part) {
            const std::string tail = c->id.substr(prefix.size());
            if (tail == "total")
                total = c;
            else if (tail == "title" || tail == "header")
                heading = c;
            else if (EndsWith(tail, ".label"))
                labels[tail.substr(0, tail.size() - 6)] = c;
            else
                amounts.push_back(c);
        }
        if (heading) SectionLabel(heading->text);
        // Money in is good news and money out bad; a line where nothing moved says so by staying dim.
        const Tone tone = std::string(side) == "incoming" ? Tone::Good : Tone::Bad;
        auto line = [&](const std::string& label, const std::string& amount, bool strong) {
            const bool zero = IsZeroFigure(amount);
            LedgerLine(label, zero ? amount : MarkedFigure(amount, tone),
                       zero ? palette::TextDim : ToneColor(tone), strong);
        };
        for (Control* a : amounts) {
            const std::string tail = a->id.substr(prefix.size());
            auto it = labels.find(tail);
            line(it != labels.end() ? it->second->text : tail, a->text, false);
        }
        if (total) line("", total->text, true);
        ImGui::Dummy(ImVec2(0, 10));
    }
    r.Generic(rest);
    Footer(r, back);
}

void DrawHouseAd(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // A promotion card in the middle of the screen, the countdown under it, the way out at the bottom.
    ImGui::Dummy(ImVec2(0, 80));
    ImVec2 p = ImGui::GetCursorScreenPos();
    // The card's height is known only once its texts are laid out, so they go to the upper channel
    // first and the background to the lower one afterwards; the merge then puts them in the right
    // order.
    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(p.x + 24, p.y + 24));
    // The group makes title and text one item, so GetItemRectMax below gives the end of both.
    ImGui::BeginGroup();
    for (Control* c : TakeExact(rest, "houseAd.title")) RichText(c->text, palette::Accent, width - 48, 1.6f);
    ImGui::Dummy(ImVec2(0, 12));
    for (Control* c : TakeExact(rest, "houseAd.text")) RichText(c->text, palette::Text, width - 48, 1.15f);
    ImGui::EndGroup();
    const float bottom = std::max(ImGui::GetItemRectMax().y + 24, p.y + 360);
    dl->ChannelsSetCurrent(0);
    dl->AddRectFilledMultiColor(p, ImVec2(p.x + width, bottom), IM_COL32(0x3A, 0x1E, 0x4A, 0xFF),
                                IM_COL32(0x1E, 0x22, 0x50, 0xFF), IM_COL32(0x12, 0x14, 0x1C, 0xFF),
                                IM_COL32(0x2A, 0x14, 0x1C, 0xFF));
    dl->AddRect(p, ImVec2(p.x + width, bottom), palette::Accent, 0, 0, 3);
    dl->ChannelsMerge();
    // Back to the card's left edge, as the texts were indented by 24, and below the drawn card,
    // which took no layout space by itself.
    ImGui::SetCursorScreenPos(ImVec2(p.x, bottom + 16));
    for (Control* c : TakeExact(rest, "houseAd.countdown")) {
        ImVec2 q = ImGui::GetCursorScreenPos();
        FittedText(dl, q, ImVec2(q.x + width, q.y + 40), c->text, palette::Text, 1.1f);
        ImGui::Dummy(ImVec2(width, 44));
    }
    std::vector<Control*> out = TakeExact(rest, "houseAd.close");
    auto skip = TakeExact(rest, "houseAd.skip");
    WideButtons(r, out, true, 64);
    r.Generic(rest);
    Footer(r, skip);
}

// Each group is taken before a wider one could catch it: exact ids before prefixes, then forms,
// and at last the remaining buttons. Changing the order can move controls into the wrong list.
void DrawSettings(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    for (Control* c : TakeExact(rest, "settings.title")) ScreenTitle(c->text);
    const float width = ImGui::GetContentRegionAvail().x;
    auto back = TakeEnding(rest, ".back");
    // The language rows as a list of choices, the chosen one marked.
    auto dropdown = TakeExact(rest, "settings.language.dropdown");
    auto confirm = TakeExact(rest, "settings.language.confirm");
    // The dropdown and the confirm button share this prefix and must be gone by now, or they would
    // show up as languages. The dropdown is taken but not drawn, as the rows do its work.
    std::vector<Control*> languages = Take(rest, "settings.language.");
    for (Control* c : languages) {
        // The choice is read from the text colour: white marks the chosen language, and the
        // fallback 0 keeps a control without a colour from counting as chosen.
        const bool chosen = ControlTextColor(*c, 0) == IM_COL32_WHITE;
        ImVec2 p = ImGui::GetCursorScreenPos();
        r.Button(*c, ImVec2(width, 56), chosen);
        if (chosen)
            ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(p.x + 24, p.y + 28), 7, palette::AccentText);
    }
    WideButtons(r, confirm, true, 60);
    // Sound: each slider under its label.
    for (Control* c : Take(rest, "settings.sound.")) {
        RichText(c->text.empty() ? FieldLabel(c->id) : c->text, palette::TextDim, width);
        // A changed value is queued as a Set action rather than written into the control here.
        if (float v = 0; SliderFor(*c, width, &v))
            r.Queue(ControlAction{ControlAction::Kind::Set, c->id, v, {}});
        ImGui::Dummy(ImVec2(0, 6));
    }
    // Forms: the fields, then the submit button large.
    std::vector<Control*> submit;
    for (Control* c : rest)
        if (EndsWith(c->id, ".submit") || EndsWith(c->id, ".apply")) submit.push_back(c);
    // A second pass, because erasing from rest while looping over it would invalidate the loop's
    // iterators.
    for (Control* c : submit) rest.erase(std::find(rest.begin(), rest.end(), c));
    std::vector<Control*> menu, other;
    for (Control* c : rest) (c->kind == ControlKind::Button ? menu : other).push_back(c);
    r.Generic(other);
    WideButtons(r, submit, true, 60);
    // The main page's entries, one wide button each; "new game" apart, at the end, in red.
    Control* newGame = nullptr;
    for (Control* c : menu) {
        if (c->id == "settings.newGame") {
            newGame = c;
            continue;
        }
        r.Button(*c, ImVec2(width, 56));
    }
    (void)dropdown;
    if (newGame) {
        ImGui::Dummy(ImVec2(0, 10));
        // GameButton is called directly to pass the red colour, so the press has to be queued
        // here; with r.Button the layout queues nothing itself.
        if (GameButton(newGame->id.c_str(), newGame->text, ImVec2(width, 56), newGame->interactable, false,
                       palette::Bad))
            r.Queue(PressAction(newGame->id));
    }
    Footer(r, back);
}

}  // namespace ringcraft
