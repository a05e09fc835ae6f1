// The transports: libcurl on a worker thread, the offline one and the test fake.
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

namespace ringcraft {

// Runs nothing itself: it stores the pair under the lock, so the worker thread can call it while
// another thread drains.
void CompletionQueue::Push(IHttpClient::Completion done, HttpResponse response) {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(done), std::move(response));
}

// Takes the whole queue in one swap and calls the completions after the lock is released. A
// completion may therefore call a Send that pushes at once, as the offline client's does, without
// needing a lock its own thread already holds.
void CompletionQueue::Drain() {
    // Only what had arrived when the pump began: a completion that sends again is answered next frame.
    std::deque<std::pair<IHttpClient::Completion, HttpResponse>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(queue_);
    }
    for (auto& [done, response] : ready)
        if (done) done(response);
}

std::size_t CompletionQueue::Size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

namespace {

// One transfer in flight: the easy handle and everything it points into, kept still while it runs.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Must outlive the transfer: curl keeps a pointer to the body and does not copy it.
    HttpRequest request;
    IHttpClient::Completion done;
    HttpResponse response;
    std::size_t maxAnswerBytes = 0;
    // Set by WriteBody so that Finish can tell an oversized answer from other write errors.
    bool tooLarge = false;

    // The handle goes first because it still points at the header list. Run takes it out of the
    // multi handle before this happens. A null list is fine for curl_slist_free_all.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// Called by curl for each piece of the body as it arrives. With a cap of 100 bytes and 90 held, a
// piece of 10 is accepted and a piece of 11 ends the transfer.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->response.body.size() + n > t->maxAnswerBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->response.body.append(data, n);
    return n;
}

// Gives curl raw pointers into t, so t must stay at the same address until its handle is cleaned
// up; the unique_ptr around each Transfer ensures that. Returns false only when no easy handle
// could be made.
bool Configure(Transfer& t, const CurlHttpClient::Limits& limits) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* curl = t.easy;
    const HttpRequest& request = t.request;
    t.maxAnswerBytes = limits.maxAnswerBytes;
    curl_easy_setopt(curl, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // Keeps curl from using signals for timeouts, which is not safe in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    // Refuses an answer whose announced length is over the cap; WriteBody counts the bytes that
    // really arrive, for answers that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxAnswerBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (request.method != "GET" && request.method != "DELETE") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        // The explicit size lets a body with zero bytes in it go out whole; otherwise curl would
        // measure it with strlen.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    for (const auto& [name, value] : request.headers)
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, t.headers);
    return true;
}

// Turns curl's result into the response. A failed transfer gets status 0, a reason and no partial
// body. An HTTP error such as 404 is still CURLE_OK here, so it keeps its status and body and
// leaves the error text alone.
void Finish(Transfer& t, CURLcode code, const CurlHttpClient::Limits& limits) {
    if (code != CURLE_OK) {
        t.response.status = 0;
        t.response.body.clear();
        t.response.error =
            t.tooLarge || code == CURLE_FILESIZE_EXCEEDED
                ? "the answer is larger than " + std::to_string(limits.maxAnswerBytes) + " bytes"
                : curl_easy_strerror(code);
        return;
    }
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = static_cast<int>(status);
}

}  // namespace

// State shared between the callers of CurlHttpClient and its thread. The mutex guards pending and
// stop; done has its own lock. The running transfers live in a local of Run, so only the worker
// thread touches them.
struct CurlHttpClient::Worker {
    Limits limits;
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> pending;  // not started yet, in the order sent
    bool stop = false;
    CURLM* multi = nullptr;
    CompletionQueue done;
    std::thread thread;

