// The settings screen's account half: registration, login, password change and reset mail through the cloud
// gateway, the referral code, the error messages and the new-game reset.
#include <algorithm>
#include <cctype>

#include "core/GameHandler.h"
#include "persistence/FireBaseHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BankScreenUI.h"
#include "ui/screens/SettingsUI.h"
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/TutorialIndicatorUI.h"

namespace ringcraft {

namespace {

// The cloud client introduces the service's own errors with its exception type name and a colon.
constexpr const char* kServicePrefix = "CloudException:";
// Listener keys on the gateway's events.
constexpr const char* kPopupError = "PopupError";
// ~SettingsUI repeats this key and the other listener keys as plain literals when it takes the
// handlers off the gateway's events, so a key changed here must be changed there too.
constexpr const char* kRegistered = "SuccessfulRegistration";
constexpr const char* kLoggedIn = "SuccessfulLogin";
constexpr const char* kPasswordChanged = "SuccessfulChangePassword";
constexpr const char* kMailSent = "SuccessCallBack";

// The reverse search's base() points one past the last non-blank, so " ab " gives positions 1 and
// 3 and returns "ab". In an empty or all-blank string first is the end and last the beginning; the
// comparison catches that and returns an empty string. The unsigned char parameters matter:
// std::isspace is undefined for negative values, which UTF-8 bytes can be in a plain char.
std::string Trim(const std::string& s) {
    const auto first = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last =
        std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return first < last ? std::string(first, last) : std::string();
}

// Unlike Trim this drops inner blanks too: "AB 12" becomes "AB12". remove_if only moves the kept
// characters forward; erase cuts off what is left behind them.
std::string WithoutBlanks(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }), s.end());
    return s;
}

}  // namespace

bool SettingsUI::SignedIn() const { return cloud_.IsDeviceAuthentication; }

