// Limits under attack: a storm of wrong passwords is refused while other players' saves still go through.
#include "CloudFixture.h"

namespace ringcraft::cloud::test {
namespace {

class CloudLimits : public CloudTest {};

// A thousand wrong passwords from one address cost that address, not the owner: the guesser is slowed down
// and then refused for the account, other players' saves go through, and the owner signs in from his own
// address.
TEST_P(CloudLimits, GuessesCostTheGuesserNotTheOwner) {
    CloudConfig defaults;
    config_.slowDownAfter = defaults.slowDownAfter;
    config_.refuseAfter = defaults.refuseAfter;
    config_.suspectFailures = defaults.suspectFailures;
    config_.signInPerAccount = defaults.signInPerAccount;
    serverOptions_.trustForwardedFor = true;
    Start();
    Player victim = SignUp("victim@example.com", "rightpass");
    Player other = SignUp("other@example.com");
    const httplib::Headers attacker{{"X-Forwarded-For", "203.0.113.66"}},
        home{{"X-Forwarded-For", "192.0.2.10"}};
    auto signIn = [&](Client& c, const std::string& password, const httplib::Headers& from) {
        return c.Call("POST", "/v1/sessions",
                      Json{{"email", "victim@example.com"}, {"password", password}}.dump(), "", from);
    };

    std::atomic<int> wrong{0}, limited{0}, unexpected{0}, saved{0};
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            Client c = NewClient();
            while (next++ < 1000) {
                Reply r = signIn(c, "guess", attacker);
                (r.status == 401 ? wrong : r.status == 429 ? limited : unexpected)++;
            }
        });
    }
    threads.emplace_back([&] {
        Client c = NewClient();
        for (int i = 0; i < 50; ++i) {
            if (c.Call("PUT", "/v1/db/users/" + other.uid + "/n", Json(i).dump(), other.token).status == 200)
                ++saved;
        }
    });
    for (auto& t : threads) t.join();
    EXPECT_EQ(saved, 50);
    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(wrong, 3);  // the clock stands still: after three, the waits begin
    EXPECT_EQ(limited, 997);

    // The owner at home signs in at once, and re-authenticates; the guesser's address stays refused even with
    // the right password, and is told how long to wait.
    Client c = NewClient();
    Reply mine = signIn(c, "rightpass", home);
    ASSERT_EQ(mine.status, 200);
    EXPECT_EQ(
        c.Call("POST", "/v1/session/reauth", Json{{"password", "rightpass"}}.dump(), mine.body["token"], home)
            .status,
        200);
    EXPECT_EQ(signIn(c, "rightpass", attacker).status, 429);

    // Slow-down before refusal: waits of 1, 2, 4 ... seconds between guesses, then no more guesses at all.
    Advance(1);
    EXPECT_EQ(signIn(c, "guess", attacker).status, 401);
    EXPECT_EQ(signIn(c, "guess", attacker).status, 429);
    Advance(2);
    EXPECT_EQ(signIn(c, "guess", attacker).status, 401);
    int refusedAfter = 5;
    for (int64_t wait = 4; refusedAfter < 30; wait = std::min<int64_t>(wait * 2, 300)) {
        Advance(wait);
        if (signIn(c, "guess", attacker).status != 401) break;
        ++refusedAfter;
    }
    EXPECT_EQ(refusedAfter, config_.refuseAfter);
    Advance(300);
    EXPECT_EQ(signIn(c, "rightpass", attacker).status, 429);
    // A guess every 25 s from elsewhere never keeps the owner out.
    for (int i = 0; i < 10; ++i) {
        Advance(25);
        signIn(c, "guess", {{"X-Forwarded-For", "198.51.100." + std::to_string(i % 2)}});
        EXPECT_EQ(signIn(c, "rightpass", home).status, 200) << i;
    }
    EXPECT_EQ(Call("GET", "/v1/session", nullptr, victim.token).status, 200);
}

TEST_P(CloudLimits, AddressLimitCoversManyAccountsAndResets) {
    config_.signInPerAddress = RateRule{3, 1};
    config_.resetPerAddress = RateRule{2, 1};
    Start();
    // Sign-ups share the address bucket: three go through.
    SignUp("one@example.com");
    SignUp("two@example.com");
    SignUp("three@example.com");
    EXPECT_EQ(
        Call("POST", "/v1/sessions", Json{{"email", "one@example.com"}, {"password", "secret1"}}).status,
        429);
    EXPECT_EQ(
        Call("POST", "/v1/accounts", Json{{"email", "four@example.com"}, {"password", "secret1"}}).status,
        429);
    EXPECT_EQ(Call("POST", "/v1/password-resets", Json{{"email", "a@example.com"}}).status, 202);
    EXPECT_EQ(Call("POST", "/v1/password-resets", Json{{"email", "b@example.com"}}).status, 202);
    EXPECT_EQ(Call("POST", "/v1/password-resets", Json{{"email", "c@example.com"}}).status, 429);
    Advance(60);
    EXPECT_EQ(
        Call("POST", "/v1/sessions", Json{{"email", "one@example.com"}, {"password", "secret1"}}).status,
        200);
}

TEST_P(CloudLimits, BehindAProxyTheForwardedAddressIsLimited) {
    config_.signInPerAddress = RateRule{2, 0.01};
    serverOptions_.trustForwardedFor = true;
    Start();
    Client c = NewClient();
    const std::string body = Json{{"email", "nobody@example.com"}, {"password", "whatever"}}.dump();
    auto from = [&](const std::string& chain) {
        return c.Call("POST", "/v1/sessions", body, "", {{"X-Forwarded-For", chain}}).status;
    };
    EXPECT_EQ(from("203.0.113.5"), 404);
    EXPECT_EQ(from("203.0.113.5"), 404);
    EXPECT_EQ(from("203.0.113.5"), 429);
    // The proxy appends the real address: what a client writes in front of it does not help.
    EXPECT_EQ(from("198.51.100.1, 203.0.113.5"), 429);
    EXPECT_EQ(from("203.0.113.6"), 404);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudLimits, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace ringcraft::cloud::test
