// The transports: libcurl on a worker thread, the offline one and the test fake.
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace ringcraft {

void CompletionQueue::Push(IHttpClient::Completion done, HttpResponse response) {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(done), std::move(response));
}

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

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Ends a transfer in flight once the client is going away, so quitting never waits for a slow service.
int AbortWhenStopping(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

HttpResponse Perform(CURL* curl, const HttpRequest& request, std::atomic<bool>& stop) {
    HttpResponse response;
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);
    if (request.method != "GET" && request.method != "DELETE") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        response.status = 0;
        response.body.clear();
        response.error = curl_easy_strerror(code);
        return response;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    return response;
}

}  // namespace

struct CurlHttpClient::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<HttpRequest, Completion>> pending;
    std::atomic<bool> stop{false};
    CompletionQueue done;
    std::thread thread;

    void Run() {
        CURL* curl = curl_easy_init();
        for (;;) {
            std::pair<HttpRequest, Completion> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || !pending.empty(); });
                if (stop) break;
                job = std::move(pending.front());
                pending.pop_front();
            }
            HttpResponse response;
            if (curl) {
                response = Perform(curl, job.first, stop);
            } else {
                response.error = "the HTTP library could not start";
            }
            done.Push(std::move(job.second), std::move(response));
        }
        if (curl) curl_easy_cleanup(curl);
    }
};

CurlHttpClient::CurlHttpClient() : worker_(std::make_unique<Worker>()) {
    static std::once_flag global;
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stop.store(true);
    }
    worker_->wake.notify_all();
    worker_->thread.join();
}

void CurlHttpClient::Send(HttpRequest request, Completion done) {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->pending.emplace_back(std::move(request), std::move(done));
    }
    worker_->wake.notify_one();
}

void CurlHttpClient::Pump() { worker_->done.Drain(); }

void OfflineHttpClient::Send(HttpRequest, Completion done) {
    HttpResponse response;
    response.error = "no cloud service is configured";
    queue_.Push(std::move(done), std::move(response));
}

void FakeHttpClient::Send(HttpRequest request, Completion done) {
    sent.push_back(request);
    if (hold) {
        held_.emplace_back(std::move(request), std::move(done));
        return;
    }
    HttpResponse response;
    if (responder) response = responder(request);
    queue_.Push(std::move(done), std::move(response));
}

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
