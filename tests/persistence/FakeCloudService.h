// An in-memory stand-in for the cloud service, answering the HTTP API the client speaks: accounts and
// sessions, the JSON tree with its access rules, and referral codes. Tests plug it into FakeHttpClient.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "persistence/CloudRecords.h"
#include "persistence/Json.h"
#include "platform/HttpClient.h"

namespace ringcraft::testing {

// Handle takes a request through fixed stages: the base address is cut off, the body is parsed,
// the bearer token is turned into a uid through the sessions map, and the method and path are
// compared with one route after another. Signing up, signing in and password resets come before
// the session check; the routes after it act for the uid found. Accounts, sessions and redeemers
// have containers of their own, while user data, referral codes and their counts share one JSON
// tree, which tests can also read and write directly through Node and Put, past the access rules.
class FakeCloudService {
  public:
    static constexpr const char* kBase = "http://cloud.test";

    struct Account {
        std::string uid, email, password, displayName;
    };
    std::map<std::string, Account> accounts;      // by e-mail
    std::map<std::string, std::string> sessions;  // token -> uid
    // Filled by the reauth route alone: a fresh sign-in does not count, and the mark belongs to
    // one token, so another session of the same account still has to re-authenticate.
    std::set<std::string> recentlySignedIn;       // tokens re-authenticated
    std::set<std::string> redeemers;              // uids that redeemed a code
    std::vector<std::string> resetMails;
    Json tree = Json::object();
    bool unreachable = false;
    // Counts the tokens handed out, which keeps two sessions of one account distinct.
    int issued = 0;

    // The function holds a bare pointer to this object, so the fake has to stay alive and in place
    // for as long as a client may call it.
    std::function<HttpResponse(const HttpRequest&)> Responder() {
        return [this](const HttpRequest& r) { return Handle(r); };
    }

    // The node at "a/b/c", or null when absent.
    const Json* Node(const std::string& path) const { return Find(tree, Split(path)); }
    // Replaces the whole value at the path; objects missing on the way are created by Slot.
    void Put(const std::string& path, Json value) { Slot(tree, Split(path)) = std::move(value); }

    // An unknown address gives an empty uid. A token that SignIn makes from it maps to "", which
    // Handle answers with invalid-token.
    std::string UidOf(const std::string& email) const {
        auto it = accounts.find(email);
        return it == accounts.end() ? std::string() : it->second.uid;
    }
    // A session for the account, as a sign-in on some device would make.
    std::string SignIn(const std::string& email) { return NewToken(UidOf(email)); }

