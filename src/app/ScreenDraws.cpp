// The dedicated layouts of the heaviest screens: main menu, fight night, rankings, the booking desk's offer,
// the pack shop and the pack reveal. Whatever they do not place themselves goes through the generic layout.
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "app/ArenaCache.h"
#include "app/FightArt.h"
#include "app/Fonts.h"
#include "app/Pictures.h"
#include "app/Renderer.h"
#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// Gives each layout its working list: null and hidden controls are dropped and the screen's order
// is kept. The pointers are borrowed. A layout takes out what it places itself and hands the
// remainder to Generic, so removing a control from the list without drawing it hides it.
std::vector<Control*> Visible(UI& screen) {
    std::vector<Control*> out;
    for (Control* c : screen.Controls())
        if (c && c->visible) out.push_back(c);
    return out;
}

// Pulls the controls whose id starts with `prefix` out of `rest`.
std::vector<Control*> Take(std::vector<Control*>& rest, const std::string& prefix) {
    // Both lists keep their original order. The match is a plain prefix, so a control's children
    // come out together with it; where only the control itself is wanted, the layouts compare
    // whole ids instead.
    std::vector<Control*> taken;
    std::vector<Control*> kept;
    for (Control* c : rest) (StartsWith(c->id, prefix) ? taken : kept).push_back(c);
    rest = std::move(kept);
    return taken;
}

// Parsing starts at the first digit, so "Power 64" gives 64 and trailing words are ignored. A text
// without digits gives 0, which CompareSides treats as having no figure to show.
float Number(const std::string& text) {
    // The first number in a text such as "Power 64" or "64".
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i]))) return std::strtof(text.c_str() + i, nullptr);
    return 0;
}

// Two sides compared stat by stat: "<left><stat>" against "<right><stat>"; draws the pairs and returns the
// controls that have no partner.
std::vector<Control*> CompareSides(const std::vector<Control*>& controls, const std::string& left,
                                   const std::string& right) {
    // Works on a copy, so the caller's list stays as it was. What comes back is the controls of
    // neither side, then the left ones that could not be paired, then the right ones left over.
    std::vector<Control*> rest = controls;
    auto l = Take(rest, left);
    auto r = Take(rest, right);
    std::map<std::string, Control*> rightByStat;
    for (Control* c : r) rightByStat[c->id.substr(right.size())] = c;
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (Control* c : l) {
        const std::string stat = c->id.substr(left.size());
        auto it = rightByStat.find(stat);
        // A left control that is not a text is returned too, and since its partner has not been
        // erased from the map yet, both halves of such a pair reach the caller.
        if (it == rightByStat.end() || c->kind != ControlKind::Text) {
            rest.push_back(c);
            continue;
        }
        Control* o = it->second;
        rightByStat.erase(it);
        ImVec2 p = ImGui::GetCursorScreenPos();
        const float a = Number(c->text), b = Number(o->text);
        // Bars need a positive figure on at least one side. Record, nickname and style are
        // excluded by name because a digit inside them, as in a record of wins and losses, is not
        // a strength to compare.
        const bool numeric = (a > 0 || b > 0) && stat != "record" && stat != "nickname" && stat != "style";
        // A strip of 120 around the middle is kept for the stat's name. With a width of 500 each
        // side gets 250 - 60 = 190.
        const float mid = p.x + width / 2, half = width / 2 - 60;
        FittedText(dl, ImVec2(mid - 60, p.y), ImVec2(mid + 60, p.y + 26), FieldLabel(stat), palette::TextDim);
        if (numeric) {
            // The scale is at least 100, so 64 against 80 fills 0.64 and 0.8 of the bars. With 120
            // against 90 the larger side fills its bar and the other gets 0.75. On a tie both
            // sides are drawn in the good colour.
            const float top = std::max({a, b, 100.0f});
            FillBar(ImVec2(p.x, p.y + 28), ImVec2(p.x + half, p.y + 38), a / top,
                    a >= b ? palette::Good : palette::Bad);
            FillBar(ImVec2(mid + 60, p.y + 28), ImVec2(mid + 60 + half, p.y + 38), b / top,
                    b >= a ? palette::Good : palette::Bad);
        }
        FittedText(dl, ImVec2(p.x, p.y), ImVec2(p.x + half, p.y + 26), c->text, palette::Text);
        FittedText(dl, ImVec2(mid + 60, p.y), ImVec2(mid + 60 + half, p.y + 26), o->text, palette::Text);
        // The texts and bars are painted at absolute positions and do not move the layout cursor;
        // this reserves their space, with 16 more when there are bars.
        ImGui::Dummy(ImVec2(width, numeric ? 46 : 30));
    }
    for (auto& [stat, c] : rightByStat) rest.push_back(c);
    return rest;
}

