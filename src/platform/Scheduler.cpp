// The frame loop: routine bookkeeping, waits, frame steps and the quit notice.
#include "platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace ringcraft {

namespace {

// Time comparisons allow for the rounding of summed frame deltas.
double Slack(double t) { return 1e-9 + 1e-12 * std::fabs(t); }

double NonNegative(double seconds) { return seconds > 0 ? seconds : 0; }  // also maps NaN to 0

// Call only inside a catch block: the bare throw raises the current exception again to find its
// type, and with none active it ends the program.
std::string DescribeCurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

// Entries live in a std::map, whose nodes do not move, so a pointer to one survives changes to
// others. Routines and frame steps share the id counter; it starts at 1, leaving 0 to mean "not
// running".
struct Scheduler::Impl {
    struct Entry {
        Routine::Handle root;
        Routine::Handle leaf;  // the frame currently suspended at a wait (the root or a sub-routine)
        WaitRequest wait;
        bool waiting = false;
        double wakeAt = 0;           // real or game time, by the wait's kind
        std::uint64_t seq = 0;       // order in which waits were set
        std::uint64_t setFrame = 0;  // frame count when the wait was set
        // True while the routine's code is on the stack; Stop must then keep the entry and leave
        // its removal to Resume.
        bool resuming = false;
        bool stopped = false;
    };
    struct Step {
        Id id;
        // Shared, so a step that removes itself still has its function alive in Advance's copy
        // until it returns.
        std::shared_ptr<std::function<void(double)>> fn;
    };

    std::map<Id, Entry> routines;
    std::vector<Step> steps;
    std::vector<std::function<void()>> quitCallbacks;
    Id nextId = 1;
    std::uint64_t nextSeq = 1;
    int frameDepth = 0;
    bool destroying = false;

    Entry* Find(Id id) {
        auto it = routines.find(id);
        return it == routines.end() ? nullptr : &it->second;
    }
};

// ---- Routine ----

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// The sub-routine takes the caller's id, so its waits are filed in the same table entry. Returning
// its handle runs it at once, and final_suspend later goes back through the continuation.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = h_.promise();
    child.scheduler = awaiting.promise().scheduler;
    child.id = awaiting.promise().id;
    child.continuation = awaiting;
    return h_;
}

void Routine::await_resume() {
    if (h_ && h_.promise().exception) {
        auto e = std::exchange(h_.promise().exception, nullptr);
        std::rethrow_exception(e);
    }
}

// A root has no caller to rethrow into: its exception is logged, and Resume then finds the root
// done and removes it.
void Routine::promise_type::unhandled_exception() {
    if (continuation) {
        exception = std::current_exception();  // the caller decides
        return;
    }
    Log::ErrorF("Routine {} ended by an exception: {}", id, DescribeCurrentException());
}

void Routine::WaitAwaiter::await_suspend(Handle h) {
    Scheduler* s = h.promise().scheduler;
    if (!s) return;  // not started by a scheduler: stays suspended until its owner destroys it
    auto* e = s->impl().Find(h.promise().id);
    if (!e) return;
    e->leaf = h;
    e->waiting = true;
    e->seq = s->impl().nextSeq++;
    // Advance skips waits set in the current frame: one set in frame 5 is first looked at in frame
    // 6, even with a length of 0.
    e->setFrame = s->FrameCount();
    switch (request.kind) {
        case WaitRequest::Kind::RealTime:
            e->wakeAt = s->RealTime() + NonNegative(request.seconds);
            break;
        case WaitRequest::Kind::GameTime:
            // Fixed on the game clock: a 6 second wait set at game time 4 ends at 10, however the
            // scale changes meanwhile.
            e->wakeAt = s->GameTime() + NonNegative(request.seconds);
            break;
        default:
            e->wakeAt = 0;
            break;
    }
    e->wait = std::move(request);
}

// ---- Scheduler ----

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() {
    impl_->destroying = true;
    // Take the table first: destructors inside the frames may call back into Stop or Start.
    auto routines = std::move(impl_->routines);
    // Leaves the moved-from map surely empty, so Stop finds none of the routines destroyed below.
    impl_->routines.clear();
    for (auto& [id, e] : routines) e.root.destroy();
}

