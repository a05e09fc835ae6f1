// The fight-over screen as one page that needs no scrolling (the verdict, the money and the table, the card,
// the punches, the boxer's statistics, what the corner said, Finish pinned to the foot), and the card and
// punch panels it shares with the past-fight view.
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

using namespace layout;

namespace {

// The corners' colours, as the silhouettes wear them; the blue lifted to read on the dark panels.
constexpr ImU32 kPlayerHue = IM_COL32(0xD8, 0x3A, 0x40, 0xFF);
// These two hues are also spelled out as hex in the colour tags of the card panel's total, so a
// change here needs the same change there.
constexpr ImU32 kOpponentHue = IM_COL32(0x3D, 0x7B, 0xE0, 0xFF);
constexpr float kGap = 6.0f;

using Fields = std::map<std::string, Control*>;

// Indexes the taken controls by id so the drawing code can ask for them in any order. When two
// controls share an id the later one replaces the earlier. The map borrows the pointers and owns
// nothing.
Fields ById(const std::vector<Control*>& controls) {
    Fields f;
    for (Control* c : controls) f[c->id] = c;
    return f;
}

// A lookup that must not insert, hence find on a const map. A control the screen did not supply
// comes back as nullptr, and callers use that to leave out its part of the page.
const Control* Get(const Fields& f, const std::string& id) {
    auto it = f.find(id);
    return it == f.end() ? nullptr : it->second;
}

// An absent control reads as an empty string, so optional lines can be passed on without a check
// first.
std::string TextOf(const Fields& f, const std::string& id) {
    const Control* c = Get(f, id);
    return c ? c->text : std::string();
}

// Reads a figure as 0 unless the value is an object holding a number under the key. The contains
// test has to come before the const operator[], which must not be used with a missing key. A
// fractional number is cut to its whole part.
int IntIn(const Json& v, const char* key) {
    return v.is_object() && v.contains(key) && v[key].is_number() ? v[key].get<int>() : 0;
}

// A small label over a figure in a tile: the page's figures read as a scoreboard.
void FigureTile(ImDrawList* dl, ImVec2 a, ImVec2 b, const std::string& label, const std::string& value,
                ImU32 valueColor) {
    // The label has the strip from 2 to 18 below the top and the figure has the rest, down to 2
    // above the bottom. In a tile 46 high the figure gets 26.
    RoundFill(dl, a, b, palette::Panel, 8);
    FittedText(dl, ImVec2(a.x + 8, a.y + 2), ImVec2(b.x - 8, a.y + 18), label, palette::TextDim, 0.8f);
    FittedText(dl, ImVec2(a.x + 8, a.y + 18), ImVec2(b.x - 8, b.y - 2), value, valueColor, 1.05f);
}

// A champion's belt: the strap with the gold plate in its middle.
void Belt(ImDrawList* dl, ImVec2 centre, float w) {
    // Everything scales from the width: at 64 the strap is about 18 high and the plate's radius
    // about 17, so the plate stands out above and below the strap. The plate is drawn after the
    // strap to lie over it.
    const float h = w * 0.28f;
    RoundFill(dl, ImVec2(centre.x - w / 2, centre.y - h / 2), ImVec2(centre.x + w / 2, centre.y + h / 2),
              IM_COL32(0x5A, 0x3A, 0x12, 0xFF), h / 2);
    dl->AddCircleFilled(centre, h * 0.95f, palette::Accent, 24);
    dl->AddCircle(centre, h * 0.95f, IM_COL32(0xFF, 0xE6, 0x9A, 0xFF), 24, 2);
    dl->AddCircleFilled(centre, h * 0.45f, IM_COL32(0xC8, 0x8A, 0x1A, 0xFF), 16);
}

}  // namespace