// The two sides' controls out of `rest`, for CompareSides.
std::vector<Control*> TakeSides(std::vector<Control*>& rest, const std::string& left,
                                const std::string& right) {
    // The left side comes first in the result. Since it holds nothing but the two sides, what
    // CompareSides later returns from it is exactly the unpaired controls.
    auto sides = Take(rest, left);
    auto r = Take(rest, right);
    sides.insert(sides.end(), r.begin(), r.end());
    return sides;
}

// Pictures of both sides next to each other.
void SidePictures(PictureCache& pictures, std::vector<Control*>& rest) {
    // Takes the first two images that carry a picture id; further images and those without an id
    // stay in rest for the caller.
    std::vector<std::string> pics;
    std::vector<Control*> kept;
    for (Control* c : rest) {
        if (c->kind == ControlKind::Image && !PictureOf(*c).empty() && pics.size() < 2)
            pics.push_back(PictureOf(*c));
        else
            kept.push_back(c);
    }
    if (pics.empty()) return;
    rest = std::move(kept);
    const float width = ImGui::GetContentRegionAvail().x;
    ImVec2 p = ImGui::GetCursorScreenPos();
    const float s = 120;
    for (std::size_t i = 0; i < pics.size(); ++i) {
        // A lone picture is centred, while a pair is centred on the quarter points: with a width
        // of 500 the left edges are at 125 - 60 = 65 and 375 - 60 = 315.
        float x = pics.size() == 1 ? p.x + (width - s) / 2
                                   : (i == 0 ? p.x + width * 0.25f - s / 2 : p.x + width * 0.75f - s / 2);
        PictureBox(pictures, pics[i], ImVec2(x, p.y), ImVec2(x + s, p.y + s));
    }
    if (pics.size() == 2)
        FittedText(ImGui::GetWindowDrawList(), ImVec2(p.x + width / 2 - 30, p.y),
                   ImVec2(p.x + width / 2 + 30, p.y + s), UiText("desktop.vs", "vs"), palette::Accent, 1.3f);
    ImGui::Dummy(ImVec2(width, s + 8));
}

}  // namespace

namespace {

// A main-menu entry's pictogram and the colour of its part of the game: people blue, fight nights red, money
// green, the gym and the rest in the accent.
struct MenuMark {
    const char* id;
    unsigned glyph;
    ImU32 hue;
};
constexpr ImU32 kPeople = IM_COL32(0x3A, 0x6E, 0xD8, 0xFF), kNights = IM_COL32(0xD0, 0x3A, 0x3A, 0xFF),
                kMoney = IM_COL32(0x3E, 0xA8, 0x5A, 0xFF), kHouse = IM_COL32(0xC8, 0x8A, 0x1E, 0xFF);
// The hue fills a tile's badge, with the pictogram in white on top. The booking entry is
// different: its pictogram is painted straight onto the accent button, so its hue is the colour of
// the pictogram itself and has to stand out against the accent.
constexpr MenuMark kMenuMarks[] = {
    {"mainMenu.boxers", icon::Fist, kPeople},        {"mainMenu.stable", icon::IdCard, kPeople},
    {"mainMenu.staff", icon::Users, kPeople},        {"mainMenu.fights", icon::Calendar, kNights},
    {"mainMenu.events", icon::History, kNights},     {"mainMenu.rankings", icon::Trophy, kNights},
    {"mainMenu.promoters", icon::Bullhorn, kNights}, {"mainMenu.finances", icon::LineChart, kMoney},
    {"mainMenu.bank", icon::Bank, kMoney},           {"mainMenu.store", icon::Cart, kMoney},
    {"mainMenu.packs", icon::Gift, kMoney},          {"mainMenu.gym", icon::Heartbeat, kHouse},
    {"mainMenu.objectives", icon::Flag, kHouse},     {"mainMenu.news", icon::Newspaper, kNights},
    {"mainMenu.settings", icon::Cog, kHouse},        {"mainMenu.book", icon::Handshake, palette::AccentText},
};

// Compares the contents of the ids and returns a pointer into the constant table, which stays
// valid. An id without an entry gives null, and MainMenu then draws the tile with an accent badge
// and no pictogram.
const MenuMark* MarkOf(const std::string& id) {
    for (const MenuMark& m : kMenuMarks)
        if (id == m.id) return &m;
    return nullptr;
}

// The pictogram centred on `centre`, `size` tall; a plain dot where the icon font is missing.
void MenuGlyph(ImDrawList* dl, unsigned glyph, ImVec2 centre, float size, ImU32 colour) {
    ImFont* icons = IconFont();
    if (!icons) {
        dl->AddCircleFilled(centre, size * 0.22f, colour, 16);
        return;
    }
    // Room for one code point of up to four UTF-8 bytes and the terminator. Glyph 0 gives an empty
    // string, so nothing is painted for an entry without a mark.
    char text[5] = {};
    ImTextCharToUtf8(text, glyph);
    const ImVec2 ext = icons->CalcTextSizeA(size, FLT_MAX, 0, text);
    // Half the measured size is subtracted to centre the glyph, and the corner is rounded to whole
    // pixels to keep its edges sharp.
    dl->AddText(icons, size, ImVec2(std::round(centre.x - ext.x * 0.5f), std::round(centre.y - ext.y * 0.5f)),
                colour, text);
}

}  // namespace

