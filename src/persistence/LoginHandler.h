// The account adapter: signs in, registers, re-authenticates, changes passwords, asks for reset mails and
// signs out, and reports every answer to the cloud gateway.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace ringcraft {

class FireBaseHandler;
class CloudApi;
class GameHandler;
struct CloudResult;

class LoginHandler {
  public:
    static constexpr std::size_t kMaxTokenLength = 4096;  // what the session file keeps
    static constexpr std::size_t kMaxUidLength = 128;

    LoginHandler(FireBaseHandler& gateway, CloudApi& api, GameHandler& game);
    LoginHandler(const LoginHandler&) = delete;
    LoginHandler& operator=(const LoginHandler&) = delete;

    // Signs out first when the gateway's `logout` is set; then checks a sign-in kept from an earlier run.
    void InitializeFirebase();
    void SigninWithEmailAsync(const std::string& _email, const std::string& _password);
    // Creating the account signs it in; the display name is set afterwards.
    void CreateUserWithEmailAsync(const std::string& _email, const std::string& _password);
    void ReturnUserPassword(const std::string& _oldpassword, const std::string& _newPassword);
    void ChangePasswordRequest(const std::string& _newPassword);
    void FunctionToSendResetPwdMail(const std::string& email);
    void SignOut();

    // A kept sign-in is being checked with the service.
    bool SessionCheckPending() const { return sessionCheckPending_; }
    // Runs once the start-up check has its answer (whatever it was).
    std::function<void()> onSessionChecked;

    // The account the service holds as signed in on this device (empty when none).
    const std::string& CurrentUserId() const { return currentUid_; }
    const std::string& CurrentUserEmail() const { return currentEmail_; }

  private:
    // A user became signed in (or stopped being): the gateway's account fields follow.
    void SignedInStateChanged();
    // Keeps the session an account answer hands over; false (nothing kept) when the answer holds none.
    bool TakeSession(const CloudResult& result, const std::string& fallbackEmail);
    CloudResult Unusable(const CloudResult& result) const;
    // The rule every account answer follows.
    void Complete(const CloudResult& result);

    FireBaseHandler& gateway_;
    CloudApi& api_;
    GameHandler& game_;
    std::string currentUid_;
    std::string currentEmail_;
    bool sessionCheckPending_ = false;
};

}  // namespace ringcraft
