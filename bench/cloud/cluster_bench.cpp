// The cloud service behind its proxy (tools/cloud_cluster.sh sets RINGCRAFT_CLOUD_CLUSTER), loopback only:
//   hold   normal sign-ins and full saves, first on a quiet proxy, then while thousands of idle and slow
//          connections are held open against it (reopened as the proxy drops them); p50/p99 of both
//   saves  full saves (a 200 KB player node) by many clients back to back: the rate, for comparing instances
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sodium.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "CloudApi.h"
#include "persistence/Json.h"

using namespace ringcraft::bench;
using ringcraft::Json;

namespace {

struct Settings {
    std::string mode;
    double seconds = 15;        // a phase
    int idle = 10000;           // hold: connections that send nothing
    int slow = 200;             // hold: connections that send one header line every few seconds
    int savers = 8;             // hold: players saving, each about twice a second
    int signIns = 2;            // hold: players signing in, each about twice a second
    int pauseMs = 500;          // hold: a normal player's pause between two requests
    double spreadSeconds = 10;  // hold: the held connections are first opened over this long (the proxy's
                                // header deadline)
    int clients = 32;           // saves: clients saving back to back
    size_t payloadBytes = 200 * 1024;
    std::string host = "127.0.0.1";
    int port = 0;
};

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The most descriptors the process may hold: every held connection is one.
long RaiseFdLimit(long wanted) {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    rlimit want = r;
    want.rlim_cur = want.rlim_max = std::max<rlim_t>(r.rlim_max, static_cast<rlim_t>(wanted));
    if (setrlimit(RLIMIT_NOFILE, &want) != 0) {  // above the hard limit only with the privilege for it
        want.rlim_max = r.rlim_max;
        want.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &want);
    }
    getrlimit(RLIMIT_NOFILE, &r);
    return static_cast<long>(r.rlim_cur);
}

std::unique_ptr<httplib::Client> NewClient(const Settings& s) {
    return ringcraft::bench::NewClient(s.host, s.port);
}

std::atomic<int> g_address{1};

std::vector<Account> Register(const Settings& s, const std::string& prefix, int count) {
    return ringcraft::bench::Register(s.host, s.port, prefix, count, g_address);
}

std::function<bool()> SaveOp(const Settings& s, const Account& a, const std::vector<std::string>& payloads,
                             int first) {
    auto c = std::shared_ptr<httplib::Client>(NewClient(s));
    std::string path = "/v1/db/users/" + a.uid;
    httplib::Headers h{{"Authorization", "Bearer " + a.token}, {"X-Forwarded-For", Address(g_address++)}};
    auto n = std::make_shared<size_t>(static_cast<size_t>(first));
    return [c, path, h, n, &payloads] {
        auto r = c->Put(path.c_str(), h, payloads[(*n)++ % payloads.size()], "application/json");
        return r && r->status == 200;
    };
}

// Idle and slow connections held open against the proxy from one thread: each one the proxy drops (its
// header deadline) is opened again, so the count stays up for the whole phase.
class Holder {
  public:
    Holder(const Settings& s) : s_(s) {}
    ~Holder() { Stop(); }

