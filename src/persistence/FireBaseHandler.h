// The game's single gateway to the cloud service: accounts and the cloud copy of the game.
#pragma once

#include <string>

#include "persistence/CloudEvent.h"

namespace ringcraft {

class DatabaseHandler;
class LoginHandler;

class FireBaseHandler {
public:
    FireBaseHandler();
    ~FireBaseHandler();
    FireBaseHandler(const FireBaseHandler&) = delete;
    FireBaseHandler& operator=(const FireBaseHandler&) = delete;

    static FireBaseHandler* Instance();

    // Raised for every listener once per finished request; the settings screen adds and removes its own.
    static CloudEvent<> OnSuccess;
    static CloudEvent<std::string> OnFail;

    std::string UserID;
    std::string UserEmail;
    bool IsDeviceAuthentication = false;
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
};

}  // namespace ringcraft
