// The renderer's frame: the fixed top bar, the shown screens, overlays and dialogs, and the generic layout
// every screen gets from its control list.
#include "app/Renderer.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "app/ArenaCache.h"
#include "app/ChartArt.h"
#include "app/LayerCache.h"
#include "app/Pictures.h"
#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "platform/Log.h"
#include "ui/screens/DialogBoxUI.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

namespace {

// Row heights measured last frame, so a row's click area covers its content from the second frame on.
std::map<std::string, float>& RowHeights() {
    // One map for the whole run, keyed by group key. Group holds a reference into it while it
    // draws, which std::map allows because its entries do not move when others are added.
    static std::map<std::string, float> heights;
    return heights;
}

bool EndsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// ControlWidget draws these texts at 1.4 times the normal size.
bool IsTitle(const std::string& id) {
    return EndsWith(id, ".title") || EndsWith(id, "review.name") || EndsWith(id, "eventInfo.name") ||
           EndsWith(id, "pastEvent.name");
}

// The key is tested before it is read, since reading a missing key of a const Json object is not
// allowed.
bool PlainText(const Control& c) {
    return c.value.is_object() && c.value.contains("plainText") && c.value["plainText"] == true;
}

// Drawn by the layout itself, never as a control: scroll positions, list counts, the dialog dimmer.
bool Skipped(const Control& c) {
    if (c.kind == ControlKind::List) return true;
    // Only sliders with these endings are left out; other sliders are real controls and get drawn.
    if (c.kind == ControlKind::Slider && (EndsWith(c.id, ".scroll") || EndsWith(c.id, ".list"))) return true;
    return c.id == "dialog.background";
}

bool IsHand(const std::string& id) {
    return EndsWith(id, ".pointer") || EndsWith(id, ".indicator") || EndsWith(id, ".marker");
}

// The picture an image control shows, including the ones the renderer draws by itself.
std::string ImageFor(const Control& c) {
    // Tested before the control's own value, so a pointer shows the hand even when its value names
    // a picture.
    if (IsHand(c.id)) return "hand:0";
    std::string p = PictureOf(c);
    if (!p.empty()) return p;
    // packs.pack.<n>: the pack art, grey when the material says so.
    if (c.id.rfind("packs.pack.", 0) == 0) {
        // The prefix is 11 characters long: "packs.pack.3" leaves "3" and becomes "pack:3". For
        // "packs.pack.3.title" the rest is not all digits, so no picture comes back.
        std::string n = c.id.substr(11);
        bool grey = c.value.is_object() && c.value.value("material", "") == "grey";
        if (!n.empty() && std::all_of(n.begin(), n.end(), ::isdigit))
            return (grey ? "pack.grey:" : "pack:") + n;
    }
    return {};
}

// "83", "-2", "+4", "12%", "2,1 %", "12 500": a number with nothing to say what it counts (languages put a
// space before the percent sign and a no-break space between groups of digits).
bool IsBareFigure(const std::string& t) {
    // The limit counts bytes, not characters. At least one digit is required, so "-" or "%" alone
    // is ordinary text, and so is "3/5", because a slash is not on the list.
    if (t.empty() || t.size() > 16) return false;
    bool digit = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char ch = t[i];
        if (std::isdigit(static_cast<unsigned char>(ch)))
            digit = true;
        else if (ch == '\xC2' && i + 1 < t.size() && t[i + 1] == '\xA0')
            ++i;
        else if (ch != '-' && ch != '+' && ch != '%' && ch != '.' && ch != ',' && ch != ' ')
            return false;
    }
    return digit;
}

std::string FieldName(const std::string& id) { return FieldLabel(id); }

// A plain button with a short label, which shares a line with its neighbours.
bool ShortButton(const Control& c) {
    // Buttons with a picture are kept out because they are drawn as full rows by Group. The 12 is
    // counted in bytes.
    return c.kind == ControlKind::Button && PictureOf(c).empty() && !c.text.empty() && c.text.size() <= 12 &&
           c.text.find('\n') == std::string::npos;
}

// Takes a plain number, or from an object the first numeric one of "fill" and "value", in that
// order. Anything else, such as a string or null, gives the fallback.
float FloatValue(const Json& v, float fallback = 0) {
    if (v.is_number()) return v.get<float>();
    if (v.is_object())
        for (const char* k : {"fill", "value"})
            if (v.contains(k) && v[k].is_number()) return v[k].get<float>();
    return fallback;
}

}  // namespace