// Draws the card at the cursor over the full content width and returns the height it was given.
// The draw list works in screen coordinates and does not move the cursor, so the Dummy at the end
// is what makes room for the panel in the layout.
float DrawFightCardPanel(const Control& card, float height) {
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 p = ImGui::GetCursorScreenPos(), q(p.x + width, p.y + height);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    RoundFill(dl, p, q, palette::Panel, 10);
    // Just the first line of the text is the heading. Without a newline, find gives npos and
    // substr keeps the whole text.
    const std::string head = card.text.substr(0, card.text.find('\n'));
    FittedText(dl, ImVec2(p.x + 10, p.y + 2), ImVec2(q.x - 10, p.y + 24), head, palette::Accent, 0.95f);
    const Json& v = card.value;
    // A card without rounds becomes an empty array, so the loop below draws each slot as unfought
    // instead of failing.
    const Json rounds = v.is_object() && v.contains("rounds") ? v["rounds"] : Json::array();
    // 0 means no stoppage: rounds are compared as i + 1, which starts at 1, so 0 matches none of
    // them.
    const int stopped =
        v.is_object() && v.contains("stopped") && v["stopped"].is_number() ? v["stopped"].get<int>() : 0;
    // One column a round of the distance, the winner's corner colour on its box; rounds never fought stay
    // empty. The totals stand at the right.
    const int slots = std::max<int>(FightHandler::kDistance, static_cast<int>(rounds.size()));
    const float totalsW = 64, colGap = 4;
    // The columns share what is left after 10 of margin at each side, the totals box and the gaps
    // between columns. With a width of 400 and ten slots that is (400 - 20 - 64 - 36) / 10 = 28,
    // and the last column ends at 326, where the totals box begins.
    const float colW =
        (width - 20 - totalsW - colGap * static_cast<float>(slots - 1)) / static_cast<float>(slots);
    // The round numbers sit in the 16 under the heading and the boxes take the remaining height:
    // in a panel 88 high they run from 46 to 80.
    const float top = p.y + 28, boxTop = top + 18, boxBottom = q.y - 8;
    for (int i = 0; i < slots; ++i) {
        const float x = p.x + 10 + static_cast<float>(i) * (colW + colGap);
        // The round that ended it is numbered in gold with its "KO" and framed in gold.
        const bool ko = stopped == i + 1;
        FittedText(dl, ImVec2(x, top), ImVec2(x + colW, top + 16),
                   ko ? fmt::format("{} {}", i + 1, UiText("desktop.card.ko", "KO")) : std::to_string(i + 1),
                   ko ? palette::Accent : palette::TextDim, 0.75f);
        const ImVec2 a(x, boxTop), b(x + colW, boxBottom);
        // The number above is already drawn, so an unfought round still shows it over an empty
        // frame. Leaving here also keeps the index below inside the array.
        if (i >= static_cast<int>(rounds.size())) {
            dl->AddRect(a, b, palette::PanelHigh, 6, 0, 1.5f);
            continue;
        }
        const Json& r = rounds[static_cast<std::size_t>(i)];
        const int pl = IntIn(r, "player"), op = IntIn(r, "opponent");
        RoundFill(dl, a, b, pl > op ? kPlayerHue : kOpponentHue, 6);
        // The frame lies 1 outside the box and is drawn after the fill, so the winner's colour
        // does not cover it.
        if (ko) dl->AddRect(ImVec2(a.x - 1, a.y - 1), ImVec2(b.x + 1, b.y + 1), palette::Accent, 7, 0, 2.5f);
        FittedText(dl, ImVec2(a.x + 2, a.y + 1), ImVec2(b.x - 2, b.y - 1), fmt::format("{}-{}", pl, op),
                   IM_COL32_WHITE, 0.85f);
    }
    const float tx = q.x - 10 - totalsW;
    RoundFill(dl, ImVec2(tx, boxTop), ImVec2(q.x - 10, boxBottom), palette::PanelHigh, 6);
    // The hex values in the tags repeat kPlayerHue and kOpponentHue, to match the round boxes.
    FittedText(dl, ImVec2(tx + 2, boxTop), ImVec2(q.x - 12, boxBottom),
               fmt::format("<color=#D83A40FF>{}</color>-<color=#3D7BE0FF>{}</color>", IntIn(v, "player"),
                           IntIn(v, "opponent")),
               palette::Text, 0.95f);
    ImGui::Dummy(ImVec2(width, height));
    return height;
}

