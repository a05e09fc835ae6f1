// The service's routing, error answers and account operations (sign-up, sign-in, sessions, passwords,
// resets).
#include "CloudApi.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>

#include "JsonTree.h"

namespace ringcraft::cloud {
namespace {

// Answers the account service's requests: Handle calls Route, Route picks an operation by path and
// method, and failures thrown as ApiError come back to Handle, which turns them into JSON replies.
// An operation parses its input, spends rate allowance, then works in short store transactions,
// with the slow password hashing kept outside them. Password checks come in a fixed order:
// PasswordGate counts the attempt and yields a rank, then CheckPassword verifies and clears or
// adds failures. Sessions and reset codes reach the store only as keyed hashes, while the raw
// token goes to the client and the raw code into the mail. Request threads and the optional mail
// thread share one queue guarded by mailMutex_.
struct Known {
    const char* code;
    const char* message;
};

// Codes passed to Fail or ErrorJson need an entry here, or the client sees the internal-error text
// beside them. The weak-password text repeats the minimum of 6 that CheckNewPassword enforces, so
// the two change together.
const Known kMessages[] = {
    {"missing-email", "An email address must be provided."},
    {"invalid-email", "The email address is badly formatted."},
    {"weak-password", "The password must be 6 characters long or more."},
    {"email-in-use", "The email address is already in use by another account."},
    {"wrong-password", "The password is invalid or the user does not have a password."},
    {"user-not-found",
     "There is no user record corresponding to this identifier. The user may have been deleted."},
    {"too-many-requests", "Too many attempts. Try again later."},
    {"invalid-token", "The sign-in is no longer valid. Sign in again."},
    {"requires-recent-login", "This operation requires a recent sign-in."},
    {"invalid-argument", "The request is missing a field or a field has the wrong type."},
    {"invalid-reset-code", "The password reset code is invalid or has expired."},
    {"invalid-path", "The path is invalid."},
    {"permission-denied", "Permission denied."},
    {"malformed-json", "The request body is not valid JSON."},
    {"too-deep", "The value is nested too deeply."},
    {"not-a-number", "The value at the path is not a whole number."},
    {"out-of-range", "The number is out of range."},
    {"code-taken", "The referral code is already taken."},
    {"invalid-code", "The referral code is invalid."},
    {"code-not-found", "The referral code does not exist."},
    {"own-code", "An account cannot redeem its own referral code."},
    {"already-redeemed", "This account has already redeemed a referral code."},
    {"too-large", "The request body is too large."},
    {"not-found", "There is no such operation."},
    {"unavailable", "The service is busy. Try again later."},
    {"has-code", "This account already has a referral code."},
    {"quota-exceeded", "The account's cloud storage is full."},
    {"bad-request", "The request is malformed."},
    {"header-too-large", "A request header is too long."},
    {"uri-too-long", "The request path is too long."},
    {"unsupported-encoding", "The request body must not be compressed."},
    {"unsupported-media-type", "The request body must be sent as application/json."},
    {"length-required", "The request body must be sent with a Content-Length."},
    {"internal", "An internal error has occurred."},
};

// An unknown code falls back to the internal-error text, but ErrorJson still sends the code itself
// unchanged.
const char* MessageOf(const std::string& code) {
    for (const auto& k : kMessages) {
        if (code == k.code) return k.message;
    }
    return "An internal error has occurred.";
}

// Builds the same two-field shape that Handle builds from a caught ApiError, so clients parse one
// format for every error.
Json ErrorJson(const std::string& code) {
    Json j = Json::object();
    j["error"] = code;
    j["message"] = MessageOf(code);
    return j;
}

// The cast matters: std::isalnum is undefined for negative values, which bytes above 127 become
// where char is signed.
bool LocalChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("._%+-", c); }
bool DomainChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// A plain address: local part of [A-Za-z0-9._%+-], a domain of dot-separated labels. Quotes, blanks and other
// punctuation are refused outright rather than carried into mail headers and the store.
bool ValidEmail(const std::string& e) {
    if (e.size() > 254) return false;
    size_t at = e.find('@');
    if (at == std::string::npos || at == 0 || at > 64 || e.find('@', at + 1) != std::string::npos)
        return false;
    std::string local = e.substr(0, at), domain = e.substr(at + 1);
    if (!std::all_of(local.begin(), local.end(), LocalChar)) return false;
    if (domain.empty() || !std::all_of(domain.begin(), domain.end(), DomainChar)) return false;
    if (domain.find('.') == std::string::npos || domain.front() == '.' || domain.back() == '.' ||
        domain.find("..") != std::string::npos || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string::npos) {
        return false;
    }
    return true;
}

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. An "é" is the
// bytes C3 A9: C3 is counted, A9 masks to 80 and is skipped, so the result is 1 and not 2.
size_t CodePoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A missing field and an explicit null both read as an empty string, and another type is a 400.
// Callers that need a value must therefore test for empty themselves.
std::string OptionalString(const Json& body, const char* field) {
    auto it = body.find(field);
    if (it == body.end() || it->is_null()) return "";
    if (!it->is_string()) throw Fail(400, "invalid-argument");
    return it->get<std::string>();
}

Json AccountJson(const std::string& uid, const std::string& email) {
    Json j = Json::object();
    j["uid"] = uid;
    j["email"] = email;
    return j;
}

}  // namespace

