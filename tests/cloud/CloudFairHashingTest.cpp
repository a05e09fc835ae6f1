// The hashers' ranked queue: clean attempts are served first, suspect ones share a capped part of the slots,
// and a good sign-in still gets a hasher while wrong passwords fill the rest.
#include <semaphore>

#include "CloudFixture.h"

namespace ringcraft::cloud::test {
namespace {

using std::chrono::steady_clock;

const FairSlots::Deadline kNever = FairSlots::Deadline::max();

void WaitUntil(const std::function<bool()>& done) {
    while (!done()) std::this_thread::yield();
}

TEST(FairSlots, LowerRanksGoFirstAndArrivalOrderHoldsWithinARank) {
    FairSlots slots(1, 1);
    auto held = slots.Acquire(0, kNever);
    ASSERT_EQ(held, 0);

    const std::vector<int> ranks = {2, 0, 1, 0, 2, 1};
    std::mutex mutex;
    std::vector<int> served;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < ranks.size(); ++i) {
        threads.emplace_back([&, i] {
            auto slot = slots.Acquire(ranks[i], kNever);
            ASSERT_TRUE(slot);
            {
                std::lock_guard lock(mutex);
                served.push_back(static_cast<int>(i));
            }
            slots.Release(*slot);  // the fake hash is instant: the next in line follows
        });
        // One at a time, so the arrival order is the order of this loop.
        WaitUntil([&] { return slots.Waiting() == static_cast<int>(i) + 1; });
    }
    slots.Release(*held);
    for (auto& t : threads) t.join();
    EXPECT_EQ(served, (std::vector<int>{1, 3, 2, 5, 0, 4}));
    EXPECT_EQ(slots.InUse(), 0);
}

TEST(FairSlots, SuspectsHoldAtMostTheirCapAndCleanCallersTakeTheRest) {
    FairSlots slots(4, 2);
    std::counting_semaphore<8> finish(0);  // each release lets one fake hash end
    std::atomic<int> suspectsServed{0};
    std::vector<std::thread> suspects;
    for (int i = 0; i < 4; ++i) {
        suspects.emplace_back([&, i] {
            auto slot = slots.Acquire(1 + i, kNever);  // any rank above 0 counts against the cap
            ASSERT_TRUE(slot);
            ++suspectsServed;
            finish.acquire();
            slots.Release(*slot);
        });
    }
    WaitUntil([&] { return suspectsServed == 2 && slots.Waiting() == 2; });
    EXPECT_EQ(slots.SuspectsIn(), 2);
    EXPECT_EQ(slots.InUse(), 2);

    // Two slots are free for clean callers at once, even with a deadline already past; a third finds none.
    auto past = steady_clock::now() - std::chrono::seconds(1);
    auto a = slots.Acquire(0, past), b = slots.Acquire(0, past);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_FALSE(slots.Acquire(0, past));
    EXPECT_EQ(slots.Waiting(), 2);  // the one that gave up left the queue

    // A clean slot coming free does not go to a suspect over the cap...
    slots.Release(*a);
    EXPECT_EQ(slots.InUse(), 3);
    EXPECT_EQ(slots.Waiting(), 2);
    // ...but a suspect's slot does go to the next suspect.
    finish.release();
    WaitUntil([&] { return suspectsServed == 3; });
    EXPECT_EQ(slots.SuspectsIn(), 2);
    EXPECT_EQ(slots.Waiting(), 1);

    finish.release(3);
    slots.Release(*b);
    for (auto& t : suspects) t.join();
    EXPECT_EQ(suspectsServed, 4);
    EXPECT_EQ(slots.InUse(), 0);
    EXPECT_EQ(slots.SuspectsIn(), 0);
}

TEST(FairSlots, ACapIsKeptWithinTheSlotsAndOneSlotStillServesSuspects) {
    EXPECT_EQ(FairSlots(4, 0).SuspectCap(), 1);
    EXPECT_EQ(FairSlots(4, 9).SuspectCap(), 4);
    FairSlots one(1, 1);
    auto slot = one.Acquire(5, steady_clock::now());
    ASSERT_EQ(slot, 0);
    EXPECT_FALSE(one.Acquire(0, steady_clock::now()));
    one.Release(*slot);
    one.Release(*slot);  // a second release of the same slot changes nothing
    EXPECT_EQ(one.InUse(), 0);
    EXPECT_TRUE(one.Acquire(0, steady_clock::now()));
}

class CloudFairHashing : public CloudTest {};

// With no wait at all for a hasher, a good sign-in gets one only if the storm cannot take every slot.
TEST_P(CloudFairHashing, GoodSignInsGetAHasherWhileWrongPasswordsFillTheRest) {
    config_.maxConcurrentHashes = 2;
    config_.hashWait = std::chrono::milliseconds(0);
    serverOptions_.trustForwardedFor = true;
    Start();
    // The storm's accounts carry a costly hash, so each wrong guess holds its hasher for a good while.
    char costly[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str_alg(costly, "secret1", 7, 2, size_t{16} << 20, crypto_pwhash_ALG_ARGON2ID13),
              0);
    std::vector<std::string> targets;
    for (int i = 0; i < 8; ++i) {
        Player p = SignUp("target" + std::to_string(i) + "@example.com");
        store_->Write([&](StoreTx& tx) { tx.SetPasswordHash(p.uid, costly); });
        targets.push_back(p.email);
    }
    const std::string good = SignUp("good@example.com", "right-password").email;
    auto attempt = [](Client& c, const std::string& email, const std::string& password,
                      const std::string& from) {
        return c.Call("POST", "/v1/sessions", Json{{"email", email}, {"password", password}}.dump(), "",
                      {{"X-Forwarded-For", from}});
    };
    {
        Client c = NewClient();
        for (const std::string& t : targets) ASSERT_EQ(attempt(c, t, "guess1", "203.0.113.1").status, 401);
    }

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0}, busy{0}, other{0};
    std::vector<std::thread> storm;
    for (int t = 0; t < 8; ++t) {
        storm.emplace_back([&, t] {
            Client c = NewClient();
            for (int n = 0; !stop || n < 2; ++n) {
                int status = attempt(c, targets[(t + n) % targets.size()], "guess",
                                     "198.51.100." + std::to_string(n % 250))
                                 .status;
                (status == 401 ? wrong : status == 503 ? busy : other)++;
            }
        });
    }
    WaitUntil([&] { return wrong + busy >= 16; });
    Client c = NewClient();
    for (int i = 0; i < 20; ++i) {
        Reply r = attempt(c, good, "right-password", "192.0.2.7");
        EXPECT_EQ(r.status, 200) << r.body.dump();
    }
    stop = true;
    for (auto& t : storm) t.join();
    EXPECT_EQ(other, 0);  // the storm only ever heard 401 or 503
    // Its rank delays an account, never locks it: the right password still signs in.
    EXPECT_EQ(attempt(c, targets[0], "secret1", "192.0.2.7").status, 200);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudFairHashing, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace ringcraft::cloud::test
