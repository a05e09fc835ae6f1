// Routines on the frame loop: waits, order, stops, sub-routines, exact landing, frame steps, quit.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Scheduler.h"

namespace ringcraft {
namespace {

using Trace = std::vector<std::string>;

// Records the scheduler's real time each time it passes a wait.
Routine Repeat(Scheduler& s, std::vector<double>& at, double every) {
    // Has no end of its own: it lives until it is stopped or the scheduler is destroyed. Both
    // references must stay valid until then.
    for (;;) {
        co_await WaitRealSeconds{every};
        at.push_back(s.RealTime());
    }
}

// Waits on game time, so the real time needed depends on the time scale: 1 s takes 2 s of real
// time at scale 0.5.
Routine GameWait(bool& done, double seconds) {
    co_await WaitGameSeconds{seconds};
    done = true;
}

// The name is taken by value so that it is copied into the coroutine frame. A reference to the
// caller's temporary string would dangle once the routine is suspended.
Routine Step(Trace& t, std::string name, double seconds) {
    t.push_back(name + ":start");
    co_await WaitRealSeconds{seconds};
    t.push_back(name + ":woke");
}

// A frame whose destruction is observable.
struct Alive {
    // Each living frame that owns one adds 1 to the use count, so the tests can count frames
    // through use_count().
    std::shared_ptr<int> token;
};

Routine Child(Trace& t, std::shared_ptr<int> token, double seconds) {
    // Moving out of the parameter leaves the frame with exactly one share of the token, which the
    // exact counts below rely on.
    Alive keep{std::move(token)};
    t.push_back("child:start");
    co_await WaitRealSeconds{seconds};
    t.push_back("child:end");
}

Routine Parent(Trace& t, std::shared_ptr<int> token) {
    t.push_back("parent:start");
    // The child gets a copy of the token. While it is suspended, parent and child hold one share
    // each.
    co_await Child(t, token, 1.0);
    t.push_back("parent:after-child");
    co_await WaitRealSeconds{1.0};
    t.push_back("parent:end");
}

TEST(SchedulerTest, StartRunsAtOnceUntilTheFirstWait) {
    Scheduler s;
    Trace t;
    auto id = s.Start(Step(t, "a", 1.0));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(t, (Trace{"a:start"}));
    EXPECT_TRUE(s.IsRunning(id));
    s.Frame(0.5);
    EXPECT_EQ(t.size(), 1u);
    // 0.5 + 0.5 reaches exactly 1.0; a wait is over when its moment is reached, not only once it
    // has passed.
    s.Frame(0.5);
    EXPECT_EQ(t, (Trace{"a:start", "a:woke"}));
    EXPECT_FALSE(s.IsRunning(id));
    EXPECT_EQ(s.RoutineCount(), 0u);

    auto immediate = []() -> Routine { co_return; };
    // A routine that finishes inside Start leaves nothing to stop or query, so it gets id 0, the
    // same as an empty Routine.
    EXPECT_EQ(s.Start(immediate()), 0u);
    EXPECT_EQ(s.Start(Routine{}), 0u);
}

TEST(SchedulerTest, TimeScaleZeroFreezesGameWaitsButNotRealOnes) {
    Scheduler s;
    bool gameDone = false;
    std::vector<double> real;
    s.Start(GameWait(gameDone, 1.0));
    s.Start(Repeat(s, real, 1.0));
    s.SetTimeScale(0);
    // Twenty frames of 0.25 s move real time to 5 while game time stays at 0.
    s.RunFor(5.0, 0.25);
    EXPECT_FALSE(gameDone);
    EXPECT_EQ(real, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_DOUBLE_EQ(s.GameTime(), 0.0);

    s.SetTimeScale(2);
    // Half a second at scale 2 is 1.0 s of game time, just enough for the wait set before the
    // freeze.
    s.RunFor(0.5, 1.0);
    EXPECT_TRUE(gameDone);
    EXPECT_DOUBLE_EQ(s.GameTime(), 1.0);
}

TEST(SchedulerTest, RunForLandsFramesOnWakeMoments) {
    Scheduler s;
    std::vector<double> threes, sevens;
    s.Start(Repeat(s, threes, 3.0));
    s.Start(Repeat(s, sevens, 0.7));
    std::vector<double> deltas;
    // The cap of 10 s is longer than the whole run, so frames are cut only at wake moments. The
    // tenth wait of 0.7 s falls on the end of the run and must still wake, despite rounding in the
    // sums.
    s.RunFor(7.0, 10.0, [&](double dt) { deltas.push_back(dt); });
    EXPECT_EQ(threes, (std::vector<double>{3.0, 6.0}));
    ASSERT_EQ(sevens.size(), 10u);
    for (std::size_t i = 0; i < sevens.size(); ++i) EXPECT_NEAR(sevens[i], 0.7 * (i + 1), 1e-9);
    EXPECT_DOUBLE_EQ(s.RealTime(), 7.0);
    double sum = 0;
    for (double d : deltas) sum += d;
    EXPECT_NEAR(sum, 7.0, 1e-9);
    // Nothing shorter than needed: one frame per distinct wake moment (0.7 ... 7.0 and 3, 6).
    EXPECT_EQ(deltas.size(), 12u);
    // At 7.0 the short wait has just been set again and is due at 7.7, ahead of the long one at
    // 9.0.
    EXPECT_NEAR(s.NextWakeIn(), 0.7, 1e-9);
}

TEST(SchedulerTest, RunForHonoursTheFrameCapAndGameWaits) {
    Scheduler s;
    s.SetTimeScale(0.5);
    bool done = false;
    s.Start(GameWait(done, 1.0));  // 2 s of real time at half speed
    EXPECT_DOUBLE_EQ(s.NextWakeIn(), 2.0);
    std::vector<double> deltas;
    // The cap splits the 2.0 s before the wake: six frames of 0.3 make 1.8, then a shorter one of
    // 0.2 lands on the moment.
    s.RunFor(2.5, 0.3, [&](double dt) { deltas.push_back(dt); });
    EXPECT_TRUE(done);
    for (double d : deltas) EXPECT_LE(d, 0.3 + 1e-12);
    // With no routine left waiting there is no next wake, which is reported as infinity.
    EXPECT_EQ(s.NextWakeIn(), std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(s.RealTime(), 2.5);
}

TEST(SchedulerTest, RoutinesDueInOneFrameWakeInTheOrderTheirWaitsWereSet) {
    Scheduler s;
    Trace t;
    s.Start(Step(t, "b", 2.0));
    s.Start(Step(t, "a", 1.0));
    s.Start(Step(t, "c", 0.5));
    t.clear();
    // One long frame passes all three moments at once. The wake order then follows the order the
    // waits were set in, not the due times of 2.0, 1.0 and 0.5.
    s.Frame(5.0);
    EXPECT_EQ(t, (Trace{"b:woke", "a:woke", "c:woke"}));

    // With exact frames they wake by moment instead.
    s.Start(Step(t, "b", 2.0));
    s.Start(Step(t, "a", 1.0));
    t.clear();
    s.RunFor(3.0, 10.0);
    EXPECT_EQ(t, (Trace{"a:woke", "b:woke"}));
}

TEST(SchedulerTest, NextFrameAndWaitUntilResumeOnLaterFrames) {
    Scheduler s;
    Trace t;
    bool flag = false;
    // Trace and flag come in as parameters, which are kept in the coroutine frame; captures would
    // live in the lambda object instead, and that would have to outlive the routine.
    auto r = [](Trace& t, bool& flag) -> Routine {
        co_await NextFrame{};
        t.push_back("frame");
        co_await WaitUntil{[&flag] { return flag; }};
        t.push_back("until");
        flag = false;
        co_await WaitUntil{[] { return true; }};  // already true: still waits for the next frame
        t.push_back("until-true");
    };
    s.Start(r(t, flag));
    EXPECT_TRUE(t.empty());
    s.Frame(0.01);
    EXPECT_EQ(t, (Trace{"frame"}));
    s.Frame(0.01);
    s.Frame(0.01);
    EXPECT_EQ(t.size(), 1u);
    // Setting the flag wakes nothing by itself; the condition is looked at during the next Frame.
    flag = true;
    s.Frame(0.01);
    EXPECT_EQ(t, (Trace{"frame", "until"}));
    s.Frame(0.01);
    EXPECT_EQ(t.back(), "until-true");
}

TEST(SchedulerTest, StopByHandleDestroysTheFrameAndIgnoresUnknownIds) {
    Scheduler s;
    Trace t;
    auto token = std::make_shared<int>(1);
    auto id = s.Start(Child(t, token, 1.0));
    // One share is held by the test and one by the suspended child.
    EXPECT_EQ(token.use_count(), 2);
    s.Stop(id);
    // Stopping a suspended routine destroys its frame at once, without waiting for the next Frame
    // call.
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(s.IsRunning(id));
    s.Stop(id);
    s.Stop(9999);
    // Goes past the moment the child was waiting for, to show that no wake is left behind.
    s.Frame(2.0);
    EXPECT_EQ(t, (Trace{"child:start"}));
}

TEST(SchedulerTest, SubRoutineRunsInsideItsCallerAndIsStoppedWithIt) {
    Scheduler s;
    Trace t;
    auto token = std::make_shared<int>(1);
    s.Start(Parent(t, token));
    // The child's wait ends at 1.0 and the parent's own at 2.0, so 3 s covers both.
    s.RunFor(3.0, 10.0);
    EXPECT_EQ(t, (Trace{"parent:start", "child:start", "child:end", "parent:after-child", "parent:end"}));
    EXPECT_EQ(token.use_count(), 1);

    t.clear();
    auto id = s.Start(Parent(t, token));
    EXPECT_EQ(token.use_count(), 3);  // held by the parent's frame and the suspended child
    s.Frame(0.5);
    // Only the parent's id is known here; stopping it must destroy the nested child's frame as
    // well.
    s.Stop(id);
    EXPECT_EQ(token.use_count(), 1);
    s.Frame(5.0);
    EXPECT_EQ(t, (Trace{"parent:start", "child:start"}));
}

TEST(SchedulerTest, RoutinesMayStopThemselvesOthersAndStartNewOnes) {
    Scheduler s;
    Trace t;
    Scheduler::Id self = 0, victim = 0;
    auto token = std::make_shared<int>(1);
    victim = s.Start(Child(t, token, 1.0));
    // The ids are taken by reference because self is assigned only after Start returns. The first
    // NextFrame guarantees that it is set before the routine reads it.
    auto killer = [](Scheduler& s, Trace& t, Scheduler::Id& self, Scheduler::Id& victim) -> Routine {
        co_await NextFrame{};
        s.Stop(victim);
        t.push_back("stopped-victim");
        s.Start(Step(t, "spawned", 0.0));
        // A running frame cannot be destroyed under itself, so the stop takes effect at the next
        // co_await. The "never" entry is not reached.
        s.Stop(self);
        t.push_back("after-self-stop");  // runs on until the next wait
        co_await NextFrame{};
        t.push_back("never");
    };
    self = s.Start(killer(s, t, self, victim));
    s.Frame(0.1);
    EXPECT_FALSE(s.IsRunning(self));
    EXPECT_FALSE(s.IsRunning(victim));
    EXPECT_EQ(token.use_count(), 1);
    s.Frame(0.1);
    s.Frame(0.1);
    EXPECT_EQ(t,
              (Trace{"child:start", "stopped-victim", "spawned:start", "after-self-stop", "spawned:woke"}));
    EXPECT_EQ(s.RoutineCount(), 0u);
}

TEST(SchedulerTest, ExceptionsAreLoggedAndNeverCrossTheFrameLoop) {
    Logger logger;
    logger.SetEchoToStderr(false);
    ConsoleLog console(logger);
    Logger::SetCurrent(&logger);

    Scheduler s;
    Trace t;
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    // Takes the inner routine by value so that its own frame owns it. An exception from a
    // sub-routine comes out of the co_await and can be caught here like any other.
    auto catcher = [](Trace& t, Routine inner) -> Routine {
        try {
            co_await std::move(inner);
        } catch (const std::runtime_error& e) {
            t.push_back(std::string("caught:") + e.what());
        }
    };
    auto id = s.Start(thrower());
    s.Start(catcher(t, thrower()));
    // Here the condition throws, not the routine's own code. That must still end the routine, or
    // the count below would not be 0.
    s.Start([]() -> Routine { co_await WaitUntil{[]() -> bool { throw std::logic_error("bad check"); }}; }());
    s.AddFrameStep([](double) { throw std::runtime_error("step"); });
    // All four failures happen in this one frame. The step that throws must not keep the routines
    // from running.
    EXPECT_NO_THROW(s.Frame(0.1));
    EXPECT_FALSE(s.IsRunning(id));
    EXPECT_EQ(t, (Trace{"caught:boom"}));
    EXPECT_EQ(s.RoutineCount(), 0u);
    std::string all;
    for (auto& l : console.Lines()) all += l + "\n";
    EXPECT_NE(all.find("boom"), std::string::npos) << all;
    EXPECT_NE(all.find("bad check"), std::string::npos) << all;
    EXPECT_NE(all.find("step"), std::string::npos) << all;
    Logger::SetCurrent(nullptr);
}

TEST(SchedulerTest, FrameStepsRunFirstInOrderAndMayRemoveThemselves) {
    Scheduler s;
    Trace t;
    Scheduler::Id second = 0;
    s.AddFrameStep([&](double dt) { t.push_back("one:" + std::to_string(static_cast<int>(dt * 10))); });
    // Captures second by reference, since its own id is known only after AddFrameStep returns. It
    // then removes itself while the steps are being run, so the loop must cope with the list
    // changing.
    second = s.AddFrameStep([&](double) {
        t.push_back("two");
        s.RemoveFrameStep(second);
    });
    // The lambda object is a temporary that is gone after this statement, while the routine
    // resumes later. A captured t would be read from a dead object, so it is passed as a
    // parameter.
    s.Start([](Trace& t) -> Routine {
        co_await NextFrame{};
        t.push_back("routine");
    }(t));
    s.Frame(0.5);
    s.Frame(0.2);
    EXPECT_EQ(t, (Trace{"one:5", "two", "routine", "one:2"}));
}

TEST(SchedulerTest, DestroyingTheSchedulerFreesEverySuspendedFrame) {
    auto token = std::make_shared<int>(1);
    // Declared outside the block together with the token, so that both outlive the scheduler whose
    // routines use them.
    Trace t;
    {
        Scheduler s;
        s.Start(Parent(t, token));
        s.Start(Child(t, token, 100.0));
        auto waiter = [](std::shared_ptr<int> tok) -> Routine {
            Alive keep{std::move(tok)};
            co_await WaitUntil{[] { return false; }};
        };
        s.Start(waiter(token));
        // 1 for the test, 2 for the parent and its child, 1 for the lone child and 1 for the
        // waiter make 5.
        EXPECT_EQ(token.use_count(), 5);  // parent, its child, the lone child, the waiter
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(SchedulerTest, QuitNoticeRunsOnceInOrder) {
    Scheduler s;
    Trace t;
    s.OnQuit([&] { t.push_back("save"); });
    // A notice that throws must not keep the later ones from running, so "close" is still
    // expected.
    s.OnQuit([&] { throw std::runtime_error("ignored"); });
    s.OnQuit([&] { t.push_back("close"); });
    Logger quiet;
    quiet.SetEchoToStderr(false);
    Logger::SetCurrent(&quiet);
    EXPECT_FALSE(s.QuitRequested());
    s.Quit();
    // The second call must not run the notices again; otherwise "save" and "close" would appear
    // twice.
    s.Quit();
    Logger::SetCurrent(nullptr);
    EXPECT_TRUE(s.QuitRequested());
    EXPECT_EQ(t, (Trace{"save", "close"}));
}

}  // namespace
}  // namespace ringcraft