// Returns the error instead of throwing it, so that a caller such as Limit can set retryAfter
// before the throw.
ApiError Fail(int status, const std::string& code) { return ApiError{status, code, MessageOf(code)}; }

std::string NormaliseEmail(const Json& body, const char* field) {
    std::string email = OptionalString(body, field);
    if (email.empty()) throw Fail(400, "missing-email");
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!ValidEmail(email)) throw Fail(400, "invalid-email");
    return email;
}

// Length is measured in characters and not bytes, so six accented letters pass. A missing field
// arrives as an empty string and is reported as weak-password.
void CheckNewPassword(const Json& body, const char* field, std::string* out) {
    *out = OptionalString(body, field);
    if (CodePoints(*out) < 6) throw Fail(400, "weak-password");
}

// Serves errors known only by HTTP status. A status without a case here is answered as internal,
// so a new one needs both a case and a message in kMessages.
Json CloudApi::ErrorBody(int status) {
    switch (status) {
        case 413:
            return ErrorJson("too-large");
        case 404:
            return ErrorJson("not-found");
        // The HTTP layer's own 400 is a broken request (its line or headers), never a JSON body.
        case 400:
            return ErrorJson("bad-request");
        case 411:
            return ErrorJson("length-required");
        case 414:
            return ErrorJson("uri-too-long");
        case 415:
            return ErrorJson("unsupported-media-type");
        case 431:
            return ErrorJson("header-too-large");
        case 503:
            return ErrorJson("unavailable");
        default:
            return ErrorJson("internal");
    }
}

Json CloudApi::ErrorBodyFor(const std::string& code) { return ErrorJson(code); }

// tokens_ and passwords_ read from config_, because the config parameter has already been moved
// from. Members are initialised in declaration order, so config_ must stay declared ahead of them.
CloudApi::CloudApi(CloudConfig config, Store& store, Mailer& mailer)
    : config_(std::move(config)),
      store_(store),
      mailer_(mailer),
      tokens_(config_.tokenKey),
      passwords_(config_.argonOps, config_.argonMem, config_.maxConcurrentHashes, config_.hashWait) {
    // Started in the body, once every member is built, because MailLoop uses the mutex, the queue
    // and the store at once.
    if (config_.mailInBackground) mailThread_ = std::thread([this] { MailLoop(); });
}

// MailLoop leaves only when its queue is empty, so destruction waits until the mails still queued
// have been tried. The store and the mailer are held by reference and must outlive this object.
CloudApi::~CloudApi() {
    {
        // The flag is set under the mutex so that the change cannot fall between MailLoop's test
        // of its condition and its going to sleep, which would lose the wake-up and hang the join.
        std::lock_guard lock(mailMutex_);
        mailStop_ = true;
    }
    mailWake_.notify_all();
    if (mailThread_.joinable()) mailThread_.join();
}

// Time in whole seconds. The config hook replaces the clock for every expiry and limit computed
// here.
int64_t CloudApi::Now() const {
    return config_.now ? config_.now() : static_cast<int64_t>(std::time(nullptr));
}

// The one place where exceptions become replies. Details of store and unexpected failures go to
// the log alone, and the client gets a general code: 503 when the store calls the failure
// transient, 500 otherwise.
ApiReply CloudApi::Handle(const ApiRequest& req) {
    try {
        return Route(req);
    } catch (const ApiError& e) {
        Json body = Json::object();
        body["error"] = e.code;
        body["message"] = e.message;
        return ApiReply{e.status, std::move(body), e.retryAfter};
    } catch (const StoreError& e) {
        if (config_.log) config_.log(std::string("store failure: ") + e.what());
        return ApiReply{e.transient ? 503 : 500, ErrorJson(e.transient ? "unavailable" : "internal")};
    } catch (const std::exception& e) {
        if (config_.log) config_.log(std::string("unexpected failure: ") + e.what());
        return ApiReply{500, ErrorJson("internal")};
    }
}

