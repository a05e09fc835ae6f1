// Service load figures: full saves and fetches of a 200 KB player node by concurrent HTTP clients against the
// store's own upsert rate, and sign-in latency while a storm of wrong passwords runs, on SQLite and
// PostgreSQL.
#include <httplib.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CloudApi.h"
#include "CloudServer.h"
#include "cloud/BenchSupport.h"

using namespace ringcraft;
using namespace ringcraft::cloud;
using namespace ringcraft::bench;

namespace {

using Account = ringcraft::bench::Account;  // the benchmark's accounts, not the store's

// What one run measures and with how much load. Every field but `loginClients` can be changed from
// the command line, and each `Bench` keeps its own copy.
struct Settings {
    double seconds = 5;  // per phase
    int clients = 16;
    size_t payloadBytes = 200 * 1024;
    int loginClients = 2;
    int stormClients = 16;
    // `hardware_concurrency()` may return 0 when the count is unknown, and one core halves to 0 as
    // well, so the floor of 1 keeps a slot: 8 hardware threads give 4, 1 or 0 give 1.
    int hashSlots = std::max(1u, std::thread::hardware_concurrency() / 2);
    int threads = 64;
    bool sqlite = true, postgres = true;
    std::string phases = "store,saves,fetches,quiet,storm";
    // Both the list and the name are wrapped in commas so that only whole entries match:
    // "saves,storm" becomes ",saves,storm,", in which ",storm," is found and ",store," is not. A
    // name that is no phase is ignored without an error.
    bool Has(const char* phase) const {
        return ("," + phases + ",").find("," + std::string(phase) + ",") != std::string::npos;
    }
};

// Figures of one `Mix` phase: `saves` is a rate per second, the percentiles are milliseconds and
// the rest are counts. All start at zero, which `Run` reads as "this phase did not run".
struct MixResult {
    double saves = 0, saveP50 = 0, saveP99 = 0, loginP50 = 0, loginP99 = 0;
    long logins = 0, loginFailures = 0, saveFailures = 0, stormWrong = 0, stormLimited = 0, stormOther = 0;
};

// One backend measured from start to finish. The worker closures capture `this` and read the
// payloads, accounts and port without a lock, so those must be filled in before a phase starts and
// left alone while it runs.
class Bench {
  public:
    Bench(Settings s, std::string backend) : s_(s), backend_(std::move(backend)) {}

    // Order matters here: the store is opened and the payloads made first, the bare store is timed
    // before the service exists, and the service then stays up for all the HTTP phases until
    // `Stop`.
    void Run() {
        std::string database;
        if (backend_ == "postgres") {
            // A random schema keeps a run apart from whatever else the database holds; `Stop`
            // drops it again. For SQLite `schema_` stays empty and a fresh temporary directory
            // does the same job.
            schema_ = "rc_bench_" + RandomId(10);
            database = std::getenv("RINGCRAFT_TEST_PG");
        } else {
            dir_ = std::filesystem::temp_directory_path() / ("rc-cloud-bench-" + RandomId(10));
            std::filesystem::create_directories(dir_);
            database = "sqlite:" + (dir_ / "cloud.db").string();
        }
        store_ = Store::Open(database, 16, schema_);
        for (int v = 0; v < kVariants; ++v) payloads_.push_back(MakePayload(s_.payloadBytes, v));
        const std::string& payload_ = payloads_[0];
        std::printf("\n== %s: %d clients, %.0f KB node, %.1f s a phase, %d hash slots, %d server threads\n",
                    backend_.c_str(), s_.clients, payload_.size() / 1024.0, s_.seconds, s_.hashSlots,
                    s_.threads);

        // Timed before `StartService`, so no server threads or hashing compete with the store. A
        // skipped phase leaves 0, which turns off the comparison below.
        double upserts = s_.Has("store") ? StoreUpserts() : 0;
        StartService();
        double saves = s_.Has("saves") ? ServiceSaves() : 0;
        if (s_.Has("fetches")) ServiceFetches();
        // Both rates are needed, and the check also keeps the division away from zero. For
        // example, 300 saves/s against 500 upserts/s gives 0.60, which is met; 200 against 500
        // gives 0.40, a miss.
        if (upserts > 0 && saves > 0) {
            std::printf("  ratio   service saves / store upserts = %.2f (target >= 0.50) %s\n",
                        saves / upserts, saves / upserts >= 0.5 ? "met" : "MISSED");
        }
        MixResult quiet, storm;
        if (s_.Has("quiet")) Report("quiet", quiet = Mix(false));
        if (s_.Has("storm")) Report("storm", storm = Mix(true));
        // Only the rate decides this verdict: 180 saves/s in the storm against 200 in the quiet is
        // 0.90 and passes the 0.8 line. The p99 pair is printed for the reader and not judged.
        if (quiet.saves > 0 && storm.saves > 0) {
            double held = storm.saves / quiet.saves;
            std::printf(
                "  storm   saves kept %.2f of the quiet rate, save p99 %.1f -> %.1f ms (target: not held up) "
                "%s\n",
                held, quiet.saveP99, storm.saveP99, held >= 0.8 ? "met" : "MISSED");
        }
        // Needs the storm phase alone; when the quiet one was left out, its two figures print as
        // 0.0.
        if (storm.logins > 0) {
            // A good sign-in refused as busy is as much a miss as a slow one.
            bool met = storm.loginP99 <= 1000 && storm.loginFailures == 0;
            std::printf(
                "  storm   good sign-ins p50/p99 %.1f/%.1f ms (quiet %.1f/%.1f ms), failed %ld (target: p99 "
                "<= 1000 ms) %s\n",
                storm.loginP50, storm.loginP99, quiet.loginP50, quiet.loginP99, storm.loginFailures,
                met ? "met" : "MISSED");
        }
        Stop();
    }