// Ids group only when their third part starts with a digit: "packs.pack.3.title" and
// "packs.pack.3" both give "packs.pack.3". An id such as "a.b.c", or one with fewer parts, is its
// own key and so stands alone unless the id repeats.
std::string GroupKey(const std::string& id) {
    std::size_t a = id.find('.');
    if (a == std::string::npos) return id;
    std::size_t b = id.find('.', a + 1);
    if (b == std::string::npos || b + 1 >= id.size() || !std::isdigit(static_cast<unsigned char>(id[b + 1])))
        return id;
    std::size_t c = id.find('.', b + 1);
    return c == std::string::npos ? id : id.substr(0, c);
}

// Only neighbours are joined, which keeps the order of the list. A key that returns after a
// different one starts a new group, so the members of an entry have to be adjacent.
std::vector<ControlGroup> GroupControls(const std::vector<Control*>& controls) {
    std::vector<ControlGroup> groups;
    for (Control* c : controls) {
        std::string key = GroupKey(c->id);
        if (!groups.empty() && groups.back().key == key)
            groups.back().members.push_back(c);
        else
            groups.push_back({key, {c}});
    }
    return groups;
}

// The control whose id is the key itself, the one that makes the entry clickable. Null when the
// entry consists of parts only, which callers must expect.
Control* ControlGroup::Main() const {
    for (Control* c : members)
        if (c->id == key) return c;
    return nullptr;
}

Control* ControlGroup::Child(const std::string& suffix) const {
    for (Control* c : members)
        if (c->id == key + "." + suffix) return c;
    return nullptr;
}

// A string value is taken whole as the picture id, whatever the kind of control; an object gives
// its "picture" string. Empty means no picture, and callers branch on that.
std::string PictureOf(const Control& c) {
    if (c.value.is_string()) return c.value.get<std::string>();
    if (c.value.is_object() && c.value.contains("picture") && c.value["picture"].is_string())
        return c.value["picture"].get<std::string>();
    return {};
}

// The two inventories are listed here, but Draw treats them as overlays only when another screen
// lies underneath.
bool IsOverlay(const std::string& n) {
    return n == "addEquipment" || n == "mainEventNamePopup" || n == "packReveal" || n == "houseAd" ||
           n == "boxerInventory" || n == "coachInventory";
}

ScreenRenderer::ScreenRenderer(PictureCache& pictures) : pictures_(pictures) {}
// Defaulted here, where LayerCache and ArenaCache are complete types, as destroying them through
// unique_ptr requires.
ScreenRenderer::~ScreenRenderer() = default;

// Layers are made on first use. An index past the end gets the last layer, so such callers share
// it.
LayerCache& ScreenRenderer::fightLayer(std::size_t i) {
    auto& layer = fightLayers_[std::min(i, fightLayers_.size() - 1)];
    if (!layer) layer = std::make_unique<LayerCache>(pictures_.renderer());
    return *layer;
}

ArenaCache& ScreenRenderer::gymArena() {
    if (!gymArena_) gymArena_ = std::make_unique<ArenaCache>(pictures_.renderer());
    return *gymArena_;
}

// A reference to the live record, which Draw resets at its start: read it after a frame and before
// the next one.
const FrameRecord& ScreenRenderer::Record() const { return Drawn(); }

// An open dialog is modal: only its controls are returned, and everything on the screens below is
// out of reach. Otherwise the controls of all shown screens follow in shown order. RunActions
// looks up its targets here.
std::vector<Control*> ReachableControls(UIHandler& ui) {
    if (ui.DialogBox.Top()) return ui.DialogBox.Controls();
    std::vector<Control*> all;
    for (UI* s : ui.ShownScreens()) {
        auto c = s->Controls();
        all.insert(all.end(), c.begin(), c.end());
    }
    return all;
}

// An empty text falls back to a label made from the id. The press is queued rather than carried
// out, because it could change the screens while their controls are still being drawn; RunActions
// does it later.
void ScreenRenderer::Button(Control& c, ImVec2 size, bool accent) {
    std::string label = c.text.empty() ? FieldLabel(c.id) : c.text;
    ImU32 color = ControlTextColor(c, 0);
    // A figure's help button is named by its figure.
    if (c.id.size() > 5 && c.id.compare(c.id.size() - 5, 5, ".help") == 0 && c.value.is_object()) {
        label = "? " + c.value.value("title", std::string());
        color = palette::Accent;
    }
    if (GameButton(c.id.c_str(), label, size, c.interactable, accent, color)) Queue(PressAction(c.id));
}

