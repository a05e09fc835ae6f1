// Limits under attack: a storm of wrong passwords is refused while other players' saves still go through.
#include "CloudFixture.h"

namespace ringcraft::cloud::test {
namespace {

class CloudLimits : public CloudTest {};

TEST_P(CloudLimits, ThousandWrongPasswordsAreRefusedWhileSavesGoThrough) {
    config_.signInPerAccount = RateRule{5, 1};
    config_.signInPerAddress = RateRule{1e6, 1e6};
    Start();
    Player victim = SignUp("victim@example.com", "rightpass");
    Player other = SignUp("other@example.com");

    std::atomic<int> wrong{0}, limited{0}, unexpected{0}, saved{0};
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            Client c = NewClient();
            while (next++ < 1000) {
                Reply r = c.Call("POST", "/v1/sessions",
                                 Json{{"email", "victim@example.com"}, {"password", "guess"}}.dump());
                (r.status == 401 ? wrong : r.status == 429 ? limited : unexpected)++;
            }
        });
    }
    threads.emplace_back([&] {
        Client c = NewClient();
        for (int i = 0; i < 50; ++i) {
            if (c.Call("PUT", "/v1/db/users/" + other.uid + "/n", Json(i).dump(), other.token).status == 200) ++saved;
        }
    });
    for (auto& t : threads) t.join();
    EXPECT_EQ(saved, 50);
    EXPECT_EQ(unexpected, 0);
    EXPECT_LE(wrong, 5);  // the burst, however the clock stands
    EXPECT_GE(limited, 995);
    EXPECT_EQ(Call("GET", "/v1/db/users/" + other.uid + "/n", nullptr, other.token).body["value"], 49);

    // The victim's own sign-in waits too, then works once the bucket refills; the account is unchanged.
    Reply refused = Call("POST", "/v1/sessions", Json{{"email", "victim@example.com"}, {"password", "rightpass"}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["message"], "Too many attempts. Try again later.");
    Advance(120);
    EXPECT_EQ(Call("POST", "/v1/sessions", Json{{"email", "victim@example.com"}, {"password", "rightpass"}}).status, 200);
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
    EXPECT_EQ(Call("POST", "/v1/sessions", Json{{"email", "one@example.com"}, {"password", "secret1"}}).status, 429);
    EXPECT_EQ(Call("POST", "/v1/accounts", Json{{"email", "four@example.com"}, {"password", "secret1"}}).status, 429);
    EXPECT_EQ(Call("POST", "/v1/password-resets", Json{{"email", "a@example.com"}}).status, 202);
    EXPECT_EQ(Call("POST", "/v1/password-resets", Json{{"email", "b@example.com"}}).status, 202);
    EXPECT_EQ(Call("POST", "/v1/password-resets", Json{{"email", "c@example.com"}}).status, 429);
    Advance(60);
    EXPECT_EQ(Call("POST", "/v1/sessions", Json{{"email", "one@example.com"}, {"password", "secret1"}}).status, 200);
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
