// The cloud gateway: picks the service, starts loading for account requests, raises the success and failure
// notices and hands the database work to its handler. Completions run from the frame loop.
#include "persistence/FireBaseHandler.h"

#include "core/GameHandler.h"
#include "persistence/CloudApi.h"
#include "persistence/DatabaseHandler.h"
#include "persistence/LoginHandler.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "shell/Shell.h"

namespace ringcraft {

// Both events are static, so their listeners are not tied to one gateway: the destructor leaves
// them registered, and a listener has to remove itself.
CloudEvent<> FireBaseHandler::OnSuccess;
CloudEvent<std::string> FireBaseHandler::OnFail;

namespace {

// Each request started here has to end in OnSucessFunction or OnFailFunction, because those two
// are what end the loading in this class.
void StartLoading() { Shell::Current().StartNetworkLoading(); }

// The scene's `cloudUrl`, or nothing.
std::string SceneCloudUrl(const std::string& contentDir) {
    // The reason stays in this local: an unreadable scene, bad JSON and a missing or non-text
    // `cloudUrl` all come back as the same empty address.
    std::string error;
    auto scene = ReadContentJson(contentDir + "/scene.json", &error);
    if (!scene || !scene->is_object()) return {};
    auto it = scene->find("cloudUrl");
    return it != scene->end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

FireBaseHandler::FireBaseHandler(Platform& platform, Scheduler& scheduler, GameHandler& game)
    : scheduler_(scheduler), game_(game) {
    // The platform's own address wins; the scene file is read only when that one is empty.
    std::string url = !platform.cloudUrl.empty() ? platform.cloudUrl : SceneCloudUrl(platform.contentDir);
    std::shared_ptr<IHttpClient> http = platform.http;
    std::string why;
    if (!http && !url.empty() && !IsAcceptableServiceUrl(url, &why)) {
        // The scene's address is not checked where --cloud is: passwords never go out in clear.
        Log::ErrorF("The cloud service {} is not used: {}", url, why);
        url.clear();
    }
    // A client already in the platform is used as it is, so after a reload no second one is made.
    if (!http && !url.empty()) {
        http = std::make_shared<CurlHttpClient>();
        platform.http = http;  // kept by the platform: a reload goes on with the same worker
    }
    const std::string tokenPath = platform.dataDir + "/CloudSession";
    // Taken before the offline client fills `http`, which is never null afterwards. Without a
    // service the API gets an empty token path and neither handler is initialized.
    const bool available = static_cast<bool>(http);
    if (!http) http = std::make_shared<OfflineHttpClient>();
    api_ = std::make_unique<CloudApi>(http, url, available ? tokenPath : std::string());
    // Both handlers are given a reference to the API, so it has to exist first.
    loginHandler = std::make_unique<LoginHandler>(*this, *api_, game_);
    databaseHandler = std::make_unique<DatabaseHandler>(*this, *api_, game_);
    // The step and the hooks below capture `this`, so the destructor has to take them all back.
    frameStep_ = scheduler_.AddFrameStep([this](double) { api_->Pump(); });

    game_._referralData = &referralRecord_;
    // A kept sign-in still being checked counts: the owner's payment waits for the answer.
    game_.hooks.isSignedIn = [this] { return IsDeviceAuthentication || SessionCheckPending(); };
    game_.hooks.checkRedeemedReferrals = [this] { OnSomeomeRedemedCode(); };

    // Set before InitializeFirebase runs below, so the callback is in place whatever that call
    // starts. The flag is cleared before paying, so one postponed request leads to one payment
    // call.
    loginHandler->onSessionChecked = [this] {
        if (!payAfterSessionCheck_) return;
        payAfterSessionCheck_ = false;
        if (IsDeviceAuthentication) databaseHandler->FunctionToAwardRedemedCode(UserID);
    };
    if (available) {
        dependencyStatus = "Available";
        loginHandler->InitializeFirebase();
        databaseHandler->InitializeFirebase();
    } else {
        Log::InfoF("Could not resolve all cloud dependencies: {}", dependencyStatus);
    }
}

FireBaseHandler::~FireBaseHandler() {
    if (frameStep_) scheduler_.RemoveFrameStep(frameStep_);
    // Cleared only while it still points at this gateway's record; a pointer set by someone else
    // is left alone.
    if (game_._referralData == &referralRecord_) game_._referralData = nullptr;
    game_.hooks.isSignedIn = {};
    game_.hooks.checkRedeemedReferrals = {};
    // The handlers go before the API they send through.
    loginHandler.reset();
    databaseHandler.reset();
    api_.reset();
}

bool FireBaseHandler::SessionCheckPending() const {
    // The handler is null until the constructor makes it and again once the destructor resets it;
    // no check counts as pending then.
    return loginHandler && loginHandler->SessionCheckPending();
}

void FireBaseHandler::LoginFunction(const std::string& email, const std::string& password) {
    StartLoading();
    loginHandler->SigninWithEmailAsync(email, password);
}

void FireBaseHandler::RegistrationFunction(const std::string& email, const std::string& password) {
    StartLoading();
    loginHandler->CreateUserWithEmailAsync(email, password);
}

void FireBaseHandler::ChangePassword(const std::string& oldPwd, const std::string& newPwd) {
    StartLoading();
    loginHandler->ReturnUserPassword(oldPwd, newPwd);
}

void FireBaseHandler::SendForgotPasswordMail(const std::string& email) {
    StartLoading();
    loginHandler->FunctionToSendResetPwdMail(email);
}

void FireBaseHandler::SignOutFunction() {
    // The database calls read UserID and UserEmail when they are made, so from here on they no
    // longer get the old account.
    UserID.clear();
    UserEmail.clear();
    loginHandler->SignOut();
}

void FireBaseHandler::OnSucessFunction() {
    // Listeners run first, while the loading is still on.
    OnSuccess.Raise();
    Shell::Current().EndNetworkLoading();
}

void FireBaseHandler::OnFailFunction(const std::string& Errors) {
    OnFail.Raise(Errors);
    Shell::Current().EndNetworkLoading();
}

void FireBaseHandler::OnDatabaseSaveDataFunction() {
    databaseHandler->SaveValueToFireBase(UserID, UserEmail);
}

void FireBaseHandler::OnDatabaseRecieveDataFunction() { databaseHandler->FetchValueFromFireBase(UserID); }

void FireBaseHandler::OnDatabaseUpdateUserDataFunction() { databaseHandler->UpdateFireBaseUserData(UserID); }

void FireBaseHandler::OnReferralCodeCheckForReward(const std::string& code) {
    databaseHandler->CheckTheReferralCode(code);
}

void FireBaseHandler::OnSomeomeRedemedCode() {
    // Several calls during the check collapse into one flag. If the check ends signed in,
    // onSessionChecked makes the payment call once; if not, the request is dropped.
    if (SessionCheckPending()) {
        payAfterSessionCheck_ = true;
        return;
    }
    if (IsDeviceAuthentication) databaseHandler->FunctionToAwardRedemedCode(UserID);
}

void FireBaseHandler::UpdateReferalCodeData() {
    // The two calls follow each other directly, and the outcome of the first is not looked at
    // before the second.
    databaseHandler->FunctionToUpdateReferalCodeData(UserID);
    databaseHandler->UpdateFireBaseUserData(UserID);
}

}  // namespace ringcraft