void ScreenRenderer::MainMenu(UI& screen) {
    auto rest = Visible(screen);
    RichText("<color=#F2B233FF>RINGCRAFT</color>", palette::Text, ImGui::GetContentRegionAvail().x, 1.8f);
    ImGui::Dummy(ImVec2(0, 6));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (Control* c : Take(rest, "mainMenu.book")) {
        // The night's big button: the handshake of a deal at its left.
        ImVec2 p = ImGui::GetCursorScreenPos();
        // The position is read before this call because the button moves the cursor, and the
        // pictogram is painted after it so that it lies on top.
        Button(*c, ImVec2(0, 72), true);
        if (const MenuMark* m = MarkOf(c->id))
            MenuGlyph(dl, m->glyph, ImVec2(p.x + 40, p.y + 36), 32,
                      c->interactable ? m->hue : palette::TextDim);
    }
    ImGui::Dummy(ImVec2(0, 8));
    // The rest of the menu as two columns of tiles, each with its pictogram in a badge of its part's colour.
    std::vector<Control*> tiles, others;
    for (Control* c : rest) (c->kind == ControlKind::Button ? tiles : others).push_back(c);
    // Two columns with a gap of 10: an available width of 510 gives tiles of 250. Odd indices stay
    // on the line of the tile before them, so an odd count leaves the last tile alone at the left.
    const float w = (ImGui::GetContentRegionAvail().x - 10) / 2, h = 96;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Control& c = *tiles[i];
        if (i % 2) ImGui::SameLine(0, 10);
        ImVec2 p = ImGui::GetCursorScreenPos();
        // The visible label is left empty because the badge and the text are painted over the tile
        // afterwards. The press is only queued here, so the controls in this list stay valid for
        // the rest of the frame.
        if (GameButton(c.id.c_str(), "", ImVec2(w, h), c.interactable)) Queue(PressAction(c.id));
        const MenuMark* m = MarkOf(c.id);
        // Being disabled outranks the part's colour, and an entry missing from the table falls
        // back to the accent.
        const ImU32 hue = !c.interactable ? palette::Disabled : m ? m->hue : palette::Accent;
        const ImVec2 badge(p.x + 38, p.y + h / 2);
        // The badge: a disc of the part's colour with a darker rim, the pictogram in white on it.
        dl->AddCircleFilled(badge, 25, hue, 32);
        dl->AddCircle(badge, 25, IM_COL32(0, 0, 0, 0x50), 32, 2);
        MenuGlyph(dl, m ? m->glyph : 0, badge, 26, c.interactable ? IM_COL32_WHITE : palette::TextDim);
        // A thin stripe of the same colour along the tile's foot ties the parts together.
        RoundFill(dl, ImVec2(p.x + 10, p.y + h - 5), ImVec2(p.x + w - 10, p.y + h - 2),
                  (hue & ~IM_COL32_A_MASK) | IM_COL32(0, 0, 0, 0x90), 1);
        const std::string label = c.text.empty() ? FieldLabel(c.id) : c.text;
        FittedText(dl, ImVec2(p.x + 70, p.y + 6), ImVec2(p.x + w - 8, p.y + h - 8), label,
                   ControlTextColor(c, c.interactable ? palette::Text : palette::TextDim), 1.05f);
    }
    Generic(others);
}