void ScreenRenderer::ControlWidget(Control& c) {
    if (!c.visible || Skipped(c)) return;
    const float width = ImGui::GetContentRegionAvail().x;
    switch (c.kind) {
        case ControlKind::Text:
            if (c.text.empty()) break;
            // The name takes the left 60 % of the line and the figure the rest: at a width of 400
            // that is 240 and 160.
            if (IsBareFigure(c.text)) {
                // A figure alone ("83") says nothing: its field's name goes beside it.
                ImVec2 p = ImGui::GetCursorScreenPos();
                ImDrawList* dl = ImGui::GetWindowDrawList();
                FittedText(dl, p, ImVec2(p.x + width * 0.6f, p.y + 28), FieldName(c.id), palette::TextDim);
                FittedText(dl, ImVec2(p.x + width * 0.6f, p.y), ImVec2(p.x + width, p.y + 28), c.text,
                           ControlTextColor(c, palette::Text));
                // Drawing through the draw list does not move the layout cursor, so the line's
                // height is reserved by hand.
                ImGui::Dummy(ImVec2(width, 28));
            } else {
                RichText(c.text, ControlTextColor(c, palette::Text), width, IsTitle(c.id) ? 1.4f : 1.0f,
                         PlainText(c));
            }
            break;
        case ControlKind::Button:
            if (c.id.size() > 5 && c.id.compare(c.id.size() - 5, 5, ".help") == 0 && c.value.is_object()) {
                // A figure's explanation: a small chip, not a full-width button.
                const std::string label = "? " + c.value.value("title", std::string());
                // The chip follows its title, with 28 pixels to spare, but never exceeds the line:
                // a title measuring 100 gives 118.
                const float w = std::min(width, ImGui::CalcTextSize(label.c_str()).x * 0.9f + 28.0f);
                if (GameButton(c.id.c_str(), label, ImVec2(w, kTouchTarget), c.interactable, false,
                               palette::Accent))
                    Queue(PressAction(c.id));
            } else if (!PictureOf(c).empty()) {
                // The button becomes the only member of a group named after itself, so Group finds
                // it as the main control and makes the whole row clickable.
                Group(ControlGroup{c.id, {&c}});
            } else {
                Button(c);
            }
            break;
        case ControlKind::Toggle: {
            // A value that is not a boolean counts as off. The mark is read from the control each
            // frame; the click only queues a press and changes nothing here.
            bool on = c.value.is_boolean() && c.value.get<bool>();
            std::string label = (on ? "[x] " : "[ ] ") + c.text;
            if (GameButton(c.id.c_str(), label, ImVec2(0, 0), c.interactable)) Queue(PressAction(c.id));
            break;
        }
        case ControlKind::Image: {
            std::string pic = ImageFor(c);
            if (pic.empty()) break;
            // The width follows from the height and the picture's ratio: a card 96 high is about
            // 69 wide.
            const float h = IsHand(c.id) ? 56.0f : 96.0f;
            const float w = h * PictureCache::Aspect(pic);
            ImVec2 p = ImGui::GetCursorScreenPos();
            // The colour rule for text decides for the picture too: where it answers with the dim
            // text colour, the picture is tinted to about half brightness.
            ImU32 tint = ControlTextColor(c, IM_COL32_WHITE) == palette::TextDim
                             ? IM_COL32(0x80, 0x80, 0x80, 0xFF)
                             : IM_COL32_WHITE;
            PictureBox(pictures_, pic, p, ImVec2(p.x + w, p.y + h), tint);
            ImGui::Dummy(ImVec2(w, h));
            if (!c.text.empty()) RichText(c.text, palette::TextDim, width);
            break;
        }
        case ControlKind::Slider:
            // Only a text without a percent sign is written above the slider as its label.
            if (!c.text.empty() && c.text.find('%') == std::string::npos)
                RichText(c.text, palette::TextDim, width);
            if (float v = 0; SliderFor(c, width, &v))
                Queue(ControlAction{ControlAction::Kind::Set, c.id, v, {}});
            break;
        case ControlKind::FillBar: {
            // A bare figure is joined to its field's name and drawn with the bar in one piece;
            // other texts go on a line above the bar.
            if (IsBareFigure(c.text)) {
                ValueBar(FieldName(c.id) + "  " + c.text, FloatValue(c.value), 1.0f, palette::Accent, width);
                break;
            }
            if (!c.text.empty()) RichText(c.text, palette::TextDim, width);
            ImVec2 p = ImGui::GetCursorScreenPos();
            FillBar(ImVec2(p.x, p.y + 4), ImVec2(p.x + width, p.y + 18), FloatValue(c.value),
                    palette::Accent);
            ImGui::Dummy(ImVec2(width, 22));
            break;
        }
        case ControlKind::Input: {
            // A field says what goes in it, above it, not only as a prompt that vanishes when typing starts.
            RichText(InputLabel(c.id), palette::TextDim, width, 0.9f);
            // The action carries the text itself, since the local string is gone by the time
            // RunActions hands it to the control.
            if (std::string typed; InputFor(c, width, &typed))
                Queue({ControlAction::Kind::Type, c.id, 0, typed});
            break;
        }
        case ControlKind::ListRow:
            Group(ControlGroup{c.id, {&c}});
            break;
        case ControlKind::List:
            break;
        case ControlKind::Chart:
            LineChart(c.value, width);
            break;
    }
}

