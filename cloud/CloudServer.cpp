// The HTTP face of the service: cpp-httplib (optionally with TLS) in front of CloudApi, with the request log.
#include "CloudServer.h"

#include <dirent.h>
#include <fcntl.h>
#include <httplib.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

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

using Clock = std::chrono::steady_clock;

// What the HTTP layer learned about the request on this worker's connection, for the hooks that run later in
// the same thread (the pre-routing check, the error answer).
struct Connection {
    bool headerTooLarge = false;
    bool mustClose = false;  // a refusal left the body unread: the next bytes are not a request
};
thread_local Connection* t_connection = nullptr;
thread_local bool t_reject = false;  // set while the accept thread turns a connection away

// A connection's bytes with deadlines for the whole request line and headers, the whole body and the whole
// answer: a client that sends a byte now and then cannot keep a worker, as it could with a per-read timeout.
// The socket is non-blocking; TLS goes through OpenSSL on the same socket.
class GuardedStream;
thread_local GuardedStream* t_stream = nullptr;

class GuardedStream final : public httplib::Stream {
  public:
    GuardedStream(int sock, SSL* ssl, size_t maxHeaderLine)
        : sock_(sock), ssl_(ssl), maxHeaderLine_(maxHeaderLine) {}

    void BeginRequest(Clock::time_point headerDeadline, Connection* c) {
        readDeadline_ = headerDeadline;
        writeDeadlineSet_ = false;
        header_ = true;
        lineLength_ = 0;
        conn_ = c;
    }
    // Headers read: the body (of `length` bytes) must arrive by `deadline`; nothing past it is read.
    void BeginBody(Clock::time_point deadline, size_t length) {
        readDeadline_ = deadline;
        header_ = false;
        budget_ = length;
    }
    void SetWriteTimeout(std::chrono::seconds s) { writeTimeout_ = s; }

    bool Buffered() const { return start_ < end_ || (ssl_ && SSL_pending(ssl_) > 0); }

    // Waits for the first byte of a next request; false when the connection closed or `until` passed, or
    // when `giveUp` says the worker is needed elsewhere.
    template <class GiveUp>
    bool WaitForRequest(Clock::time_point until, GiveUp giveUp) {
        while (!Buffered()) {
            auto now = Clock::now();
            if (now >= until || giveUp()) return false;
            int ms = static_cast<int>(std::min<long long>(
                50, std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1));
            pollfd p{sock_, POLLIN, 0};
            int r = ::poll(&p, 1, ms);
            if (r < 0 && errno != EINTR) return false;
            if (r > 0) {
                if (p.revents & (POLLERR | POLLNVAL)) return false;
                if (!Fill(until)) return false;
            }
        }
        return true;
    }

    bool is_readable() const override { return start_ < end_ || (ssl_ && SSL_pending(ssl_) > 0); }
    bool is_writable() const override { return true; }

    ssize_t read(char* ptr, size_t size) override {
        if (start_ >= end_ && !Fill(readDeadline_)) return -1;
        size_t n = std::min(size, end_ - start_);
        if (!header_) {
            n = std::min(n, budget_);
            if (n == 0) return -1;
            budget_ -= n;
        } else {
            // The library reads headers a byte at a time; a line past the limit ends the request (431).
            for (size_t i = 0; i < n; ++i) {
                if (buffer_[start_ + i] == '\n') {
                    lineLength_ = 0;
                } else if (++lineLength_ > maxHeaderLine_) {
                    if (conn_) conn_->headerTooLarge = true;
                    return -1;
                }
            }
        }
        std::memcpy(ptr, buffer_ + start_, n);
        start_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!writeDeadlineSet_) {
            writeDeadline_ = Clock::now() + writeTimeout_;
            writeDeadlineSet_ = true;
        }
        size_t done = 0;
        while (done < size) {
            ssize_t n;
            int want = POLLOUT;
            if (ssl_) {
                ERR_clear_error();
                n = SSL_write(ssl_, ptr + done, static_cast<int>(std::min<size_t>(size - done, 1 << 30)));
                if (n <= 0) {
                    int e = SSL_get_error(ssl_, static_cast<int>(n));
                    if (e == SSL_ERROR_WANT_READ)
                        want = POLLIN;
                    else if (e != SSL_ERROR_WANT_WRITE)
                        return -1;
                }
            } else {
                n = ::send(sock_, ptr + done, size - done, MSG_NOSIGNAL);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
            }
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (!Await(want, writeDeadline_)) return -1;
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return sock_; }