// Fixed paths are compared whole, then come the two patterns with a variable part. A known fixed
// path with the wrong method falls through to 404, while under /v1/db the method is left to Tree.
ApiReply CloudApi::Route(const ApiRequest& req) {
    const std::string& p = req.path;
    const std::string& m = req.method;
    if (p == "/v1/accounts" && m == "POST") return CreateAccount(req);
    if (p == "/v1/sessions" && m == "POST") return SignIn(req);
    if (p == "/v1/session" && m == "GET") return GetSession(req);
    if (p == "/v1/session" && m == "DELETE") return SignOut(req);
    if (p == "/v1/session/reauth" && m == "POST") return Reauth(req);
    if (p == "/v1/account/password" && m == "PUT") return ChangePassword(req);
    if (p == "/v1/account/profile" && m == "PATCH") return UpdateProfile(req);
    if (p == "/v1/password-resets" && m == "POST") return RequestReset(req);
    if (p == "/v1/password-resets/confirm" && m == "POST") return ConfirmReset(req);
    if (p == "/v1/referral-codes" && m == "POST") return CreateCode(req);
    if (p == "/v1/referral-rewards" && m == "POST") return ClaimReward(req);
    const std::string codes = "/v1/referral-codes/", redeem = "/redeem";
    // Cuts the code out from between prefix and suffix. For "/v1/referral-codes/ABC/redeem" the
    // lengths are 19, 3 and 7, so the cut takes 3 characters from position 19. The strict
    // comparison sends an empty code, 26 characters in total, on to 404.
    if (m == "POST" && p.rfind(codes, 0) == 0 && p.size() > codes.size() + redeem.size() &&
        p.compare(p.size() - redeem.size(), redeem.size(), redeem) == 0) {
        return Redeem(req, p.substr(codes.size(), p.size() - codes.size() - redeem.size()));
    }
    const std::string db = "/v1/db/";
    // The prefix ends in a slash, so "/v1/dbx" does not match, and the bare "/v1/db" needs the
    // separate test below to reach the root.
    if (p.rfind(db, 0) == 0) return Tree(req, p.substr(db.size()));
    if (p == "/v1/db" || p == "/v1/db/") return Tree(req, "");
    throw Fail(404, "not-found");
}

// Turns a parse result into the matching 400. It returns only for None, so Body never hands on a
// value that failed to parse.
void RefuseBadBody(BodyError error) {
    switch (error) {
        case BodyError::None:
            return;
        case BodyError::TooDeep:
            throw Fail(400, "too-deep");
        case BodyError::NulCharacter:
            throw Fail(400, "invalid-argument");
        case BodyError::Malformed:
            throw Fail(400, "malformed-json");
    }
}

// Accepts any kind of JSON value, so each operation checks is_object before it reads fields.
Json CloudApi::Body(const ApiRequest& req) const {
    Json body;
    RefuseBadBody(ParseBody(req.body, body));
    return body;
}

// The header must start with exactly "Bearer ", capital and blank included. The length is capped
// before hashing, so an oversized header costs no hash, and only the hash leaves this method.
std::string CloudApi::TokenHashOf(const ApiRequest& req) const {
    const std::string prefix = "Bearer ";
    if (req.authorization.rfind(prefix, 0) != 0) throw Fail(401, "invalid-token");
    std::string token = req.authorization.substr(prefix.size());
    if (token.empty() || token.size() > 256) throw Fail(401, "invalid-token");
    return tokens_.Hash(token);
}