// Draws one entry as a panel: picture left, texts and bars right, extra buttons below. The height
// is known only after the content is laid out, so the click area uses last frame's height and the
// panel is painted last, into a channel behind the content. Members may come in any order, as they
// are sorted by kind first.
void ScreenRenderer::Group(const ControlGroup& g) {
    Control* main = g.Main();
    std::vector<Control*> texts, buttons, bars, images;
    std::string picture;
    bool highlight = false;
    for (Control* c : g.members) {
        if (!c->visible || Skipped(*c)) continue;
        if (c == main) continue;
        // These members are never drawn: a visible one only switches on the panel's highlight.
        if (EndsWith(c->id, ".highlight") || EndsWith(c->id, ".outline")) {
            highlight = true;
            continue;
        }
        switch (c->kind) {
            case ControlKind::Text:
                if (!c->text.empty()) texts.push_back(c);
                break;
            case ControlKind::Image:
                // The first image that yields a picture becomes the large one on the left. Hands
                // and later images go to the row of small ones.
                if (picture.empty() && !IsHand(c->id))
                    picture = ImageFor(*c);
                else
                    images.push_back(c);
                break;
            case ControlKind::FillBar:
                bars.push_back(c);
                break;
            default:
                buttons.push_back(c);
                break;
        }
    }
    // Leaves before the draw list is split, so no channel stays open.
    if (main && !main->visible) return;
    if (main) {
        // The main control's own picture is used only if no child supplied one.
        if (picture.empty()) picture = ImageFor(*main);
        if (main->value.is_object() && main->value.value("outline", false)) highlight = true;
    }
    const bool clickable = main && (main->kind == ControlKind::Button || main->kind == ControlKind::ListRow);
    // A disabled entry is still clickable in kind: it keeps its click area and is recorded, but is
    // shaded and cannot be pressed.
    const bool enabled = clickable && main->interactable;

    // A new key starts at 0 and gets 84 as a first guess. Being a reference, the variable also
    // stores the measured height for the next frame at the end.
    float& cached = RowHeights()[g.key];
    if (cached < kTouchTarget) cached = 84.0f;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Channel 1 takes the content now, channel 0 the panel later; merging puts 0 underneath
    // although it is drawn second.
    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    bool clicked = false;
    if (clickable) {
        ImGui::BeginDisabled(!enabled);
        clicked = ImGui::InvisibleButton(g.key.c_str(), ImVec2(width, cached));
        ImGui::EndDisabled();
        RecordControl(main->id, enabled);
        // The row's button is submitted before its content and covers it. Without this call the
        // buttons inside the row would lose their hover and clicks to it.
        ImGui::SetItemAllowOverlap();
    } else {
        ImGui::Dummy(ImVec2(width, 1));
    }
    // ImGui answers for the last submitted item, so hover and focus have to be read here, before
    // the content adds items of its own.
    const bool hovered = enabled && ImGui::IsItemHovered();
    const bool focused = clickable && ImGui::IsItemFocused() && ImGui::GetIO().NavVisible;

    // Picture on the left, texts stacked on the right, extra buttons in a line under them.
    float picH = 0, picW = 0;
    if (!picture.empty()) {
        picH = 72.0f;
        picW = picH * PictureCache::Aspect(picture);
        ImVec2 a(start.x + kPad, start.y + kPad);
        PictureBox(pictures_, picture, a, ImVec2(a.x + picW, a.y + picH));
    }
    const float textX = start.x + kPad + (picW > 0 ? picW + kPad : 0);
    // Never below 40, so that a wide picture in a narrow column still leaves room to wrap text.
    const float textW = std::max(40.0f, start.x + width - kPad - textX);
    ImGui::SetCursorScreenPos(ImVec2(textX, start.y + kPad));
    // The group holds every following line at the text column, and afterwards its rectangle tells
    // how far down the content reaches.
    ImGui::BeginGroup();
    if (main && !main->text.empty())
        RichText(main->text,
                 ControlTextColor(*main, enabled || !clickable ? palette::Text : palette::TextDim), textW,
                 1.1f, PlainText(*main));
    if (main && main->value.is_object()) {
        // The entry's figures ("record", "followers", ...) as one dim line.
        std::string line;
        for (auto it = main->value.begin(); it != main->value.end(); ++it) {
            // These keys steer the drawing and are not figures for the player; a new key of that
            // sort has to be added here or it shows up in the line.
            if (it.key() == "picture" || it.key() == "outline" || it.key() == "dir" ||
                it.key() == "material" || it.key() == "scale" || it.key() == "color" || it.key() == "order" ||
                it.key() == "y")
                continue;
            // dump() would put quotes around a string, so strings are taken as they are; numbers
            // and the rest are dumped.
            std::string v = it->is_string() ? it->get<std::string>() : it->dump();
            if (!line.empty()) line += "   ";
            line += FieldLabel(it.key()) + " " + v;
        }
        if (!line.empty()) RichText(line, palette::TextDim, textW);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        RichText(texts[i]->text,
                 ControlTextColor(*texts[i], i == 0 && !main ? palette::Text : palette::TextDim), textW, 1.0f,
                 PlainText(*texts[i]));
    for (Control* b : bars) {
        ImVec2 p = ImGui::GetCursorScreenPos();
        FillBar(ImVec2(p.x, p.y + 4), ImVec2(p.x + textW, p.y + 14), FloatValue(b->value), palette::Accent);
        ImGui::Dummy(ImVec2(textW, 18));
        if (!b->text.empty()) RichText(b->text, palette::TextDim, textW);
    }
    for (Control* im : images) {
        std::string pic = ImageFor(*im);
        if (pic.empty()) continue;
        ImVec2 p = ImGui::GetCursorScreenPos();
        PictureBox(pictures_, pic, p, ImVec2(p.x + 40 * PictureCache::Aspect(pic), p.y + 40));
        ImGui::Dummy(ImVec2(40, 40));
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Control* b = buttons[i];
        const std::string label = b->text.empty() ? FieldLabel(b->id) : b->text;
        const float w = std::clamp(ImGui::CalcTextSize(label.c_str()).x + 32.0f, 96.0f, textW);
        // A button joins the line while it fits. With the right edge at 400 and the last button
        // ending at 250, one 120 wide stays (378), while one 150 wide wraps (408).
        if (i > 0 && ImGui::GetItemRectMax().x + w + 8 < textX + textW) ImGui::SameLine(0, 8);
        Button(*b, ImVec2(w, kTouchTarget), false);
    }
    ImGui::EndGroup();
    // The picture may reach lower than the texts, so the deeper of the two decides.
    const float contentBottom = std::max(ImGui::GetItemRectMax().y, start.y + kPad + picH) + kPad;
    const float height = std::max(contentBottom - start.y, kTouchTarget);
    cached = height;

    dl->ChannelsSetCurrent(0);
    ImU32 bg = highlight ? IM_COL32(0x3A, 0x33, 0x1C, 0xFF) : palette::Panel;
    // Hover replaces the highlight's fill, but the outline below is still drawn, so a highlighted
    // entry stays recognisable.
    if (hovered) bg = palette::PanelHigh;
    RoundFill(dl, start, ImVec2(start.x + width, start.y + height), bg, 8.0f);
    if (highlight || focused)
        dl->AddRect(start, ImVec2(start.x + width, start.y + height), palette::Accent, 8.0f, 0, 2.0f);
    // The shade goes into the back channel too: it darkens the panel and leaves the content on top
    // unshaded.
    if (clickable && !enabled)
        RoundFill(dl, start, ImVec2(start.x + width, start.y + height), IM_COL32(0, 0, 0, 0x50), 8.0f);
    dl->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + height + 8));
    // Moving the cursor alone does not extend the window's content area; an empty item at the new
    // place does, which scrolling depends on.
    ImGui::Dummy(ImVec2(0, 0));
    if (clicked) Queue(PressAction(main->id));
}