    // Starts what may start: below the limit of transfers at once, and only when no earlier request that
    // it must follow is still running or waiting.
    void StartReady(std::vector<std::unique_ptr<Transfer>>& active) {
        std::lock_guard lock(mutex);
        // These pointers stay valid while the unique_ptrs move from pending to active, because the
        // Transfer objects themselves do not move.
        std::vector<const HttpRequest*> earlier;  // running, or waiting ahead of the one looked at
        for (const auto& t : active) earlier.push_back(&t->request);
        for (auto it = pending.begin(); it != pending.end();) {
            if (active.size() >= limits.maxParallel) break;
            Transfer& t = **it;
            // With /saves running, /saves/a waits and /other may start. A request with
            // afterEarlier waits for everything ahead of it, whatever the path.
            const bool mustWait = std::any_of(earlier.begin(), earlier.end(), [&t](const HttpRequest* e) {
                return t.request.afterEarlier || PathsOverlap(e->url, t.request.url);
            });
            if (mustWait) {
                // A waiting request also holds back later ones that overlap it, so they cannot
                // overtake it.
                earlier.push_back(&t.request);
                ++it;
                continue;
            }
            // A request that cannot start is answered through the queue like any other and is not
            // added to earlier, so it blocks nobody. Erasing it below frees its handle.
            if (!Configure(t, limits) || curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
                t.response.error = "the HTTP library could not start the request";
                done.Push(std::move(t.done), std::move(t.response));
            } else {
                earlier.push_back(&t.request);
                active.push_back(std::move(*it));
            }
            it = pending.erase(it);
        }
    }

    // The worker's loop: start what may start, let curl move data, hand over finished transfers,
    // then sleep. The lock is held only to read stop and inside StartReady, so Send does not wait
    // for network work.
    void Run() {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stop) break;
            }
            StartReady(active);
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            bool finished = false;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                // Copied before the handle is removed, since curl_multi_remove_handle invalidates
                // msg.
                const CURLcode code = msg->data.result;
                curl_multi_remove_handle(multi, easy);
                auto it = std::find_if(active.begin(), active.end(),
                                       [easy](const auto& t) { return t->easy == easy; });
                if (it == active.end()) continue;
                Finish(**it, code, limits);
                // Must come before the erase, which destroys the Transfer and its easy handle.
                done.Push(std::move((*it)->done), std::move((*it)->response));
                active.erase(it);
                finished = true;
            }
            // A request that waited for the one just finished starts at once.
            if (finished) continue;
            // Sleeps until a socket is ready, a transfer's timer is due or Send wakes it.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by the stop are dropped without calling their completions. Each handle
        // must leave the multi handle before clear() destroys it.
        for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
        active.clear();
    }
};

CurlHttpClient::CurlHttpClient(Limits limits) : worker_(std::make_unique<Worker>()) {
    static std::once_flag global;
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_->limits = limits;
    // With a limit of 0, StartReady would never start anything.
    if (worker_->limits.maxParallel == 0) worker_->limits.maxParallel = 1;
    worker_->multi = curl_multi_init();
    // The thread starts last, once limits and multi are set, as it reads both. Its raw pointer
    // stays good because the destructor joins before the Worker is freed.
    if (worker_->multi) worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

// The order matters: set stop, wake the thread, join it, and only then free what it used.
// Completions not yet pumped are never called.
CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
    }
    // Without this the thread could sleep in curl_multi_poll for up to a second before it sees
    // stop.
    if (worker_->multi) curl_multi_wakeup(worker_->multi);
    if (worker_->thread.joinable()) worker_->thread.join();
    worker_->pending.clear();
    if (worker_->multi) curl_multi_cleanup(worker_->multi);
}

void CurlHttpClient::Send(HttpRequest request, Completion done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    if (!worker_->multi) {
        // Even this failure goes through the queue, so completions run only inside Pump and never
        // inside Send.
        worker_->done.Push(std::move(t->done), HttpResponse{0, "", "the HTTP library could not start"});
        return;
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->pending.push_back(std::move(t));
    }
    curl_multi_wakeup(worker_->multi);
}

void CurlHttpClient::Pump() { worker_->done.Drain(); }

