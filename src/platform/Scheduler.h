// One frame loop with repeating routines written as C++20 coroutines, waits in real and game time,
// per-frame steps, stop by handle and a notice on quit. The desktop steps it with real frame times;
// tests and the CLI step it with a manual clock.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>

namespace ringcraft {

class Scheduler;

// Awaitables, usable only inside a Routine.
struct WaitRealSeconds {
    double seconds;
};  // unscaled time
struct WaitGameSeconds {
    double seconds;
};                    // scaled by Scheduler::TimeScale
struct NextFrame {};  // resumes on the next frame
struct WaitUntil {
    std::function<bool()> condition;
};  // checked once a frame, from the next frame on

// What a routine is waiting for; recorded by the awaitables in the scheduler.
struct WaitRequest {
    enum class Kind { RealTime, GameTime, Frame, Condition } kind = Kind::Frame;
    double seconds = 0;
    std::function<bool()> condition;
};

// Coroutine return type. A Routine does nothing until handed to Scheduler::Start, which runs it at once
// up to its first wait (as a game engine's StartCoroutine does).
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Suspends the routine and files its wait with the scheduler.
    struct WaitAwaiter {
        WaitRequest request;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint64_t id = 0;                  // the id of the routine chain this frame belongs to
        std::coroutine_handle<> continuation;  // a routine awaiting this one
        std::exception_ptr exception;          // raised inside a sub-routine, rethrown in its caller

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    auto next = h.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(WaitRealSeconds w) {
            return {{WaitRequest::Kind::RealTime, w.seconds, {}}};
        }
        WaitAwaiter await_transform(WaitGameSeconds w) {
            return {{WaitRequest::Kind::GameTime, w.seconds, {}}};
        }
        WaitAwaiter await_transform(NextFrame) { return {{WaitRequest::Kind::Frame, 0, {}}}; }
        WaitAwaiter await_transform(WaitUntil w) {
            return {{WaitRequest::Kind::Condition, 0, std::move(w.condition)}};
        }
        Routine&& await_transform(Routine&& r) noexcept { return std::move(r); }
        Routine& await_transform(Routine& r) noexcept { return r; }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a Routine from inside another runs it as a sub-routine and resumes when it ends; an
    // exception that escapes the sub-routine is rethrown in the caller.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume();

    Handle Release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const noexcept { return static_cast<bool>(h_); }

  private:
    Handle h_{};
};

class Scheduler {
  public:
    using Id = std::uint64_t;

    Scheduler();
    // Destroys every suspended routine frame.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine; it runs immediately until its first wait. Returns 0 when it finished at once
    // (or was empty). May be called from inside a running routine.
    Id Start(Routine routine);
    // Stops a routine (and any sub-routine it awaits). Unknown or finished ids are ignored. A routine
    // may stop itself or another while it runs: its frame goes once it next suspends.
    void Stop(Id id);
    void StopAll();
    bool IsRunning(Id id) const;
    std::size_t RoutineCount() const;

    // Per-frame steps, run at the start of every frame in the order added, with the frame's real delta.
    Id AddFrameStep(std::function<void(double realDt)> step);
    void RemoveFrameStep(Id id);

    // Runs one frame of realDt seconds: advances real and game time, runs the frame steps, then resumes
    // every routine whose wait is over, in the order their waits were set. A wait set during a frame
    // is looked at from the next frame on.
    void Frame(double realDt);

    // Runs frames until `seconds` of real time have passed. Frames are at most maxFrameDt long and end
    // exactly when a routine wakes, so timed waits land on their moment. `beforeFrame` (optional) is
    // called with each frame's delta before it runs, e.g. to move a manual clock along.
    void RunFor(double seconds, double maxFrameDt, const std::function<void(double)>& beforeFrame = {});

    // Seconds of real time until the earliest timed wait ends (0 when one is already due); infinity
    // when none. Game-time waits count only while the time scale is above 0.
    double NextWakeIn() const;

    double RealTime() const { return realTime_; }
    double GameTime() const { return gameTime_; }
    double TimeScale() const { return timeScale_; }
    // Negative or NaN scales stop game time.
    void SetTimeScale(double s) { timeScale_ = s > 0 ? s : 0; }
    std::uint64_t FrameCount() const { return frameCount_; }

    // Quit notice: the callbacks run once, in the order added, when Quit() is first called.
    void OnQuit(std::function<void()> callback);
    void Quit();
    bool QuitRequested() const { return quit_; }

    // Used by the awaitables.
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    void Advance(double newRealTime, double realDt);
    void Resume(Id id);

    std::unique_ptr<Impl> impl_;
    double realTime_ = 0;
    double gameTime_ = 0;
    double timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
    bool quit_ = false;
};

}  // namespace ringcraft