// Draws one row a punch class, with both corners' counts as bars on one common scale. The title
// may be null and its place then stays blank, but the pointers in rows are dereferenced and must
// not be null. Returns the height used, which grows with the rows.
float DrawPunchPanel(const Control* title, const std::vector<const Control*>& rows, const std::string& player,
                     const std::string& opponent, float rowH) {
    const float width = ImGui::GetContentRegionAvail().x;
    // 26 for the title line, the rows, and 6 of air below: five rows of 21 make 137. With no rows
    // the title line remains on a panel 32 high.
    const float height = 26 + rowH * static_cast<float>(rows.size()) + 6;
    const ImVec2 p = ImGui::GetCursorScreenPos(), q(p.x + width, p.y + height);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    RoundFill(dl, p, q, palette::Panel, 10);
    // The two corners' names at the ends of the title line, each over its side of the bars.
    const float third = (width - 20) / 3;
    FittedText(dl, ImVec2(p.x + 10, p.y + 2), ImVec2(p.x + 10 + third, p.y + 24), player, kPlayerHue, 0.85f);
    if (title)
        FittedText(dl, ImVec2(p.x + 10 + third, p.y + 2), ImVec2(q.x - 10 - third, p.y + 24), title->text,
                   palette::Accent, 0.95f);
    FittedText(dl, ImVec2(q.x - 10 - third, p.y + 2), ImVec2(q.x - 10, p.y + 24), opponent, kOpponentHue,
               0.85f);
    // The largest count on either side of any row sets the full bar length, so bars can be
    // compared across rows and corners. Starting at 1 keeps the division below from dividing by
    // zero when nobody landed a punch.
    int most = 1;
    for (const Control* c : rows)
        most = std::max({most, IntIn(c->value, "player"), IntIn(c->value, "opponent")});
    // Bars grow out from the class name in the middle: the player's to the left, the opponent's to the right.
    const float labelW = 120, countW = 30;
    const float centre = p.x + width / 2;
    // The longest bar that still clears the count at the edge. The 14 is the 10 of panel margin
    // plus the 4 between label and bar: at a width of 400 this gives 200 - 60 - 30 - 14 = 96, and
    // the left track starts at 40, where the count column ends.
    const float reach = width / 2 - labelW / 2 - countW - 14;
    float y = p.y + 26;
    for (const Control* c : rows) {
        const int pl = IntIn(c->value, "player"), op = IntIn(c->value, "opponent");
        const std::string label =
            c->value.is_object() ? c->value.value("label", std::string()) : std::string();
        // bh is half the bar's height and also its corner radius, which rounds the ends fully.
        // Rows of 21 or more get bars 14 high; lower rows get thinner ones.
        const float mid = y + rowH / 2, bh = std::min(7.0f, rowH / 3);
        FittedText(dl, ImVec2(p.x + 10, y), ImVec2(p.x + 10 + countW, y + rowH), std::to_string(pl),
                   palette::Text, 0.9f);
        FittedText(dl, ImVec2(q.x - 10 - countW, y), ImVec2(q.x - 10, y + rowH), std::to_string(op),
                   palette::Text, 0.9f);
        FittedText(dl, ImVec2(centre - labelW / 2, y), ImVec2(centre + labelW / 2, y + rowH), label,
                   palette::TextDim, 0.85f);
        const float lEnd = centre - labelW / 2 - 4, rStart = centre + labelW / 2 + 4;
        // The empty tracks go down first at full reach, and the coloured bars are laid over them.
        RoundFill(dl, ImVec2(lEnd - reach, mid - bh), ImVec2(lEnd, mid + bh), palette::PanelHigh, bh);
        RoundFill(dl, ImVec2(rStart, mid - bh), ImVec2(rStart + reach, mid + bh), palette::PanelHigh, bh);
        // A count of 10 where the most is 40 fills a quarter of the reach. Both bars are anchored
        // at the label, so the left one is measured back from lEnd.
        const float lw = reach * static_cast<float>(pl) / static_cast<float>(most);
        const float rw = reach * static_cast<float>(op) / static_cast<float>(most);
        if (pl > 0) RoundFill(dl, ImVec2(lEnd - lw, mid - bh), ImVec2(lEnd, mid + bh), kPlayerHue, bh);
        if (op > 0) RoundFill(dl, ImVec2(rStart, mid - bh), ImVec2(rStart + rw, mid + bh), kOpponentHue, bh);
        y += rowH;
    }
    ImGui::Dummy(ImVec2(width, height));
    return height;
}

