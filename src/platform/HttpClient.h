// The HTTP transport of the cloud client: requests go out on a worker thread, their completions come back
// queued and run on the main thread (Pump, once a frame) in the order the answers arrived.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ringcraft {

struct HttpRequest {
    std::string method;  // "GET", "POST", "PUT", "PATCH", "DELETE"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Starts only once every request sent before it has finished (a sign-out after the saves it ends).
    bool afterEarlier = false;
};

struct HttpResponse {
    int status = 0;  // 0: no answer at all (the service could not be reached)
    std::string body;
    std::string error;  // the transport's reason when status is 0
};

class IHttpClient {
  public:
    using Completion = std::function<void(const HttpResponse&)>;
    virtual ~IHttpClient() = default;
    // Sends without waiting; `done` runs later from Pump on the thread that pumps.
    virtual void Send(HttpRequest request, Completion done) = 0;
    // Runs the completions that have arrived, oldest first. Completions may send again.
    virtual void Pump() = 0;
};

// The queue of finished requests shared by the implementations: filled from any thread, drained by Pump.
class CompletionQueue {
  public:
    void Push(IHttpClient::Completion done, HttpResponse response);
    void Drain();
    std::size_t Size() const;

  private:
    mutable std::mutex mutex_;
    std::deque<std::pair<IHttpClient::Completion, HttpResponse>> queue_;
};

// libcurl on one worker thread that runs many transfers at once, so a service that hangs on one request
// delays no other. Requests whose paths overlap (the same path, or one inside the other) still run one after
// another in the order sent, so two writes of one node land in the order made; so does a request marked
// afterEarlier. Every transfer is bounded in time and in the size of its answer.
class CurlHttpClient final : public IHttpClient {
  public:
    struct Limits {
        long connectSeconds = 5;
        long totalSeconds = 20;                         // a whole exchange, answer included
        std::size_t maxAnswerBytes = 8u * 1024 * 1024;  // the service stores at most 4 MiB a node
        std::size_t maxParallel = 16;
    };
    CurlHttpClient() : CurlHttpClient(Limits{}) {}
    explicit CurlHttpClient(Limits limits);
    ~CurlHttpClient() override;  // unsent requests and unpumped completions are dropped
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, Completion done) override;
    void Pump() override;

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

// Whether two requests must keep their order: their addresses name the same service and one path is the
// other or lies inside it ("/v1/db/users/u1" and "/v1/db/users/u1/referral"; not ".../u1" and ".../u10").
bool PathsOverlap(const std::string& urlA, const std::string& urlB);

// Whether `url` may carry passwords and session tokens: https anywhere, plain http only to this machine
// (localhost, 127.0.0.0/8, [::1]). False with the reason in *error.
bool IsAcceptableServiceUrl(const std::string& url, std::string* error);

// No service: every request fails as an unreachable service would.
class OfflineHttpClient final : public IHttpClient {
  public:
    void Send(HttpRequest request, Completion done) override;
    void Pump() override { queue_.Drain(); }

  private:
    CompletionQueue queue_;
};

// For tests: answers through `responder` (a fake service), or holds every answer until Release when holding.
class FakeHttpClient final : public IHttpClient {
  public:
    std::function<HttpResponse(const HttpRequest&)> responder;
    bool hold = false;
    std::vector<HttpRequest> sent;  // every request, in order

    void Send(HttpRequest request, Completion done) override;
    void Pump() override { queue_.Drain(); }

    // The held requests not yet released, in the order sent.
    std::size_t HeldCount() const { return held_.size(); }
    // Answers the held request at `index` (0 the oldest still held) with `response`, or the responder's.
    void Release(std::size_t index, const HttpResponse* response = nullptr);
    std::size_t QueuedCount() const { return queue_.Size(); }

  private:
    std::vector<std::pair<HttpRequest, Completion>> held_;
    CompletionQueue queue_;
};

}  // namespace ringcraft
