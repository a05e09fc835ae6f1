// The dialog operations of the navigation controller.
#include "ui/shell/UIHandler.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

// Dialogs are built in two steps: Create takes a popup of the wanted kind from DialogBox and sets
// its message, then the Show function attaches the actions to its buttons and returns the popup so
// the caller can adjust it further. Screens are tracked in two parallel vectors, screens_ and
// screenIds_, which must stay the same length and order because lookups match them by index. The
// registeredWith_ pointer links a screen back to its controller, and whichever of the two is
// destroyed first clears the link.
UIHandler::UIHandler(Scheduler& scheduler, Preferences& prefs, LanguageHandler& language, SoundHandler& sound,
                     Logger& logger, bool debugEnabler_)
    : debugEnabler(debugEnabler_),
      DialogBox(scheduler, prefs, language, sound),
      Loading(language),
      prefs_(prefs),
      language_(language),
      sound_(sound) {
    // These three are static and outlive any one controller, so without the reset a newly built
    // one would start with the booking of an earlier one.
    _isMainEvent = false;
    _MainEventName.clear();
    _eventId = -1;
    // True has no branch of its own: the logger then keeps the setting it came with.
    if (!debugEnabler) logger.SetDebugEnabled(false);
}

// Without this loop a later UI::~UI would call UnregisterScreen on a destroyed controller.
UIHandler::~UIHandler() {
    // A screen that outlives the controller has nothing left to leave.
    for (UI* screen : screens_) screen->registeredWith_ = nullptr;
}

// The derived screen is already destroyed here, so UnregisterScreen must not call its pure virtual
// Name(); it compares pointers and leaves the ids to screenIds_.
UI::~UI() {
    if (registeredWith_) registeredWith_->UnregisterScreen(this);
}

UIHandler& UI::Nav() const {
    // The line below dereferences nav_, so this relies on Fatal not returning.
    if (!nav_) Log::Fatal("A screen reached for the navigation controller it was built without");
    return *nav_;
}

bool UI::TutorialRunning() const { return Nav().TutorialRunning(); }

std::function<void()> UI::DialogCloser() const {
    // Nav() runs while the closure is being made, so a screen without a controller stops here and
    // not at the button press. The closure holds the controller, not the screen, and may outlive
    // only the latter.
    return [&nav = Nav()] { nav.HideDialog(); };
}

std::string UIHandler::Localise(const std::string& key) const { return language_.GetText(key); }

// A null message leaves the text as CreatePopup set it, and localise then has no effect.
DialogPopup& UIHandler::Create(DialogKind kind, const std::string* message, bool localise) {
    DialogPopup& popup = DialogBox.CreatePopup(kind);
    if (message) popup.Message.text = localise ? Localise(*message) : *message;
    return popup;
}

DialogPopup& UIHandler::ShowDialog(const std::string& textkey, Action action) {
    DialogPopup& p = Create(DialogKind::Normal, &textkey, true);
    DialogPopup::AttachAction(p.ContinueButton, std::move(action));
    return p;
}

DialogPopup& UIHandler::ShowDialogNoKey(const std::string& textkey, Action action) {
    DialogPopup& p = Create(DialogKind::Normal, &textkey, false);
    DialogPopup::AttachAction(p.ContinueButton, std::move(action));
    return p;
}

namespace {
void SetProfile(DialogPopup& p, const Picture& pic, const std::string& name) {
    p.ProfilePicImage.value = pic.id;
    p.ProfilePicName.text = name;
}
}  // namespace

DialogPopup& UIHandler::ShowDialog(const std::string& textkey, Action action, const Picture& profilPic,
                                   const std::string& name) {
    DialogPopup& p = Create(DialogKind::Profile, &textkey, true);
    SetProfile(p, profilPic, name);
    DialogPopup::AttachAction(p.ContinueButton, std::move(action));
    return p;
}

DialogPopup& UIHandler::ShowDialogNoKey(const std::string& textkey, Action action, const Picture& profilPic,
                                        const std::string& name) {
    DialogPopup& p = Create(DialogKind::Profile, &textkey, false);
    SetProfile(p, profilPic, name);
    DialogPopup::AttachAction(p.ContinueButton, std::move(action));
    return p;
}

namespace {
// Continue carries the yes action and Close the no action. ShowTimeDialog cannot use this, since
// its Continue button is the refusal.
DialogPopup& YesNo(DialogPopup& p, Action yes, Action no) {
    DialogPopup::AttachAction(p.ContinueButton, std::move(yes));
    DialogPopup::AttachAction(p.CloseButton, std::move(no));
    return p;
}
}  // namespace

