// The dedicated layouts of the money and management screens: store, fitting overlay, gym and sponsors,
// objectives, promoters, the tier screen, bank, finances, the house advert and the settings.
#include <imgui.h>

#include <algorithm>

#include "app/Pictures.h"
#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "ui/Control.h"
#include "ui/UI.h"

namespace ringcraft {

using namespace layout;

namespace {

std::string LastPart(const std::string& id) { return id.substr(id.rfind('.') + 1); }

// A label on the left and its amount on the right, one ledger line.
void LedgerLine(const std::string& label, const std::string& amount, ImU32 color, bool strong = false) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float h = strong ? 48.0f : 38.0f;
    dl->AddRectFilled(p, ImVec2(p.x + width, p.y + h), strong ? palette::PanelHigh : palette::Panel, 6);
    FittedText(dl, ImVec2(p.x + kPad, p.y), ImVec2(p.x + width * 0.6f, p.y + h), label, strong ? palette::Text : palette::TextDim, strong ? 1.05f : 0.95f);
    FittedText(dl, ImVec2(p.x + width * 0.6f, p.y), ImVec2(p.x + width - kPad, p.y + h), amount, color, strong ? 1.15f : 1.0f);
    ImGui::Dummy(ImVec2(width, h + 2));
}

// Tiles two a row: a big picture over the texts, pressing the tile's own control.
void TileGrid(ScreenRenderer& r, const std::vector<Entry>& entries, const std::vector<std::string>& lines, const std::string& figure) {
    const float width = ImGui::GetContentRegionAvail().x;
    const float w = (width - 10) / 2, h = 250;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        Control* main = e.Get("");
        if (i % 2) ImGui::SameLine(0, 10);
        ImVec2 p = ImGui::GetCursorScreenPos();
        if (main && main->kind == ControlKind::Button) {
            if (GameButton(main->id.c_str(), "", ImVec2(w, h), main->interactable)) r.Queue(PressAction(main->id));
        } else {
            dl->AddRectFilled(p, ImVec2(p.x + w, p.y + h), palette::Panel, 10);
            ImGui::Dummy(ImVec2(w, h));
        }
        std::string pic;
        if (Control* pc = e.Get("picture")) pic = PictureOf(*pc);
        if (pic.empty() && main) pic = PictureOf(*main);
        if (!pic.empty()) {
            const float ps = 110, pw = ps * PictureCache::Aspect(pic);
            PictureBox(r.pictures(), pic, ImVec2(p.x + (w - pw) / 2, p.y + 10), ImVec2(p.x + (w + pw) / 2, p.y + 10 + ps));
        }
        float y = p.y + 128;
        for (const auto& f : lines) {
            const std::string t = e.Text(f);
            if (t.empty()) continue;
            FittedText(dl, ImVec2(p.x + 8, y), ImVec2(p.x + w - 8, y + 30), t, f == lines.front() ? palette::Text : palette::TextDim, f == lines.front() ? 1.0f : 0.9f);
            y += 30;
        }
        if (const std::string t = e.Text(figure); !t.empty()) {
            ImVec2 a(p.x + 12, p.y + h - 44), b(p.x + w - 12, p.y + h - 8);
            dl->AddRectFilled(a, b, main && main->interactable ? palette::Accent : palette::Disabled, 18);
            FittedText(dl, a, b, t, main && main->interactable ? palette::AccentText : palette::TextDim, 1.05f);
        }
    }
    ImGui::Dummy(ImVec2(0, 4));
}

}  // namespace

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
    for (Control* c : TakeExact(rest, "addEquipment.empty")) RichText(c->text, palette::TextDim, ImGui::GetContentRegionAvail().x, 1.1f);
    CardSpec spec;
    spec.title = "name";
    spec.figure = "reward";
    for (const auto& e : TakeEntries(rest, "addEquipment.item.")) EntryCard(r, e, spec);
    r.Generic(rest);
    Footer(r, close);
}

void DrawGym(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    auto back = TakeExact(rest, "gym.back");
    // The gym's level as a big badge, its popularity as a bar with the percentage.
    for (Control* c : TakeExact(rest, "gym.level")) {
        ImVec2 p = ImGui::GetCursorScreenPos();
        dl->AddRectFilled(p, ImVec2(p.x + width, p.y + 110), palette::Panel, 12);
        dl->AddCircleFilled(ImVec2(p.x + 60, p.y + 55), 42, palette::Accent, 40);
        dl->AddCircle(ImVec2(p.x + 60, p.y + 55), 30, palette::AccentText, 32, 4);
        FittedText(dl, ImVec2(p.x + 116, p.y + 10), ImVec2(p.x + width - kPad, p.y + 100), c->text, palette::Text, 1.3f);
        ImGui::Dummy(ImVec2(width, 118));
    }
    auto bar = TakeExact(rest, "gym.popularity");
    auto pct = TakeExact(rest, "gym.popularity.text");
    if (!bar.empty()) {
        const float v = ValueNumber(*bar[0]);
        StatBar(bar[0]->text.empty() ? FieldLabel(bar[0]->id) : bar[0]->text, pct.empty() ? "" : pct[0]->text, v > 1 ? v / 100 : v, palette::Good);
    } else {
        for (Control* c : pct) RichText(c->text, palette::Text, width);
    }
    WideButtons(r, TakeExact(rest, "gym.upgrade"), true, 64);
    WideButtons(r, TakeExact(rest, "gym.sponsors"), false, 56);
    // The sponsors: logo, name, payout.
    CardSpec spec;
    spec.title = "name";
    spec.figure = "payout";
    for (const auto& e : TakeEntries(rest, "gym.sponsor.")) EntryCard(r, e, spec);
    r.Generic(rest);
    Footer(r, back);
}