    // The TLS handshake, by the header deadline.
    bool Handshake(Clock::time_point deadline) {
        for (;;) {
            ERR_clear_error();
            int r = SSL_accept(ssl_);
            if (r == 1) return true;
            int e = SSL_get_error(ssl_, r);
            int want = e == SSL_ERROR_WANT_READ ? POLLIN : e == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
            if (!want || !Await(want, deadline)) return false;
        }
    }

  private:
    bool Await(int events, Clock::time_point deadline) const {
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{sock_, static_cast<short>(events), 0};
            int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
            if (r < 0 && errno != EINTR) return false;
            if (r > 0) return (p.revents & (POLLERR | POLLNVAL)) == 0 || (p.revents & POLLIN);
        }
    }

    // Reads what has arrived into the buffer, waiting until `deadline`; false on end, error or deadline.
    bool Fill(Clock::time_point deadline) {
        start_ = end_ = 0;
        for (;;) {
            ssize_t n;
            int want = POLLIN;
            if (ssl_) {
                ERR_clear_error();
                n = SSL_read(ssl_, buffer_, sizeof buffer_);
                if (n <= 0) {
                    int e = SSL_get_error(ssl_, static_cast<int>(n));
                    if (e == SSL_ERROR_WANT_WRITE)
                        want = POLLOUT;
                    else if (e != SSL_ERROR_WANT_READ)
                        return false;
                }
            } else {
                n = ::recv(sock_, buffer_, sizeof buffer_, 0);
                if (n == 0) return false;
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
            }
            if (n > 0) {
                end_ = static_cast<size_t>(n);
                return true;
            }
            if (!Await(want, deadline)) return false;
        }
    }

    void Address(bool peer, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        int r = peer ? getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len)
                     : getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len);
        if (r != 0) return;
        char host[NI_MAXHOST], serv[NI_MAXSERV];
        if (getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, serv, sizeof serv,
                        NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            ip = host;
            port = std::atoi(serv);
        }
    }

    int sock_;
    SSL* ssl_;
    size_t maxHeaderLine_;
    char buffer_[16384];
    size_t start_ = 0, end_ = 0;
    Clock::time_point readDeadline_{}, writeDeadline_{};
    std::chrono::seconds writeTimeout_{30};
    bool writeDeadlineSet_ = false;
    bool header_ = true;
    size_t lineLength_ = 0;
    size_t budget_ = 0;
    Connection* conn_ = nullptr;
};

// Workers with a bounded queue. A connection accepted while the queue is full is answered 503 right away on
// the accepting thread (no read, no wait) and closed.
class BoundedPool final : public httplib::TaskQueue {
  public:
    BoundedPool(int threads, int queueLimit) : limit_(static_cast<size_t>(std::max(queueLimit, 1))) {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
    }
    void enqueue(std::function<void()> fn) override {
        {
            std::unique_lock lock(mutex_);
            if (jobs_.size() < limit_) {
                jobs_.push_back(std::move(fn));
                cond_.notify_one();
                return;
            }
        }
        t_reject = true;
        fn();
        t_reject = false;
    }
    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        cond_.notify_all();
        for (auto& t : threads_) t.join();
    }
    // Connections wait for a worker: idle keep-alive connections should make room.
    bool Crowded() const { return waiting_.load(std::memory_order_relaxed) > 0; }

  private:
    void Work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                cond_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                fn = std::move(jobs_.front());
                jobs_.pop_front();
                waiting_.store(jobs_.size(), std::memory_order_relaxed);
            }
            fn();
        }
    }
    size_t limit_;
    std::mutex mutex_;
    std::condition_variable cond_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<size_t> waiting_{0};
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