// The default layout: hidden and skipped controls are dropped first, which also makes the
// remaining parts of an entry neighbours for GroupControls. Null pointers in the list are allowed.
void ScreenRenderer::Generic(const std::vector<Control*>& controls) {
    std::vector<Control*> visible;
    for (Control* c : controls)
        if (c && c->visible && !Skipped(*c)) visible.push_back(c);
    auto groups = GroupControls(visible);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& g = groups[i];
        if (g.members.size() == 1 && ShortButton(*g.members[0])) {
            // A run of short buttons goes three to a line.
            std::size_t end = i;
            while (end < groups.size() && groups[end].members.size() == 1 &&
                   ShortButton(*groups[end].members[0]))
                ++end;
            for (std::size_t k = i; k < end; k += 3) {
                const std::size_t n = std::min<std::size_t>(3, end - k);
                // The gaps are taken off before dividing: with 320 available, three buttons get
                // (320 - 16) / 3, about 101 each. Five buttons make a row of three and a row of
                // two wider ones.
                const float w = (ImGui::GetContentRegionAvail().x - 8.0f * static_cast<float>(n - 1)) /
                                static_cast<float>(n);
                for (std::size_t j = 0; j < n; ++j) {
                    if (j) ImGui::SameLine(0, 8);
                    Button(*groups[k + j].members[0], ImVec2(w, kTouchTarget));
                }
                ImGui::Dummy(ImVec2(0, 4));
            }
            // The loop adds one itself, so this continues at the first group after the run.
            i = end - 1;
        } else if (g.members.size() == 1 && g.members[0]->kind != ControlKind::ListRow) {
            ControlWidget(*g.members[0]);
            ImGui::Dummy(ImVec2(0, 4));
        } else {
            Group(g);
        }
    }
}

