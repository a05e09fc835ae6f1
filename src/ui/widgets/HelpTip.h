// The explanation behind a figure: a small button beside it ("<figure id>.help") whose press shows a short
// text saying what the figure is and what it does, in numbers. The text is also in the button's value
// ({"title", "help"}) so the driver's look reports it.
#pragma once
#include <string>

#include "ui/widgets/Control.h"

namespace ringcraft {

class UIHandler;

// A help button for a figure, its words looked up now in the current language; `nav` shows its dialog.
Control HelpControl(UIHandler& nav, const std::string& figureId, const char* titleKey, const char* textKey);
// The help button for a staff value by its name ("Knowledge", "injuryRecovery", ...); an empty control (no
// id) for a value without an explanation.
Control StaffValueHelp(UIHandler& nav, const std::string& figureId, const std::string& valueName);
// The help button for a figure on a card by the card's field ("total", "knowledge", "pay", "improvement",
// ...); an empty control for a field without an explanation (names, titles).
Control CardFieldHelp(UIHandler& nav, const std::string& figureId, const std::string& field);

}  // namespace ringcraft
