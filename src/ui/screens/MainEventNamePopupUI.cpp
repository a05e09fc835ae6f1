// The event-naming pop-up: typing echoes into the label through the booking desk; confirm names the event.
#include "ui/screens/MainEventNamePopupUI.h"

#include "shell/LanguageHandler.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// The booking desk the popup names the event for.
BookFightMenuUI* Desk(UIHandler& ui) { return ui.ScreenAs<BookFightMenuUI>("bookFightMenu"); }

}  // namespace

MainEventNamePopupUI::MainEventNamePopupUI(UIHandler& nav) : UI(nav) {
    input.value = Json{{"plainText", true}};
    label.value = Json{{"plainText", true}};
    input.onTextChanged = [this](const std::string&) {
        if (BookFightMenuUI* desk = Desk(Nav())) desk->ShowMaineventNameText();
    };
    confirm.text = Nav().language().GetText("button.confirm");
    confirm.AddListener([this] {
        if (BookFightMenuUI* desk = Desk(Nav())) desk->SetMainEventName();
    });
    Nav().RegisterScreen(this);
}

MainEventNamePopupUI::~MainEventNamePopupUI() {}

void MainEventNamePopupUI::Show() {
    UI::Show();
    confirm.text = Nav().language().GetText("button.confirm");
    if (label.text.empty()) label.text = Nav().language().GetText("popup.setname");
}

std::vector<Control*> MainEventNamePopupUI::Controls() { return {&label, &input, &confirm}; }

void MainEventNamePopupUI::Clear() {
    input.text.clear();
    label.text.clear();
}

}  // namespace ringcraft
