// Accounts over HTTP: sign-up, kept sign-in, sign-out, re-authentication, password change, reset mail, the
// log.
#include <fstream>
#include <sstream>

#include "CloudFixture.h"

namespace ringcraft::cloud::test {
namespace {

// Exercises the account service over HTTP and then looks behind it, at the store, the outbox of
// mails and the request log, to see what a call really left there. Each test calls Start before
// its first request, makes its accounts with SignUp and passes the token it gets to later calls.
// Time passes only through Advance where a test needs sessions or codes to age. The suite is
// parameterised, so each test runs once for every backend that Backends() returns.
class CloudAccounts : public CloudTest {};

// A file that cannot be opened reads as an empty string, so a missing mail shows up in the
// caller's checks on the text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Finds the label and takes the run of base64url characters behind it: "reset code: ab_9-Z." gives
// "ab_9-Z". Without the label the result is empty, which callers treat as no code; a code that
// ends the mail is taken to its end.
std::string CodeIn(const std::string& mail) {
    const std::string label = "reset code: ";
    size_t at = mail.find(label);
    if (at == std::string::npos) return "";
    at += label.size();
    size_t end =
        mail.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-", at);
    return mail.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST_P(CloudAccounts, SignUpSignInKeptAndSignOut) {
    Start();
    Player p = SignUp("Boxer.One@Example.com");
    EXPECT_EQ(p.email, "boxer.one@example.com");
    // 256 bits at 6 bits a character need 42.67, so 43 characters without padding.
    EXPECT_EQ(p.token.size(), 43u);  // 32 bytes of base64url

    // A second device signs in with any letter case.
    Reply in =
        Call("POST", "/v1/sessions", Json{{"email", "BOXER.one@example.com"}, {"password", "secret1"}});
    ASSERT_EQ(in.status, 200);
    EXPECT_EQ(in.body["uid"], p.uid);
    std::string second = in.body["token"];
    EXPECT_NE(second, p.token);

    Reply kept = Call("GET", "/v1/session", nullptr, p.token);
    ASSERT_EQ(kept.status, 200);
    // The whole body is compared, so an additional field in the reply would fail here too.
    EXPECT_EQ(kept.body, (Json{{"uid", p.uid}, {"email", p.email}}));

    // Signing out ends the session of this token only; the second device's token goes on working.
    EXPECT_EQ(Call("DELETE", "/v1/session", nullptr, p.token).status, 204);
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, p.token).status, 401);
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, second).status, 200);

    // The store holds only keyed hashes of tokens.
    bool found = false;
    // Looks the plain token up as if it were a hash. A store that kept tokens as they are would
    // find it.
    store_->Read([&](StoreTx& tx) { found = tx.SessionByHash(second).has_value(); });
    EXPECT_FALSE(found);
}

TEST_P(CloudAccounts, RefusesBadSignUpsAndChangesNothing) {
    Start();
    Player first = SignUp("first@example.com");
    struct Case {
        std::string body;
        int status;
        const char* code;
    };
    const Case cases[] = {
        {R"({"password":"secret1"})", 400, "missing-email"},
        {R"({"email":"","password":"secret1"})", 400, "missing-email"},
        {R"({"email":"no-at-sign","password":"secret1"})", 400, "invalid-email"},
        {R"({"email":"a@b","password":"secret1"})", 400, "invalid-email"},
        {R"({"email":"x\"@y.com","password":"secret1"})", 400, "invalid-email"},
        {R"({"email":"o'brien@y.com','x');DROP TABLE accounts;--","password":"secret1"})", 400,
         "invalid-email"},
        {R"({"email":"a@b.com\r\nBcc: all@b.com","password":"secret1"})", 400, "invalid-email"},
        {R"({"email":"new@example.com","password":"five5"})", 400, "weak-password"},
        {R"({"email":"new@example.com"})", 400, "weak-password"},
        {R"({"email":"FIRST@example.com","password":"secret1"})", 409, "email-in-use"},
        {R"({"email":"new@example.com","password":)", 400, "malformed-json"},
        {R"(["new@example.com"])", 400, "invalid-argument"},
        {R"({"email":7,"password":"secret1"})", 400, "invalid-argument"},
    };
    for (const auto& c : cases) {
        Reply r = CallRaw("POST", "/v1/accounts", c.body);
        EXPECT_EQ(r.status, c.status) << c.body;
        EXPECT_EQ(r.body.value("error", ""), c.code) << c.body;
        EXPECT_FALSE(r.body.value("message", "").empty()) << c.body;
    }
    // Still one account, and its table intact.
    store_->Read([&](StoreTx& tx) {
        EXPECT_TRUE(tx.AccountByEmail("first@example.com").has_value());
        EXPECT_FALSE(tx.AccountByEmail("new@example.com").has_value());
    });
    // The refused duplicate must leave the first account usable with its own password.
    EXPECT_EQ(Call("POST", "/v1/sessions", Json{{"email", first.email}, {"password", "secret1"}}).status,
              200);
}