void ScreenRenderer::StartScreen(UI& screen, float time) {
    auto rest = Visible(screen);
    // Only the splash's presence matters: it changes the value passed to DrawArena from 0.3 to
    // 0.8. It and the panel are taken out of the list so that Generic does not draw them as
    // ordinary controls.
    auto splash = Take(rest, "startScreen.splash");
    Take(rest, "startScreen.panel");
    // The arena behind the title, the ring lit; the start part (countdown and button) under it.
    const float width = ImGui::GetContentRegionAvail().x;
    ImVec2 a = ImGui::GetCursorScreenPos(), b(a.x + width, a.y + 520);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Keeps the arena and the figures inside their 520-high box, and must be matched by the
    // PopClipRect below before any normal widget is drawn.
    dl->PushClipRect(a, b, true);
    DrawArena(dl, a, b, time, splash.empty() ? 0.3f : 0.8f);
    const auto& poses = PoseTable();
    DrawFigure(dl, poses[0], Build::Middle, ImVec2(a.x + width * 0.38f, b.y - 520 * 0.1f), 230, false,
               IM_COL32(0xC8, 0x20, 0x2B, 0xFF), IM_COL32(0xC8, 0x20, 0x2B, 0xFF), 1.0f);
    DrawFigure(dl, poses[0], Build::Middle, ImVec2(a.x + width * 0.62f, b.y - 520 * 0.1f), 230, true,
               IM_COL32(0x1F, 0x4F, 0xB8, 0xFF), IM_COL32(0xF0, 0xF0, 0xF0, 0xFF), 1.0f);
    RoundFill(dl, ImVec2(a.x, a.y + 30), ImVec2(b.x, a.y + 130), IM_COL32(0, 0, 0, 0x90));
    FittedText(dl, ImVec2(a.x, a.y + 30), ImVec2(b.x, a.y + 130), "<color=#F2B233FF>RINGCRAFT</color>",
               palette::Text, 2.6f);
    dl->PopClipRect();
    // Moves the layout past the painted scene, 520 high, plus a gap of 10.
    ImGui::Dummy(ImVec2(width, 530));
    std::vector<Control*> start;
    // Compares the whole id, since a prefix match would also pull out anything that merely begins
    // with it. erase returns the next element, so the iterator advances only when nothing was
    // removed. The button is held back so that it comes below the rest.
    for (auto it = rest.begin(); it != rest.end();)
        if ((*it)->id == "startScreen.start") {
            start.push_back(*it);
            it = rest.erase(it);
        } else {
            ++it;
        }
    Generic(rest);
    for (Control* c : start) Button(*c, ImVec2(0, 72), true);
}

void ScreenRenderer::Fight(FightSequenceUI& fs, float time) {
    // The fight-over page has a layout of its own that fits the window.
    if (fs.CurrentSubScreen() == FightSubScreen::FightOver) {
        DrawFightOver(*this, fs);
        return;
    }
    auto rest = Visible(fs);
    // Taken out and dropped, so the silhouettes never reach the generic layout.
    Take(rest, "fight.silhouette.");
    // The commentary leaves the list in both cases. On the radio page it is not passed on from
    // here, which keeps Generic from drawing it a second time as plain text; on the other pages it
    // is drawn generically.
    auto commentary = Take(rest, "fight.commentary");
    const FightSubScreen sub = fs.CurrentSubScreen();
    // The ring and the bubble belong to the radio; the fight-over screen replaces them rather than sitting
    // under the last line of the commentary.
    if (sub == FightSubScreen::FightRadio || sub == FightSubScreen::None) {
        // Has to run before the tape and the final Generic, because it removes the controls it
        // draws from rest; anything it leaves there is drawn below the ring.
        FightRing(fs, rest, time);
    } else {
        Generic(commentary);
    }
    auto sides = TakeSides(rest, "fight.tape.player.", "fight.tape.opponent.");
    if (!sides.empty()) {
        // The pictures come out first, otherwise CompareSides would hand them back as controls
        // that cannot be paired.
        SidePictures(pictures_, sides);
        auto unpaired = CompareSides(sides, "fight.tape.player.", "fight.tape.opponent.");
        Generic(unpaired);
    }
    Generic(rest);
}