// Decides inside the read and writes afterwards in separate transactions, carrying the outcome out
// in locals. An expired session is deleted and then answered just like an unknown token. The
// Caller returned holds the session as it was read, before any touch.
CloudApi::Caller CloudApi::Authenticate(const ApiRequest& req) {
    std::string hash = TokenHashOf(req);
    int64_t now = Now();
    std::optional<Caller> caller;
    bool expired = false, stale = false;
    store_.Read([&](StoreTx& tx) {
        auto s = tx.SessionWithEmail(hash);
        if (!s) return;
        // A session idle for exactly the limit still counts, and one second more ends it.
        if (now - s->first.lastUsed > config_.sessionIdleSeconds) {
            expired = true;
            return;
        }
        // The stored time can lag real use by up to an hour: a session touched at 10:00 and used
        // again at 10:59 is still recorded as 10:00, and its idle time runs from there.
        stale = now - s->first.lastUsed >= 3600;
        caller = Caller{s->first, s->second};
    });
    if (expired) store_.Write([&](StoreTx& tx) { tx.DeleteSession(hash); });
    if (!caller) throw Fail(401, "invalid-token");
    // Last use is kept to the hour: enough for the idle limit without a write on every request.
    if (stale) store_.Write([&](StoreTx& tx) { tx.TouchSession(hash, now); });
    return *caller;
}

// Only builds the record: the caller must insert it, or the token will not work. The raw token
// leaves through the out parameter, and the session keeps its hash. Without recent, the limit is
// 0, which ChangePassword refuses at any current time.
Session CloudApi::NewSession(const std::string& uid, bool recent, std::string* token) {
    *token = RandomToken();
    int64_t now = Now();
    return Session{tokens_.Hash(*token), uid, now, now, recent ? now + config_.recentSeconds : 0};
}

// An empty result means no hasher came free in time, which the client sees as a 503 it can retry.
std::string CloudApi::HashPassword(const std::string& password) {
    auto hash = passwords_.Hash(password);
    if (!hash) throw Fail(503, "unavailable");
    return *hash;
}

// Works inside the caller's transaction, so that PasswordGate can combine it with its other
// counts.
bool CloudApi::Allow(StoreTx& tx, const RateRule& rule, const std::string& key, int64_t now) {
    if (rule.Off()) return true;
    const auto burst = static_cast<int64_t>(std::llround(rule.burst * 1000));
    // Rates are passed on as whole thousandths, so 0.5 a minute becomes 500. The floor of 1 keeps
    // a tiny rate from rounding to 0 and never refilling.
    const auto perMinute = std::max<int64_t>(1, static_cast<int64_t>(std::llround(rule.perMinute * 1000)));
    return tx.TakeToken(key, burst, perMinute, now);
}

// Spends the allowance in a transaction of its own, so it stays spent even if the operation fails
// later. The throw waits until Write has returned.
void CloudApi::Limit(const RateRule& rule, const std::string& key, int64_t now) {
    if (rule.Off()) return;
    bool ok = false;
    store_.Write([&](StoreTx& tx) { ok = Allow(tx, rule, key, now); });
    if (!ok) {
        ApiError e = Fail(429, "too-many-requests");
        // The time one attempt takes to come back: 10 a minute gives 6 seconds, 0.5 gives 120. The
        // floor of 0.01 avoids a division by zero and caps the answer at 6000 seconds.
        e.retryAfter = static_cast<int>(std::ceil(60.0 / std::max(rule.perMinute, 0.01)));
        throw e;
    }
}

namespace {

std::string AddressKey(const std::string& address) { return "addr:" + address; }
// ValidEmail refuses the bar character, so the first one always marks where the email ends and two
// different pairs cannot share a key.
std::string PairKey(const std::string& email, const std::string& address) {
    return "pair:" + email + "|" + address;
}

}  // namespace