TEST_P(CloudAccounts, SignInErrors) {
    Start();
    SignUp("known@example.com");
    Reply missing =
        Call("POST", "/v1/sessions", Json{{"email", "other@example.com"}, {"password", "secret1"}});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body["message"],
              "There is no user record corresponding to this identifier. The user may have been deleted.");
    Reply wrong = Call("POST", "/v1/sessions", Json{{"email", "known@example.com"}, {"password", "secret2"}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.body["error"], "wrong-password");
    // The form of the address is checked before the account lookup, so this is invalid-email and
    // not the 404 of an unknown user.
    EXPECT_EQ(Call("POST", "/v1/sessions", Json{{"email", "known@"}, {"password", "x"}}).body["error"],
              "invalid-email");
}

TEST_P(CloudAccounts, GuessedAndIdleTokensAreRefused) {
    Start();
    Player p = SignUp("idle@example.com");
    // In turn: a well-formed token nobody was given, one far too short, one far too long, and a
    // real one with a letter added, which a comparison of the beginning alone would accept.
    for (const std::string& t : {RandomToken(), std::string("x"), std::string(300, 'a'), p.token + "A"}) {
        Reply r = Call("GET", "/v1/session", nullptr, t);
        EXPECT_EQ(r.status, 401);
        EXPECT_EQ(r.body["error"], "invalid-token");
    }
    EXPECT_EQ(Call("GET", "/v1/session").status, 401);  // no token at all

    // Used on day 60, a token is still good on day 120; 91 idle days end it. A full save (which checks its
    // token in its own transaction) counts as a use, and meets the same end.
    const std::string node = "/v1/db/users/" + p.uid;
    Advance(60 * 86400);
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, p.token).status, 200);
    Advance(60 * 86400);
    // This save on day 120 is the use that matters: the sign-in check on day 180 comes 120 days
    // after the one on day 60, so it passes only if the save renewed the token.
    EXPECT_EQ(Call("PUT", node, Json{{"userEmail", p.email}}, p.token).status, 200);
    Advance(60 * 86400);
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, p.token).status, 200);
    Advance(91 * 86400);
    // The save is tried before the session is read, so it has to detect the expiry itself and
    // cannot lean on an earlier request having done so. The stored e-mail, checked last, shows
    // that "late" was not written.
    EXPECT_EQ(Call("PUT", node, Json{{"userEmail", "late"}}, p.token).body.value("error", ""),
              "invalid-token");
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, p.token).status, 401);
    EXPECT_EQ(Call("GET", node, nullptr, p.token).status, 401);
    EXPECT_EQ(Stored("users/" + p.uid)["userEmail"], p.email);
}

TEST_P(CloudAccounts, PasswordChangeNeedsRecentSignInAndEndsOtherSessions) {
    Start();
    Player p = SignUp("change@example.com", "oldpass1");
    std::string other =
        Call("POST", "/v1/sessions", Json{{"email", p.email}, {"password", "oldpass1"}}).body["token"];

    Advance(301);  // the sign-in is no longer recent
    // The answer is 403 and not 401: the session itself is still valid, only too old for this
    // operation.
    Reply stale = Call("PUT", "/v1/account/password", Json{{"newPassword", "newpass1"}}, p.token);
    EXPECT_EQ(stale.status, 403);
    EXPECT_EQ(stale.body["message"], "This operation requires a recent sign-in.");

    EXPECT_EQ(Call("POST", "/v1/session/reauth", Json{{"password", "nope123"}}, p.token).body["error"],
              "wrong-password");
    // Re-authentication makes the same token recent again; no new one is handed out for the steps
    // that follow.
    ASSERT_EQ(Call("POST", "/v1/session/reauth", Json{{"password", "oldpass1"}}, p.token).status, 200);
    EXPECT_EQ(Call("PUT", "/v1/account/password", Json{{"newPassword", "short"}}, p.token).body["error"],
              "weak-password");

    Reply changed = Call("PUT", "/v1/account/password", Json{{"newPassword", "newpass1"}}, p.token);
    ASSERT_EQ(changed.status, 200);
    // The change ends the session that asked for it as well, so a client must take over the token
    // from this reply or it is signed out.
    std::string fresh = changed.body["token"];
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, p.token).status, 401);
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, other).status, 401);
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, fresh).status, 200);
    EXPECT_EQ(Call("POST", "/v1/sessions", Json{{"email", p.email}, {"password", "oldpass1"}}).status, 401);
    EXPECT_EQ(Call("POST", "/v1/sessions", Json{{"email", p.email}, {"password", "newpass1"}}).status, 200);
}