// Sorts the visible controls by id, then draws the page from top to bottom. Each block reads the
// cursor, paints at fixed offsets from it and ends with a Dummy of its own height, which is how
// the next block finds its place; a block that changes height must change its Dummy too.
void DrawFightOver(ScreenRenderer& r, FightSequenceUI& fs) {
    (void)fs;
    auto rest = Visible(fs);
    // The narrower ids are taken before the prefixes that also cover them: the close button before
    // "fight.stat.", the punch rows before "fight.over.". The punch title has no dot after
    // "punches", so it is not taken with the rows and is found in f.
    auto finish = TakeExact(rest, "fight.finish");
    auto statClose = TakeExact(rest, "fight.stat.close");
    auto stats = Take(rest, "fight.stat.");
    auto punchRows = Take(rest, "fight.over.punches.");
    const Fields f = ById(Take(rest, "fight.over."));
    const float width = ImGui::GetContentRegionAvail().x;
    // The page and its pinned Finish share the window: the screen's foot (10) and a little air stay free.
    const float bottom = ImGui::GetCursorScreenPos().y + ImGui::GetContentRegionAvail().y - 26;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Asks for the cursor anew at each call, because it moves on after every Dummy.
    auto at = [] { return ImGui::GetCursorScreenPos(); };

    // The verdict, large, on the winner's colour; a belt on each side when a title changed hands.
    {
        const ImVec2 p = at(), q(p.x + width, p.y + 78);
        const Control* result = Get(f, "fight.over.result");
        // Without a result, or with a value that is not an object, the panel takes the colours of
        // a loss. The is_object test is needed because value() throws on other types.
        const bool won = result && result->value.is_object() && result->value.value("won", false);
        RoundFill(dl, p, q, won ? IM_COL32(0x1E, 0x3A, 0x22, 0xFF) : IM_COL32(0x3A, 0x1E, 0x22, 0xFF), 12);
        const bool belt = Get(f, "fight.over.belt") != nullptr;
        // The verdict's side margin. A belt 64 wide centred at 44 covers 12 to 76, so 86 leaves 10
        // of air before the text.
        const float side = belt ? 86 : 12;
        FittedText(dl, ImVec2(p.x + side, p.y + 2), ImVec2(q.x - side, p.y + 50),
                   TextOf(f, "fight.over.result"), won ? palette::Good : palette::Bad, 2.2f);
        if (belt) {
            // Get cannot return null here, since belt was set from the same lookup.
            const int change = IntIn(Get(f, "fight.over.belt")->value, "change");
            Belt(dl, ImVec2(p.x + 44, p.y + 28), 64);
            Belt(dl, ImVec2(q.x - 44, p.y + 28), 64);
            // With a belt the lower line is shared: how the fight ended on the left half, the
            // title news on the right. Without one the manner has the whole line.
            FittedText(dl, ImVec2(p.x + width / 2, p.y + 50), ImVec2(q.x - 12, q.y - 2),
                       TextOf(f, "fight.over.belt"), change > 0 ? palette::Accent : palette::TextDim, 0.95f);
            FittedText(dl, ImVec2(p.x + 12, p.y + 50), ImVec2(p.x + width / 2, q.y - 2),
                       TextOf(f, "fight.over.manner"), palette::Text, 0.95f);
        } else {
            FittedText(dl, ImVec2(p.x + 12, p.y + 50), ImVec2(q.x - 12, q.y - 2),
                       TextOf(f, "fight.over.manner"), palette::Text, 0.95f);
        }
        ImGui::Dummy(ImVec2(width, 78));
    }

    // The two boxers, each with the portrait in its corner's colour.
    {
        const ImVec2 p = at();
        // half is the width of each boxer's side, with mid between them for the "vs": at a width
        // of 400 the sides are 165 each.
        const float h = 58, pic = 52, mid = 70, half = (width - mid) / 2;
        RoundFill(dl, p, ImVec2(p.x + width, p.y + h), palette::Panel, 10);
        if (const Control* c = Get(f, "fight.over.player.picture"))
            PictureBox(r.pictures(), PictureOf(*c), ImVec2(p.x + 4, p.y + 3),
                       ImVec2(p.x + 4 + pic, p.y + 3 + pic));
        // The frame runs 1 outside the picture and is drawn even without one, so the corner's
        // colour still shows. The same holds for the opponent's.
        dl->AddRect(ImVec2(p.x + 3, p.y + 2), ImVec2(p.x + 5 + pic, p.y + 4 + pic), kPlayerHue, 8, 0, 2);
        // The player's name and record come as two controls and are joined into two lines here;
        // the opponent's text is a single control, used as it is.
        const std::string mine =
            TextOf(f, "fight.over.player.nickname") + "\n" + TextOf(f, "fight.over.player.record");
        FittedText(dl, ImVec2(p.x + 62, p.y + 2), ImVec2(p.x + half, p.y + h - 2), mine, palette::Text, 0.9f);
        FittedText(dl, ImVec2(p.x + half, p.y), ImVec2(p.x + half + mid, p.y + h), UiText("desktop.vs", "vs"),
                   palette::Accent, 1.1f);
        if (const Control* c = Get(f, "fight.over.opponent.picture"))
            PictureBox(r.pictures(), PictureOf(*c), ImVec2(p.x + width - 4 - pic, p.y + 3),
                       ImVec2(p.x + width - 4, p.y + 3 + pic));
        dl->AddRect(ImVec2(p.x + width - 5 - pic, p.y + 2), ImVec2(p.x + width - 3, p.y + 4 + pic),
                    kOpponentHue, 8, 0, 2);
        FittedText(dl, ImVec2(p.x + half + mid, p.y + 2), ImVec2(p.x + width - 62, p.y + h - 2),
                   TextOf(f, "fight.over.opponent"), palette::Text, 0.9f);
        ImGui::Dummy(ImVec2(width, h));
    }

    // Purse, rank in its tier, record and followers as a two-by-two scoreboard.
    {
        const ImVec2 p = at();
        const float w = (width - kGap) / 2, h = 46;
        // The three arrays run in parallel: the same index gives a tile's label, its control and
        // the wording passed as fallback. Keep their order in step, with the purse first, because
        // index 0 is coloured as money.
        const char* const labels[4] = {"desktop.field.purse", "desktop.field.rank", "desktop.field.record",
                                       "desktop.field.followers"};
        const char* const figures[4] = {"fight.over.money", "fight.over.rank", "fight.over.record",
                                        "fight.over.followers"};
        const char* const fallback[4] = {"Purse", "Rank", "Record", "Followers"};
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks the column and i / 2 the row, so tile 3 stands at the lower right.
            const ImVec2 a(p.x + static_cast<float>(i % 2) * (w + kGap),
                           p.y + static_cast<float>(i / 2) * (h + kGap));
            // A missing figure keeps its labelled tile with an empty value, so the grid holds its
            // shape.
            const Control* c = Get(f, figures[i]);
            FigureTile(dl, a, ImVec2(a.x + w, a.y + h), UiText(labels[i], fallback[i]), c ? c->text : "",
                       i == 0 ? palette::Good
                       : c    ? ControlTextColor(*c, palette::Text)
                              : palette::Text);
        }
        ImGui::Dummy(ImVec2(width, 2 * h + kGap));
    }

    if (const Control* card = Get(f, "fight.over.card")) {
        DrawFightCardPanel(*card, 88);
    }

    // What the plan did and, when the fight left a mark, the injury: one line each.
    {
        const ImVec2 p = at();
        const bool injury = Get(f, "fight.over.injury") != nullptr;
        // The second line is reserved just when there is an injury; otherwise the page below moves
        // up by 22.
        const float h = injury ? 48 : 26;
        FittedText(dl, ImVec2(p.x, p.y), ImVec2(p.x + width, p.y + 24), TextOf(f, "fight.over.plan"),
                   palette::TextDim, 0.9f);
        if (injury)
            FittedText(dl, ImVec2(p.x, p.y + 24), ImVec2(p.x + width, p.y + 48),
                       TextOf(f, "fight.over.injury"), palette::Bad, 0.9f);
        ImGui::Dummy(ImVec2(width, h));
    }

    {
        // A vector of Control* does not convert to a vector of const Control*, so the pointers are
        // copied over. The controls themselves are not.
        std::vector<const Control*> rows(punchRows.begin(), punchRows.end());
        DrawPunchPanel(
            Get(f, "fight.over.punches"), rows, TextOf(f, "fight.over.player.nickname"),
            [&] {
                // The opponent's text can run over several lines, and the panel has one line for
                // the name, so it is cut at the first newline.
                const std::string o = TextOf(f, "fight.over.opponent");
                return o.substr(0, o.find('\n'));
            }(),
            21);
    }

    // The boxer's statistics after the fight, three to a row, with the change the fight made; the panel
    // closes with its own button (the champion's offer follows).
    if (!stats.empty()) {
        const ImVec2 p = at();
        // Room for the head and two rows of cells: 48 + 68 + 8 = 124.
        const float head = 48, cell = 34, h = head + 2 * cell + 8;
        RoundFill(dl, p, ImVec2(p.x + width, p.y + h), palette::Panel, 10);
        // The boxer's name comes under the same prefix as the statistics, so it is set apart here
        // and does not use up a cell.
        std::vector<Control*> bars;
        std::string name;
        for (Control* c : stats) {
            if (c->id == "fight.stat.name")
                name = c->text;
            else
                bars.push_back(c);
        }
        const float closeW = 120;
        FittedText(dl, ImVec2(p.x + 10, p.y + 2), ImVec2(p.x + width - closeW - 16, p.y + head - 2), name,
                   palette::Text, 0.95f);
        // The button goes in the head's right corner, so the cursor is moved there for it. It has
        // to be put back to p afterwards, or the Dummy below would reserve its space from the
        // wrong place.
        ImGui::SetCursorScreenPos(ImVec2(p.x + width - closeW - 6, p.y + 2));
        for (Control* c : statClose) r.Button(*c, ImVec2(closeW, kTouchTarget - 4));
        const float cw = (width - 20) / 3;
        // The panel has room for two rows of three, so statistics past the sixth are not drawn.
        // Index 4 lands in the middle of the second row.
        for (std::size_t i = 0; i < bars.size() && i < 6; ++i) {
            const Control& c = *bars[i];
            const ImVec2 a(p.x + 10 + static_cast<float>(i % 3) * cw,
                           p.y + head + static_cast<float>(i / 3) * cell);
            const float value = c.value.is_object() ? c.value.value("value", 0.0f) : 0.0f;
            const float diff = c.value.is_object() ? c.value.value("difference", 0.0f) : 0.0f;
            // A change within 0.005 of zero counts as none and adds no text. The plus sign is
            // written out for a gain, while a loss brings its own minus from the formatting.
            const std::string change = diff > 0.005f ? fmt::format(" <color=#4CB848FF>+{:.1f}</color>", diff)
                                       : diff < -0.005f
                                           ? fmt::format(" <color=#FF5040FF>{:.1f}</color>", diff)
                                           : std::string();
            FittedText(dl, a, ImVec2(a.x + cw * 0.55f, a.y + 20), FieldLabel(c.id), palette::TextDim, 0.8f);
            FittedText(dl, ImVec2(a.x + cw * 0.55f, a.y), ImVec2(a.x + cw - 6, a.y + 20),
                       fmt::format("{:.0f}", value) + change, palette::Text, 0.8f);
            // The bar reads the statistic on a scale of 0 to 100 and is clamped to it: 120 shows
            // as a full bar while the figure above still says 120.
            FillBar(ImVec2(a.x, a.y + 22), ImVec2(a.x + cw - 8, a.y + 28),
                    std::clamp(value / 100.0f, 0.0f, 1.0f), palette::Accent);
        }
        // Back to the panel's corner, so the Dummy covers the whole panel and the next block
        // starts below it.
        ImGui::SetCursorScreenPos(p);
        ImGui::Dummy(ImVec2(width, h));
    }

    // What the boxer, the sponsor and the coach said, whoever said it named at the left.
    {
        const char* const who[3] = {"desktop.role.boxer", "desktop.role.sponsor", "desktop.role.coach"};
        const char* const said[3] = {"fight.over.fighterComment", "fight.over.sponsorComment",
                                     "fight.over.coachComment"};
        const char* fallback[3] = {"Boxer", "Sponsor", "Coach"};
        const ImU32 hues[3] = {kPlayerHue, palette::Accent, palette::Good};
        const ImVec2 p = at();
        // What is left between here and the pinned Finish, with 8 of air.
        const float room = bottom - kTouchTarget - 8 - p.y;
        // Three lines with two gaps of 4 share the room: 130 gives (130 - 8) / 3, about 40.7 each.
        // They stop growing at 46, reached with a room of 146, and stop shrinking at 30, reached
        // at 98. With less room than that the page runs on and Finish moves down below it.
        const float h = std::clamp((room - 2 * 4) / 3, 30.0f, 46.0f);
        for (int i = 0; i < 3; ++i) {
            const ImVec2 a(p.x, p.y + static_cast<float>(i) * (h + 4)), b(p.x + width, a.y + h);
            RoundFill(dl, a, b, palette::Panel, 8);
            // A stripe 4 wide in the speaker's colour, laid over the panel's left edge.
            RoundFill(dl, a, ImVec2(a.x + 4, b.y), hues[i], 2);
            FittedText(dl, ImVec2(a.x + 8, a.y), ImVec2(a.x + 84, b.y), UiText(who[i], fallback[i]), hues[i],
                       0.8f);
            FittedText(dl, ImVec2(a.x + 88, a.y + 1), ImVec2(b.x - 6, b.y - 1), TextOf(f, said[i]),
                       palette::Text, 0.85f);
        }
        // Three lines and the two gaps between them, matching the step of h + 4 above.
        ImGui::Dummy(ImVec2(width, 3 * h + 8));
    }

    // Controls that no block above claimed are drawn here, before Finish is placed, so its
    // position takes their height into account.
    r.Generic(rest);
    // Finish at the foot of the window whatever the page above it holds.
    const float y = std::max(at().y, bottom - kTouchTarget - 4);
    ImGui::SetCursorScreenPos(ImVec2(at().x, y));
    for (Control* c : finish) r.Button(*c, ImVec2(width, kTouchTarget + 4), true);
}

}  // namespace ringcraft

