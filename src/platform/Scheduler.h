// One frame loop with repeating routines written as C++20 coroutines, waits in real and game time,
// per-frame steps, stop by handle and a notice on quit. The desktop steps it with real frame times;
// tests and the CLI step it with a manual clock.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace ringcraft {

class Scheduler;

// Coroutine return type. A Routine does nothing until handed to Scheduler::Start, which runs it at once
// up to its first wait (as a game engine's StartCoroutine does).
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint64_t id = 0;
        std::coroutine_handle<> continuation;  // a routine awaiting this one
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a Routine from inside another runs it as a sub-routine and resumes when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() noexcept {}

    Handle Release() { auto h = h_; h_ = {}; return h; }

private:
    Handle h_{};
};

// Awaitables.
struct WaitRealSeconds { double seconds; };   // unscaled time
struct WaitGameSeconds { double seconds; };   // scaled by Scheduler::TimeScale
struct NextFrame {};                          // resumes on the next frame
struct WaitUntil { std::function<bool()> condition; };  // checked once a frame

class Scheduler {
public:
    using Id = std::uint64_t;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine; it runs immediately until its first wait. Returns 0 when it finished at once.
    Id Start(Routine routine);
    // Stops a routine (and any sub-routine it awaits). Unknown or finished ids are ignored.
    void Stop(Id id);
    void StopAll();
    bool IsRunning(Id id) const;

    // Per-frame steps, run at the start of every frame in the order added, with the frame's real delta.
    Id AddFrameStep(std::function<void(double realDt)> step);
    void RemoveFrameStep(Id id);

    // Runs one frame of realDt seconds: advances real and game time, runs the frame steps, then resumes
    // every routine whose wait is over, in the order their waits were set.
    void Frame(double realDt);

    // Runs frames until `seconds` of real time have passed. Frames are at most maxFrameDt long and end
    // exactly when a routine wakes, so timed waits land on their moment. `beforeFrame` (optional) is
    // called with each frame's delta before it runs, e.g. to move a manual clock along.
    void RunFor(double seconds, double maxFrameDt, const std::function<void(double)>& beforeFrame = {});

    // Seconds of real time until the earliest timed wait ends; infinity when none.
    double NextWakeIn() const;

    double RealTime() const { return realTime_; }
    double GameTime() const { return gameTime_; }
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double s) { timeScale_ = s; }
    std::uint64_t FrameCount() const { return frameCount_; }

    // Quit notice: the callbacks run once, in the order added, when Quit() is called.
    void OnQuit(std::function<void()> callback);
    void Quit();
    bool QuitRequested() const { return quit_; }

    // Used by the awaitables.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    double realTime_ = 0;
    double gameTime_ = 0;
    double timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
    bool quit_ = false;
    friend struct Routine::promise_type;
};

}  // namespace ringcraft