void DrawObjectives(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "objectives.back");
    for (Control* c : TakeExact(rest, "objectives.title")) ScreenTitle(c->text);
    auto claims = TakeEntries(rest, "objectives.claim.");
    CardSpec spec;
    spec.title = "name";
    spec.lines = {"description", "progress", "completed"};
    spec.figure = "reward";
    for (const auto& e : TakeEntries(rest, "objectives.row.")) {
        std::vector<Control*> extra;
        for (const auto& c : claims)
            if (LastPart(c.key) == LastPart(e.key))
                if (Control* b = c.Get("")) extra.push_back(b);
        Entry shown = e;
        // The row's own text repeats the name: the name field says it.
        if (!shown.Get("name")) spec.title.clear();
        EntryCard(r, shown, spec, extra);
        spec.title = "name";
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
    // The league table: place, picture, name, followers, and the player's cash on their own line.
    for (const auto& e : TakeEntries(rest, "promoters.row.")) {
        const std::string place = LastPart(e.key);
        ImVec2 p = ImGui::GetCursorScreenPos(), q(p.x + width, p.y + 76);
        const bool mine = !e.Text("value").empty();
        dl->AddRectFilled(p, q, mine ? IM_COL32(0x3A, 0x33, 0x1C, 0xFF) : palette::Panel, 10);
        if (mine) dl->AddRect(p, q, palette::Accent, 10, 0, 2);
        const bool podium = place == "1" || place == "2" || place == "3";
        dl->AddCircleFilled(ImVec2(p.x + 30, p.y + 38), 20, podium ? palette::Accent : palette::PanelHigh);
        FittedText(dl, ImVec2(p.x + 10, p.y + 18), ImVec2(p.x + 50, p.y + 58), place, podium ? palette::AccentText : palette::Text);
        if (Control* pc = e.Get("picture")) PictureBox(r.pictures(), PictureOf(*pc), ImVec2(p.x + 60, p.y + 8), ImVec2(p.x + 120, p.y + 68));
        FittedText(dl, ImVec2(p.x + 130, p.y + 6), ImVec2(q.x - 130, p.y + 40), e.Text("name"), palette::Text, 1.05f);
        FittedText(dl, ImVec2(p.x + 130, p.y + 40), ImVec2(q.x - 130, q.y - 6), e.Text("value"), palette::Good, 0.9f);
        FittedText(dl, ImVec2(q.x - 126, p.y + 6), ImVec2(q.x - 10, q.y - 6), e.Text("followers"), palette::Accent, 1.0f);
        ImGui::Dummy(ImVec2(width, 82));
    }
    r.Generic(rest);
    Footer(r, back);
}

void DrawBoxerLevel(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "boxerLevel.back");
    for (Control* c : TakeExact(rest, "boxerLevel.title")) ScreenTitle(c->text);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The four tiers as belts, top tier first: the closed ones greyed.
    for (const char* tier : {"World", "Continental", "National", "Domestic"}) {
        auto parts = Take(rest, std::string("boxerLevel.tier.") + tier);
        Control* main = nullptr;
        Control* picture = nullptr;
        for (Control* c : parts) (c->id == std::string("boxerLevel.tier.") + tier ? main : picture) = c;
        if (!main) continue;
        ImVec2 p = ImGui::GetCursorScreenPos();
        r.Button(*main, ImVec2(width, 110), false);
        if (picture && !PictureOf(*picture).empty()) {
            const std::string pic = PictureOf(*picture);
            const float h = 86, w = h * PictureCache::Aspect(pic);
            PictureBox(r.pictures(), pic, ImVec2(p.x + 12, p.y + 12), ImVec2(p.x + 12 + w, p.y + 12 + h),
                       main->interactable ? IM_COL32_WHITE : IM_COL32(0x70, 0x70, 0x70, 0xFF));
        }
        if (!main->interactable) dl->AddRectFilled(p, ImVec2(p.x + width, p.y + 110), IM_COL32(0, 0, 0, 0x40), 10);
    }
    r.Generic(rest);
    Footer(r, back);
}