// Must run before CheckPassword. It admits the attempt by returning its rank or throws a 429 with
// the wait. The tests and the count share one write transaction, and a refused attempt leaves
// before AddFailure, so being refused does not lengthen the block.
int CloudApi::PasswordGate(const std::string& email, const std::string& address) {
    // Guessing costs the guesser: the counts are kept per address and per account-and-address, so wrong
    // passwords from one address never hold up the owner at his own. An address with failures first waits
    // longer and longer between attempts on that account, then is refused for it; only an address that has
    // failed recently shares the account's own bucket, so a correct password from a clean address always gets
    // through.
    const int64_t now = Now();
    const int64_t window = config_.failureWindowSeconds;
    int wait = 0, rank = 0;
    store_.Write([&](StoreTx& tx) {
        if (!Allow(tx, config_.signInPerAddress, AddressKey(address), now)) {
            wait = static_cast<int>(std::ceil(60.0 / std::max(config_.signInPerAddress.perMinute, 0.01)));
            return;
        }
        auto [fromAddress, addressLast] = tx.Failures(AddressKey(address));
        // Counts older than the window are read as zero here, so correctness does not depend on
        // the occasional purge in SignIn.
        if (now - addressLast > window) fromAddress = 0;
        auto [pair, pairLast] = tx.LockFailures(PairKey(email, address));
        if (now - pairLast > window) pair = 0;
        if (pair >= config_.refuseAfter) {
            // The extra second is needed because a count lapses only when its age exceeds the
            // window. With a window of 900 and a last failure 100 seconds ago, the wait is 801,
            // which brings the age to 901.
            wait = static_cast<int>(std::max<int64_t>(1, window - (now - pairLast) + 1));
            return;
        }
        if (pair >= config_.slowDownAfter) {
            // The gap doubles with each failure up to 300 seconds. With slowDownAfter at 3, three
            // failures give 1 second, eight give 32, and twelve would give 512 but are held to
            // 300. Capping the shift at 20 keeps a large count from shifting past the width of the
            // integer.
            int64_t gap =
                std::min<int64_t>(int64_t{1} << std::min<int64_t>(pair - config_.slowDownAfter, 20), 300);
            if (now - pairLast < gap) {
                wait = static_cast<int>(gap - (now - pairLast));
                return;
            }
        }
        // The order of the two conditions matters: the account's shared bucket is drawn on only
        // when the address is already suspect.
        if (fromAddress >= config_.suspectFailures &&
            !Allow(tx, config_.signInPerAccount, "mail:" + email, now)) {
            wait = static_cast<int>(std::ceil(60.0 / std::max(config_.signInPerAccount.perMinute, 0.01)));
            return;
        }
        // The rank orders the wait for a hasher only: an account under attack and a guessing address go last.
        auto [account, accountLast] = tx.Failures("mail:" + email);
        if (now - accountLast > window) account = 0;
        // Failures of the pair, the address and the account are summed before this attempt is
        // counted: 2, 5 and 40 give rank 47. The cap keeps the sum within an int.
        rank = static_cast<int>(std::min<int64_t>(pair + fromAddress + account, 1 << 20));
        // Counted before the check, so that attempts sent at once all see each other; a match clears it.
        tx.AddFailure(PairKey(email, address), now, window);
    });
    // A wait of 0 means admitted; the refusals above set at least 1.
    if (wait > 0) {
        ApiError e = Fail(429, "too-many-requests");
        e.retryAfter = wait;
        throw e;
    }
    return rank;
}

// Returns only on a match. Expects PasswordGate to have counted the attempt against the pair
// already, which is why a mismatch adds only to the address and the account. When the hashers are
// busy nothing is cleared, so the gate's count stands.
void CloudApi::CheckPassword(const std::string& stored, const std::string& password, const std::string& email,
                             const std::string& address, int rank) {
    // The rank only orders the wait for a hasher: the answers stay as they are.
    const int64_t now = Now();
    switch (passwords_.Verify(stored, password, rank)) {
        case Verdict::Match:
            // The address keeps its record: signing in to one's own account must not clear a spray's trail.
            store_.Write([&](StoreTx& tx) {
                // Clearing the pair also takes back the count PasswordGate added for this very
                // attempt. The address noted here is what later exempts the owner from the
                // account-wide limit in RequestReset.
                tx.ClearFailures(PairKey(email, address));
                tx.ClearFailures("mail:" + email);
                tx.NoteKnownAddress(email, address, now);
            });
            return;
        case Verdict::Busy:
            throw Fail(503, "unavailable");
        case Verdict::Mismatch:
            store_.Write([&](StoreTx& tx) {
                tx.AddFailure(AddressKey(address), now, config_.failureWindowSeconds);
                tx.AddFailure("mail:" + email, now, config_.failureWindowSeconds);
            });
            throw Fail(401, "wrong-password");
    }
}

// Call only after CheckPassword has accepted the password, because whatever is passed in becomes
// the stored hash. Sign-in and reauthentication are the moments when the plain password is at hand
// to do this.
void CloudApi::Rehash(const Account& account, const std::string& password) {
    if (!passwords_.NeedsRehash(account.passwordHash)) return;
    // Best effort: when every hasher is busy the old hash stays, and the next sign-in tries again.
    auto hash = passwords_.Hash(password);
    if (!hash) return;
    store_.Write([&](StoreTx& tx) { tx.ReplacePasswordHash(account.uid, account.passwordHash, *hash); });
}

