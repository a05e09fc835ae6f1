// Account requests and the completion rule that reports them to the gateway.
#include "persistence/LoginHandler.h"

#include "core/GameHandler.h"
#include "persistence/CloudApi.h"
#include "persistence/FireBaseHandler.h"
#include "platform/Log.h"

namespace ringcraft {

LoginHandler::LoginHandler(FireBaseHandler& gateway, CloudApi& api) : gateway_(gateway), api_(api) {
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
        if (r.ok && r.body.is_object()) {
            currentUid_ = r.body.value("uid", std::string());
            currentEmail_ = r.body.value("email", std::string());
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

void LoginHandler::TakeSession(const CloudResult& result, const std::string& fallbackEmail) {
    if (!result.body.is_object()) return;
    api_.SetToken(result.body.value("token", std::string()));
    currentUid_ = result.body.value("uid", std::string());
    currentEmail_ = result.body.value("email", fallbackEmail);
    SignedInStateChanged();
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
        if (r.ok) TakeSession(r, _email);
        Complete(r);
    });
}

void LoginHandler::CreateUserWithEmailAsync(const std::string& _email, const std::string& _password) {
    Json body{{"email", _email}, {"password", _password}};
    api_.Request("POST", "/v1/accounts", &body, [this, _email](const CloudResult& r) {
        if (r.ok) TakeSession(r, _email);
        Complete(r);
        if (!r.ok) return;
        std::string name = GameHandler::Instance() ? GameHandler::Instance()->PlayerData().PlayerName() : "";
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
        if (r.body.is_object() && r.body.contains("token")) api_.SetToken(r.body.value("token", std::string()));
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