// Puts a figure and its "?" button on one line. The text may wrap to several lines, so the row's
// end is taken from whichever of the two reaches lower.
void ScreenRenderer::FigureRow(Control& figure, Control& help) {
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const std::string text =
        IsBareFigure(figure.text) ? FieldName(figure.id) + ": " + figure.text : figure.text;
    // Moves the text down by half the spare height, so that a single line sits level with the
    // middle of the button.
    ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + (kTouchTarget - ImGui::GetTextLineHeight()) * 0.5f));
    ImGui::BeginGroup();
    // The wrap width leaves out the button and a gap of 8, which keeps long texts from running
    // under it.
    RichText(text, ControlTextColor(figure, palette::Text), width - kTouchTarget - 8, 1.0f,
             PlainText(figure));
    ImGui::EndGroup();
    const float bottom = std::max(ImGui::GetItemRectMax().y, p.y + kTouchTarget);
    ImGui::SetCursorScreenPos(ImVec2(p.x + width - kTouchTarget, p.y));
    if (GameButton(help.id.c_str(), "?", ImVec2(kTouchTarget, kTouchTarget), help.interactable, false,
                   palette::Accent))
        Queue(PressAction(help.id));
    // The button was placed last and the cursor follows it, so the next row's start is set
    // explicitly below the taller part.
    ImGui::SetCursorScreenPos(ImVec2(p.x, bottom + 4));
    ImGui::Dummy(ImVec2(0, 0));
}

// Like Generic, but a text directly followed by its own ".help" button becomes one FigureRow. A
// help button whose figure is hidden, empty or not right before it goes through Generic instead.
void ScreenRenderer::GenericWithFigures(const std::vector<Control*>& controls) {
    std::vector<Control*> run;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Control* c = controls[i];
        Control* next = i + 1 < controls.size() ? controls[i + 1] : nullptr;
        if (c && next && c->visible && next->visible && c->kind == ControlKind::Text && !c->text.empty() &&
            next->kind == ControlKind::Button && next->id == c->id + ".help") {
            // What was collected so far is drawn first, otherwise the figure would appear above
            // controls that precede it.
            Generic(run);
            run.clear();
            FigureRow(*c, *next);
            // The help button has been drawn with its figure and must not appear a second time.
            ++i;
        } else {
            run.push_back(c);
        }
    }
    Generic(run);
}