  private:
    // The yardstick for `ServiceSaves`: the same number of clients, duration and payloads, but
    // straight into the store, with no HTTP, sign-in token or service code between.
    double StoreUpserts() {
        Samples samples;
        RunFor(
            s_.clients, s_.seconds,
            [&](int t) {
                // Each worker overwrites a key of its own, so after its first write the work is
                // replacing a value, and workers do not contend for one key.
                std::string key = "users/store" + std::to_string(t);
                // The counter sits behind a shared pointer because the closure's call operator is
                // const and copies of the `std::function` must go on with the same count. Starting
                // at `t` staggers the workers: worker 3 writes variants 3, 4 ... 7, 0, and so
                // consecutive writes differ.
                auto n = std::make_shared<int>(t);
                return std::function<bool()>([this, key, n] {
                    const std::string& payload = payloads_[(*n)++ % kVariants];
                    store_->Write([&](StoreTx& tx) { tx.WritePart(key, "userData", payload); });
                    return true;
                });
            },
            samples);
        double rate = samples.ms.size() / s_.seconds;
        // Megabytes here are 1e6 bytes, while the heading's KB are 1024: a 200 KB node is 204800
        // bytes, so 100 upserts/s print as 20.5 MB/s. The size of variant 0 stands for all
        // variants.
        std::printf("  store   upserts  %8.1f /s  %7.1f MB/s  p50 %6.1f ms  p99 %6.1f ms\n", rate,
                    rate * payloads_[0].size() / 1e6, samples.Percentile(0.5), samples.Percentile(0.99));
        return rate;
    }