namespace {

bool IsLoopbackHost(std::string host) {
    for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8 written as four decimal numbers.
    int parts[4];
    char tail;
    if (std::sscanf(host.c_str(), "%3d.%3d.%3d.%3d%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) !=
        4)
        return false;
    // sscanf also accepts signs and spaces before a number, so other characters are ruled out
    // here.
    if (host.find_first_not_of("0123456789.") != std::string::npos) return false;
    for (int p : parts)
        if (p < 0 || p > 255) return false;
    return parts[0] == 127;
}

}  // namespace

// True when both URLs have the same scheme and authority and one path equals or contains the
// other. Query, fragment and trailing slashes do not count. StartReady uses it to keep such
// requests in order.
bool PathsOverlap(const std::string& urlA, const std::string& urlB) {
    // Splits "scheme://authority/path?query" into the part before the path and the path.
    auto split = [](const std::string& url) {
        const auto scheme = url.find("://");
        const auto pathStart = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        if (pathStart == std::string::npos) return std::pair<std::string, std::string>(url, "/");
        const auto pathEnd = url.find_first_of("?#", pathStart);
        return std::pair<std::string, std::string>(url.substr(0, pathStart),
                                                   url.substr(pathStart, pathEnd - pathStart));
    };
    auto [hostA, pathA] = split(urlA);
    auto [hostB, pathB] = split(urlB);
    if (hostA != hostB) return false;
    while (pathA.size() > 1 && pathA.back() == '/') pathA.pop_back();
    while (pathB.size() > 1 && pathB.back() == '/') pathB.pop_back();
    // Matches whole path segments: /saves/a is inside /saves, but /savesold is not. The root "/"
    // already ends in a slash, so every longer path is inside it.
    auto inside = [](const std::string& inner, const std::string& outer) {
        return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
               (outer.back() == '/' || inner[outer.size()] == '/');
    };
    return pathA == pathB || inside(pathA, pathB) || inside(pathB, pathA);
}

// Accepts https to any named host and plain http only to this machine. On refusal the reason goes
// to *error, which may be null; on success *error is left untouched.
bool IsAcceptableServiceUrl(const std::string& url, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const bool https = url.rfind("https://", 0) == 0;
    const bool http = url.rfind("http://", 0) == 0;
    if (!https && !http)
        return fail("the cloud address must start with https:// (or http:// on this machine)");
    const std::string rest = url.substr(https ? 8 : 7);
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos) return fail("the cloud address must not hold a user name");
    std::string host = authority;
    // An IPv6 address has colons of its own, so it ends at the bracket and not at the first colon.
    // The brackets stay, as IsLoopbackHost compares with "[::1]".
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string::npos) return fail("the cloud address has an unclosed [");
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return fail("the cloud address names no host");
    if (http && !IsLoopbackHost(host))
        return fail(
            "plain http:// sends passwords in clear: it is accepted only for this machine (localhost, "
            "127.0.0.1, [::1]); use https://" +
            host + " instead");
    return true;
}

// Fails every request, but through the queue, so the caller sees the same order of events as with
// a real transfer: Send returns first.
void OfflineHttpClient::Send(HttpRequest, Completion done) {
    HttpResponse response;
    response.error = "no cloud service is configured";
    queue_.Push(std::move(done), std::move(response));
}

void FakeHttpClient::Send(HttpRequest request, Completion done) {
    // Recorded before the hold check, so held requests are listed too.
    sent.push_back(request);
    if (hold) {
        held_.emplace_back(std::move(request), std::move(done));
        return;
    }
    HttpResponse response;
    if (responder) response = responder(request);
    queue_.Push(std::move(done), std::move(response));
}

// Answers one held request, in any order the test likes. Later ones move down: after Release(0),
// the former index 1 is index 0. A given response wins over the responder; with neither, the
// answer is a default HttpResponse. An index past the end does nothing.
void FakeHttpClient::Release(std::size_t index, const HttpResponse* response) {
    if (index >= held_.size()) return;
    auto job = std::move(held_[index]);
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
    HttpResponse answer;
    if (response) {
        answer = *response;
    } else if (responder) {
        answer = responder(job.first);
    }
    queue_.Push(std::move(job.second), std::move(answer));
}

}  // namespace ringcraft