const char kBusyAnswer[] =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nConnection: close\r\nRetry-After: "
    "1\r\n"
    "Content-Length: 73\r\n\r\n{\"error\":\"unavailable\",\"message\":\"The service is busy. Try again "
    "later.\"}";

// httplib's server with its connection loop replaced: whole-request deadlines, idle connections that give
// way, and a bounded queue (see BoundedPool).
template <class Base>
class GuardedServer final : public Base {
  public:
    template <class... Args>
    GuardedServer(const ServerOptions& options, Args&&... args)
        : Base(std::forward<Args>(args)...), options_(options) {}

    BoundedPool* pool = nullptr;

  private:
    bool process_and_close_socket(socket_t sock) override {
        SSL* ssl = nullptr;
        if constexpr (std::is_same_v<Base, httplib::SSLServer>) {
            if (!t_reject) {
                ssl = SSL_new(this->ssl_context());
                if (ssl) SSL_set_fd(ssl, sock);
            }
        } else if (t_reject) {
            ssize_t ignored = ::send(sock, kBusyAnswer, sizeof kBusyAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            (void)ignored;
        }
        if (t_reject || (std::is_same_v<Base, httplib::SSLServer> && !ssl)) {
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
            return false;
        }
        ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
        GuardedStream stream(sock, ssl, options_.maxHeaderLine);
        stream.SetWriteTimeout(std::chrono::seconds(options_.writeSeconds));
        Connection conn;
        t_connection = &conn;
        t_stream = &stream;
        bool ok = !ssl || stream.Handshake(Clock::now() + std::chrono::seconds(options_.headerSeconds));
        const auto idle = std::chrono::seconds(options_.keepAliveSeconds);
        for (int served = 0; ok && served < 1000; ++served) {
            auto stopped = [this] { return this->svr_sock_ == INVALID_SOCKET || !this->is_running(); };
            // A connection that has served before and stays idle gives its worker back when others are
            // waiting (after a moment: a client sending its next request right away must not find it closed).
            const auto since = Clock::now();
            bool waited = stream.WaitForRequest(
                since + (served == 0 ? std::chrono::seconds(options_.headerSeconds) : idle), [&] {
                    return stopped() || (served > 0 && pool && pool->Crowded() &&
                                         Clock::now() - since > std::chrono::milliseconds(500));
                });
            if (!waited) break;
            conn = Connection{};
            stream.BeginRequest(Clock::now() + std::chrono::seconds(options_.headerSeconds), &conn);
            bool closed = false;
            bool last = served + 1 >= 1000;
            ok = this->process_request(stream, last, closed, nullptr);
            if (closed || conn.mustClose || last) break;
        }
        t_connection = nullptr;
        t_stream = nullptr;
        if (conn.mustClose && !ssl) {
            // A refused body may still be on its way: read and drop it for a moment (as web servers'
            // lingering close does), so that the client reads the answer instead of a reset connection.
            ::shutdown(sock, SHUT_WR);
            const auto until = Clock::now() + std::chrono::seconds(2);
            char sink[16384];
            size_t dropped = 0;
            while (dropped < (size_t{16} << 20) && Clock::now() < until) {
                pollfd p{sock, POLLIN, 0};
                if (::poll(&p, 1, 100) <= 0) continue;
                ssize_t n = ::recv(sock, sink, sizeof sink, 0);
                if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR))) break;
                if (n > 0) dropped += static_cast<size_t>(n);
            }
        }
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }

    ServerOptions options_;
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