namespace ringcraft {

// The view of an earlier fight, built from the same card and punch panels. The result, card, plan
// and punches are each left out when the screen has no control for them, and the blocks below then
// move up. Nothing is pinned by position here: the back button goes to the footer after everything
// else.
void DrawPastFight(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "pastFight.back");
    for (Control* c : TakeExact(rest, "pastFight.title")) ScreenTitle(c->text);
    // The rows are taken before the wider "pastFight." prefix, which would otherwise put them in
    // f. The panel's title, without the closing dot, stays for f.
    auto punchRows = Take(rest, "pastFight.punches.");
    const Fields f = ById(Take(rest, "pastFight."));
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The two boxers, the date between them, the verdict under them on the winner's colour.
    {
        const ImVec2 p = ImGui::GetCursorScreenPos();
        // The middle column is 80 wide and the boxers share the rest: at a width of 400 each side
        // has 160, of which the picture and its margins use 74.
        const float h = 72, pic = 64, half = (width - 80) / 2;
        RoundFill(dl, p, ImVec2(p.x + width, p.y + h), palette::Panel, 10);
        if (const Control* c = Get(f, "pastFight.player.picture"))
            PictureBox(r.pictures(), PictureOf(*c), ImVec2(p.x + 4, p.y + 4),
                       ImVec2(p.x + 4 + pic, p.y + 4 + pic));
        if (const Control* c = Get(f, "pastFight.opponent.picture"))
            PictureBox(r.pictures(), PictureOf(*c), ImVec2(p.x + width - 4 - pic, p.y + 4),
                       ImVec2(p.x + width - 4, p.y + 4 + pic));
        FittedText(dl, ImVec2(p.x + pic + 10, p.y + 2), ImVec2(p.x + half, p.y + h - 2),
                   TextOf(f, "pastFight.player"), kPlayerHue, 0.95f);
        FittedText(dl, ImVec2(p.x + half, p.y + 2), ImVec2(p.x + half + 80, p.y + h / 2),
                   UiText("desktop.vs", "vs"), palette::Accent);
        // The date's box reaches 4 past the middle column on either side, for 88 in all.
        FittedText(dl, ImVec2(p.x + half - 4, p.y + h / 2), ImVec2(p.x + half + 84, p.y + h - 2),
                   TextOf(f, "pastFight.date"), palette::TextDim, 0.8f);
        FittedText(dl, ImVec2(p.x + half + 80, p.y + 2), ImVec2(p.x + width - pic - 10, p.y + h - 2),
                   TextOf(f, "pastFight.opponent"), kOpponentHue, 0.95f);
        ImGui::Dummy(ImVec2(width, h));
    }
    // The verdict's space is reserved inside the condition, so a fight without a result leaves no
    // gap.
    if (const Control* c = Get(f, "pastFight.result")) {
        const ImVec2 p = ImGui::GetCursorScreenPos();
        const bool won = c->value.is_object() && c->value.value("won", false);
        RoundFill(dl, p, ImVec2(p.x + width, p.y + 50),
                  won ? IM_COL32(0x1E, 0x3A, 0x22, 0xFF) : IM_COL32(0x3A, 0x1E, 0x22, 0xFF), 10);
        FittedText(dl, p, ImVec2(p.x + width, p.y + 50), c->text, won ? palette::Good : palette::Bad, 1.4f);
        ImGui::Dummy(ImVec2(width, 50));
    }
    if (const Control* c = Get(f, "pastFight.missing")) TextPanel(c->text, palette::TextDim, palette::Panel);
    if (const Control* card = Get(f, "pastFight.card")) {
        // 8 higher than on the fight-over page, and the round boxes get all of it: 42 instead of
        // 34.
        DrawFightCardPanel(*card, 96);
    }
    if (const Control* plan = Get(f, "pastFight.plan")) {
        const ImVec2 p = ImGui::GetCursorScreenPos();
        FittedText(dl, p, ImVec2(p.x + width, p.y + 26), plan->text, palette::TextDim, 0.9f);
        ImGui::Dummy(ImVec2(width, 26));
    }
    // With no punch rows the panel is skipped altogether, title included, whereas the fight-over
    // page draws it regardless.
    if (!punchRows.empty()) {
        std::vector<const Control*> rows(punchRows.begin(), punchRows.end());
        // The rows are 28 high here against 21 there, but the bars stay 14 high because their
        // half-height stops at 7.
        DrawPunchPanel(Get(f, "pastFight.punches"), rows, TextOf(f, "pastFight.player"),
                       TextOf(f, "pastFight.opponent"), 28);
    }
    // Unclaimed controls come before the footer, so the back button stays the last thing on the
    // page.
    r.Generic(rest);
    Footer(r, back);
}

}  // namespace ringcraft
