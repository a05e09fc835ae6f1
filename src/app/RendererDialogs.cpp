// The dialog layer as the renderer draws it: the dimmed background, then each dialog bottom to top as a
// centred panel; only the top one takes input.
#include <imgui.h>
#include <imgui_internal.h>

#include "app/Pictures.h"
#include "app/Renderer.h"
#include "app/Widgets.h"
#include "ui/screens/DialogBoxUI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

namespace {
// Only a boolean true counts: a value that is not an object, lacks the key or holds something else
// there gives false. The contains test has to come first, since indexing a const JSON object by a
// missing key is not allowed.
bool PlainText(const Control& c) {
    return c.value.is_object() && c.value.contains("plainText") && c.value["plainText"] == true;
}
}  // namespace

// createdPopups works as a stack whose last entry is the top dialog. The dim layer goes down first
// and each popup is raised above it in turn, so the stacking follows the vector's order and not
// the order in which windows were last focused.
void ScreenRenderer::Dialogs(DialogBoxUI& box) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(kCanvasWidth, kCanvasHeight));
    // The window's own background is fully transparent, so the darkening comes from DimBackground
    // alone and follows the box's alpha.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    ImGui::Begin("##dialogDim", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoNav);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    DimBackground(box.BackgroundAlpha());
    ImGui::End();
    ImGui::PopStyleColor();

    for (std::size_t i = 0; i < box.createdPopups.size(); ++i) {
        DialogPopup& popup = *box.createdPopups[i];
        const bool top = i + 1 == box.createdPopups.size();
        // The focus is asked for before Begin and only when a different popup is on top. Asking
        // each frame would keep pulling the focus back to this window. When the top popup closes,
        // the one below differs from lastDialog_ and gets the focus again.
        if (top && lastDialog_ != &popup) ImGui::SetNextWindowFocus();
        ImGui::SetNextWindowPos(ImVec2(kCanvasWidth / 2, kCanvasHeight / 2), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
        // Equal minimum and maximum widths pin the panel at 470, while the height follows the
        // content up to 920. Less the 20 of padding on both sides, that leaves the 430 used as
        // width below.
        ImGui::SetNextWindowSizeConstraints(ImVec2(470, 0), ImVec2(470, kCanvasHeight - 40));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, palette::Panel);
        ImGui::PushStyleColor(ImGuiCol_Border, palette::Accent);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(20, 20));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 14.0f);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 2.0f);
        ImGui::Begin(("##dialog" + std::to_string(i)).c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        // Lower dialogs are still laid out and drawn in full, but their widgets ignore input until
        // the matching EndDisabled.
        ImGui::BeginDisabled(!top);
        std::vector<Control*> buttons, stars, flags;
        const float width = 430.0f;
        // One pass draws texts, the picture and other widgets in the popup's order, and holds back
        // stars, flags and the three known buttons for rows of their own further down. The first
        // matching branch wins, so the id prefixes are tested before the kinds. An image other
        // than dialog.picture is not drawn.
        for (Control* c : popup.Controls()) {
            if (!c->visible) continue;
            if (c->id.rfind("dialog.star", 0) == 0)
                stars.push_back(c);
            else if (c->id.rfind("dialog.flag.", 0) == 0)
                flags.push_back(c);
            else if (c->kind == ControlKind::Button &&
                     (c->id == "dialog.continue" || c->id == "dialog.close" || c->id == "dialog.buy"))
                buttons.push_back(c);
            else if (c->kind == ControlKind::Text && !c->text.empty()) {
                const bool message = c->id == "dialog.message";
                RichText(c->text, ControlTextColor(*c, message ? palette::Text : palette::Accent), width,
                         c->id == "dialog.name" ? 1.3f : 1.0f, PlainText(*c));
                ImGui::Dummy(ImVec2(0, 6));
            } else if (c->kind == ControlKind::Image && c->id == "dialog.picture") {
                std::string pic = PictureOf(*c);
                if (!pic.empty()) {
                    ImVec2 p = ImGui::GetCursorScreenPos();
                    p.x += (width - 110) / 2;
                    PictureBox(pictures_, pic, p, ImVec2(p.x + 110, p.y + 110));
                    ImGui::Dummy(ImVec2(width, 116));
                }
            } else if (c->kind != ControlKind::Image) {
                ControlWidget(*c);
            }
        }
        // The rating stars in one row.
        if (!stars.empty()) {
            const float s = 64;
            // Centres the row inside the padding: three stars take 3 * 64 + 2 * 8 = 208, so the
            // row starts at 20 + (430 - 208) / 2 = 131.
            ImGui::SetCursorPosX(20 + (width - s * static_cast<float>(stars.size()) -
                                       8 * static_cast<float>(stars.size() - 1)) /
                                          2);
            for (std::size_t k = 0; k < stars.size(); ++k) {
                if (k) ImGui::SameLine(0, 8);
                Control* st = stars[k];
                ImVec2 p = ImGui::GetCursorScreenPos();
                // The button is submitted even for a star that cannot be pressed, because it also
                // reserves the star's space; interactable then decides whether the press is
                // queued.
                if (ImGui::InvisibleButton(st->id.c_str(), ImVec2(s, s)) && st->interactable)
                    Queue(PressAction(st->id));
                RecordControl(st->id, st->interactable);
                std::string pic = PictureOf(*st);
                PictureBox(pictures_, pic.empty() ? "ui.star:0" : pic, p, ImVec2(p.x + s, p.y + s));
            }
        }
        // The language flags, three to a row.
        for (std::size_t k = 0; k < flags.size(); ++k) {
            // Indices 0, 3 and 6 start a new row. Three flags and two gaps take 3 * 135 + 2 * 12 =
            // 429, which just fits the 430.
            if (k % 3) ImGui::SameLine(0, 12);
            Control* f = flags[k];
            ImVec2 p = ImGui::GetCursorScreenPos();
            ImGui::BeginDisabled(!f->interactable);
            if (ImGui::InvisibleButton(f->id.c_str(), ImVec2(135, 90))) Queue(PressAction(f->id));
            ImGui::EndDisabled();
            RecordControl(f->id, f->interactable);
            PictureBox(pictures_, PictureOf(*f), p, ImVec2(p.x + 135, p.y + 90),
                       f->interactable ? IM_COL32_WHITE : IM_COL32(0x90, 0x90, 0x90, 0xFF));
            if (!f->interactable)
                ImGui::GetWindowDrawList()->AddRect(p, ImVec2(p.x + 135, p.y + 90), palette::Accent, 6, 0, 3);
        }
        if (!buttons.empty()) {
            ImGui::Dummy(ImVec2(0, 8));
            // The buttons share the width equally: two get (430 - 10) / 2 = 210 each. The
            // emptiness test above keeps this from dividing by zero.
            const float w =
                (width - 10 * static_cast<float>(buttons.size() - 1)) / static_cast<float>(buttons.size());
            for (std::size_t k = 0; k < buttons.size(); ++k) {
                if (k) ImGui::SameLine(0, 10);
                Button(*buttons[k], ImVec2(w, 56), buttons[k]->id != "dialog.close");
            }
        }
        ImGui::EndDisabled();
        // A dialog taller than the screen would hide its own buttons.
        if (ImGui::GetCursorPosY() > ImGui::GetWindowHeight() + 1)
            Drawn().overflows.push_back("dialog " + std::to_string(i) + " is taller than the screen");
        ImGui::End();
        ImGui::PopStyleVar(3);
        ImGui::PopStyleColor(2);
        if (top) lastDialog_ = &popup;
    }
    // Forgetting the address matters because a later popup may be allocated at the same one; it
    // would then look like the old dialog and never be handed the focus.
    if (box.createdPopups.empty()) lastDialog_ = nullptr;
}

}  // namespace ringcraft
