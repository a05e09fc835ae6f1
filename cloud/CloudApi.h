// The service's requests and answers, free of HTTP: accounts, sessions, the JSON tree and referral codes.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Crypto.h"
#include "JsonTree.h"
#include "Mailer.h"
#include "RateLimiter.h"
#include "Store.h"
#include "persistence/Json.h"

namespace ringcraft::cloud {

struct CloudConfig {
    std::function<int64_t()> now;  // Unix seconds; the wall clock when empty
    std::string tokenKey;          // 32 bytes for the keyed token hashes; never built in
    // argon2id's passes and memory for new hashes: 2 passes over 19 MiB, one of the settings OWASP's password
    // storage guidance lists as equivalent (about a third of the time of 64 MiB, which earlier versions used
    // and which still verify).
    uint64_t argonOps = 2;
    size_t argonMem = size_t{19} << 20;
    int maxConcurrentHashes = 4;
    std::chrono::milliseconds hashWait{10000};
    // Every limit is kept in the database, so that all instances of the service count against the same one.
    RateRule signInPerAccount{10, 2};   // taken only by attempts from addresses with recent failures
    RateRule signInPerAddress{60, 30};  // sign-ins, re-authentications and registrations
    RateRule resetPerAccount{3, 0.2};   // reset mails per account and address
    RateRule resetPerAddress{20, 5};
    // Reset mails per account from any address, so that many addresses cannot flood one inbox; an address
    // the account signed in from with its password within `knownAddressSeconds` is not held by it.
    RateRule resetPerAccountWide{5, 0.1};  // 5 at once, then one each 10 minutes
    int64_t knownAddressSeconds = int64_t{30} * 24 * 3600;
    RateRule codeReads{30, 10};  // per account
    RateRule codeClaims{25, 5};
    RateRule redeemTries{10, 2};
    int64_t failureWindowSeconds = 900;     // failures are forgotten after this without a new one
    int suspectFailures = 3;                // an address with this many recent failures is a suspect
    int slowDownAfter = 3;                  // failures of one address on one account before the waits begin
    int refuseAfter = 20;                   // ... and before that address is refused for that account
    int64_t quotaBytes = int64_t{2} << 20;  // a player's tree, all of it (a real save is about 200 KB)
    bool mailInBackground = false;  // reset mails sent by a thread of their own (the answer never waits)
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
    std::string address;  // the caller's address for rate limits
};

struct ApiReply {
    int status = 200;
    Json body;           // null: no body (204)
    int retryAfter = 0;  // seconds, for a 429
};

struct ApiError {
    int status;
    std::string code;
    std::string message;
    int retryAfter = 0;
};

class CloudApi {
  public:
    CloudApi(CloudConfig config, Store& store, Mailer& mailer);
    ~CloudApi();
    ApiReply Handle(const ApiRequest& req);
    // The error body for a status the HTTP layer produced itself (413, 404, ...).
    static Json ErrorBody(int status);
    static Json ErrorBodyFor(const std::string& code);
    // Password hashes and checks asked for since start: what a request cost in the expensive currency.
    uint64_t PasswordWork() const { return passwords_.Asked(); }

  private:
    struct Caller {
        Session session;
        std::string email;
    };

    ApiReply Route(const ApiRequest& req);
    int64_t Now() const;
    Json Body(const ApiRequest& req) const;
    Caller Authenticate(const ApiRequest& req);
    // The keyed hash of the request's bearer token; 401 for a header that cannot hold one.
    std::string TokenHashOf(const ApiRequest& req) const;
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
    // PUT users/{uid}: the game's full save, checked, authenticated and written in two round trips.
    ApiReply SaveWholeNode(const ApiRequest& req, const std::string& uid);
    ApiReply CreateCode(const ApiRequest& req);
    ApiReply Redeem(const ApiRequest& req, const std::string& code);
    ApiReply ClaimReward(const ApiRequest& req);

    std::string HashPassword(const std::string& password);
    // The limits in front of a password check (sign-in, re-authentication) for `email` from `address`; throws
    // 429 with the wait, else answers the attempt's rank for the hashers.
    int PasswordGate(const std::string& email, const std::string& address);
    // Checks a sign-in's password and records the outcome.
    void CheckPassword(const std::string& stored, const std::string& password, const std::string& email,
                       const std::string& address, int rank);
    // After a correct password: a hash made with earlier limits is made again with the present ones.
    void Rehash(const Account& account, const std::string& password);
    // Takes one attempt from the bucket `key` under `rule`; throws 429 when it is empty.
    void Limit(const RateRule& rule, const std::string& key, int64_t now);
    bool Allow(StoreTx& tx, const RateRule& rule, const std::string& key, int64_t now);
    void CheckQuota(StoreTx& tx, const std::string& uid);
    void SendReset(const std::string& email, int64_t now);
    void MailLoop();

    CloudConfig config_;
    Store& store_;
    Mailer& mailer_;
    TokenHasher tokens_;
    PasswordHasher passwords_;
    std::mutex mailMutex_;
    std::condition_variable mailWake_;
    std::deque<std::pair<std::string, int64_t>> mailQueue_;  // e-mail addresses asking for a reset
    bool mailStop_ = false;
    std::thread mailThread_;
};

// Checks shared by the account operations.
std::string NormaliseEmail(const Json& body, const char* field = "email");     // throws ApiError
void CheckNewPassword(const Json& body, const char* field, std::string* out);  // throws ApiError
ApiError Fail(int status, const std::string& code);  // with the code's standard message
void RefuseBadBody(BodyError error);                 // throws the ApiError of a body that failed its check

}  // namespace ringcraft::cloud
