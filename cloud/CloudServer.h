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
    int threads = 64;  // one per open connection: keep it above the expected keep-alive connections
    size_t maxBodyBytes = kMaxBodyBytes;
    bool trustForwardedFor = false;  // behind a load balancer: the caller's address is the last X-Forwarded-For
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