void ScreenRenderer::Rankings(UI& screen) {
    auto all = Visible(screen);
    std::vector<Control*> before;
    std::map<std::string, std::vector<Control*>> rows;
    // Remembers the keys as they first appear. The map sorts them as text, which would put row 10
    // before row 2.
    std::vector<std::string> order;
    for (Control* c : all) {
        if (StartsWith(c->id, "rankings.row.")) {
            std::string key = GroupKey(c->id);
            if (!rows.count(key)) order.push_back(key);
            rows[key].push_back(c);
        } else {
            before.push_back(c);
        }
    }
    // Held back so that it is drawn after the table and not above it.
    std::vector<Control*> back = Take(before, "rankings.back");
    Generic(before);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float width = ImGui::GetContentRegionAvail().x;
    for (const auto& key : order) {
        std::map<std::string, Control*> f;
        // Fields are looked up by what follows the row's key: "rankings.row.3.rank" in group
        // "rankings.row.3" is stored under ".rank".
        for (Control* c : rows[key]) f[c->id.substr(key.size())] = c;
        // Checks before indexing, so a missing field gives an empty string and no null entry is
        // added to the map.
        auto text = [&](const char* k) { return f.count(k) ? f[k]->text : std::string(); };
        const bool mine = f.count(".highlight") && f[".highlight"]->visible;
        // The panel is 64 high and each row takes 70, leaving a gap of 6. Skipped rows reserve the
        // same 70, so the scroll range does not change with what is in view.
        ImVec2 p = ImGui::GetCursorScreenPos(), q(p.x + width, p.y + 64);
        // Rows scrolled out of sight only take their place: a long table would otherwise send every row.
        if (!ImGui::IsRectVisible(p, q)) {
            ImGui::Dummy(ImVec2(width, 70));
            continue;
        }
        RoundFill(dl, p, q, mine ? IM_COL32(0x3A, 0x33, 0x1C, 0xFF) : palette::Panel, 8);
        if (mine) dl->AddRect(p, q, palette::Accent, 8, 0, 2);
        const std::string rank = text(".rank");
        // A rank that starts with anything but a digit gets the champion's colours; "3" is drawn
        // plain and an empty rank does not count.
        const bool champ = !rank.empty() && !std::isdigit(static_cast<unsigned char>(rank[0]));
        dl->AddCircleFilled(ImVec2(p.x + 32, p.y + 32), 24, champ ? palette::Accent : palette::PanelHigh);
        FittedText(dl, ImVec2(p.x + 10, p.y + 10), ImVec2(p.x + 54, p.y + 54), rank,
                   champ ? palette::AccentText : palette::Text, 0.9f);
        if (f.count(".picture"))
            PictureBox(pictures_, PictureOf(*f[".picture"]), ImVec2(p.x + 64, p.y + 6),
                       ImVec2(p.x + 116, p.y + 58));
        FittedText(dl, ImVec2(p.x + 124, p.y + 4), ImVec2(q.x - 110, q.y - 4), text(".name"), palette::Text);
        FittedText(dl, ImVec2(q.x - 106, p.y + 4), ImVec2(q.x - 8, q.y - 4), text(".record"),
                   palette::TextDim);
        ImGui::Dummy(ImVec2(width, 70));
    }
    Generic(back);
}

void ScreenRenderer::Booking(UI& screen) {
    auto rest = Visible(screen);
    auto title = Take(rest, "bookFight.title");
    auto back = Take(rest, "bookFight.back");
    auto sides = TakeSides(rest, "bookFight.offer.player.", "bookFight.offer.opponent.");
    std::vector<Control*> accept;
    // Matched by its whole id because the offer's other fields begin with "bookFight.offer" as
    // well; Take would sweep them up with the accept button.
    for (auto it = rest.begin(); it != rest.end();)
        if ((*it)->id == "bookFight.offer") {
            accept.push_back(*it);
            it = rest.erase(it);
        } else {
            ++it;
        }
    Generic(title);
    // The offer: who, from whom, its figures a line each with their explanations, then the two boxers stat
    // by stat and the accept button.
    GenericWithFigures(rest);
    // CompareSides draws the pairs while it runs, so the unpaired controls passed to Generic end
    // up beneath them.
    if (!sides.empty()) Generic(CompareSides(sides, "bookFight.offer.player.", "bookFight.offer.opponent."));
    for (Control* c : accept) Button(*c, ImVec2(0, 64), true);
    Generic(back);
}