// Drawn at fixed canvas positions, outside the scrolling content. Both screens are looked up by
// name and may be missing or not shown; then only the empty bar appears.
void ScreenRenderer::TopBar(UIHandler& ui) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    RoundFill(dl, ImVec2(0, 0), ImVec2(kCanvasWidth, kTopBarHeight), palette::Panel);
    dl->AddLine(ImVec2(0, kTopBarHeight), ImVec2(kCanvasWidth, kTopBarHeight), palette::Accent, 2.0f);
    if (ui.Screen("mainMenuButton") && ui.Screen("mainMenuButton")->IsShown())
        for (Control* c : ui.Screen("mainMenuButton")->Controls()) {
            if (!c->visible) continue;
            ImGui::SetCursorScreenPos(ImVec2(kPad, 8));
            Button(*c, ImVec2(120, kTouchTarget));
        }
    // The cash counter: always the same place, top right.
    if (ui.Screen("cashBox") && ui.Screen("cashBox")->IsShown())
        for (Control* c : ui.Screen("cashBox")->Controls()) {
            if (!c->visible) continue;
            ImVec2 a(kCanvasWidth - 200, 10), b(kCanvasWidth - kPad, kTopBarHeight - 10);
            RoundFill(dl, a, b, palette::Background, 20.0f);
            dl->AddRect(a, b, palette::Accent, 20.0f, 0, 2.0f);
            dl->AddCircleFilled(ImVec2(a.x + 22, (a.y + b.y) / 2), 11, palette::Accent);
            dl->AddText(ImVec2(a.x + 17, (a.y + b.y) / 2 - ImGui::GetFontSize() / 2), palette::AccentText,
                        "$");
            // The text starts at 38 to clear the coin, whose centre at 22 and radius of 11 end it
            // at 33. FittedText gets the remaining box.
            FittedText(dl, ImVec2(a.x + 38, a.y), ImVec2(b.x - 10, b.y), c->text, palette::Text);
        }
}

// Picks the layout by screen name. DrawDedicatedScreen is asked after the names listed here, and
// Generic takes whatever it declines. The name is pushed as an ImGui id, so equal control ids on
// two shown screens do not clash.
void ScreenRenderer::Screen(UI& screen, float time) {
    const std::string name = screen.Name();
    ImGui::PushID(name.c_str());
    if (name == "mainMenu")
        MainMenu(screen);
    else if (name == "startScreen")
        StartScreen(screen, time);
    else if (name == "fightSequence" && ui().ScreenAs<FightSequenceUI>("fightSequence") == &screen)
        Fight(static_cast<FightSequenceUI&>(screen), time);
    else if (name == "rankings")
        Rankings(screen);
    else if (name == "bookFightMenu")
        Booking(screen);
    else if (name == "packList")
        PackList(screen);
    else if (name == "packReveal")
        PackReveal(screen);
    else if (!DrawDedicatedScreen(*this, screen))
        Generic(screen.Controls());
    ImGui::PopID();
}

