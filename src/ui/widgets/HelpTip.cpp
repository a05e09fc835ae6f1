// Help buttons and the dialog they open.
#include "ui/widgets/HelpTip.h"

#include <utility>

#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

Control HelpControl(const std::string& figureId, const char* titleKey, const char* textKey) {
    const std::string title = Text(titleKey);
    const std::string text = Text(textKey);
    Control c(figureId + ".help", ControlKind::Button, "?");
    c.value = Json{{"title", title}, {"help", text}};
    // Looked up again when pressed: the language may have changed since the screen was built.
    c.AddListener([titleKey, textKey] {
        UIHandler* ui = UIHandler::Instance();
        if (!ui) return;
        ui->ShowDialogNoKey("<color=#F2B233FF>" + Text(titleKey) + "</color>\n" + Text(textKey), [] {
            if (UIHandler* u = UIHandler::Instance()) u->HideDialog();
        });
    });
    return c;
}

Control StaffValueHelp(const std::string& figureId, const std::string& valueName) {
    if (valueName == "Knowledge")
        return HelpControl(figureId, "help.staff.Knowledge.title", "help.staff.Knowledge");
    if (valueName == "Ability")
        return HelpControl(figureId, "help.staff.Ability.title", "help.staff.Ability");
    if (valueName == "Communication")
        return HelpControl(figureId, "help.staff.Communication.title", "help.staff.Communication");
    if (valueName == "Discipline")
        return HelpControl(figureId, "help.staff.Discipline.title", "help.staff.Discipline");
    if (valueName == "injuryRecovery")
        return HelpControl(figureId, "help.staff.injuryRecovery.title", "help.staff.injuryRecovery");
    if (valueName == "injuryPrevention")
        return HelpControl(figureId, "help.staff.injuryPrevention.title", "help.staff.injuryPrevention");
    if (valueName == "fightNegotiation")
        return HelpControl(figureId, "help.staff.fightNegotiation.title", "help.staff.fightNegotiation");
    if (valueName == "fightScheduling")
        return HelpControl(figureId, "help.staff.fightScheduling.title", "help.staff.fightScheduling");
    if (valueName == "boxingFollowers")
        return HelpControl(figureId, "help.staff.boxingFollowers.title", "help.staff.boxingFollowers");
    if (valueName == "promoterFollowers")
        return HelpControl(figureId, "help.staff.promoterFollowers.title", "help.staff.promoterFollowers");
    return Control();
}

}  // namespace ringcraft
