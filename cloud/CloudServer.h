// The HTTP face of the service: cpp-httplib (optionally with TLS) in front of CloudApi, with the request log.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "CloudApi.h"

namespace httplib {
class Server;
}

namespace ringcraft::cloud {

constexpr size_t kMaxBodyBytes = size_t{4} << 20;

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;  // 0 picks a free port
    std::string tlsCert, tlsKey;
    int threads = 64;      // workers; each serves one connection at a time
    int queueLimit = 256;  // accepted connections waiting for a worker; past it a new one gets 503 at once
    size_t maxBodyBytes = kMaxBodyBytes;
    // Whole-request deadlines, not per read: the request line and headers, then the body, then the answer.
    int headerSeconds = 10;
    int bodySeconds = 30;
    int writeSeconds = 30;
    int keepAliveSeconds = 5;  // an idle connection is closed after this, or at once when others wait
    size_t maxHeaderLine = 8000;
    bool trustForwardedFor =
        false;  // behind a load balancer: the caller's address is the last X-Forwarded-For
    std::function<void(const std::string&)> requestLog;  // one line per request; never bodies or headers
};

// Process-wide allocator settings for serving, to call once at start: bodies of a few hundred KB are kept in
// the heap instead of being mapped and unmapped per request, since every map change takes the address-space
// lock that all threads' page faults need.
void TuneAllocator();

class CloudServer {
  public:
    CloudServer(CloudApi& api, ServerOptions options);
    ~CloudServer();
    bool Valid() const;  // false when the TLS certificate or key could not be loaded
    int Bind();          // the bound port, or -1
    bool Run();          // serves until Stop()
    void Stop();
    bool IsRunning() const;

  private:
    CloudApi& api_;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace ringcraft::cloud