// An overlay is a window of its own, starting below the top bar so that the bar stays visible.
// Colour and padding are pushed before Begin, which reads them, and popped after End.
void ScreenRenderer::Overlay(UI& screen, float time) {
    ImGui::SetNextWindowPos(ImVec2(0, kTopBarHeight));
    ImGui::SetNextWindowSize(ImVec2(kCanvasWidth, kCanvasHeight - kTopBarHeight));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0x12, 0x14, 0x1C, 0xF4));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPad * 1.5f, kPad * 1.5f));
    ImGui::Begin(("##overlay." + screen.Name()).c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // Done for each overlay in turn, every frame, so the one drawn later ends up above the earlier
    // ones.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    Screen(screen, time);
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

// ui_ is set only while Draw runs, so layouts may call this during drawing but must not do so from
// an action or between frames.
UIHandler& ScreenRenderer::ui() const {
    if (!ui_) Log::Fatal("A screen layout asked for the navigation controller outside a frame's drawing");
    return *ui_;
}

// One frame, back to front: the base window with top bar and scrolling content, then the overlays,
// then the dialog. Clicks are only queued on the way; RunActions carries them out.
void ScreenRenderer::Draw(UIHandler& ui, float time) {
    ui_ = &ui;
    // Reset before anything is drawn, because the layouts fill the record as they go.
    Drawn().Reset();
    time_ = time;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(kCanvasWidth, kCanvasHeight));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, palette::Background);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // The canvas is cleared to the background colour already: a window-wide quad would only repaint it.
    ImGui::Begin("##screens", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoBackground);
    // Popped right after Begin: the zero padding is meant for this window alone, whose bar is
    // placed from the very corner.
    ImGui::PopStyleVar();
    TopBar(ui);
    // The 2 pixels leave room for the accent line under the bar.
    ImGui::SetCursorScreenPos(ImVec2(0, kTopBarHeight + 2));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPad * 1.5f, kPad));
    // A borderless child ignores the window padding unless the flag asks for it.
    ImGui::BeginChild("##content", ImVec2(kCanvasWidth, kCanvasHeight - kTopBarHeight - 2), false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding);
    std::vector<UI*> overlays;
    int drawn = 0;
    // Parts drawn elsewhere: TopBar handles the first two, Dialogs the last. They do not count as
    // a screen being shown.
    auto bar = [&](UI* s) {
        return s == ui.Screen("cashBox") || s == ui.Screen("mainMenuButton") || s == &ui.DialogBox ||
               s->Name() == "dialogBox";
    };
    // The inventories are overlays over the screen that opened them, and screens of their own when opened
    // from the menus.
    bool underneath = false;
    // A separate pass, because an inventory may stand before its base screen in the list and the
    // answer is needed for the first one already.
    for (UI* s : ui.ShownScreens())
        if (!bar(s) && !IsOverlay(s->Name())) underneath = true;
    for (UI* s : ui.ShownScreens()) {
        const std::string name = s->Name();
        if (bar(s)) continue;
        const bool inventory = name == "boxerInventory" || name == "coachInventory";
        // With "coachInventory" alone, `underneath` is false and it is drawn as a normal screen;
        // over another screen it waits for the overlay pass.
        if (IsOverlay(name) && (!inventory || underneath)) {
            overlays.push_back(s);
            continue;
        }
        Screen(*s, time);
        ImGui::Dummy(ImVec2(0, 10));
        ++drawn;
    }
    if (drawn == 0 && overlays.empty()) {
        // Nothing to show yet (no start screen built): a title card with the way to the main menu.
        ImGui::Dummy(ImVec2(0, 260));
        RichText("<color=#F2B233FF>RINGCRAFT</color>", palette::Text, kCanvasWidth - 36, 2.2f);
        ImGui::Dummy(ImVec2(0, 40));
        // The button appears only when there is a main menu to go to; its id is not a control, and
        // RunActions recognises it by name.
        if (ui.Screen("mainMenu") &&
            GameButton("title.play", UiText("desktop.play", "Play"), ImVec2(0, 64), true, true))
            Queue(PressAction("__mainMenu"));
    }
    {
        // What the player would have to scroll to: the content's foot against the window's.
        const ImGuiWindow* content = ImGui::GetCurrentWindow();
        // Measured before EndChild, while the content is still the current window. A foot at 900
        // with padding 10 in a window ending at 850 gives 60; content that fits gives 0.
        Drawn().overhang = std::max(
            0.0f, content->DC.CursorMaxPos.y + content->WindowPadding.y - (content->Pos.y + content->Size.y));
    }
    ImGui::EndChild();
    ImGui::PopStyleVar();
    // Without its background the window drops its frame too: the same thin line, drawn by hand.
    if (const float border = ImGui::GetStyle().WindowBorderSize; border > 0)
        ImGui::GetWindowDrawList()->AddRect(ImVec2(0, 0), ImVec2(kCanvasWidth, kCanvasHeight),
                                            ImGui::GetColorU32(ImGuiCol_Border), 0, 0, border);
    ImGui::End();
    ImGui::PopStyleColor();
    // After the base window has ended, so each overlay opens as a window of its own and not inside
    // the scrolling content.
    for (UI* s : overlays) Overlay(*s, time);
    if (ui.DialogBox.Top()) Dialogs(ui.DialogBox);
    // Cleared so that a later call to ui() is caught instead of using a pointer from a finished
    // frame.
    ui_ = nullptr;
}

void ScreenRenderer::RunActions(UIHandler& ui) {
    // The list is taken out first: an action that queues another one adds it to the emptied
    // member, for the next call, and does not disturb this loop.
    auto actions = std::move(actions_);
    actions_.clear();
    for (const auto& a : actions) {
        // The two names with underscores stand for navigation and belong to no control, so they
        // are handled before the lookup.
        if (a.id == "__mainMenu") {
            ui.GoToMainMenu();
            continue;
        }
        if (a.id == "__goBack") {
            ui.GoBack();
            continue;
        }
        // Looked up again: an earlier action may have changed the screen.
        Control* c = FindControlIn(ReachableControls(ui), a.id);
        // If an earlier press opened a dialog, a later action aimed at the screen below finds
        // nothing and is dropped.
        if (!c) continue;
        switch (a.kind) {
            case ControlAction::Kind::Press:
                c->Press();
                break;
            case ControlAction::Kind::Set:
                c->Set(a.value);
                break;
            case ControlAction::Kind::Type:
                c->Type(a.text);
                break;
        }
    }
}

}  // namespace ringcraft