void ScreenRenderer::PackList(UI& screen) {
    auto rest = Visible(screen);
    // Three separate takes fix the order of the box as confirm, open, cancel, whatever order the
    // screen lists them in.
    std::vector<Control*> confirm = Take(rest, "packs.confirm");
    auto open = Take(rest, "packs.open");
    auto cancel = Take(rest, "packs.cancel");
    confirm.insert(confirm.end(), open.begin(), open.end());
    confirm.insert(confirm.end(), cancel.begin(), cancel.end());
    if (!confirm.empty()) {
        // The confirmation box comes first, where the player looks.
        ImGui::Dummy(ImVec2(0, 4));
        Generic(confirm);
        ImGui::Dummy(ImVec2(0, 12));
    }
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Packs are looked up by number, so they appear in numeric order and a number with neither a
    // pack nor a buy button takes no space.
    for (int n = 1; n <= 7; ++n) {
        const std::string key = "packs.pack." + std::to_string(n);
        auto parts = Take(rest, key);
        auto buy = Take(rest, "packs.buy." + std::to_string(n));
        if (parts.empty() && buy.empty()) continue;
        std::map<std::string, Control*> f;
        // The pack's own control has nothing after the key and is stored under the empty string;
        // its children are stored under ".price", ".stock" and so on.
        for (Control* c : parts) f[c->id.substr(key.size())] = c;
        ImVec2 p = ImGui::GetCursorScreenPos();
        RoundFill(dl, p, ImVec2(p.x + width, p.y + 230), palette::Panel, 10);
        // The tests run from left to right: the control must exist and its value must be an object
        // before "material" is read, and a missing material counts as not grey. Pack 3 then shows
        // "pack.grey:3" or "pack:3".
        bool grey = f.count("") && f[""]->value.is_object() && f[""]->value.value("material", "") == "grey";
        PictureBox(pictures_, (grey ? "pack.grey:" : "pack:") + std::to_string(n), ImVec2(p.x + 14, p.y + 14),
                   ImVec2(p.x + 14 + 136, p.y + 214));
        // The text column starts 16 to the right of the picture: 14 + 136 + 16 = 166. With a right
        // margin of 14 that leaves width - 180 for its contents.
        ImGui::SetCursorScreenPos(ImVec2(p.x + 166, p.y + 16));
        // The group keeps each new line at the column's left edge and makes the whole column one
        // item, whose extent is measured after EndGroup.
        ImGui::BeginGroup();
        // The pack's name (its stripe), then its price large and what is left in stock.
        // The price shares its line with the pack's "?" (what it holds, what its stock means).
        for (const std::string k : {".stripe", "", ".price", ".stock"}) {
            if (!f.count(k) || f[k]->text.empty()) continue;
            const bool lead = k == ".stripe" || k.empty();
            Control* help = k == ".price" && f.count(".help") ? f[".help"] : nullptr;
            const ImVec2 line = ImGui::GetCursorScreenPos();
            RichText(f[k]->text, lead ? palette::Text : palette::TextDim,
                     width - 180 - (help ? kTouchTarget + 8 : 0.0f), k == ".price" ? 1.3f : 1.0f);
            if (help) {
                const ImVec2 after = ImGui::GetCursorScreenPos();
                // Jumps back to the top of the price's line to put the button at the right edge.
                // Afterwards the cursor goes to the lower of the text's end and the button's foot
                // plus 4, so the stock line cannot run into the button.
                ImGui::SetCursorScreenPos(ImVec2(p.x + width - 14 - kTouchTarget, line.y));
                if (GameButton(help->id.c_str(), "?", ImVec2(kTouchTarget, kTouchTarget), help->interactable,
                               false, palette::Accent))
                    Queue(PressAction(help->id));
                ImGui::SetCursorScreenPos(ImVec2(after.x, std::max(after.y, line.y + kTouchTarget + 4)));
            }
        }
        ImGui::Dummy(ImVec2(0, 8));
        ImGui::PushItemWidth(width - 180);
        for (Control* b : buy) Button(*b, ImVec2(width - 180, 56), true);
        ImGui::PopItemWidth();
        ImGui::EndGroup();
        // Must follow EndGroup directly, since it reads the rectangle of the last item, here the
        // whole column.
        if (ImGui::GetItemRectMax().y > p.y + 230)
            Drawn().overflows.push_back(fmt::format("pack {} runs out of its panel", n));
        // Each pack advances by a fixed 240, the panel's 230 and a gap of 10, whatever its
        // column's height. The empty item after the jump makes the window count this position in
        // its content size.
        ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + 240));
        ImGui::Dummy(ImVec2(0, 0));
    }
    Generic(rest);
}