    HttpResponse Handle(const HttpRequest& r) {
        if (unreachable) return {};
        std::string path = r.url.substr(std::string(kBase).size());
        // Stays null when the request has no body; CheckCredentials then reports that as a missing
        // e-mail.
        Json body = Json();
        if (!r.body.empty()) {
            auto parsed = ParseJson(r.body);
            if (!parsed) return Error(400, "malformed-json", "Malformed JSON.");
            body = *parsed;
        }
        const std::string token = TokenOf(r);
        // The count check comes first because sessions[token] would otherwise insert an entry for
        // an unknown token.
        const std::string uid = sessions.count(token) ? sessions[token] : std::string();
        const std::string& m = r.method;

        if (m == "POST" && path == "/v1/accounts") {
            if (auto e = CheckCredentials(body)) return *e;
            std::string email = body["email"];
            if (accounts.count(email))
                return Error(409, "email-in-use", "The email address is already in use by another account.");
            // The uid follows the number of accounts, "uid1" for the first and "uid2" for the
            // second, so uids stay distinct only while no account is removed.
            Account a{"uid" + std::to_string(accounts.size() + 1), email, body["password"], ""};
            accounts[email] = a;
            return Ok(201, {{"uid", a.uid}, {"email", email}, {"token", NewToken(a.uid)}});
        }
        if (m == "POST" && path == "/v1/sessions") {
            // The sign-up rules apply here too and run before the lookup, so a five-character
            // password is answered with weak-password rather than wrong-password or
            // user-not-found.
            if (auto e = CheckCredentials(body)) return *e;
            auto it = accounts.find(body["email"].get<std::string>());
            if (it == accounts.end())
                return Error(404, "user-not-found",
                             "There is no user record corresponding to this identifier. The user may have "
                             "been deleted.");
            if (it->second.password != body["password"])
                return Error(401, "wrong-password",
                             "The password is invalid or the user does not have a password.");
            return Ok(
                200,
                {{"uid", it->second.uid}, {"email", it->second.email}, {"token", NewToken(it->second.uid)}});
        }
        if (m == "POST" && path == "/v1/password-resets") {
            std::string email = body.value("email", "");
            if (email.empty()) return Error(400, "missing-email", "An email address must be provided.");
            // The address is recorded whether or not an account has it, and the answer is the same
            // in both cases.
            resetMails.push_back(email);
            return Ok(202, Json::object());
        }
        // The routes below need a session; those that work without one must stay above this line.
        if (uid.empty()) return Error(401, "invalid-token", "The session is not valid.");
        // A reference into accounts, so the password and profile routes change the stored account
        // and not a copy.
        Account& me = AccountOf(uid);

        if (path == "/v1/session" && m == "GET") return Ok(200, {{"uid", uid}, {"email", me.email}});
        if (path == "/v1/session" && m == "DELETE") {
            // Ends this session only; other tokens of the account keep working.
            sessions.erase(token);
            return {204, "", ""};
        }
        if (path == "/v1/session/reauth" && m == "POST") {
            if (body.value("password", "") != me.password)
                return Error(401, "wrong-password",
                             "The password is invalid or the user does not have a password.");
            recentlySignedIn.insert(token);
            return Ok(200, Json::object());
        }
        if (path == "/v1/account/password" && m == "PUT") {
            if (!recentlySignedIn.count(token))
                return Error(403, "requires-recent-login", "This operation requires a recent sign-in.");
            std::string pw = body.value("newPassword", "");
            if (pw.size() < 6)
                return Error(400, "weak-password", "The password must be 6 characters long or more.");
            me.password = pw;
            // Drops the account's sessions, the asking one included, so the new token has to be
            // made after the loop. That token is not marked as recently signed in, so a further
            // change needs another reauth.
            for (auto it = sessions.begin(); it != sessions.end();)
                it = it->second == uid ? sessions.erase(it) : std::next(it);
            return Ok(200, {{"token", NewToken(uid)}});
        }
        if (path == "/v1/account/profile" && m == "PATCH") {
            me.displayName = body.value("displayName", "");
            return Ok(200, Json::object());
        }
        if (path == "/v1/referral-codes" && m == "POST") {
            std::string code = body.value("code", "");
            if (code.empty()) return Error(400, "invalid-code", "Invalid code.");
            // One code per account, as the service keeps it: the answer names the one the account has.
            if (const std::string held = CodeOf(uid); !held.empty()) {
                // Sending the same code again succeeds with 200 instead of 201, so a client can
                // repeat a request whose answer it lost.
                if (held == code) return Ok(200, {{"code", code}});
                // Built by hand because Error has no place for the extra field that names the held
                // code.
                return {409,
                        DumpCompact(Json{{"error", "has-code"},
                                         {"message", "This account already has a referral code."},
                                         {"code", held}}),
                        ""};
            }
            if (Node("ReferralCodes/" + code)) return Error(409, "code-taken", "The code is taken.");
            Put("ReferralCodes/" + code, {{"uid", uid}});
            return Ok(201, {{"code", code}});
        }
        if (path.rfind("/v1/referral-codes/", 0) == 0 && m == "POST") {
            // The prefix is 19 characters and "/redeem" is 7: "/v1/referral-codes/RCab12/redeem"
            // has 32, which leaves 6 for "RCab12".
            std::string code = path.substr(19, path.size() - 19 - std::string("/redeem").size());
            const Json* node = Node("ReferralCodes/" + code);
            if (!node) return Error(404, "code-not-found", "No such code.");
            std::string owner = (*node)["uid"];
            if (owner == uid) return Error(403, "own-code", "That is your own code.");
            // One redemption per account, whichever code it was. The uid is recorded only after
            // the checks pass, so a refused attempt does not use it up.
            if (redeemers.count(uid)) return Error(409, "already-redeemed", "A code was redeemed already.");
            redeemers.insert(uid);
            // Written straight into the tree, since the database routes refuse clients this field.
            // Slot leaves a new node null, which counts as 0, so the first redemption stores 1.
            Json& count = Slot(tree, Split("users/" + owner + "/referral/currentRedemCount"));
            count = (count.is_number() ? count.get<int>() : 0) + 1;
            return Ok(200, {{"uid", owner}, {"currentRedemCount", count}});
        }
        if (path == "/v1/referral-rewards" && m == "POST") {
            const Json* referral = Node("users/" + uid + "/referral");
            auto count = [&](const char* key) {
                return CountFromJson(referral && referral->is_object() && referral->contains(key)
                                         ? &(*referral)[key]
                                         : nullptr);
            };
            // Both counts are read before Put changes the tree, so the answer carries the old paid
            // count. With 3 redeemed and 1 paid it says 3 and 1, two rewards due, and stores 3; a
            // repeat says 3 and 3.
            const int current = count("currentRedemCount"), paid = count("previousRedemCount");
            if (paid < current) Put("users/" + uid + "/referral/previousRedemCount", current);
            return Ok(200, {{"currentRedemCount", current}, {"previousRedemCount", paid}});
        }
        if (path.rfind("/v1/db/", 0) == 0) {
            auto segs = Split(path.substr(7));
            if (segs.empty()) return Error(400, "invalid-path", "Invalid path.");
            // A user reaches only the subtree under their own uid; "users" by itself is refused.
            const bool own = segs[0] == "users" && segs.size() >= 2 && segs[1] == uid;
            const bool code = segs[0] == "ReferralCodes" && segs.size() == 2;
            if (!own && !(code && m == "GET")) return Error(403, "permission-denied", "Permission denied.");
            // The counts under referral are the service's.
            const bool counts = segs.size() >= 4 && segs[2] == "referral" &&
                                (segs[3] == "currentRedemCount" || segs[3] == "previousRedemCount");
            // A count named in the path is caught above; this catches one sent as a key of a body
            // for the referral node itself.
            const bool countsInBody =
                segs.size() == 3 && segs[2] == "referral" && body.is_object() &&
                (body.contains("currentRedemCount") || body.contains("previousRedemCount"));
            if (m != "GET" && (counts || countsInBody))
                return Error(403, "permission-denied", "Permission denied.");
            if (m == "GET" && code) {
                // Whose a code is, only its owner reads.
                const Json* n = Find(tree, segs);
                // Someone else's code still shows as existing but with an empty object, so a
                // client learns that it is taken and not by whom.
                Json shown = n && n->is_object() && n->value("uid", "") == uid ? *n : Json::object();
                return Ok(200, {{"exists", n != nullptr}, {"value", n ? shown : Json()}});
            }
            if (m == "GET") {
                const Json* n = Find(tree, segs);
                // The exists flag tells an absent node from one that holds null.
                return Ok(200, {{"exists", n != nullptr}, {"value", n ? *n : Json()}});
            }
            if (m == "PUT") {
                Slot(tree, segs) = body;
                return Ok(200, Json::object());
            }
            if (m == "PATCH") {
                if (!body.is_object()) return Error(400, "malformed-json", "An object is needed.");
                Json& n = Slot(tree, segs);
                if (!n.is_object()) n = Json::object();
                // The merge is one level deep: patching {"a":{"x":1}} with {"a":{"y":2}} leaves
                // {"a":{"y":2}}. A null is stored as null and does not remove the key.
                for (auto& [k, v] : body.items()) n[k] = v;
                return Ok(200, Json::object());
            }
        }
        // A permitted database path also ends here when the method is not GET, PUT or PATCH.
        return Error(404, "not-found", "No such operation.");
    }

