// Referral codes over HTTP: creation if absent, redemption once per account, never one's own, exact counts.
#include "CloudFixture.h"

namespace ringcraft::cloud::test {
namespace {

class CloudReferral : public CloudTest {
  protected:
    // Counts as earlier redemptions and payments left them (only the service writes them).
    void SeedCount(const std::string& uid, const Json& n, const Json& paid = nullptr) {
        store_->Write([&](StoreTx& tx) {
            Json referral = Json::parse(tx.ReadPart(uid, "referral").value_or("{}"));
            referral["currentRedemCount"] = n;
            if (!paid.is_null()) referral["previousRedemCount"] = paid;
            tx.WritePart(uid, "referral", referral.dump());
        });
    }
};

// A count's digits, whether it is stored as a number or as text.
std::string CounterText(const Json& n) { return n.is_string() ? n.get<std::string>() : n.dump(); }

Json Count(const Json& stored) {
    const Json* n = FindAt(stored, {"referral", "currentRedemCount"});
    return n ? *n : Json(nullptr);
}

TEST_P(CloudReferral, CreateAndRedeemOnce) {
    Start();
    Player owner = SignUp("owner@example.com");
    Player fan = SignUp("fan@example.com");
    Player other = SignUp("other@example.com");
    Json save = Json::parse(R"({"userEmail":"owner@example.com","userData":{"playerData":{"cash":1}},
        "referral":{"referralCode":"RCown1","previousRedemCount":3,"currentRedemCount":3,"alreadyRedemed":false}})");
    ASSERT_EQ(Call("PUT", "/v1/db/users/" + owner.uid, save, owner.token).status, 200);
    EXPECT_TRUE(Count(Stored("users/" + owner.uid)).is_null());  // the owner's own figures are not taken
    EXPECT_EQ(FindAt(Stored("users/" + owner.uid), {"referral", "previousRedemCount"}), nullptr);
    SeedCount(owner.uid, 3, 3);

    Reply made = Call("POST", "/v1/referral-codes", Json{{"code", "RCown1"}}, owner.token);
    ASSERT_EQ(made.status, 201);
    EXPECT_EQ(made.body["code"], "RCown1");
    EXPECT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCown1"}}, other.token).body["error"],
              "code-taken");
    // One code per account: asking again for it is fine, another one is refused with the one it has.
    EXPECT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCown1"}}, owner.token).status, 200);
    Reply second = Call("POST", "/v1/referral-codes", Json{{"code", "RCown2"}}, owner.token);
    EXPECT_EQ(second.status, 409);
    EXPECT_EQ(second.body["error"], "has-code");
    EXPECT_EQ(second.body["code"], "RCown1");
    EXPECT_TRUE(Stored("ReferralCodes/RCown2").is_null());
    for (const char* bad :
         {R"({"code":"RC 12"})", R"({"code":""})", R"({"code":12})", R"({})", R"({"code":"../users"})"}) {
        EXPECT_EQ(CallRaw("POST", "/v1/referral-codes", bad, other.token).body.value("error", ""),
                  "invalid-code")
            << bad;
    }
    EXPECT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCoth1"}}).status, 401);

    Reply own = Call("POST", "/v1/referral-codes/RCown1/redeem", nullptr, owner.token);
    EXPECT_EQ(own.status, 403);
    EXPECT_EQ(own.body["error"], "own-code");
    EXPECT_EQ(Call("POST", "/v1/referral-codes/RCnone/redeem", nullptr, fan.token).body["error"],
              "code-not-found");
    EXPECT_EQ(Call("POST", "/v1/referral-codes/RC%20x/redeem", nullptr, fan.token).status, 404);

    Reply r = Call("POST", "/v1/referral-codes/RCown1/redeem", nullptr, fan.token);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body, (Json{{"uid", owner.uid}, {"currentRedemCount", 4}}));
    // The rest of the owner's node is untouched.
    Json stored = Stored("users/" + owner.uid);
    EXPECT_EQ(Count(stored), 4);
    EXPECT_EQ(*FindAt(stored, {"referral", "previousRedemCount"}), 3);
    EXPECT_EQ(*FindAt(stored, {"userData", "playerData", "cash"}), 1);

    // One redemption per account, ever: not the same code again, nor another one.
    ASSERT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCoth1"}}, other.token).status, 201);
    EXPECT_EQ(Call("POST", "/v1/referral-codes/RCown1/redeem", nullptr, fan.token).body["error"],
              "already-redeemed");
    EXPECT_EQ(Call("POST", "/v1/referral-codes/RCoth1/redeem", nullptr, fan.token).status, 409);
    EXPECT_EQ(Count(Stored("users/" + owner.uid)), 4);
    EXPECT_TRUE(Stored("users/" + other.uid).is_null());

    // The owner who never saved gets a node with the count alone.
    EXPECT_EQ(
        Call("POST", "/v1/referral-codes/RCoth1/redeem", nullptr, owner.token).body["currentRedemCount"], 1);
    EXPECT_EQ(Count(Stored("users/" + other.uid)), 1);
}