// Cheap checks come first and the costly hash last before the write. Signing up also signs in: the
// account and its first session go in together, and the token is returned only if the account was
// inserted.
ApiReply CloudApi::CreateAccount(const ApiRequest& req) {
    Json body = Body(req);
    if (!body.is_object()) throw Fail(400, "invalid-argument");
    std::string email = NormaliseEmail(body);
    std::string password;
    CheckNewPassword(body, "password", &password);
    std::string name = OptionalString(body, "displayName");
    // This limit is in bytes, so accented letters use up more than one each.
    if (name.size() > 256) throw Fail(400, "invalid-argument");
    // Uses the same rule and key as PasswordGate, so sign-ups and password attempts from one
    // address draw on a single allowance.
    Limit(config_.signInPerAddress, AddressKey(req.address), Now());
    bool taken = false;
    // An early look that saves hashing for an address already in use. It does not settle the
    // matter, since another sign-up can land while this one hashes, so InsertAccount decides again
    // inside the write.
    store_.Read([&](StoreTx& tx) { taken = tx.AccountByEmail(email).has_value(); });
    if (taken) throw Fail(409, "email-in-use");
    Account account{RandomId(28), email, HashPassword(password), name, Now()};
    std::string token;
    Session session = NewSession(account.uid, true, &token);
    store_.Write([&](StoreTx& tx) {
        taken = !tx.InsertAccount(account);
        if (taken) return;
        tx.InsertSession(session);
        tx.NoteKnownAddress(email, req.address, account.createdAt);
    });
    if (taken) throw Fail(409, "email-in-use");
    Json out = AccountJson(account.uid, email);
    out["token"] = token;
    return ApiReply{201, std::move(out)};
}

// A missing password is passed on as an empty string and fails like any wrong one, so it is
// counted too.
ApiReply CloudApi::SignIn(const ApiRequest& req) {
    Json body = Body(req);
    if (!body.is_object()) throw Fail(400, "invalid-argument");
    std::string email = NormaliseEmail(body);
    std::string password = OptionalString(body, "password");
    int64_t now = Now();
    // The limits come before any lookup or hashing, so a storm costs the service next to nothing, and an
    // unknown address counts as a failure of the asking address: listing accounts goes no faster than
    // guessing.
    int rank = PasswordGate(email, req.address);
    std::optional<Account> account;
    store_.Read([&](StoreTx& tx) { account = tx.AccountByEmail(email); });
    // The pair count from PasswordGate also stays, so repeated tries at an unknown email slow down
    // just as for a real account.
    if (!account) {
        store_.Write(
            [&](StoreTx& tx) { tx.AddFailure(AddressKey(req.address), now, config_.failureWindowSeconds); });
        throw Fail(404, "user-not-found");
    }
    CheckPassword(account->passwordHash, password, email, req.address, rank);
    Rehash(*account, password);
    std::string token;
    Session session = NewSession(account->uid, true, &token);
    store_.Write([&](StoreTx& tx) {
        tx.InsertSession(session);
        // Now and then sweep sessions idle past their limit, which nobody comes back to end, and old counts.
        if (randombytes_uniform(128) == 0) {
            tx.PurgeBefore(now - config_.sessionIdleSeconds, now);
            tx.PurgeLimits(now, config_.failureWindowSeconds);
            tx.PurgeKnownAddresses(now - config_.knownAddressSeconds);
        }
    });
    Json out = AccountJson(account->uid, account->email);
    out["token"] = token;
    return ApiReply{200, std::move(out)};
}

ApiReply CloudApi::GetSession(const ApiRequest& req) {
    Caller caller = Authenticate(req);
    return ApiReply{200, AccountJson(caller.session.uid, caller.email)};
}

// Ends only the session that made the call; the account's other sessions go on.
ApiReply CloudApi::SignOut(const ApiRequest& req) {
    Caller caller = Authenticate(req);
    store_.Write([&](StoreTx& tx) { tx.DeleteSession(caller.session.tokenHash); });
    return ApiReply{204, nullptr};
}

// Proves the password again without issuing a new token: the same session gets a later
// recentUntil. It passes through the same gate and counters as SignIn, so switching between the
// two gains no extra attempts.
ApiReply CloudApi::Reauth(const ApiRequest& req) {
    Caller caller = Authenticate(req);
    Json body = Body(req);
    if (!body.is_object()) throw Fail(400, "invalid-argument");
    std::string password = OptionalString(body, "password");
    // Taken before the password check, so any wait for a hasher comes out of the recent period.
    int64_t now = Now();
    int rank = PasswordGate(caller.email, req.address);
    std::optional<Account> account;
    store_.Read([&](StoreTx& tx) { account = tx.AccountByUid(caller.session.uid); });
    // The account can vanish between Authenticate and this read, and then the session is treated
    // as invalid.
    if (!account) throw Fail(401, "invalid-token");
    CheckPassword(account->passwordHash, password, caller.email, req.address, rank);
    Rehash(*account, password);
    store_.Write(
        [&](StoreTx& tx) { tx.SetRecentUntil(caller.session.tokenHash, now + config_.recentSeconds); });
    return ApiReply{200, Json::object()};
}