void DrawBank(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "bank.back");
    for (Control* c : TakeExact(rest, "bank.title")) ScreenTitle(c->text);
    const float width = ImGui::GetContentRegionAvail().x;
    // The referral code, large, in a panel; the actions under it.
    for (Control* c : TakeExact(rest, "bank.shareText")) {
        ImVec2 p = ImGui::GetCursorScreenPos();
        ImDrawList* dl = ImGui::GetWindowDrawList();
        dl->ChannelsSplit(2);
        dl->ChannelsSetCurrent(1);
        ImGui::SetCursorScreenPos(ImVec2(p.x + kPad, p.y + kPad));
        RichText(c->text, palette::Text, width - 2 * kPad, 1.1f);
        const float bottom = ImGui::GetItemRectMax().y + kPad;
        dl->ChannelsSetCurrent(0);
        dl->AddRectFilled(p, ImVec2(p.x + width, bottom), palette::PanelHigh, 12);
        dl->AddRect(p, ImVec2(p.x + width, bottom), palette::Accent, 12, 0, 2);
        dl->ChannelsMerge();
        ImGui::SetCursorScreenPos(ImVec2(p.x, bottom + 10));
        ImGui::Dummy(ImVec2(0, 0));
    }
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
    // Two ledgers: what came in (green) and what went out (red), each closed by its total.
    for (const char* side : {"incoming", "outgoing"}) {
        const std::string prefix = std::string("finance.") + side + ".";
        auto part = Take(rest, prefix);
        if (part.empty()) continue;
        Control* total = nullptr;
        Control* heading = nullptr;
        std::map<std::string, Control*> labels;
        std::vector<Control*> amounts;
        for (Control* c : part) {
            const std::string tail = c->id.substr(prefix.size());
            if (tail == "total") total = c;
            else if (tail == "title" || tail == "header") heading = c;
            else if (EndsWith(tail, ".label")) labels[tail.substr(0, tail.size() - 6)] = c;
            else amounts.push_back(c);
        }
        if (heading) SectionLabel(heading->text);
        const ImU32 color = std::string(side) == "incoming" ? palette::Good : palette::Bad;
        for (Control* a : amounts) {
            const std::string tail = a->id.substr(prefix.size());
            auto it = labels.find(tail);
            LedgerLine(it != labels.end() ? it->second->text : tail, a->text, color);
        }
        if (total) LedgerLine(total->text, "", color, true);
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
    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(p.x + 24, p.y + 24));
    ImGui::BeginGroup();
    for (Control* c : TakeExact(rest, "houseAd.title")) RichText(c->text, palette::Accent, width - 48, 1.6f);
    ImGui::Dummy(ImVec2(0, 12));
    for (Control* c : TakeExact(rest, "houseAd.text")) RichText(c->text, palette::Text, width - 48, 1.15f);
    ImGui::EndGroup();
    const float bottom = std::max(ImGui::GetItemRectMax().y + 24, p.y + 360);
    dl->ChannelsSetCurrent(0);
    dl->AddRectFilledMultiColor(p, ImVec2(p.x + width, bottom), IM_COL32(0x3A, 0x1E, 0x4A, 0xFF), IM_COL32(0x1E, 0x22, 0x50, 0xFF),
                                IM_COL32(0x12, 0x14, 0x1C, 0xFF), IM_COL32(0x2A, 0x14, 0x1C, 0xFF));
    dl->AddRect(p, ImVec2(p.x + width, bottom), palette::Accent, 0, 0, 3);
    dl->ChannelsMerge();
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

void DrawSettings(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    for (Control* c : TakeExact(rest, "settings.title")) ScreenTitle(c->text);
    const float width = ImGui::GetContentRegionAvail().x;
    auto back = TakeEnding(rest, ".back");
    // The language rows as a list of choices, the chosen one marked.
    auto dropdown = TakeExact(rest, "settings.language.dropdown");
    auto confirm = TakeExact(rest, "settings.language.confirm");
    std::vector<Control*> languages = Take(rest, "settings.language.");
    for (Control* c : languages) {
        const bool chosen = ControlTextColor(*c, 0) == IM_COL32_WHITE;
        ImVec2 p = ImGui::GetCursorScreenPos();
        r.Button(*c, ImVec2(width, 56), chosen);
        if (chosen) ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(p.x + 24, p.y + 28), 7, palette::AccentText);
    }
    WideButtons(r, confirm, true, 60);
    // Sound: each slider under its label.
    for (Control* c : Take(rest, "settings.sound.")) {
        RichText(c->text.empty() ? FieldLabel(c->id) : c->text, palette::TextDim, width);
        if (float v = 0; SliderFor(*c, width, &v)) r.Queue(ControlAction{ControlAction::Kind::Set, c->id, v, {}});
        ImGui::Dummy(ImVec2(0, 6));
    }
    // Forms: the fields, then the submit button large.
    std::vector<Control*> submit;
    for (Control* c : rest)
        if (EndsWith(c->id, ".submit") || EndsWith(c->id, ".apply")) submit.push_back(c);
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
        if (GameButton(newGame->id.c_str(), newGame->text, ImVec2(width, 56), newGame->interactable, false, palette::Bad))
            r.Queue(PressAction(newGame->id));
    }
    Footer(r, back);
}

}  // namespace ringcraft
