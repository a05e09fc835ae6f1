// Two instances on one PostgreSQL behind nginx (tools/cloud_cluster.sh sets RINGCRAFT_CLOUD_CLUSTER): the
// counts stay exact when the redemptions land on either instance, and the limits hold across them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Crypto.h"
#include "persistence/Json.h"

namespace ringcraft::cloud::test {
namespace {

// Runs sign-ups, redemptions and password guesses against a deployment that is already up, whose
// address SetUp reads from the environment; without it each test is skipped. The fixture turns
// that URL into a host and port, and NewClient opens connections to it, one for each worker
// thread. Call sends a request under a chosen client address and folds the outcome into an Answer,
// where status 0 means that no reply came. The tests let many threads race, join them, and then
// compare the tallied statuses with exact totals.
struct Answer {
    int status = 0;
    Json body;
};

class Cluster : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* url = std::getenv("RINGCRAFT_CLOUD_CLUSTER");
        if (!url || !*url) GTEST_SKIP() << "run through tools/cloud_cluster.sh";
        std::string u = url;
        host_ = u.substr(u.find("://") + 3);
        port_ = std::stoi(host_.substr(host_.rfind(':') + 1));
        host_ = host_.substr(0, host_.rfind(':'));
        ASSERT_TRUE(InitCrypto());
        // Nothing here deletes the accounts or codes afterwards, so a fresh suffix in each test
        // keeps them from colliding with those of earlier runs on the same database.
        suffix_ = RandomId(8);
        for (char& c : suffix_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Each player speaks from an address of his own (the loopback proxy takes it from X-Forwarded-For).
    Answer Call(httplib::Client& c, const std::string& method, const std::string& path,
                const std::string& body, const std::string& token, const std::string& from) {
        httplib::Headers h{{"X-Forwarded-For", from}};
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        httplib::Result r =
            method == "GET" ? c.Get(path.c_str(), h) : c.Post(path.c_str(), h, body, "application/json");
        Answer a;
        if (!r) return a;
        a.status = r->status;
        // Parsing with exceptions off turns a body that is not JSON into a discarded value, so the
        // status can still be checked.
        a.body = Json::parse(r->body, nullptr, false);
        return a;
    }
    httplib::Client NewClient() {
        httplib::Client c(host_, port_);
        c.set_keep_alive(true);
        c.set_read_timeout(60, 0);
        return c;
    }
    std::string Address(int i) const {
        return "10.77." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
    }
    std::string SignUp(httplib::Client& c, int i, std::string* uid) {
        Answer a = Call(
            c, "POST", "/v1/accounts",
            Json{{"email", "p" + std::to_string(i) + "." + suffix_ + "@example.com"}, {"password", "secret1"}}
                .dump(),
            "", Address(i));
        EXPECT_EQ(a.status, 201) << a.body.dump();
        if (uid) *uid = a.body.value("uid", "");
        return a.body.value("token", "");
    }

    std::string host_, suffix_;
    int port_ = 0;
};

TEST_F(Cluster, RedemptionsThroughBothInstancesCountExactly) {
    httplib::Client c = NewClient();
    std::string owner;
    const std::string ownerToken = SignUp(c, 0, &owner);
    const std::string code = "RC" + suffix_.substr(0, 6);
    ASSERT_EQ(
        Call(c, "POST", "/v1/referral-codes", Json{{"code", code}}.dump(), ownerToken, Address(0)).status,
        201);

    // Sized before the threads start and never resized; each index from next goes to one thread,
    // so the elements are written without a lock.
    std::vector<std::string> fans(200);
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 20; ++t) {
        threads.emplace_back([&] {
            httplib::Client mine = NewClient();
            for (size_t i; (i = next++) < fans.size();)
                fans[i] = SignUp(mine, static_cast<int>(i) + 1, nullptr);
        });
    }
    for (auto& t : threads) t.join();
    threads.clear();

    // 200 accounts at once; then one more account tries 25 times at once.
    std::atomic<int> ok{0};
    // Reset only after the join: the sign-up workers pushed next past 200 as each of them found
    // the end.
    next = 0;
    for (int t = 0; t < 40; ++t) {
        threads.emplace_back([&] {
            httplib::Client mine = NewClient();
            for (size_t i; (i = next++) < fans.size();) {
                // The comparison is made first, so a 200 adds one and any other status adds
                // nothing.
                ok += Call(mine, "POST", "/v1/referral-codes/" + code + "/redeem", "", fans[i],
                           Address(static_cast<int>(i) + 1))
                          .status == 200;
            }
        });
    }
    for (auto& t : threads) t.join();
    threads.clear();
    EXPECT_EQ(ok, 200);

    const std::string racer = SignUp(c, 999, nullptr);
    std::atomic<int> once{0}, already{0}, limited{0}, other{0};
    for (int t = 0; t < 25; ++t) {
        threads.emplace_back([&] {
            httplib::Client mine = NewClient();
            int s =
                Call(mine, "POST", "/v1/referral-codes/" + code + "/redeem", "", racer, Address(999)).status;
            (s == 200 ? once : s == 409 ? already : s == 429 ? limited : other)++;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(already + limited, 24);  // past ten tries at once the account's redemption limit answers
    // Ten of the 25 tries get past the limit, one redeeming and nine answered 409, which leaves 15
    // with 429.
    EXPECT_EQ(limited, 15);
    EXPECT_EQ(other, 0);

    Answer count =
        Call(c, "GET", "/v1/db/users/" + owner + "/referral/currentRedemCount", "", ownerToken, Address(0));
    // 200 fans plus the racer's single success.
    EXPECT_EQ(count.body["value"], 201);
}

TEST_F(Cluster, GuessesAreCountedAcrossInstances) {
    httplib::Client c = NewClient();
    SignUp(c, 5000, nullptr);
    // Must match the address SignUp builds for player 5000.
    const std::string email = "p5000." + suffix_ + "@example.com";
    // Spread over fresh connections, so that the proxy sends them to both instances.
    int wrong = 0, limited = 0;
    for (int i = 0; i < 12; ++i) {
        httplib::Client fresh = NewClient();
        fresh.set_keep_alive(false);
        int s = Call(fresh, "POST", "/v1/sessions", Json{{"email", email}, {"password", "guess"}}.dump(), "",
                     "10.99.0.1")
                    .status;
        (s == 401 ? wrong : limited)++;
    }
    // Three, then the first wait (a whole second, so a fourth when the clock ticks over in between).
    EXPECT_GE(wrong, 3);
    EXPECT_LE(wrong, 4);
    EXPECT_EQ(wrong + limited, 12);
    // The right password still gets 200 straight after the twelve guesses, here from a different
    // address than theirs.
    EXPECT_EQ(Call(c, "POST", "/v1/sessions", Json{{"email", email}, {"password", "secret1"}}.dump(), "",
                   "10.99.0.2")
                  .status,
              200);
}

}  // namespace
}  // namespace ringcraft::cloud::test
