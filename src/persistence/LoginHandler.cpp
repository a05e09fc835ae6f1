// Account requests and the completion rule that reports them to the gateway.
#include "persistence/LoginHandler.h"

#include "core/GameHandler.h"
#include "persistence/CloudApi.h"
#include "persistence/FireBaseHandler.h"
#include "platform/Log.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

namespace {

// An account id or a session token as the service hands them out: not empty, short, and printable ASCII
// only (a token goes into a request header, an id into paths).
bool Plausible(const std::string& s, std::size_t maxLength) {
    if (s.empty() || s.size() > maxLength) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

}  // namespace

LoginHandler::LoginHandler(FireBaseHandler& gateway, CloudApi& api, GameHandler& game)
    : gateway_(gateway), api_(api), game_(game) {
    api_.onSessionEnded = [this] {
        // Signed out elsewhere (a password change on another device) or expired.
        Log::Debug("The cloud session has ended");
        currentUid_.clear();
        currentEmail_.clear();
        gateway_.UserID.clear();
        gateway_.UserEmail.clear();
        gateway_.IsDeviceAuthentication = false;
    };
}

void LoginHandler::InitializeFirebase() {
    if (gateway_.logout) SignOut();
    if (!api_.HasToken()) {
        SignedInStateChanged();
        return;
    }
    sessionCheckPending_ = true;
    api_.Request("GET", "/v1/session", nullptr, [this](const CloudResult& r) {
        sessionCheckPending_ = false;
        const std::string uid = StringField(r.body, "uid");
        if (r.ok && Plausible(uid, kMaxUidLength)) {
            currentUid_ = uid;
            currentEmail_ = StringField(r.body, "email");
        } else if (r.ok) {
            // Not an answer this game can use: the kept session stays for a later start, nothing is signed
            // in.
            Log::ErrorF("The cloud service answered {} to the session check without an account", r.status);
        } else if (r.status == 0) {
            // Offline: the session stays kept for the next start, but nothing here counts as signed in.
            Log::Debug("The kept cloud sign-in could not be checked: " + r.message);
        } else {
            api_.SetToken("");
        }
        SignedInStateChanged();
        if (onSessionChecked) {
            auto next = onSessionChecked;
            next();
        }
    });
}

void LoginHandler::SignedInStateChanged() {
    if (currentUid_.empty()) return;
    gateway_.IsDeviceAuthentication = true;
    gateway_.UserID = currentUid_;
    gateway_.UserEmail = currentEmail_;
}

bool LoginHandler::TakeSession(const CloudResult& result, const std::string& fallbackEmail) {
    const std::string token = StringField(result.body, "token");
    const std::string uid = StringField(result.body, "uid");
    if (!Plausible(token, kMaxTokenLength) || !Plausible(uid, kMaxUidLength)) return false;
    api_.SetToken(token);
    currentUid_ = uid;
    currentEmail_ = StringField(result.body, "email");
    if (currentEmail_.empty()) currentEmail_ = fallbackEmail;
    SignedInStateChanged();
    return true;
}

CloudResult LoginHandler::Unusable(const CloudResult& r) const {
    // A 2xx whose body does not hold a usable session is a failure of the service, never a sign-in.
    Log::ErrorF("The cloud service answered {} without a usable session", r.status);
    CloudResult bad = r;
    bad.ok = false;
    bad.code = "malformed-answer";
    bad.message = game_.Language().GetText("popup.cloudbadanswer");
    return bad;
}

void LoginHandler::Complete(const CloudResult& result) {
    if (!result.ok) {
        Log::Debug(result.Text());
        // A failed request leaves the account fields as the service holds them: empty unless a user is
        // still signed in (a wrong old password must not cut the device off its own cloud copy).
        gateway_.UserID = currentUid_;
        gateway_.UserEmail = currentEmail_;
        gateway_.OnFailFunction(result.Text());
        return;
    }
    gateway_.UserID = currentUid_;
    gateway_.UserEmail = currentEmail_;
    gateway_.OnSucessFunction();
}

void LoginHandler::SigninWithEmailAsync(const std::string& _email, const std::string& _password) {
    Json body{{"email", _email}, {"password", _password}};
    api_.Request("POST", "/v1/sessions", &body, [this, _email](const CloudResult& r) {
        if (r.ok && !TakeSession(r, _email)) return Complete(Unusable(r));
        Complete(r);
    });
}

void LoginHandler::CreateUserWithEmailAsync(const std::string& _email, const std::string& _password) {
    Json body{{"email", _email}, {"password", _password}};
    api_.Request("POST", "/v1/accounts", &body, [this, _email](const CloudResult& r) {
        if (r.ok && !TakeSession(r, _email)) return Complete(Unusable(r));
        Complete(r);
        if (!r.ok) return;
        std::string name = game_.PlayerData().PlayerName();
        if (name.empty()) name = _email.substr(0, _email.find('@'));
        Json profile{{"displayName", name}};
        api_.Request("PATCH", "/v1/account/profile", &profile, [this](const CloudResult& p) { Complete(p); });
    });
}

void LoginHandler::ReturnUserPassword(const std::string& _oldpassword, const std::string& _newPassword) {
    Json body{{"password", _oldpassword}};
    api_.Request("POST", "/v1/session/reauth", &body, [this, _newPassword](const CloudResult& r) {
        Complete(r);
        if (r.ok) ChangePasswordRequest(_newPassword);
    });
}

void LoginHandler::ChangePasswordRequest(const std::string& _newPassword) {
    Json body{{"newPassword", _newPassword}};
    api_.Request("PUT", "/v1/account/password", &body, [this](const CloudResult& r) {
        if (!r.ok) {
            gateway_.OnFailFunction(r.Text());
            return;
        }
        // The other sessions of the account end; this device goes on with the fresh token.
        const std::string token = StringField(r.body, "token");
        if (Plausible(token, kMaxTokenLength)) api_.SetToken(token);
        gateway_.OnSucessFunction();
    });
}

void LoginHandler::FunctionToSendResetPwdMail(const std::string& email) {
    Json body{{"email", email}};
    api_.Request("POST", "/v1/password-resets", &body, [this](const CloudResult& r) {
        if (r.ok)
            gateway_.OnSucessFunction();
        else
            gateway_.OnFailFunction(r.Text());
    });
}

void LoginHandler::SignOut() {
    // The service forgets this token; the device forgets it at once without waiting for the answer.
    if (api_.HasToken()) api_.Request("DELETE", "/v1/session", nullptr, {});
    api_.SetToken("");
    currentUid_.clear();
    currentEmail_.clear();
    gateway_.IsDeviceAuthentication = false;
}

}  // namespace ringcraft