// The owner's payment: the redemptions not yet paid for are answered and marked paid in one go, so it is
// made once however many devices ask at the same time; the owner's saves keep both counts.
TEST_P(CloudReferral, TheOwnerClaimsUnpaidRedemptionsOnce) {
    Start();
    struct Case {
        Json count, paid;  // as stored; null: absent
        int64_t answerCount, answerPaid, storedPaid;
    };
    const std::vector<Case> cases = {
        {4, 3, 4, 3, 4},
        {3, 3, 3, 3, 3},
        {"2", nullptr, 2, 0, 2},  // counts an older game wrote as text
        {nullptr, nullptr, 0, 0, -1},
    };
    int n = 0;
    for (const auto& c : cases) {
        Player owner = SignUp("claim" + std::to_string(n++) + "@example.com");
        ASSERT_EQ(Call("PUT", "/v1/db/users/" + owner.uid + "/referral/referralCode",
                       Json("RCc" + std::to_string(n)), owner.token)
                      .status,
                  200);
        if (!c.count.is_null()) SeedCount(owner.uid, c.count, c.paid);
        Reply r = Call("POST", "/v1/referral-rewards", nullptr, owner.token);
        ASSERT_EQ(r.status, 200) << n;
        EXPECT_EQ(r.body, (Json{{"currentRedemCount", c.answerCount}, {"previousRedemCount", c.answerPaid}}))
            << n;
        const Json stored = Stored("users/" + owner.uid);
        const Json* paid = FindAt(stored, {"referral", "previousRedemCount"});
        if (c.storedPaid < 0) {
            EXPECT_EQ(paid, nullptr) << n;
        } else {
            ASSERT_NE(paid, nullptr) << n;
            EXPECT_EQ(CounterText(*paid), std::to_string(c.storedPaid)) << n;
        }
        // Asked again: nothing more to pay.
        Reply again = Call("POST", "/v1/referral-rewards", nullptr, owner.token);
        EXPECT_EQ(again.body["previousRedemCount"], again.body["currentRedemCount"]) << n;
    }
    EXPECT_EQ(Call("POST", "/v1/referral-rewards").status, 401);

    // Two devices at once: one of them sees the unpaid redemptions.
    Player owner = SignUp("twice@example.com");
    SeedCount(owner.uid, 6, 1);
    std::atomic<int> unpaid{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            Reply r = NewClient().Call("POST", "/v1/referral-rewards", std::string(), owner.token);
            if (r.status == 200 && r.body["previousRedemCount"] < r.body["currentRedemCount"]) ++unpaid;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(unpaid, 1);
    // A full save of the whole node, counts and all, keeps what the service counted and paid.
    Json save = Json::parse(R"({"userEmail":"twice@example.com",
        "referral":{"referralCode":"RCtw1","previousRedemCount":0,"currentRedemCount":99}})");
    ASSERT_EQ(Call("PUT", "/v1/db/users/" + owner.uid, save, owner.token).status, 200);
    const Json stored = Stored("users/" + owner.uid);
    EXPECT_EQ(Count(stored), 6);
    EXPECT_EQ(*FindAt(stored, {"referral", "previousRedemCount"}), 6);
    EXPECT_EQ(*FindAt(stored, {"referral", "referralCode"}), "RCtw1");
}

TEST_P(CloudReferral, TwentyFiveSimultaneousAttemptsCountOnce) {
    Start();
    Player owner = SignUp("owner@example.com");
    Player fan = SignUp("fan@example.com");
    ASSERT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCx"}}, owner.token).status, 201);
    std::atomic<int> ok{0}, already{0}, other{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 25; ++i) {
        threads.emplace_back([&] {
            int s =
                NewClient().Call("POST", "/v1/referral-codes/RCx/redeem", std::string(), fan.token).status;
            (s == 200 ? ok : s == 409 ? already : other)++;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(already, 24);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(Count(Stored("users/" + owner.uid)), 1);
}

TEST_P(CloudReferral, TwoHundredAccountsAtOnceCountExactly) {
    Start();
    Player owner = SignUp("owner@example.com");
    SeedCount(owner.uid, 7);
    ASSERT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCmany"}}, owner.token).status, 201);
    std::vector<Player> fans;
    for (int i = 0; i < 200; ++i) fans.push_back(SignUp("fan" + std::to_string(i) + "@example.com"));

    std::atomic<int> ok{0};
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 40; ++t) {
        threads.emplace_back([&] {
            Client c = NewClient();
            for (size_t i; (i = next++) < fans.size();) {
                if (c.Call("POST", "/v1/referral-codes/RCmany/redeem", std::string(), fans[i].token).status ==
                    200)
                    ++ok;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, 200);
    EXPECT_EQ(Count(Stored("users/" + owner.uid)), 207);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudReferral, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace ringcraft::cloud::test