Scheduler::Id Scheduler::Start(Routine routine) {
    auto h = routine.Release();
    if (!h) return 0;
    if (impl_->destroying) {
        h.destroy();
        return 0;
    }
    Id id = impl_->nextId++;
    h.promise().scheduler = this;
    h.promise().id = id;
    Impl::Entry e;
    e.root = h;
    e.leaf = h;
    // Filed before the first resume, because the first wait looks the entry up by id.
    impl_->routines.emplace(id, std::move(e));
    Resume(id);
    return impl_->Find(id) ? id : 0;
}

void Scheduler::Resume(Id id) {
    auto* e = impl_->Find(id);
    if (!e || e->stopped || e->resuming) return;
    e->waiting = false;
    e->wait.condition = nullptr;
    e->resuming = true;
    auto leaf = e->leaf;
    // Returns at the next wait or the root's end. A sub-routine that finishes passes control to
    // its caller within this same call.
    leaf.resume();
    // Entries are never erased while resuming, and map nodes do not move.
    e = impl_->Find(id);
    if (!e) return;
    e->resuming = false;
    if (e->stopped || e->root.done()) {
        // Erase first, destroy second: destructors in the frame may call Stop on this id and must
        // find nothing.
        auto root = e->root;
        impl_->routines.erase(id);
        root.destroy();
    }
}

void Scheduler::Stop(Id id) {
    auto* e = impl_->Find(id);
    if (!e) return;
    if (e->resuming) {
        e->stopped = true;  // its frame is on the stack; destroyed when it suspends
        return;
    }
    auto root = e->root;
    impl_->routines.erase(id);
    root.destroy();
}

void Scheduler::StopAll() {
    // Collected first, since Stop erases from the map. A routine started by a destructor meanwhile
    // is not in the list and keeps running.
    std::vector<Id> ids;
    for (auto& [id, e] : impl_->routines) ids.push_back(id);
    for (Id id : ids) Stop(id);
}

bool Scheduler::IsRunning(Id id) const {
    auto it = impl_->routines.find(id);
    return it != impl_->routines.end() && !it->second.stopped;
}

std::size_t Scheduler::RoutineCount() const {
    std::size_t n = 0;
    for (auto& [id, e] : impl_->routines) n += e.stopped ? 0 : 1;
    return n;
}

Scheduler::Id Scheduler::AddFrameStep(std::function<void(double realDt)> step) {
    Id id = impl_->nextId++;
    impl_->steps.push_back({id, std::make_shared<std::function<void(double)>>(std::move(step))});
    return id;
}

void Scheduler::RemoveFrameStep(Id id) {
    auto& s = impl_->steps;
    s.erase(std::remove_if(s.begin(), s.end(), [id](const Impl::Step& x) { return x.id == id; }), s.end());
}

void Scheduler::Frame(double realDt) {
    double dt = NonNegative(realDt);
    Advance(realTime_ + dt, dt);
}

void Scheduler::Advance(double newRealTime, double realDt) {
    if (impl_->frameDepth > 0) {
        Log::Error("Scheduler frame run from inside a frame; ignored");
        return;
    }
    ++impl_->frameDepth;
    ++frameCount_;
    realTime_ = newRealTime;
    gameTime_ += realDt * timeScale_;

    // Steps may add or remove steps while they run: walk a copy.
    auto steps = impl_->steps;
    for (auto& step : steps) {
        auto& live = impl_->steps;
        // Checked against the live list: a step removed earlier in this frame is skipped, and one
        // added now waits for the next frame.
        bool present =
            std::any_of(live.begin(), live.end(), [&](const Impl::Step& x) { return x.id == step.id; });
        if (!present || !*step.fn) continue;
        try {
            (*step.fn)(realDt);
        } catch (...) {
            Log::ErrorF("Frame step {} failed: {}", step.id, DescribeCurrentException());
        }
    }

    // Conditions may start or stop routines: walk a list of ids, not the table.
    std::vector<Id> ids;
    for (auto& [id, e] : impl_->routines) ids.push_back(id);
    // All waits are judged before any routine resumes, so what one does cannot make another due in
    // this same frame.
    std::vector<std::pair<std::uint64_t, Id>> ready;
    for (Id id : ids) {
        auto* e = impl_->Find(id);
        if (!e || !e->waiting || e->stopped || e->resuming || e->setFrame >= frameCount_) continue;
        bool due = false;
        switch (e->wait.kind) {
            case WaitRequest::Kind::RealTime:
                // Slack absorbs rounding: ten frames of 0.1 sum to 0.9999999999999999, which still
                // meets a wake at 1.0.
                due = e->wakeAt <= realTime_ + Slack(realTime_);
                break;
            case WaitRequest::Kind::GameTime:
                due = e->wakeAt <= gameTime_ + Slack(gameTime_);
                break;
            case WaitRequest::Kind::Frame:
                due = true;
                break;
            case WaitRequest::Kind::Condition: {
                auto condition = e->wait.condition;  // the check may stop this very routine
                try {
                    due = !condition || condition();
                } catch (...) {
                    Log::ErrorF("Routine {} stopped: its wait condition failed: {}", id,
                                DescribeCurrentException());
                    Stop(id);
                    continue;
                }
                // Looked up again, as the condition may have erased the entry.
                e = impl_->Find(id);
                if (!e || !e->waiting || e->stopped) continue;
                break;
            }
        }
        if (due) ready.emplace_back(e->seq, id);
    }
    std::sort(ready.begin(), ready.end());
    for (auto [seq, id] : ready) {
        auto* e = impl_->Find(id);
        // Skip routines stopped, or stopped and restarted elsewhere, by an earlier one this frame.
        if (!e || !e->waiting || e->seq != seq) continue;
        Resume(id);
    }
    --impl_->frameDepth;
}

