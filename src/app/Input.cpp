// The keyboard shortcuts: Esc as the screen's own back button, Enter as the top dialog's confirm.
#include <imgui.h>

#include "app/App.h"
#include "ui/screens/DialogBoxUI.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

namespace {

bool Usable(const Control* c) { return c && c->visible && c->interactable; }

bool EndsWithBack(const std::string& id) {
    return id.size() >= 5 && id.compare(id.size() - 5, 5, ".back") == 0;
}

bool Pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

}  // namespace

void HandleShortcuts(UIHandler& ui, ScreenRenderer& renderer) {
    const bool escape = Pressed(ImGuiKey_Escape);
    const bool enter = Pressed(ImGuiKey_Enter) || Pressed(ImGuiKey_KeyPadEnter);
    if (!escape && !enter) return;
    if (DialogPopup* top = ui.DialogBox.Top()) {
        // A dialog without a close button stays until it is answered: Esc never skips its action.
        const char* id = escape ? "dialog.close" : "dialog.continue";
        if (Usable(FindControlIn(top->Controls(), id))) renderer.Queue(PressAction(id));
        return;
    }
    if (!escape) return;
    // The shown screen's own back button, topmost screen first, so Esc respects when back is switched off
    // (the tutorial, a fight that holds the player).
    auto shown = ui.ShownScreens();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (*it == ui.Screen("cashBox") || *it == ui.Screen("mainMenuButton")) continue;
        for (Control* c : (*it)->Controls())
            if (c->visible && EndsWithBack(c->id)) {
                if (c->interactable) renderer.Queue(PressAction(c->id));
                return;
            }
    }
    // No back button anywhere: the history, except during a fight, which has no way back.
    if (ui.Screen("fightSequence") && ui.Screen("fightSequence")->IsShown()) return;
    if (ui.BackActions.size() >= 2) renderer.Queue(PressAction("__goBack"));
}

}  // namespace ringcraft