// The old password is not asked for; the recent sign-in stands in for it, and a recentUntil equal
// to the present second already counts as over.
ApiReply CloudApi::ChangePassword(const ApiRequest& req) {
    Caller caller = Authenticate(req);
    if (caller.session.recentUntil <= Now()) throw Fail(403, "requires-recent-login");
    Json body = Body(req);
    if (!body.is_object()) throw Fail(400, "invalid-argument");
    std::string password;
    CheckNewPassword(body, "newPassword", &password);
    std::string hash = HashPassword(password);
    std::string token;
    Session fresh = NewSession(caller.session.uid, false, &token);
    // Carries the old limit over instead of starting a new one, because no password was proven
    // here. If the period ends at 1000 and the change comes at 900, the new session still ends it
    // at 1000.
    fresh.recentUntil = caller.session.recentUntil;
    store_.Write([&](StoreTx& tx) {
        tx.SetPasswordHash(caller.session.uid, hash);
        // Must come before InsertSession, or the fresh session would be deleted with the rest.
        // Every other device is signed out, and outstanding reset codes die with the old password.
        tx.DeleteSessionsOf(caller.session.uid);
        tx.DeleteResetsOf(caller.session.uid);
        tx.InsertSession(fresh);
    });
    Json out = Json::object();
    out["token"] = token;
    return ApiReply{200, std::move(out)};
}

// Unlike at sign-up, displayName must be present and a string here. An empty string is accepted
// and replaces the name.
ApiReply CloudApi::UpdateProfile(const ApiRequest& req) {
    Caller caller = Authenticate(req);
    Json body = Body(req);
    // The object test comes first, so the field lookups never run on another kind of value.
    if (!body.is_object() || !body.contains("displayName") || !body["displayName"].is_string()) {
        throw Fail(400, "invalid-argument");
    }
    std::string name = body["displayName"].get<std::string>();
    if (name.size() > 256) throw Fail(400, "invalid-argument");
    store_.Write([&](StoreTx& tx) { tx.SetDisplayName(caller.session.uid, name); });
    return ApiReply{200, Json::object()};
}

// Passes up to three limits in turn, each in its own transaction, so a refusal by a later one does
// not give back what the earlier ones took.
ApiReply CloudApi::RequestReset(const ApiRequest& req) {
    Json body = Body(req);
    if (!body.is_object()) throw Fail(400, "invalid-argument");
    std::string email = NormaliseEmail(body);
    int64_t now = Now();
    // Per address and per account-and-address: requests from elsewhere never use up the owner's own.
    Limit(config_.resetPerAddress, "reset-addr:" + req.address, now);
    Limit(config_.resetPerAccount, "reset-pair:" + email + "|" + req.address, now);
    // And per account from anywhere, so that many addresses cannot flood one inbox; the owner's own request
    // from an address he signed in from lately is not held by what the others used up. Kept by the address
    // asked for, whether or not it has an account.
    if (!config_.resetPerAccountWide.Off()) {
        bool ok = true;
        store_.Write([&](StoreTx& tx) {
            // A known address skips the account-wide bucket altogether: it neither takes from it
            // nor is held by it.
            if (!tx.KnownAddress(email, req.address, now - config_.knownAddressSeconds))
                ok = Allow(tx, config_.resetPerAccountWide, "reset-mail:" + email, now);
        });
        if (!ok) {
            ApiError e = Fail(429, "too-many-requests");
            e.retryAfter =
                static_cast<int>(std::ceil(60.0 / std::max(config_.resetPerAccountWide.perMinute, 0.01)));
            throw e;
        }
    }
    if (config_.mailInBackground) {
        // The answer never waits for the lookup or the mail, so its time tells nothing about the account.
        {
            std::lock_guard lock(mailMutex_);
            // Past 10000 waiting mails the request is dropped, yet the answer stays 202. This
            // bounds the memory used when the mailer is slow.
            if (mailQueue_.size() < 10000) mailQueue_.emplace_back(email, now);
        }
        mailWake_.notify_one();
    } else {
        // Without the mail thread the work runs within the request, so the answer waits for it and
        // a store failure reaches Handle.
        SendReset(email, now);
    }
    // The same answer whether or not the account exists.
    return ApiReply{202, Json::object()};
}