std::string SettingsUI::ErrorText(const std::string& message) {
    std::string text = message;
    if (text.find(kServicePrefix) != std::string::npos) {
        // The part between the first and the second colon (or the end) is the service's message.
        const std::size_t first = text.find(':');
        const std::size_t second = text.find(':', first + 1);
        // The length leaves out both colons. In "CloudException: bad: x" they stand at 14 and 19,
        // so 4 characters, " bad", are taken and Trim makes them "bad".
        text = Trim(
            text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    }
    // The first match wins, so the order of these tests decides when a message holds several of
    // the words. The search is case-sensitive, and a message that matches none is shown as it
    // came.
    if (text.find("provided") != std::string::npos) return Text("popup.error01");
    if (text.find("formatted") != std::string::npos) return Text("popup.error02");
    if (text.find("invalid") != std::string::npos) return Text("popup.error03");
    if (text.find("no user record") != std::string::npos) return Text("popup.error04");
    return text;
}

void SettingsUI::PopupError(const std::string& message) {
    // ErrorText returns finished text, not a text key, hence the dialog variant without a key.
    Nav().ShowDialogNoKey(ErrorText(message), DialogCloser());
    FireBaseHandler::OnFail.Remove(kPopupError);
    // A failed attempt must not leave its success handler behind, or the next success on the
    // gateway would run it as well.
    FireBaseHandler::OnSuccess.Remove(kRegistered);
    FireBaseHandler::OnSuccess.Remove(kLoggedIn);
    FireBaseHandler::OnSuccess.Remove(kPasswordChanged);
}

namespace {
// Adds the screen's failure handler and a success handler.
void Listen(SettingsUI& ui, const char* successKey, std::function<void()> onSuccess) {
    // Callers add both handlers before they send the request, so that even an immediate answer
    // finds them in place. The handlers hold a reference to the screen, which is why its
    // destructor has to remove them.
    FireBaseHandler::OnSuccess.Add(successKey, std::move(onSuccess));
    FireBaseHandler::OnFail.Add(kPopupError, [&ui](const std::string& error) { ui.PopupError(error); });
}
}  // namespace

// Registration --------------------------------------------------------------------------------------------

void SettingsUI::RegisterButtonOnClick() {
    Log::Debug("RegisterButtonOnClick");
    Listen(*this, kRegistered, [this] { SuccessfulRegistration(); });
    cloud_.RegistrationFunction(EmailRegisterInput.text, PasswordRegisterInput.text);
}

void SettingsUI::SuccessfulRegistration() {
    // Each success handler first removes itself, so a later success of another operation does not
    // run it again.
    FireBaseHandler::OnSuccess.Remove(kRegistered);
    // Show runs after the delay, when the flag set below is already true; SetupButtons then hides
    // the register and login buttons and offers the password change.
    After(kReshowDelaySeconds, [this] { Show(); });
    cloud_.IsDeviceAuthentication = true;
    ResetInputText();
    cloud_.OnDatabaseSaveDataFunction();
    // Nothing further happens until the player closes this dialog. The loading display then lasts
    // for a fixed 3 seconds, ended by the timer and not by an answer from the gateway.
    Nav().ShowDialog("popup.regestered", [this] {
        Nav().HideDialog();
        Nav().loading().StartNetworkLoading();
        After(kDataUpdateDelaySeconds, [this] { SuccessfulDataUpdate(); });
    });
}

void SettingsUI::SuccessfulDataUpdate() {
    // Ends the loading display that the registration dialog's handler started.
    Nav().loading().EndNetworkLoading();
    UIHandler& u = Nav();
    if (u.TutorialRunning()) {
        // Where it was across, 50 above the bank screen's back button.
        if (auto* hand = u.ScreenAs<TutorialIndicatorUI>("tutorialHand"))
            hand->PlaceAbove("bank.back", 50.0f);
        if (u.Screen("tutorialHand")) u.Screen("tutorialHand")->Show();
    } else if (u.Screen("tutorialHand")) {
        u.Screen("tutorialHand")->Hide();
    }
    u.OpenBankScreen();
    // Without a bank screen to give the guidance, a plain dialog brings up the referral instead.
    if (BankScreenUI* bank = u.ScreenAs<BankScreenUI>("bank"))
        bank->GuideUserAboutRefferalCode();
    else
        u.ShowDialog("popup.earnbyreferring", DialogCloser());
}

// Login ---------------------------------------------------------------------------------------------------

void SettingsUI::LoginButtonOnClick() {
    Log::Debug("LoginButtonClicked");
    Listen(*this, kLoggedIn, [this] { SuccessfulLogin(); });
    cloud_.LoginFunction(EmailLoginInput.text, PasswordLoginInput.text);
}

void SettingsUI::SuccessfulLogin() {
    FireBaseHandler::OnSuccess.Remove(kLoggedIn);
    After(kReshowDelaySeconds, [this] { Show(); });
    Nav().ShowDialog("popup.loggedin", DialogCloser());
    cloud_.IsDeviceAuthentication = true;
    // Stored before the delayed Show reads it: while the tutorial runs, step 0 would open the
    // login sub-screen again, any other value the register one.
    Nav().prefs().SetInt("Tutorial_Step", 13);
    ResetInputText();
    // Last: the restore starts the game again from the cloud copy.
    cloud_.OnDatabaseRecieveDataFunction();
}

// Password ------------------------------------------------------------------------------------------------

void SettingsUI::ChangePasswordOnClick() {
    Log::Debug("ChangePasswordOnClick");
    Listen(*this, kPasswordChanged, [this] { SuccessfulChangePassword(); });
    cloud_.ChangePassword(PasswordChangeOldInput.text, PasswordChangeNewInput.text);
}

void SettingsUI::SuccessfulChangePassword() {
    // The signed-in flag stays as it is, since SetupButtons offers the password change only to a
    // signed-in player.
    FireBaseHandler::OnSuccess.Remove(kPasswordChanged);
    After(kReshowDelaySeconds, [this] { Show(); });
    Nav().ShowDialog("popup.passwordchange", DialogCloser());
    ResetInputText();
}

void SettingsUI::ForgotPasswordButtonOnClick() {
    UIHandler& u = Nav();
    u.ShowForgotPwdDialog(
        "text.forgot",
        [this] {
            // The question is closed first, because ForgotPwdHandleAction may open an error dialog
            // at once and a later HideDialog would act on that one.
            Nav().HideDialog();
            // The confirm handler gets no argument; the address reaches it through this
            // preference.
            const std::string email = Nav().prefs().GetString("ForgotEmail");
            Log::Debug(email);
            ForgotPwdHandleAction(email);
        },
        DialogCloser());
}

void SettingsUI::ForgotPwdHandleAction(const std::string& email) {
    // An empty address never reaches the gateway. The player sees the same text that ErrorText
    // picks for a message containing "provided".
    if (email.empty()) {
        Nav().ShowDialog("popup.error01", DialogCloser());
        return;
    }
    Listen(*this, kMailSent, [this] { SuccessCallBack(); });
    cloud_.SendForgotPasswordMail(email);
}

void SettingsUI::SuccessCallBack() {
    FireBaseHandler::OnSuccess.Remove(kMailSent);
    Nav().ShowDialog("popup.pwdmailsucess", DialogCloser());
}

// Referral code -------------------------------------------------------------------------------------------

void SettingsUI::ApplyReferralCodeButton() {
    const PlayerData& player = GameHandler::Instance()->PlayerData();

    // A player who was referred before is turned away first, whatever the field holds, so no
    // request is sent.
    if (player.HasBeenRefered()) {
        ActivateScreen(SettingsScreen);
        Nav().ShowDialog("popup.reward05", DialogCloser());
        return;
    }
    const std::string entered = Trim(ReferralCodeInput.text);
    // A player can't enter their own code; blanks around either code don't count in the
    // comparison.
    if (entered.empty() || entered == Trim(player.ReferCode())) {
        Nav().ShowDialog("popup.reward04", DialogCloser());
        return;
    }
    FireBaseHandler::OnFail.Add(kPopupError, [this](const std::string& error) { PopupError(error); });
    // Must come before ActivateScreen, which clears the input fields: the other way round an empty
    // code would be sent.
    cloud_.OnReferralCodeCheckForReward(WithoutBlanks(ReferralCodeInput.text));
    ActivateScreen(SettingsScreen);
}

// New game ------------------------------------------------------------------------------------------------

void SettingsUI::TryResetGame() {
    Log::Debug("game reset");
    // The save comes before the question, so a signed-in player's progress is sent to the cloud
    // even if they then decline.
    if (cloud_.IsDeviceAuthentication) cloud_.OnDatabaseSaveDataFunction();
    UIHandler& u = Nav();
    u.ShowQuestionDialog(
        "popup.query01",
        [this] {
            Nav().HideDialog();
            if (cloud_.IsDeviceAuthentication) cloud_.SignOutFunction();
            // The saved data goes before the reload is requested, so that the game does not start
            // again from it.
            SerializationHandler::DeleteAll();
            Nav().RequestReload({});
        },
        DialogCloser());
}

}  // namespace ringcraft
