// The event-naming pop-up: typing echoes into the label through the booking desk; confirm names the event.
#include "ui/screens/MainEventNamePopupUI.h"

#include "shell/LanguageHandler.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// The booking desk the popup names the event for; null once it is gone.
BookFightMenuUI* Desk() {
    UIHandler* ui = UIHandler::Instance();
    return ui ? ui->ScreenAs<BookFightMenuUI>("bookFightMenu") : nullptr;
}

}  // namespace

MainEventNamePopupUI::MainEventNamePopupUI(UIHandler& nav) : UI(nav) {
    input.value = Json{{"plainText", true}};
    label.value = Json{{"plainText", true}};
    input.onTextChanged = [](const std::string&) {
        if (BookFightMenuUI* desk = Desk()) desk->ShowMaineventNameText();
    };
    confirm.text = Nav().language().GetText("button.confirm");
    confirm.AddListener([] {
        if (BookFightMenuUI* desk = Desk()) desk->SetMainEventName();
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