// Runs on the mail thread or within the request. The code's life counts from the time of asking
// and not of sending: with 3600 seconds, a request made at 1000 and mailed at 1600 still expires
// at 4600.
void CloudApi::SendReset(const std::string& email, int64_t now) {
    std::optional<Account> account;
    store_.Read([&](StoreTx& tx) { account = tx.AccountByEmail(email); });
    if (!account) return;
    std::string code = RandomToken();
    // Stored before the mail goes out, so the code already works when it arrives. Only its hash is
    // kept, so the same code cannot be sent again.
    store_.Write([&](StoreTx& tx) {
        tx.InsertReset(tokens_.Hash(code), account->uid, now + config_.resetCodeSeconds);
    });
    // The words "within the hour" are fixed text, while the lifetime comes from resetCodeSeconds,
    // so a change to one calls for a look at the other.
    std::string text =
        "Someone asked to reset the password of your Ringcraft account.\r\n\r\n"
        "Your reset code: " +
        code + "\r\n\r\nIt works once, within the hour. If you did not ask for this, ignore this mail.";
    if (!mailer_.Send(account->email, "Reset your Ringcraft password", text) && config_.log) {
        config_.log("reset mail not sent for account " + account->uid);
    }
}

// Holds the mutex except while waiting or sending, since RequestReset needs it to add to the
// queue.
void CloudApi::MailLoop() {
    std::unique_lock lock(mailMutex_);
    for (;;) {
        mailWake_.wait(lock, [this] { return mailStop_ || !mailQueue_.empty(); });
        // Waking with an empty queue can only mean stop. Testing the queue and not the flag lets
        // the remaining mails go out first.
        if (mailQueue_.empty()) return;
        // Copies the entry, since pop_front destroys the original.
        auto [email, at] = mailQueue_.front();
        mailQueue_.pop_front();
        lock.unlock();
        // An exception leaving the thread would end the whole process. Catching it here loses one
        // mail and lets the loop go on.
        try {
            SendReset(email, at);
        } catch (const std::exception& e) {
            if (config_.log) config_.log(std::string("reset mail failed: ") + e.what());
        }
        lock.lock();
    }
}

// Checks the code twice: a cheap read before hashing, then a deciding take inside the write. No
// session is created, so the user signs in afterwards with the new password.
ApiReply CloudApi::ConfirmReset(const ApiRequest& req) {
    Json body = Body(req);
    if (!body.is_object()) throw Fail(400, "invalid-argument");
    std::string code = OptionalString(body, "code");
    std::string password;
    CheckNewPassword(body, "newPassword", &password);
    int64_t now = Now();
    // Shares its allowance with RequestReset through the same key, so asking for codes and trying
    // them count together.
    Limit(config_.resetPerAddress, "reset-addr:" + req.address, now);
    if (code.empty() || code.size() > 256) throw Fail(400, "invalid-reset-code");
    // The code is looked up before the new password is hashed: a wrong code costs a keyed hash and a read.
    const std::string codeHash = tokens_.Hash(code);
    std::optional<std::pair<std::string, int64_t>> found;
    store_.Read([&](StoreTx& tx) { found = tx.PeekReset(codeHash); });
    // A code is over in the very second it expires. The failure goes to the address alone, as a
    // wrong code names no account.
    if (!found || found->second <= now) {
        store_.Write(
            [&](StoreTx& tx) { tx.AddFailure(AddressKey(req.address), now, config_.failureWindowSeconds); });
        throw Fail(400, "invalid-reset-code");
    }
    std::string hash = HashPassword(password);
    bool ok = false;
    store_.Write([&](StoreTx& tx) {
        // Looked up again because another request may have used the code, or its time may have
        // been replaced, while this one was hashing. Only if it still holds are the password set
        // and all sessions and other codes removed.
        auto reset = tx.TakeReset(codeHash);
        ok = reset && reset->second > now;
        if (!ok) return;
        tx.SetPasswordHash(reset->first, hash);
        tx.DeleteSessionsOf(reset->first);
        tx.DeleteResetsOf(reset->first);
    });
    if (!ok) throw Fail(400, "invalid-reset-code");
    return ApiReply{200, Json::object()};
}

}  // namespace ringcraft::cloud