void ScreenRenderer::PackReveal(UI& screen) {
    auto rest = Visible(screen);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The pack being torn open: its art with the stripe still on it.
    for (Control* c : Take(rest, "packs.opening.")) {
        // ".stripe" is seven characters long; the length test keeps the subtraction from wrapping
        // below zero on a shorter id. Other opening controls have already been taken from rest and
        // are not drawn.
        if (c->id.size() > 7 && c->id.compare(c->id.size() - 7, 7, ".stripe") == 0) {
            // Skips the 14 characters of "packs.opening.", and the parse stops at the next dot, so
            // "packs.opening.3.stripe" gives 3. Text that is not a number gives 0, which the clamp
            // below turns into pack 1.
            int n = std::atoi(c->id.c_str() + 14);
            ImVec2 p = ImGui::GetCursorScreenPos();
            ImVec2 a(p.x + (width - 204) / 2, p.y);
            PictureBox(pictures_, "pack:" + std::to_string(std::clamp(n, 1, 7)), a,
                       ImVec2(a.x + 204, a.y + 300));
            // The value is the fraction of the stripe still on the pack: 0.5 draws 204 * 0.5 + 1 =
            // 103 wide. Anything that is not a number counts as 0, which leaves a sliver of 1.
            float left = c->value.is_number() ? c->value.get<float>() : 0;
            FillBar(ImVec2(a.x, a.y + 40), ImVec2(a.x + 204 * std::clamp(left, 0.0f, 1.0f) + 1, a.y + 52),
                    1.0f, IM_COL32(0xF4, 0xF4, 0xF4, 0xFF));
            ImGui::Dummy(ImVec2(width, 310));
        }
    }
    // The cards: the one in front large, its texts under it; the others as a strip.
    std::map<std::string, std::vector<Control*>> cards;
    std::vector<std::string> order;
    for (Control* c : Take(rest, "packs.card.")) {
        std::string key = GroupKey(c->id);
        if (!cards.count(key)) order.push_back(key);
        cards[key].push_back(c);
    }
    std::string front;
    // The card with the highest "order" goes in front. The start value lies far below any ordinary
    // order, a missing order counts as 0, and on a tie the earlier card stays. If no card has an
    // object value, the last one is taken.
    float best = -1e9f;
    for (const auto& key : order)
        for (Control* c : cards[key])
            if (c->id == key && c->value.is_object()) {
                float o = c->value.value("order", 0.0f);
                if (o > best) best = o, front = key;
            }
    if (front.empty() && !order.empty()) front = order.back();
    for (const auto& key : order) {
        if (key != front) continue;
        Control* main = nullptr;
        std::vector<Control*> texts;
        std::map<std::string, Control*> helps;  // by the id of the figure they explain
        for (Control* c : cards[key]) {
            // Sorts the front card's controls into the card itself, the help buttons and the
            // texts. main stays null if the card's own control is absent; the frame and the fields
            // are then still drawn, without a picture.
            if (c->id == key)
                main = c;
            else if (c->kind == ControlKind::Button && c->id.size() > 5 &&
                     c->id.compare(c->id.size() - 5, 5, ".help") == 0)
                helps[c->id.substr(0, c->id.size() - 5)] = c;
            else
                texts.push_back(c);
        }
        // Leaves the cursor below the button it placed, so the caller has to set the position
        // again afterwards.
        auto chip = [&](Control& help, ImVec2 at) {
            ImGui::SetCursorScreenPos(at);
            if (GameButton(help.id.c_str(), "?", ImVec2(kTouchTarget, kTouchTarget), help.interactable, false,
                           palette::Accent))
                Queue(PressAction(help.id));
        };
        ImVec2 p = ImGui::GetCursorScreenPos();
        const float cw = 260, ch = 360;
        ImVec2 a(p.x + (width - cw) / 2, p.y);
        ImU32 frame = palette::Accent;
        // contains also guards the object itself, since indexing a missing key here would add an
        // empty entry to the control's value. A colour that does not parse leaves the accent
        // frame.
        if (main && main->value.is_object() && main->value.contains("color") &&
            main->value["color"].is_string())
            if (auto col = ParseColorValue(main->value["color"].get<std::string>())) frame = ToImColor(*col);
        // Painted before the picture and 6 larger on each side, so what remains visible is the
        // border.
        RoundFill(dl, ImVec2(a.x - 6, a.y - 6), ImVec2(a.x + cw + 6, a.y + ch + 6), frame, 14);
        if (main) PictureBox(pictures_, PictureOf(*main), a, ImVec2(a.x + cw, a.y + ch));
        ImGui::Dummy(ImVec2(width, ch + 16));
        // The card's fields under it; a bare figure gets its field's name beside it, an explained one its
        // "?" at the line's end.
        for (Control* t : texts) {
            if (!t->visible || t->text.empty()) continue;
            // True for texts made up of digits and signs, such as "64" or "+3", but not for "Power
            // 64", which already names itself. Empty texts were skipped above; they would pass
            // this test.
            const bool bare = std::all_of(t->text.begin(), t->text.end(), [](char ch) {
                return std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '+';
            });
            const std::string field = bare ? FieldLabel(t->id) : std::string();
            auto help = helps.find(t->id);
            Control* explained = help != helps.end() && help->second->visible ? help->second : nullptr;
            // A help button that has found its figure leaves the map, so what remains after the
            // loop explains no drawn field.
            if (explained) helps.erase(help);
            const float rowH = explained ? kTouchTarget : 28.0f;
            const float textW = explained ? width - kTouchTarget - 8 : width;
            ImVec2 p2 = ImGui::GetCursorScreenPos();
            if (bare && !field.empty()) {
                FittedText(dl, p2, ImVec2(p2.x + width * 0.5f, p2.y + rowH), field, palette::TextDim);
                FittedText(dl, ImVec2(p2.x + width * 0.5f, p2.y), ImVec2(p2.x + textW, p2.y + rowH), t->text,
                           palette::Text);
                ImGui::Dummy(ImVec2(width, rowH + 2));
            } else {
                RichText(t->text, ControlTextColor(*t, palette::Text), textW);
            }
            if (explained) {
                // Wrapped text can be taller than the button and a short text lower, so the next
                // row starts below whichever ends further down.
                const float bottom = std::max(ImGui::GetCursorScreenPos().y, p2.y + rowH + 2);
                chip(*explained, ImVec2(p2.x + width - kTouchTarget, p2.y));
                ImGui::SetCursorScreenPos(ImVec2(p2.x, bottom));
                ImGui::Dummy(ImVec2(0, 0));
            }
        }
        // What explains the card as a whole (its level) goes under its fields, named.
        std::vector<Control*> wholeCard;
        // The card's own help is keyed by the card's id, which is never among the texts, so it is
        // still here along with any help whose figure was not drawn.
        for (auto& [figure, help] : helps)
            if (help->visible) wholeCard.push_back(help);
        Generic(wholeCard);
    }
    // With a single card the strip would only repeat the large one. Each card takes 50 plus a gap
    // of 8, and x advances even when a card has no picture control, so the places stay fixed. The
    // front card keeps its full colours and the others are tinted grey.
    if (order.size() > 1) {
        ImVec2 p = ImGui::GetCursorScreenPos();
        float x = p.x;
        for (const auto& key : order) {
            for (Control* c : cards[key])
                if (c->id == key)
                    PictureBox(pictures_, PictureOf(*c), ImVec2(x, p.y), ImVec2(x + 50, p.y + 70),
                               key == front ? IM_COL32_WHITE : IM_COL32(0x90, 0x90, 0x90, 0xFF));
            x += 58;
        }
        ImGui::Dummy(ImVec2(width, 78));
    }
    Generic(rest);
}

}  // namespace ringcraft