    // Builds the service in this process over the store already open, then registers the accounts
    // over HTTP, which needs the server to be answering. Later objects are built on earlier ones,
    // and `Stop` takes them down from the other end.
    void StartService() {
        CloudConfig config;
        config.tokenKey = std::string(32, '\x33');
        config.maxConcurrentHashes = s_.hashSlots;  // the real argon2id limits, as served
        config.log = [](const std::string& line) { std::fprintf(stderr, "service: %s\n", line.c_str()); };
        mailer_ = MakeNullMailer();
        api_ = std::make_unique<CloudApi>(config, *store_, *mailer_);
        ServerOptions options;
        // Port 0 lets the system pick a free one, so runs do not clash; `Bind` returns the port
        // the clients then use.
        options.port = 0;
        options.threads = s_.threads;
        // Every client connects from loopback, so the addresses they put in `X-Forwarded-For` are
        // what tells one from another.
        options.trustForwardedFor = true;
        server_ = std::make_unique<CloudServer>(*api_, options);
        port_ = server_->Bind();
        if (port_ <= 0) {
            std::fprintf(stderr, "cannot bind\n");
            std::exit(1);
        }
        // The server runs on its own thread so that this one can go on to be its client; the loop
        // after it holds registration back until the server reports that it is running.
        thread_ = std::thread([this] { server_->Run(); });
        while (!server_->IsRunning()) std::this_thread::yield();
        auto start = Clock::now();
        savers_ = Register("127.0.0.1", port_, "saver", s_.clients, address_);
        // With 2 sign-in clients this makes 64 accounts, 32 for each.
        loginPool_ = Register("127.0.0.1", port_, "player", kLoginsPerClient * s_.loginClients, address_);
        targets_ = Register("127.0.0.1", port_, "target", 64, address_);
        // `config` leaves the argon2id limits alone, so a default-made one shows the values in
        // force.
        const CloudConfig defaults;
        std::printf("  service %zu accounts registered in %.1f s (argon2id, %zu MiB, %llu passes)\n",
                    savers_.size() + loginPool_.size() + targets_.size(), Ms(Clock::now() - start) / 1000,
                    defaults.argonMem >> 20, static_cast<unsigned long long>(defaults.argonOps));
    }

    // Makes the save operation of worker `t`, used by `ServiceSaves` and `Mix`. Each worker has
    // its own HTTP client and account, and path and headers are built once here, so that the timed
    // part is little more than the request.
    std::function<bool()> SaveOp(int t) {
        auto c = std::shared_ptr<httplib::Client>(NewClient("127.0.0.1", port_));
        const Account& a = savers_[t % savers_.size()];
        std::string path = "/v1/db/users/" + a.uid;
        httplib::Headers h{{"Authorization", "Bearer " + a.token}};
        auto n = std::make_shared<int>(t);
        return [this, c, path, h, n] {
            auto r = c->Put(path.c_str(), h, payloads_[(*n)++ % kVariants], "application/json");
            // `r` is false when no response came at all, so it must be tested before the status is
            // read.
            return r && r->status == 200;
        };
    }

    double ServiceSaves() {
        Samples samples;
        RunFor(
            s_.clients, s_.seconds, [&](int t) { return SaveOp(t); }, samples);
        double rate = samples.ms.size() / s_.seconds;
        std::printf("  service saves    %8.1f /s  %7.1f MB/s  p50 %6.1f ms  p99 %6.1f ms  failed %ld\n", rate,
                    rate * payloads_[0].size() / 1e6, samples.Percentile(0.5), samples.Percentile(0.99),
                    samples.failures);
        return rate;
    }

    // Reads back the nodes of the same accounts that `ServiceSaves` writes, which is why `Run`
    // calls it after that phase.
    void ServiceFetches() {
        Samples samples;
        RunFor(
            s_.clients, s_.seconds,
            [&](int t) {
                auto c = std::shared_ptr<httplib::Client>(NewClient("127.0.0.1", port_));
                const Account& a = savers_[t % savers_.size()];
                std::string path = "/v1/db/users/" + a.uid;
                httplib::Headers h{{"Authorization", "Bearer " + a.token}};
                return std::function<bool()>([c, path, h] {
                    auto r = c->Get(path.c_str(), h);
                    // The size test keeps a 200 with a nearly empty body from counting as a
                    // fetched node.
                    return r && r->status == 200 && r->body.size() > 1000;
                });
            },
            samples);
        double rate = samples.ms.size() / s_.seconds;
        std::printf("  service fetches  %8.1f /s  %7.1f MB/s  p50 %6.1f ms  p99 %6.1f ms  failed %ld\n", rate,
                    rate * payloads_[0].size() / 1e6, samples.Percentile(0.5), samples.Percentile(0.99),
                    samples.failures);
    }