DialogPopup& UIHandler::ShowQuestionDialog(const std::string& textkey, Action actionyes, Action actionno) {
    return YesNo(Create(DialogKind::Question, &textkey, true), std::move(actionyes), std::move(actionno));
}

DialogPopup& UIHandler::ShowQuestionDialogNoKey(const std::string& textkey, Action actionyes,
                                                Action actionno) {
    return YesNo(Create(DialogKind::Question, &textkey, false), std::move(actionyes), std::move(actionno));
}

DialogPopup& UIHandler::ShowFireBoxerDialog(const std::string& textkey, Action actionyes, Action actionno) {
    return YesNo(Create(DialogKind::FireBoxer, &textkey, true), std::move(actionyes), std::move(actionno));
}

DialogPopup& UIHandler::ShowForgotPwdDialog(const std::string& textkey, Action actionyes, Action actionno) {
    DialogPopup& p = Create(DialogKind::ForgotPwd, &textkey, true);
    // The field is read through this pointer when the button is pressed, so the popup must stay at
    // its address until then.
    Control* email = &p.EmailInput;
    Preferences* prefs = &prefs_;
    Action yes = [email, prefs, actionyes = std::move(actionyes)] {
        // Stored first, so actionyes can read the address from the preferences and may close the
        // dialog that owns the field.
        prefs->SetString("ForgotEmail", email->text);
        // Calling an empty std::function throws, so a dialog without a yes action only stores the
        // address.
        if (actionyes) actionyes();
    };
    return YesNo(p, std::move(yes), std::move(actionno));
}

DialogPopup& UIHandler::ShowLoginPopup(const std::string& textkey, Action actionyes, Action actionno) {
    return YesNo(Create(DialogKind::LOGIn, &textkey, true), std::move(actionyes), std::move(actionno));
}

DialogPopup& UIHandler::ShowBankDialog(const std::string& textkey, Action action) {
    DialogPopup& p = Create(DialogKind::Bank, &textkey, true);
    DialogPopup::AttachAction(p.ContinueButton, std::move(action));
    return p;
}

DialogPopup& UIHandler::ShowTimeDialog(const std::string& textkey, Action actionyes, Action actionno) {
    DialogPopup& p = Create(DialogKind::Time, &textkey, true);
    DialogPopup::AttachAction(p.buyButton, std::move(actionyes));
    DialogPopup::AttachAction(p.ContinueButton, std::move(actionno));
    return p;
}

DialogPopup& UIHandler::ShowUpgradePopup(Action actionyes, Action actionno) {
    return YesNo(Create(DialogKind::Upgrade, nullptr, false), std::move(actionyes), std::move(actionno));
}

DialogPopup& UIHandler::ShowRateudpopup(Action actionRate, Action ActionLater) {
    return YesNo(Create(DialogKind::Rateus, nullptr, false), std::move(actionRate), std::move(ActionLater));
}

DialogPopup& UIHandler::ShowLanguageDialog(Action action) {
    DialogPopup& p = Create(DialogKind::Language, nullptr, false);
    DialogPopup::AttachAction(p.ContinueButton, std::move(action));
    return p;
}

void UIHandler::HideDialog() { DialogBox.HideDialog(); }

// Null and repeated registrations are ignored. Name() is read once, here, so a screen must be
// constructed far enough to answer it, and a later change of name is not noticed by Screen().
void UIHandler::RegisterScreen(UI* screen) {
    if (screen && std::find(screens_.begin(), screens_.end(), screen) == screens_.end()) {
        screens_.push_back(screen);
        screenIds_.push_back(screen->Name());
        screen->registeredWith_ = this;
    }
}

void UIHandler::UnregisterScreen(UI* screen) {
    // Going backwards, an erase shifts only entries already visited. Both vectors lose the same
    // index, which keeps each id beside its screen.
    for (std::size_t i = screens_.size(); i-- > 0;)
        if (screens_[i] == screen) {
            screen->registeredWith_ = nullptr;
            screens_.erase(screens_.begin() + static_cast<std::ptrdiff_t>(i));
            screenIds_.erase(screenIds_.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

UI* UIHandler::Screen(std::string_view id) const {
    // With ids a, b, a the search for a returns index 2; once that screen unregisters, index 0 is
    // found again.
    for (std::size_t i = screens_.size(); i-- > 0;)
        if (screenIds_[i] == id) return screens_[i];
    return nullptr;
}

// The result is a separate list, so a caller can walk it while screens register or unregister.
std::vector<UI*> UIHandler::ShownScreens() const {
    std::vector<UI*> shown;
    for (UI* s : screens_)
        if (s->IsShown()) shown.push_back(s);
    return shown;
}

}  // namespace ringcraft