void Refuse(httplib::Response& res, int status, const char* code) {
    res.status = status;
    res.set_header("Connection", "close");
    res.set_content(CloudApi::ErrorBodyFor(code).dump(), "application/json");
    if (t_connection) t_connection->mustClose = true;
}

}  // namespace

void TuneAllocator() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest the allocator takes; fixes it instead of sliding
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

CloudServer::CloudServer(CloudApi& api, ServerOptions options) : api_(api), options_(std::move(options)) {
    int threads = std::max(options_.threads, 2), queue = options_.queueLimit;
    auto makePool = [threads, queue] { return new BoundedPool(threads, queue); };
    if (!options_.tlsCert.empty()) {
        auto tls = std::make_unique<GuardedServer<httplib::SSLServer>>(options_, options_.tlsCert.c_str(),
                                                                       options_.tlsKey.c_str());
        auto* raw = tls.get();
        tls->new_task_queue = [raw, makePool] { return raw->pool = makePool(); };
        server_ = std::move(tls);
    } else {
        auto plain = std::make_unique<GuardedServer<httplib::Server>>(options_);
        auto* raw = plain.get();
        plain->new_task_queue = [raw, makePool] { return raw->pool = makePool(); };
        server_ = std::move(plain);
    }
    server_->set_tcp_nodelay(true);
    server_->set_payload_max_length(options_.maxBodyBytes);

    // Runs once the headers are read and before any body byte is: what the service does not take is refused
    // here, so a compressed, chunked, oversized or non-JSON body is never read, unpacked or stored.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const std::string encoding = Lower(Trim(req.get_header_value("Content-Encoding")));
        if (!encoding.empty() && encoding != "identity") {
            Refuse(res, 415, "unsupported-encoding");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.has_header("Transfer-Encoding")) {
            Refuse(res, 411, "length-required");
            return httplib::Server::HandlerResponse::Handled;
        }
        size_t length = 0;
        if (req.has_header("Content-Length")) {
            const std::string text = Trim(req.get_header_value("Content-Length"));
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
            if (ec != std::errc() || end != text.data() + text.size()) {
                Refuse(res, 400, "bad-request");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        if (length > options_.maxBodyBytes) {
            Refuse(res, 413, "too-large");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (length > 0) {
            std::string type = Lower(req.get_header_value("Content-Type"));
            type = Trim(type.substr(0, type.find(';')));
            if (type != "application/json") {
                Refuse(res, 415, "unsupported-media-type");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        if (t_stream) t_stream->BeginBody(Clock::now() + std::chrono::seconds(options_.bodySeconds), length);
        // The body's room is taken once (at most the cap) instead of growing as it arrives.
        if (length > 0) const_cast<httplib::Request&>(req).body.reserve(length);
        return httplib::Server::HandlerResponse::Unhandled;
    });

    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        ApiRequest in;
        if (req.body.size() >
            options_.maxBodyBytes) {  // the pre-routing check already holds this; kept cheap
            Refuse(res, 413, "too-large");
            return;
        }
        in.method = req.method;
        in.path = req.path;
        in.authorization = req.get_header_value("Authorization");
        // The body is the API's from here on (the log reads only the path): a save is not copied again.
        in.body = std::move(const_cast<httplib::Request&>(req).body);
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
        if (out.retryAfter > 0) res.set_header("Retry-After", std::to_string(out.retryAfter));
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
        if (t_connection && t_connection->headerTooLarge) {
            res.status = 431;
            t_connection->mustClose = true;
        }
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
            options_.requestLog(Timestamp() + " " + req.remote_addr + " " + req.method + " " +
                                Printable(req.path) + " " + std::to_string(res.status) + " " +
                                std::to_string(res.body.size()));
        });
    }
}

CloudServer::~CloudServer() { Stop(); }

bool CloudServer::Valid() const { return server_->is_valid(); }

int CloudServer::Bind() {
    int port = options_.port == 0
                   ? server_->bind_to_any_port(options_.host)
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