TEST_P(CloudAccounts, ResetMailGoesToOutboxAndItsCodeWorksOnce) {
    Start();
    Player p = SignUp("reset@example.com", "oldpass1");
    // An unknown address gets the same 202 as a known one, so the reply does not tell whether an
    // account exists; only the empty outbox shows the difference.
    EXPECT_EQ(Call("POST", "/v1/password-resets", Json{{"email", "nobody@example.com"}}).status, 202);
    EXPECT_TRUE(Outbox().empty());
    EXPECT_EQ(Call("POST", "/v1/password-resets", Json{{"email", "bad"}}).body["error"], "invalid-email");
    EXPECT_EQ(Call("POST", "/v1/password-resets", Json{{"email", "RESET@example.com"}}).status, 202);

    ASSERT_EQ(Outbox().size(), 1u);
    std::string mail = ReadFile(Outbox()[0]);
    EXPECT_NE(mail.find("To: reset@example.com"), std::string::npos);
    std::string code = CodeIn(mail);
    ASSERT_FALSE(code.empty()) << mail;

    auto confirm = [&](const std::string& c, const std::string& password) {
        return Call("POST", "/v1/password-resets/confirm", Json{{"code", c}, {"newPassword", password}});
    };
    // A wrong code costs a lookup, never a password hash: the hashers' queue is not even entered.
    const uint64_t work = PasswordWork();
    EXPECT_EQ(confirm("guess", "newpass1").body["error"], "invalid-reset-code");
    EXPECT_EQ(PasswordWork(), work);
    ASSERT_EQ(confirm(code, "newpass1").status, 200);
    EXPECT_EQ(PasswordWork(), work + 1);  // the right one hashes the new password
    // A reset ends the sessions that were open before it, just as a password change does.
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, p.token).status, 401);
    EXPECT_EQ(Call("POST", "/v1/sessions", Json{{"email", p.email}, {"password", "newpass1"}}).status, 200);
    EXPECT_EQ(confirm(code, "third333").status, 400);  // once only

    // A code left unused for more than an hour has expired.
    Call("POST", "/v1/password-resets", Json{{"email", p.email}});
    std::string late;
    // The outbox now holds the old mail and the new one. Picking the code that differs from the
    // first avoids relying on the order of the files.
    for (const auto& f : Outbox()) {
        if (std::string c = CodeIn(ReadFile(f)); c != code) late = c;
    }
    ASSERT_FALSE(late.empty());
    Advance(3601);
    // Read afresh, so that work done since the first reading, such as the sign-in above, does not
    // count here.
    const uint64_t beforeLate = PasswordWork();
    EXPECT_EQ(confirm(late, "late4444").status, 400);
    EXPECT_EQ(PasswordWork(), beforeLate);
    EXPECT_EQ(confirm(code, "used5555").status, 400);  // a used code neither
    EXPECT_EQ(PasswordWork(), beforeLate);
    // Neither refused code changed anything: the password from the one successful reset still
    // signs in.
    EXPECT_EQ(Call("POST", "/v1/sessions", Json{{"email", p.email}, {"password", "newpass1"}}).status, 200);
}

