// The game's single gateway to the cloud service: accounts and the cloud copy of the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "persistence/CloudEvent.h"
#include "persistence/CloudRecords.h"

namespace ringcraft {

class DatabaseHandler;
class LoginHandler;
class CloudApi;
class Scheduler;
class GameHandler;
struct Platform;

class FireBaseHandler {
  public:
    // Takes the service address and transport from the platform (its own, else the scene's `cloudUrl`); with
    // none every request fails as an unreachable service does. The replies are collected each frame. The game
    // controller gets the referral record and asks here whether an account is signed in.
    FireBaseHandler(Platform& platform, Scheduler& scheduler, GameHandler& game);
    ~FireBaseHandler();
    FireBaseHandler(const FireBaseHandler&) = delete;
    FireBaseHandler& operator=(const FireBaseHandler&) = delete;

    // Raised for every listener once per finished request; the settings screen adds and removes its own.
    static CloudEvent<> OnSuccess;
    static CloudEvent<std::string> OnFail;

    // "Available" once a service is configured; the cloud features stay off otherwise.
    std::string dependencyStatus = "UnavailableOther";
    std::string UserID;
    std::string UserEmail;
    bool IsDeviceAuthentication = false;
    std::unique_ptr<LoginHandler> loginHandler;
    std::unique_ptr<DatabaseHandler> databaseHandler;
    bool logout = false;

    void LoginFunction(const std::string& email, const std::string& password);
    void RegistrationFunction(const std::string& email, const std::string& password);
    void ChangePassword(const std::string& oldPwd, const std::string& newPwd);
    void SendForgotPasswordMail(const std::string& email);
    void SignOutFunction();
    void OnSucessFunction();
    void OnFailFunction(const std::string& Errors);
    void OnDatabaseSaveDataFunction();
    void OnDatabaseRecieveDataFunction();
    void OnDatabaseUpdateUserDataFunction();
    void OnReferralCodeCheckForReward(const std::string& code);
    void OnSomeomeRedemedCode();
    void UpdateReferalCodeData();

    // A sign-in kept from an earlier run is still being checked with the service.
    bool SessionCheckPending() const;
    CloudApi& Api() { return *api_; }

  private:
    std::unique_ptr<CloudApi> api_;
    ReferralData referralRecord_;  // the game controller's referral record
    Scheduler& scheduler_;
    GameHandler& game_;
    std::uint64_t frameStep_ = 0;
    bool payAfterSessionCheck_ = false;
};

}  // namespace ringcraft