// Game waits are converted at the current scale: a wake at 10 with game time 4 and scale 2 is 3
// seconds away. Frame and condition waits have no moment and are left out.
double Scheduler::NextWakeIn() const {
    double best = std::numeric_limits<double>::infinity();
    for (auto& [id, e] : impl_->routines) {
        if (!e.waiting || e.stopped) continue;
        if (e.wait.kind == WaitRequest::Kind::RealTime) {
            best = std::min(best, NonNegative(e.wakeAt - realTime_));
        } else if (e.wait.kind == WaitRequest::Kind::GameTime && timeScale_ > 0) {
            best = std::min(best, NonNegative((e.wakeAt - gameTime_) / timeScale_));
        }
    }
    return best;
}

void Scheduler::RunFor(double seconds, double maxFrameDt, const std::function<void(double)>& beforeFrame) {
    if (!(seconds > 0) || impl_->frameDepth > 0) return;
    // From time 0, 1 second with maxFrameDt 0.4 and a wake at 0.5 gives frames ending near 0.4,
    // 0.5, 0.9 and 1.0.
    const double target = realTime_ + seconds;
    while (realTime_ < target) {
        double next = target;
        double cap = realTime_ + maxFrameDt;
        // A cap too small to move the clock is ignored, or the loop would not end.
        if (maxFrameDt > 0 && cap > realTime_) next = std::min(next, cap);
        // Land on the earliest wake moment still ahead; waits already due go with any frame.
        for (auto& [id, e] : impl_->routines) {
            if (!e.waiting || e.stopped) continue;
            double at = std::numeric_limits<double>::infinity();
            if (e.wait.kind == WaitRequest::Kind::RealTime) {
                at = e.wakeAt;
            } else if (e.wait.kind == WaitRequest::Kind::GameTime && timeScale_ > 0) {
                at = realTime_ + (e.wakeAt - gameTime_) / timeScale_;
            }
            if (at > realTime_) next = std::min(next, at);
        }
        double dt = next - realTime_;
        if (beforeFrame) beforeFrame(dt);
        // The end time itself is passed, not a sum, so the clock lands exactly on the target and
        // the loop ends.
        Advance(next, dt);
    }
}

void Scheduler::OnQuit(std::function<void()> callback) {
    impl_->quitCallbacks.push_back(std::move(callback));
}

void Scheduler::Quit() {
    if (quit_) return;
    // Set first, so a callback that calls Quit again returns at once.
    quit_ = true;
    // By index: a callback may add another.
    for (std::size_t i = 0; i < impl_->quitCallbacks.size(); ++i) {
        // Copied, because a callback added meanwhile may reallocate the vector under the one
        // running.
        auto callback = impl_->quitCallbacks[i];
        if (!callback) continue;
        try {
            callback();
        } catch (...) {
            Log::ErrorF("Quit callback failed: {}", DescribeCurrentException());
        }
    }
}

}  // namespace ringcraft