    // The code `uid` holds, or "".
    std::string CodeOf(const std::string& uid) const {
        // The node is keyed by code, so finding an account's own code means searching through the
        // entries.
        const Json* codes = Node("ReferralCodes");
        if (!codes || !codes->is_object()) return {};
        for (const auto& [c, owner] : codes->items())
            if (owner.is_object() && owner.value("uid", "") == uid) return c;
        return {};
    }

  private:
    // Empty segments are dropped, so "/users//uid1/" gives "users" and "uid1". Percent escapes are
    // not decoded: a segment is stored under the name it was sent with.
    static std::vector<std::string> Split(const std::string& path) {
        std::vector<std::string> out;
        std::string cur;
        for (char c : path) {
            if (c == '/') {
                if (!cur.empty()) out.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        if (!cur.empty()) out.push_back(cur);
        return out;
    }
    // Reads without creating anything, unlike Slot. No segments gives the root; a step into
    // something other than an object gives null.
    static const Json* Find(const Json& root, const std::vector<std::string>& segs) {
        const Json* n = &root;
        for (const auto& s : segs) {
            if (!n->is_object() || !n->contains(s)) return nullptr;
            n = &(*n)[s];
        }
        return n;
    }
    // Creates what is missing, and a plain value standing in the way is replaced by an object and
    // lost. Use it for writes only.
    static Json& Slot(Json& root, const std::vector<std::string>& segs) {
        Json* n = &root;
        for (const auto& s : segs) {
            if (!n->is_object()) *n = Json::object();
            n = &(*n)[s];
        }
        return *n;
    }
    static std::string TokenOf(const HttpRequest& r) {
        for (const auto& [k, v] : r.headers)
            if (k == "Authorization" && v.rfind("Bearer ", 0) == 0) return v.substr(7);
        return {};
    }
    Account& AccountOf(const std::string& uid) {
        for (auto& [e, a] : accounts)
            if (a.uid == uid) return a;
        // A session may name a uid that no account has; the reference still needs something to
        // refer to, so such sessions share this blank account.
        static Account none;
        return none;
    }
    std::string NewToken(const std::string& uid) {
        std::string t = "sekret-token-" + std::to_string(++issued) + "-Zq9";
        sessions[t] = uid;
        return t;
    }
    // Gives nullopt when the credentials are acceptable, otherwise the first failure. A body that
    // is not an object yields an empty e-mail and returns early, so the password is read only from
    // an object.
    static std::optional<HttpResponse> CheckCredentials(const Json& body) {
        std::string email = body.is_object() ? body.value("email", "") : "";
        if (email.empty()) return Error(400, "missing-email", "An email address must be provided.");
        if (email.find('@') == std::string::npos)
            return Error(400, "invalid-email", "The email address is badly formatted.");
        if (body.value("password", "").size() < 6)
            return Error(400, "weak-password", "The password must be 6 characters long or more.");
        return std::nullopt;
    }
    static HttpResponse Ok(int status, const Json& body) { return {status, DumpCompact(body), ""}; }
    // The last field, the transport's own error text, stays empty because here the service did
    // answer.
    static HttpResponse Error(int status, const std::string& code, const std::string& message) {
        return {status, DumpCompact(Json{{"error", code}, {"message", message}}), ""};
    }
};

}  // namespace ringcraft::testing
