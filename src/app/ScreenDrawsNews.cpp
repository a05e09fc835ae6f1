// The news: the new pieces first under their heading, the read ones dimmer under theirs; each piece a strip
// with its day and a mark of its tone (green good news, red bad).
#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

using namespace layout;

void DrawNews(ScreenRenderer& r, UI& screen) {
    auto rest = Visible(screen);
    auto back = TakeExact(rest, "news.back");
    for (Control* c : TakeExact(rest, "news.title")) ScreenTitle(c->text);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (Control* c : rest) {
        if (c->id == "news.since" || c->id == "news.earlier") {
            SectionLabel(c->text);
            continue;
        }
        if (c->id == "news.empty") {
            RichText(c->text, palette::TextDim, width);
            continue;
        }
        if (!StartsWith(c->id, "news.row.")) {
            r.ControlWidget(*c);
            continue;
        }
        const Json& v = c->value;
        const bool isNew = v.is_object() && v.value("new", false);
        const std::string tone = v.is_object() ? v.value("tone", std::string()) : std::string();
        const ImU32 mark = tone == "good" ? palette::Good : tone == "bad" ? palette::Bad : palette::PanelHigh;
        const ImVec2 p = ImGui::GetCursorScreenPos();
        // The line wraps; the strip, drawn under it afterwards, grows with it.
        dl->ChannelsSplit(2);
        dl->ChannelsSetCurrent(1);
        ImGui::SetCursorScreenPos(ImVec2(p.x + 16, p.y + 6));
        RichText(v.is_object() ? v.value("day", std::string()) : std::string(), palette::TextDim, width - 24,
                 0.75f, true);
        ImGui::SetCursorScreenPos(ImVec2(p.x + 16, ImGui::GetCursorScreenPos().y));
        const float h = RichText(c->text, isNew ? palette::Text : palette::TextDim, width - 24, 0.95f, true);
        const float bottom = std::max(ImGui::GetCursorScreenPos().y + 6, p.y + h + 30);
        dl->ChannelsSetCurrent(0);
        RoundFill(dl, p, ImVec2(p.x + width, bottom), isNew ? palette::Panel : palette::Background, 8);
        dl->AddRectFilled(p, ImVec2(p.x + 5, bottom), mark);
        dl->ChannelsMerge();
        ImGui::SetCursorScreenPos(ImVec2(p.x, bottom + 6));
        ImGui::Dummy(ImVec2(width, 0));
    }
    Footer(r, back);
}

}  // namespace ringcraft