    void Start() {
        thread_ = std::thread([this] { Loop(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Waits until every connection is up (or the time is over); false when they never were.
    bool WaitUp(double seconds) {
        auto end = Clock::now() +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < end) {
            if (Open() >= s_.idle + s_.slow) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    int Open() const { return openIdle_ + openSlow_; }
    int OpenIdle() const { return openIdle_; }
    int OpenSlow() const { return openSlow_; }
    long Reopened() const { return reopened_; }
    long ConnectFailures() const { return connectFailures_; }
    // The fewest connections open at once since the last call.
    int TakeLow() { return low_.exchange(1 << 30); }

  private:
    struct Conn {
        int fd = -1;
        bool slow = false;
        bool connected = false;
        int lines = 0;
        Clock::time_point nextLine;
    };

    void Loop() {
        ep_ = epoll_create1(EPOLL_CLOEXEC);
        conns_.resize(static_cast<size_t>(s_.idle + s_.slow));
        for (size_t i = 0; i < conns_.size(); ++i) conns_[i].slow = i >= static_cast<size_t>(s_.idle);
        size_t opened = 0;
        std::vector<epoll_event> events(1024);
        // Opened evenly over the proxy's header deadline, so that it drops them (and they are opened again)
        // a few at a time rather than all at once: the count then holds steady.
        const auto start = Clock::now();
        const double spread = std::max(s_.spreadSeconds, 0.001);
        while (!stop_) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            const auto due =
                static_cast<size_t>(std::min(1.0, elapsed / spread) * static_cast<double>(conns_.size()));
            while (opened < std::min(due, conns_.size())) Connect(opened++);
            int n = epoll_wait(ep_, events.data(), static_cast<int>(events.size()), 5);
            for (int e = 0; e < n; ++e)
                Event(events[static_cast<size_t>(e)].data.u32, events[static_cast<size_t>(e)].events);
            auto now = Clock::now();
            for (size_t i = static_cast<size_t>(s_.idle); i < conns_.size(); ++i) {
                Conn& c = conns_[i];
                if (c.connected && now >= c.nextLine) SendLine(static_cast<uint32_t>(i));
            }
            if (opened == conns_.size()) {
                int open = openIdle_ + openSlow_;
                int low = low_.load();
                while (open < low && !low_.compare_exchange_weak(low, open)) {
                }
            }
        }
        for (Conn& c : conns_) {
            if (c.fd >= 0) ::close(c.fd);
            c.fd = -1;
        }
        ::close(ep_);
    }

    void Connect(size_t i) {
        Conn& c = conns_[i];
        c.connected = false;
        c.lines = 0;
        c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (c.fd < 0) {
            ++connectFailures_;
            return;
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(s_.port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(c.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
            ++connectFailures_;
            ::close(c.fd);
            c.fd = -1;
            return;
        }
        epoll_event ev{};
        ev.events = EPOLLOUT | EPOLLIN | EPOLLRDHUP;
        ev.data.u32 = static_cast<uint32_t>(i);
        epoll_ctl(ep_, EPOLL_CTL_ADD, c.fd, &ev);
    }

    void Event(uint32_t i, uint32_t what) {
        Conn& c = conns_[i];
        if (c.fd < 0) return;
        if (!c.connected && (what & EPOLLOUT) && !(what & (EPOLLERR | EPOLLHUP))) {
            int err = 0;
            socklen_t len = sizeof err;
            getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err == 0) {
                c.connected = true;
                (c.slow ? openSlow_ : openIdle_)++;
                epoll_event ev{};
                ev.events = EPOLLIN | EPOLLRDHUP;
                ev.data.u32 = i;
                epoll_ctl(ep_, EPOLL_CTL_MOD, c.fd, &ev);
                if (c.slow) SendLine(i);
                return;
            }
        }
        if (what & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
            char buf[4096];
            while (::read(c.fd, buf, sizeof buf) > 0) {
            }  // a 408 or nothing: either way the proxy is done with it
            Drop(i);
        }
    }

    // A slow client's request grows by one header line every two seconds and never ends.
    void SendLine(uint32_t i) {
        Conn& c = conns_[i];
        std::string line = c.lines == 0 ? "POST /v1/sessions HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                        : "X-Slow-" + std::to_string(c.lines) + ": 1\r\n";
        ++c.lines;
        c.nextLine = Clock::now() + std::chrono::seconds(2);
        if (::send(c.fd, line.data(), line.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN) Drop(i);
    }

    void Drop(uint32_t i) {
        Conn& c = conns_[i];
        if (c.connected) (c.slow ? openSlow_ : openIdle_)--;
        ::close(c.fd);
        c.fd = -1;
        ++reopened_;
        if (!stop_) Connect(i);
    }

    const Settings& s_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    int ep_ = -1;
    std::vector<Conn> conns_;
    std::atomic<int> openIdle_{0}, openSlow_{0}, low_{1 << 30};
    std::atomic<long> reopened_{0}, connectFailures_{0};
};

struct PhaseResult {
    double saveP50 = 0, saveP99 = 0, signInP50 = 0, signInP99 = 0;
    size_t saves = 0, signIns = 0;
    long saveFailures = 0, signInFailures = 0;
};

PhaseResult NormalPlayers(const Settings& s, const std::vector<Account>& savers,
                          const std::vector<Account>& players, const std::vector<std::string>& payloads) {
    Samples saves, signIns;
    std::thread saving([&] {
        RunFor(
            s.savers, s.seconds,
            [&](int t) { return SaveOp(s, savers[static_cast<size_t>(t) % savers.size()], payloads, t); },
            saves, s.pauseMs);
    });
    std::thread signing([&] {
        RunFor(
            s.signIns, s.seconds,
            [&](int t) {
                auto c = std::shared_ptr<httplib::Client>(NewClient(s));
                auto n = std::make_shared<size_t>(static_cast<size_t>(t));
                return std::function<bool()>([c, n, &players, &s] {
                    // Another player each time, from an address of his own, so no limit is what is measured.
                    const Account& a = players[*n % players.size()];
                    *n += static_cast<size_t>(s.signIns);
                    httplib::Headers h{{"X-Forwarded-For", Address(g_address++)}};
                    auto r = c->Post("/v1/sessions", h,
                                     Json{{"email", a.email}, {"password", "right-password"}}.dump(),
                                     "application/json");
                    return r && r->status == 200;
                });
            },
            signIns, s.pauseMs);
    });
    saving.join();
    signing.join();
    PhaseResult p;
    p.saves = saves.ms.size();
    p.saveFailures = saves.failures;
    p.saveP50 = saves.Percentile(0.5);
    p.saveP99 = saves.Percentile(0.99);
    p.signIns = signIns.ms.size();
    p.signInFailures = signIns.failures;
    p.signInP50 = signIns.Percentile(0.5);
    p.signInP99 = signIns.Percentile(0.99);
    return p;
}

void Print(const char* name, const PhaseResult& p) {
    std::printf(
        "  %-6s sign-ins %5zu  p50 %6.1f ms  p99 %6.1f ms  failed %ld | full saves %5zu  p50 %6.1f ms  p99 "
        "%6.1f ms"
        "  failed %ld\n",
        name, p.signIns, p.signInP50, p.signInP99, p.signInFailures, p.saves, p.saveP50, p.saveP99,
        p.saveFailures);
}

// What one password hash with the service's default limits costs on this machine now: the floor under any
// sign-in's time.
double HashFloorMs() {
    if (sodium_init() < 0) return 0;
    const ringcraft::cloud::CloudConfig defaults;
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        char out[crypto_pwhash_STRBYTES];
        auto start = Clock::now();
        if (crypto_pwhash_str_alg(out, "right-password", 14, defaults.argonOps, defaults.argonMem,
                                  crypto_pwhash_ALG_ARGON2ID13) != 0) {
            return 0;
        }
        ms.push_back(Ms(Clock::now() - start));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

int Hold(const Settings& s, const std::vector<std::string>& payloads) {
    long fds = RaiseFdLimit(s.idle + s.slow + 1024);
    if (fds < s.idle + s.slow + 256) {
        std::fprintf(stderr, "only %ld descriptors allowed; lower --idle/--slow\n", fds);
        return 1;
    }
    std::string tag = std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}() % 100000);
    auto savers = Register(s, "hsaver" + tag + "-", s.savers);
    auto players = Register(s, "hplayer" + tag + "-", 64);
    std::printf("hold: %d players saving and %d signing in, each every %d ms; %.0f s a phase; load %s\n",
                s.savers, s.signIns, s.pauseMs, s.seconds, LoadAverage().c_str());
    const ringcraft::cloud::CloudConfig defaults;
    std::printf(
        "  one argon2id hash (the service's limits: %zu MiB, %llu passes) takes %.1f ms here, median of 5\n",
        defaults.argonMem >> 20, static_cast<unsigned long long>(defaults.argonOps), HashFloorMs());
    PhaseResult quiet = NormalPlayers(s, savers, players, payloads);
    Print("quiet", quiet);

    Holder holder(s);
    holder.Start();
    bool up = holder.WaitUp(s.spreadSeconds + 30);
    std::printf("  held   %d idle and %d slow connections open%s\n", holder.OpenIdle(), holder.OpenSlow(),
                up ? "" : " (not all came up)");
    holder.TakeLow();
    long reopenedBefore = holder.Reopened();
    PhaseResult held = NormalPlayers(s, savers, players, payloads);
    int low = holder.TakeLow();
    long reopened = holder.Reopened() - reopenedBefore;
    Print("held", held);
    std::printf(
        "  held   fewest open at once %d of %d; the proxy dropped %ld (header deadline), each opened again;"
        " %ld connects failed; load %s\n",
        low, s.idle + s.slow, reopened, holder.ConnectFailures(), LoadAverage().c_str());
    holder.Stop();
    bool met = held.signInP99 < 100 && held.saveP99 < 100 && held.signInFailures == 0 &&
               held.saveFailures == 0 && low >= (s.idle + s.slow) * 9 / 10;
    std::printf("  target p99 under 100 ms for sign-ins and saves with the connections held: %s\n",
                met ? "met" : "MISSED");
    return 0;
}

// Processor time (user and system, in clock ticks) of a process and, with `children`, of the processes it
// started (PostgreSQL's backends, nginx's workers), read from /proc.
long long Ticks(const std::string& pid, bool children) {
    auto read = [](const std::string& stat, long long* ticks, std::string* parent) {
        std::ifstream in(stat);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t close = text.rfind(')');
        if (close == std::string::npos) return false;
        std::vector<std::string> f;
        std::string field;
        for (size_t i = close + 2; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == ' ') {
                f.push_back(field);
                field.clear();
            } else {
                field += text[i];
            }
        }
        if (f.size() < 13) return false;
        *parent = f[1];                                                  // after the state
        *ticks = std::atoll(f[11].c_str()) + std::atoll(f[12].c_str());  // utime, stime
        return true;
    };
    long long total = 0, t = 0;
    std::string parent;
    if (read("/proc/" + pid + "/stat", &t, &parent)) total += t;
    if (!children) return total;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        if (read(entry.path().string() + "/stat", &t, &parent) && parent == pid) total += t;
    }
    return total;
}

// The processor time of the service's parts while the saves ran: the instances, PostgreSQL, nginx, and this
// process (the clients); the cluster scripts name their processes in the environment.
struct CpuTimes {
    long long instances = 0, postgres = 0, nginx = 0, clients = 0;
    static CpuTimes Now() {
        CpuTimes c;
        std::istringstream pids(std::getenv("RINGCRAFT_CLOUD_CLUSTER_INSTANCE_PIDS")
                                    ? std::getenv("RINGCRAFT_CLOUD_CLUSTER_INSTANCE_PIDS")
                                    : "");
        for (std::string pid; pids >> pid;) c.instances += Ticks(pid, false);
        if (const char* pg = std::getenv("RINGCRAFT_TEST_PG_PID")) c.postgres = Ticks(pg, true);
        if (const char* nginx = std::getenv("RINGCRAFT_CLOUD_CLUSTER_NGINX_PID"))
            c.nginx = Ticks(nginx, true);
        c.clients = Ticks(std::to_string(::getpid()), false);
        return c;
    }
};

int Saves(const Settings& s, const std::vector<std::string>& payloads) {
    std::string tag = std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}() % 100000);
    auto savers = Register(s, "ssaver" + tag + "-", s.clients);
    std::string before = LoadAverage();
    Samples saves;
    const CpuTimes cpuBefore = CpuTimes::Now();
    const auto started = Clock::now();
    RunFor(
        s.clients, s.seconds, [&](int t) { return SaveOp(s, savers[static_cast<size_t>(t)], payloads, t); },
        saves);
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    const CpuTimes cpuAfter = CpuTimes::Now();
    double rate = static_cast<double>(saves.ms.size()) / s.seconds;
    {
        const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
        const double count = std::max<double>(1, static_cast<double>(saves.ms.size()));
        auto show = [&](const char* name, long long a, long long b) {
            const double seconds = static_cast<double>(b - a) / tick;
            std::printf("  %s %.2f ms a save (%.1f cores)", name, 1000 * seconds / count, seconds / wall);
        };
        std::printf("processor time:");
        show("instances", cpuBefore.instances, cpuAfter.instances);
        show("| postgres", cpuBefore.postgres, cpuAfter.postgres);
        show("| nginx", cpuBefore.nginx, cpuAfter.nginx);
        show("| clients", cpuBefore.clients, cpuAfter.clients);
        std::printf("\n");
    }
    std::printf(
        "saves: %d clients, %.0f KB node, %.0f s: %.1f full saves/s (%.1f MB/s)  p50 %.1f ms  p99 %.1f ms"
        "  failed %ld; load %s -> %s\n",
        s.clients, static_cast<double>(payloads[0].size()) / 1024.0, s.seconds, rate,
        rate * static_cast<double>(payloads[0].size()) / 1e6, saves.Percentile(0.5), saves.Percentile(0.99),
        saves.failures, before.c_str(), LoadAverage().c_str());
    std::printf("RATE %.1f\n", rate);
    return saves.failures == 0 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: ringcraft_cluster_bench hold [--seconds S] [--idle N] [--slow N] [--savers N] "
                 "[--sign-ins N]\n"
                 "                                    [--pause-ms MS] [--spread S]\n"
                 "       ringcraft_cluster_bench saves [--seconds S] [--clients N] [--payload-kb K]\n"
                 "RINGCRAFT_CLOUD_CLUSTER names the proxy (http://127.0.0.1:PORT); "
                 "bench/cloud/cluster_bench.sh runs both.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    if (argc < 2) return Usage();
    s.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string v = argv[++i];
        if (arg == "--seconds")
            s.seconds = std::atof(v.c_str());
        else if (arg == "--idle")
            s.idle = std::atoi(v.c_str());
        else if (arg == "--slow")
            s.slow = std::atoi(v.c_str());
        else if (arg == "--savers")
            s.savers = std::atoi(v.c_str());
        else if (arg == "--sign-ins")
            s.signIns = std::atoi(v.c_str());
        else if (arg == "--pause-ms")
            s.pauseMs = std::atoi(v.c_str());
        else if (arg == "--spread")
            s.spreadSeconds = std::atof(v.c_str());
        else if (arg == "--clients")
            s.clients = std::atoi(v.c_str());
        else if (arg == "--payload-kb")
            s.payloadBytes = static_cast<size_t>(std::atoi(v.c_str())) * 1024;
        else
            return Usage();
    }
    const char* url = std::getenv("RINGCRAFT_CLOUD_CLUSTER");
    std::string u = url ? url : "";
    // Loopback only: the held connections are an attack on whatever they point at.
    if (u.rfind("http://127.0.0.1:", 0) != 0) {
        std::fprintf(
            stderr,
            "RINGCRAFT_CLOUD_CLUSTER must be http://127.0.0.1:PORT (run through tools/cloud_cluster.sh)\n");
        return 2;
    }
    s.port = std::atoi(u.c_str() + std::strlen("http://127.0.0.1:"));
    if (s.port <= 0 || s.seconds <= 0 || s.seconds > 600 || s.idle < 0 || s.slow < 0 ||
        s.idle + s.slow > 60000 || s.savers < 1 || s.signIns < 1 || s.clients < 1 || s.clients > 512 ||
        s.payloadBytes < 1024) {
        return Usage();
    }
    // Each saver plays one career, a night per upload; after the last night it starts again from the first
    // (one upload in `nights` then removes the history the others added).
    const std::vector<std::string> payloads = MakeCareer(s.payloadBytes, 32);
    if (s.mode == "hold") return Hold(s, payloads);
    if (s.mode == "saves") return Saves(s, payloads);
    return Usage();
}
