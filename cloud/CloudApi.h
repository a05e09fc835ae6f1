// The service's requests and answers, free of HTTP: accounts, sessions, the JSON tree and referral codes.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Crypto.h"
#include "Mailer.h"
#include "RateLimiter.h"
#include "Store.h"
#include "persistence/Json.h"

namespace ringcraft::cloud {

struct CloudConfig {
    std::function<int64_t()> now;  // Unix seconds; the wall clock when empty
    std::string tokenKey;          // 32 bytes for the keyed token hashes; never built in
    uint64_t argonOps = 2;                      // libsodium's INTERACTIVE limits
    size_t argonMem = size_t{64} << 20;
    int maxConcurrentHashes = 4;
    std::chrono::milliseconds hashWait{10000};
    RateRule signInPerAccount{10, 2};
    RateRule signInPerAddress{60, 30};
    RateRule resetPerAccount{3, 0.2};
    RateRule resetPerAddress{20, 5};
    int64_t sessionIdleSeconds = int64_t{90} * 24 * 3600;
    int64_t recentSeconds = 300;
    int64_t resetCodeSeconds = 3600;
    std::function<void(const std::string&)> log;  // operational messages (never secrets)
};

struct ApiRequest {
    std::string method;         // GET, POST, PUT, PATCH, DELETE
    std::string path;           // decoded, without the query
    std::string authorization;  // the Authorization header
    std::string body;
    std::string address;        // the caller's address for rate limits
};

struct ApiReply {
    int status = 200;
    Json body;  // null: no body (204)
};

struct ApiError {
    int status;
    std::string code;
    std::string message;
};

class CloudApi {
public:
    CloudApi(CloudConfig config, Store& store, Mailer& mailer);
    ApiReply Handle(const ApiRequest& req);
    // The error body for a status the HTTP layer produced itself (413, 404, ...).
    static Json ErrorBody(int status);

private:
    struct Caller {
        Session session;
        std::string email;
    };

    ApiReply Route(const ApiRequest& req);
    int64_t Now() const;
    Json Body(const ApiRequest& req) const;
    Caller Authenticate(const ApiRequest& req);
    Session NewSession(const std::string& uid, bool recent, std::string* token);

    ApiReply CreateAccount(const ApiRequest& req);
    ApiReply SignIn(const ApiRequest& req);
    ApiReply GetSession(const ApiRequest& req);
    ApiReply SignOut(const ApiRequest& req);
    ApiReply Reauth(const ApiRequest& req);
    ApiReply ChangePassword(const ApiRequest& req);
    ApiReply UpdateProfile(const ApiRequest& req);
    ApiReply RequestReset(const ApiRequest& req);
    ApiReply ConfirmReset(const ApiRequest& req);

    ApiReply Tree(const ApiRequest& req, const std::string& rest);
    ApiReply CreateCode(const ApiRequest& req);
    ApiReply Redeem(const ApiRequest& req, const std::string& code);

    std::string HashPassword(const std::string& password);
    // Checks a sign-in's password; `email` and `address` carry the attempt's recent failures to the hashers.
    void CheckPassword(const std::string& stored, const std::string& password, const std::string& email,
                       const std::string& address);

    CloudConfig config_;
    Store& store_;
    Mailer& mailer_;
    TokenHasher tokens_;
    PasswordHasher passwords_;
    RateLimiter signInAccount_, signInAddress_, resetAccount_, resetAddress_;
    FailureLog signInFailures_;  // keyed like the sign-in limits
};

// Checks shared by the account operations.
std::string NormaliseEmail(const Json& body, const char* field = "email");  // throws ApiError
void CheckNewPassword(const Json& body, const char* field, std::string* out);  // throws ApiError
ApiError Fail(int status, const std::string& code);  // with the code's standard message

}  // namespace ringcraft::cloud