TEST_P(CloudAccounts, RequestLogKeepsSecretsOut) {
    Start();
    Player p = SignUp("log@example.com", "hunter2hunter2");
    Call("POST", "/v1/sessions", Json{{"email", p.email}, {"password", "hunter2hunter2"}});
    Call("POST", "/v1/sessions", Json{{"email", p.email}, {"password", "wrongwrong99"}});
    Call("PUT", "/v1/db/users/" + p.uid, Json{{"userEmail", "secret-save-content"}}, p.token);
    Call("POST", "/v1/password-resets", Json{{"email", p.email}});
    std::string log = LogText();
    // These two checks come first because an empty log would pass the search for secrets below
    // without proving anything.
    EXPECT_NE(log.find("POST /v1/sessions 401"), std::string::npos) << log;
    EXPECT_NE(log.find("PUT /v1/db/users/" + p.uid + " 200"), std::string::npos) << log;
    for (const std::string& secret : {std::string("hunter2hunter2"), std::string("wrongwrong99"), p.token,
                                      std::string("secret-save-content"), std::string("reset code")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

// A hash made with earlier limits still verifies; the first correct password makes it again with the present
// ones (a wrong one changes nothing), and a hash with the present limits is left as it is.
TEST_P(CloudAccounts, HashesWithEarlierLimitsVerifyAndAreMadeAgainAtSignIn) {
    Start();
    Player p = SignUp("old@example.com", "oldpass1");
    auto storedHash = [&] {
        std::string h;
        // Dereferences the account without a check, so the helper is only for an account that
        // exists.
        store_->Read([&](StoreTx& tx) { h = tx.AccountByUid(p.uid)->passwordHash; });
        return h;
    };
    auto needsRehash = [&](const std::string& h) {
        // libsodium returns 0 when the limits match, 1 when they differ and -1 for a string it
        // cannot read; the last two both count as needing a new hash.
        return crypto_pwhash_str_needs_rehash(h.c_str(), config_.argonOps, config_.argonMem) != 0;
    };
    EXPECT_FALSE(needsRehash(storedHash()));
    char earlier[crypto_pwhash_STRBYTES];
    const std::string password = "oldpass1";
    // One more pass and twice the memory: the limits only have to differ from the present ones, in
    // either direction, for the hash to count as outdated.
    ASSERT_EQ(crypto_pwhash_str_alg(earlier, password.data(), password.size(), config_.argonOps + 1,
                                    config_.argonMem * 2, crypto_pwhash_ALG_ARGON2ID13),
              0);
    // Written straight into the store, since a sign-up hashes with the configured limits.
    store_->Write([&](StoreTx& tx) { tx.SetPasswordHash(p.uid, earlier); });
    ASSERT_TRUE(needsRehash(earlier));

    auto signIn = [&](const std::string& pw) {
        return Call("POST", "/v1/sessions", Json{{"email", "old@example.com"}, {"password", pw}}).status;
    };
    EXPECT_EQ(signIn("wrongpass"), 401);
    EXPECT_EQ(storedHash(), earlier);
    EXPECT_EQ(signIn("oldpass1"), 200);
    const std::string remade = storedHash();
    EXPECT_NE(remade, earlier);
    EXPECT_FALSE(needsRehash(remade));
    EXPECT_EQ(signIn("oldpass1"), 200);
    // Each hash gets a fresh random salt, so an identical string shows that the second sign-in did
    // not hash again.
    EXPECT_EQ(storedHash(), remade);
    EXPECT_EQ(signIn("wrongpass"), 401);
}

TEST_P(CloudAccounts, ProfileDisplayName) {
    Start();
    Player p = SignUp("name@example.com");
    // The quote and the SQL behind it must be stored as plain text, which the read at the end
    // compares letter by letter.
    EXPECT_EQ(Call("PATCH", "/v1/account/profile", Json{{"displayName", "Robert'); DROP TABLE accounts;--"}},
                   p.token)
                  .status,
              200);
    EXPECT_EQ(Call("PATCH", "/v1/account/profile", Json{{"displayName", 5}}, p.token).body["error"],
              "invalid-argument");
    store_->Read([&](StoreTx& tx) {
        auto a = tx.AccountByUid(p.uid);
        // A fatal assertion leaves only this lambda, which is enough to keep the next line from
        // dereferencing an empty result.
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->displayName, "Robert'); DROP TABLE accounts;--");
    });
}

// Without this the TEST_P bodies above would have no parameters to run with. BackendName supplies
// the suffix that tells the backends apart in the test names.
INSTANTIATE_TEST_SUITE_P(Backends, CloudAccounts, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace ringcraft::cloud::test