    // Full saves by every client and good sign-ins by a few, with or without a storm of wrong passwords from
    // other addresses against other accounts.
    MixResult Mix(bool storm) {
        // Each runner fills its own `Samples`, read only after its join. Those of the storm are
        // dropped; its outcome is kept in the three counters instead.
        Samples saves, logins, storms;
        std::atomic<bool> stop{false};
        std::atomic<long> wrong{0}, limited{0}, other{0};
        std::vector<std::thread> runners;
        // `RunFor` returns only when its time is over, so each kind of load gets a thread of its
        // own to make them overlap.
        runners.emplace_back([&] {
            RunFor(
                s_.clients, s_.seconds, [&](int t) { return SaveOp(t); }, saves);
        });
        runners.emplace_back([&] {
            RunFor(
                s_.loginClients, s_.seconds,
                [&](int t) {
                    auto c = std::shared_ptr<httplib::Client>(NewClient("127.0.0.1", port_));
                    auto n = std::make_shared<int>(0);
                    // The index gives each client a separate share of the pool: with 2 clients,
                    // client 0 signs in as 0, 2, 4 ... 62 and client 1 as 1, 3, 5 ... 63, each
                    // starting over after 32 sign-ins.
                    return std::function<bool()>([this, c, n, t] {
                        // Each good sign-in is another player: the next account of this client's share, from
                        // an address of its own, so neither sign-in limit is what the figures measure.
                        const Account& a = loginPool_[(t + s_.loginClients * ((*n)++ % kLoginsPerClient)) %
                                                      loginPool_.size()];
                        httplib::Headers h{{"X-Forwarded-For", Address(address_++)}};
                        auto r = c->Post("/v1/sessions", h,
                                         Json{{"email", a.email}, {"password", "right-password"}}.dump(),
                                         "application/json");
                        return r && r->status == 200;
                    });
                },
                logins);
        });
        if (storm) {
            runners.emplace_back([&] {
                // No duration and no pause: these workers go on until `stop` is set.
                RunFor(
                    s_.stormClients, 0,
                    [&](int) {
                        auto c = std::shared_ptr<httplib::Client>(NewClient("127.0.0.1", port_));
                        return std::function<bool()>([this, c, &wrong, &limited, &other] {
                            // One draw serves for both the address and the target, so concurrent
                            // workers get different addresses while the guesses go round the 64
                            // targets: 130 picks target 2.
                            int n = address_++;
                            const Account& a = targets_[n % targets_.size()];
                            httplib::Headers h{{"X-Forwarded-For", Address(n)}};
                            auto r = c->Post("/v1/sessions", h,
                                             Json{{"email", a.email}, {"password", "guess"}}.dump(),
                                             "application/json");
                            // A request without a response counts as status 0 and so lands in
                            // `other`.
                            int status = r ? r->status : 0;
                            (status == 401 ? wrong : status == 429 ? limited : other)++;
                            // A refused guess is the expected outcome, so it is not reported to
                            // `RunFor` as a failure.
                            return true;
                        });
                    },
                    storms, 0, &stop);
            });
        }
        // The storm is stopped only after both measured loads have ended, so it presses on them to
        // the last request. Joining it before setting `stop` would wait forever.
        runners[0].join();
        runners[1].join();
        stop = true;
        if (storm) runners[2].join();
        MixResult m;
        m.saves = saves.ms.size() / s_.seconds;
        m.saveP50 = saves.Percentile(0.5);
        m.saveP99 = saves.Percentile(0.99);
        m.saveFailures = saves.failures;
        m.logins = static_cast<long>(logins.ms.size());
        m.loginFailures = logins.failures;
        m.loginP50 = logins.Percentile(0.5);
        m.loginP99 = logins.Percentile(0.99);
        m.stormWrong = wrong;
        m.stormLimited = limited;
        m.stormOther = other;
        return m;
    }

    void Report(const char* name, const MixResult& m) {
        std::printf(
            "  %-7s saves %8.1f /s  p50 %6.1f ms  p99 %6.1f ms  failed %ld | sign-ins %ld  p50 %6.1f ms  p99 "
            "%6.1f ms"
            "  failed %ld",
            name, m.saves, m.saveP50, m.saveP99, m.saveFailures, m.logins, m.loginP50, m.loginP99,
            m.loginFailures);
        // All three counts are zero in the quiet phase, which leaves this part out.
        if (m.stormWrong + m.stormLimited + m.stormOther > 0) {
            std::printf(" | storm: %ld wrong, %ld limited, %ld other", m.stormWrong, m.stormLimited,
                        m.stormOther);
        }
        std::printf("\n");
    }

