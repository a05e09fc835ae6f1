// The HTTP face of the service: cpp-httplib (optionally with TLS) in front of CloudApi, with the request log.
#include "CloudServer.h"

#include <httplib.h>

#include <dirent.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <ctime>

namespace ringcraft::cloud {
namespace {

// Paths may carry decoded control characters; the log shows them escaped so one request stays one line.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out.size() > 600 ? out.substr(0, 600) + "..." : out;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The library was built with a listen backlog of 5, so a burst of new connections waits a second for SYN
// retries. Listening again on the bound socket raises the backlog; the socket is found by its port.
void RaiseBacklog(int port) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        int fd = std::atoi(e->d_name);
        if (fd <= 2 || fd == dirfd(dir)) continue;
        int listening = 0;
        socklen_t len = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || !listening) continue;
        sockaddr_storage addr{};
        socklen_t alen = sizeof addr;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &alen) != 0) continue;
        int bound = addr.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port)
                    : addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                                 : -1;
        if (bound == port) ::listen(fd, 1024);
    }
    closedir(dir);
}

}  // namespace

void TuneAllocator() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest the allocator takes; fixes it instead of sliding
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

CloudServer::CloudServer(CloudApi& api, ServerOptions options) : api_(api), options_(std::move(options)) {
    if (!options_.tlsCert.empty()) {
        server_ = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    int threads = std::max(options_.threads, 2);
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_max_count(1000);
    server_->set_keep_alive_timeout(5);
    server_->set_read_timeout(15, 0);
    server_->set_write_timeout(15, 0);
    server_->set_payload_max_length(options_.maxBodyBytes);

    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        ApiRequest in;
        in.method = req.method;
        in.path = req.path;
        in.authorization = req.get_header_value("Authorization");
        in.body = req.body;
        in.address = req.remote_addr;
        if (options_.trustForwardedFor && req.has_header("X-Forwarded-For")) {
            std::string chain = req.get_header_value("X-Forwarded-For");
            size_t comma = chain.rfind(',');
            std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
            last.erase(0, last.find_first_not_of(' '));
            if (!last.empty()) in.address = last;
        }
        ApiReply out = api_.Handle(in);
        res.status = out.status;
        if (!out.body.is_null()) res.set_content(out.body.dump(), "application/json");
    };
    // Every path reaches the API, which decides what exists; [\s\S] so that decoded control characters match.
    const std::string all = R"([\s\S]*)";
    server_->Get(all, handler);
    server_->Post(all, handler);
    server_->Put(all, handler);
    server_->Patch(all, handler);
    server_->Delete(all, handler);

    // Answers the HTTP layer makes itself (body over the cap, unknown method) get the API's error shape.
    httplib::Server::HandlerWithResponse errors = [](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(CloudApi::ErrorBody(res.status).dump(), "application/json");
        return httplib::Server::HandlerResponse::Handled;
    };
    server_->set_error_handler(errors);
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(CloudApi::ErrorBody(500).dump(), "application/json");
    });
    if (options_.requestLog) {
        server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            options_.requestLog(Timestamp() + " " + req.remote_addr + " " + req.method + " " + Printable(req.path) +
                                " " + std::to_string(res.status) + " " + std::to_string(res.body.size()));
        });
    }
}

CloudServer::~CloudServer() { Stop(); }

bool CloudServer::Valid() const { return server_->is_valid(); }

int CloudServer::Bind() {
    int port = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                                  : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port > 0) RaiseBacklog(port);
    return port;
}

bool CloudServer::Run() { return server_->listen_after_bind(); }

bool CloudServer::IsRunning() const { return server_->is_running(); }

void CloudServer::Stop() {
    if (server_ && server_->is_running()) server_->stop();
}

}  // namespace ringcraft::cloud
