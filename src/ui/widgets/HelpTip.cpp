// Help buttons and the dialog they open.
#include "ui/widgets/HelpTip.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// Builds "?" buttons that open a dialog explaining a figure. CardFieldHelp translates a card's
// field name and hands what it does not handle itself to StaffValueHelp, which picks the pair of
// text keys; HelpControl then makes the button. A name that matches nothing ends as a default
// Control, recognisable by its empty id.
Control HelpControl(UIHandler& nav, const std::string& figureId, const char* titleKey, const char* textKey) {
    const std::string title = Text(titleKey);
    const std::string text = Text(textKey);
    Control c(figureId + ".help", ControlKind::Button, "?");
    // These words are fixed when the button is built; after a language change they stay in the old
    // language until it is built again, while the dialog uses the new one.
    c.value = Json{{"title", title}, {"help", text}};
    // Looked up again when pressed: the language may have changed since the screen was built.
    c.AddListener([&nav, titleKey, textKey] {
        // The keys are captured as bare pointers and nav by reference, so both must outlive the
        // control. The string literals passed in this file do.
        nav.ShowDialogNoKey("<color=#F2B233FF>" + Text(titleKey) + "</color>\n" + Text(textKey),
                            [&nav] { nav.HideDialog(); });
    });
    return c;
}

Control StaffValueHelp(UIHandler& nav, const std::string& figureId, const std::string& valueName) {
    // Names are compared exactly, case included, so "knowledge" would match nothing here;
    // CardFieldHelp supplies the capitalised form.
    if (valueName == "Knowledge")
        return HelpControl(nav, figureId, "help.staff.Knowledge.title", "help.staff.Knowledge");
    if (valueName == "Ability")
        return HelpControl(nav, figureId, "help.staff.Ability.title", "help.staff.Ability");
    if (valueName == "Communication")
        return HelpControl(nav, figureId, "help.staff.Communication.title", "help.staff.Communication");
    if (valueName == "Discipline")
        return HelpControl(nav, figureId, "help.staff.Discipline.title", "help.staff.Discipline");
    if (valueName == "injuryRecovery")
        return HelpControl(nav, figureId, "help.staff.injuryRecovery.title", "help.staff.injuryRecovery");
    if (valueName == "injuryPrevention")
        return HelpControl(nav, figureId, "help.staff.injuryPrevention.title", "help.staff.injuryPrevention");
    if (valueName == "fightNegotiation")
        return HelpControl(nav, figureId, "help.staff.fightNegotiation.title", "help.staff.fightNegotiation");
    if (valueName == "fightScheduling")
        return HelpControl(nav, figureId, "help.staff.fightScheduling.title", "help.staff.fightScheduling");
    if (valueName == "boxingFollowers")
        return HelpControl(nav, figureId, "help.staff.boxingFollowers.title", "help.staff.boxingFollowers");
    if (valueName == "promoterFollowers")
        return HelpControl(nav, figureId, "help.staff.promoterFollowers.title",
                           "help.staff.promoterFollowers");
    if (valueName == "scouting")
        return HelpControl(nav, figureId, "help.staff.scouting.title", "help.staff.scouting");
    return Control();
}

// Fixed fields are tried first, then the four coach values regardless of case: "knowledge" matches
// "Knowledge" and is passed on in that spelling. The length test must stay before std::equal,
// which reads as many characters of the coach name as the field has and would otherwise run past
// the end for a longer field.
Control CardFieldHelp(UIHandler& nav, const std::string& figureId, const std::string& field) {
    if (field == "total") return HelpControl(nav, figureId, "help.cardstats.title", "help.cardstats");
    if (field == "pay") return HelpControl(nav, figureId, "help.staff.pay.title", "help.staff.pay");
    if (field == "improvement") return HelpControl(nav, figureId, "help.equipment.title", "help.equipment");
    // A coach card names its values in lower case.
    for (const char* coach : {"Knowledge", "Ability", "Communication", "Discipline"})
        if (field.size() == std::char_traits<char>::length(coach) &&
            std::equal(field.begin(), field.end(), coach,
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return StaffValueHelp(nav, figureId, coach);
    // The field goes on unchanged, so "injuryRecovery" needs its exact spelling, and a field such
    // as a name gets the empty control.
    return StaffValueHelp(nav, figureId, field);
}

}  // namespace ringcraft