    // The order is needed: the server thread must end before its server is destroyed, and the API
    // goes before the store. The schema is dropped while the store is still open, and the SQLite
    // directory is removed once it is closed.
    void Stop() {
        server_->Stop();
        thread_.join();
        server_.reset();
        api_.reset();
        if (!schema_.empty()) store_->Raw("DROP SCHEMA \"" + schema_ + "\" CASCADE");
        store_.reset();
        if (!dir_.empty()) {
            // With an error code, a directory that cannot be deleted does not throw and end the
            // run.
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    Settings s_;
    // Different payloads written in turn, so that a save does not repeat the one before it.
    static constexpr int kVariants = 8;
    static constexpr int kLoginsPerClient = 32;  // accounts a sign-in client cycles through
    std::string backend_, schema_;
    std::vector<std::string> payloads_;
    std::filesystem::path dir_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Mailer> mailer_;
    std::unique_ptr<CloudApi> api_;
    std::unique_ptr<CloudServer> server_;
    std::thread thread_;
    int port_ = 0;
    // Next client address, drawn by many threads at once and therefore atomic. It runs on through
    // registration and all phases, so a later phase does not start again on addresses used before.
    std::atomic<int> address_{1};
    // Kept apart by role, so that wrong guesses hit only `targets_` and cannot touch the accounts
    // whose saves and sign-ins are timed.
    std::vector<Account> savers_, loginPool_, targets_;
};

// Returns the exit code, so that `main` can write `return Usage()`.
int Usage() {
    std::fprintf(
        stderr,
        "usage: ringcraft_cloud_bench [--seconds S] [--clients N] [--payload-kb K] [--hash-slots N]\n"
        "                             [--threads N] [--storm-clients N] [--only sqlite|postgres]\n"
        "                             [--phases store,saves,fetches,quiet,storm]\n"
        "PostgreSQL runs when RINGCRAFT_TEST_PG holds a libpq URL (tools/with_postgres.sh sets it).\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so a last argument standing alone is an error, whatever it
        // is.
        if (i + 1 >= argc) return Usage();
        std::string v = argv[++i];
        if (arg == "--seconds")
            s.seconds = std::atof(v.c_str());
        else if (arg == "--clients")
            s.clients = std::atoi(v.c_str());
        else if (arg == "--payload-kb")
            s.payloadBytes = static_cast<size_t>(std::atoi(v.c_str())) * 1024;
        else if (arg == "--hash-slots")
            s.hashSlots = std::atoi(v.c_str());
        else if (arg == "--threads")
            s.threads = std::atoi(v.c_str());
        else if (arg == "--storm-clients")
            s.stormClients = std::atoi(v.c_str());
        else if (arg == "--phases")
            s.phases = v;
        else if (arg == "--only")
            s.sqlite = v == "sqlite", s.postgres = v == "postgres";
        else
            return Usage();
    }
    // Also catches values that are not numbers, since `atof` and `atoi` turn those into 0:
    // "--seconds abc" ends here.
    if (s.seconds <= 0 || s.clients < 1 || s.payloadBytes < 1024 || s.hashSlots < 1 || s.threads < 2)
        return Usage();
    TuneAllocator();  // as ringcraft-cloud's main does
    if (!InitCrypto()) return 1;
    // Each `Run` tears its service down before returning, so the two backends are measured one
    // after the other and do not share the machine.
    if (s.sqlite) Bench(s, "sqlite").Run();
    const char* pg = std::getenv("RINGCRAFT_TEST_PG");
    if (s.postgres && pg && *pg) {
        Bench(s, "postgres").Run();
    } else if (s.postgres) {
        std::printf("\n== postgres: skipped (RINGCRAFT_TEST_PG is not set)\n");
    }
    // A missed target is only printed; the exit code stays 0.
    return 0;
}
