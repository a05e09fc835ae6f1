// ringcraft-cloud: accounts, cloud copies of saves and referral codes for the game, over HTTP(S).
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "CloudApi.h"
#include "CloudServer.h"

using namespace ringcraft::cloud;

namespace {

// Turns the command line into a running server and keeps it up until SIGINT or SIGTERM. Options
// are parsed and range-checked before a key, database or socket is touched; then the token key is
// obtained, and the store, the mailer, the API over those two and the server over the API are
// built in that order. Bad options exit with 2, checked start-up failures with 1, and a stopped
// server with 0. This pointer lets the signal handler, which gets no context of its own, reach the
// server that lives on main's stack.
CloudServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server) g_server->Stop();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: ringcraft-cloud [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://...]\n"
                 "                       [--tls-cert FILE --tls-key FILE] [--mail-outbox DIR | --smtp URL]\n"
                 "                       [--mail-from ADDRESS] [--token-key-file FILE] [--threads N]\n"
                 "                       [--db-connections N] [--hash-slots N] [--trust-forwarded-for]\n"
                 "                       [--argon-memory MIB] [--argon-passes N]\n"
                 "The token key comes from RINGCRAFT_CLOUD_TOKEN_KEY (64 hex digits) or the key file\n"
                 "(default ringcraft-cloud.key, created when missing). Every instance of one service needs "
                 "the same key.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:8787", db = "sqlite:ringcraft-cloud.db", cert, key, outbox, smtp;
    std::string from = "noreply@ringcraft.invalid", keyFile = "ringcraft-cloud.key";
    // hardware_concurrency may return 0 when the count is unknown, and one core halves to 0, so
    // the maximum keeps at least one slot; 8 cores give 4.
    int threads = 64, connections = 32, slots = std::max(1u, std::thread::hardware_concurrency() / 2);
    bool trustForwarded = false;
    const CloudConfig defaults;
    long long argonMiB = static_cast<long long>(defaults.argonMem >> 20);
    long long argonPasses = static_cast<long long>(defaults.argonOps);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i past the value it takes, so that the loop does not read that value as the next
        // option. It returns false when the command line ends first.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string number;
        bool ok = true;
        if (arg == "--listen")
            ok = value(listen);
        else if (arg == "--db")
            ok = value(db);
        else if (arg == "--tls-cert")
            ok = value(cert);
        else if (arg == "--tls-key")
            ok = value(key);
        else if (arg == "--mail-outbox")
            ok = value(outbox);
        else if (arg == "--smtp")
            ok = value(smtp);
        else if (arg == "--mail-from")
            ok = value(from);
        else if (arg == "--token-key-file")
            ok = value(keyFile);
        else if (arg == "--threads" && (ok = value(number)))
            threads = std::atoi(number.c_str());
        else if (arg == "--db-connections" && (ok = value(number)))
            connections = std::atoi(number.c_str());
        else if (arg == "--hash-slots" && (ok = value(number)))
            slots = std::atoi(number.c_str());
        else if (arg == "--argon-memory" && (ok = value(number)))
            argonMiB = std::atoll(number.c_str());
        else if (arg == "--argon-passes" && (ok = value(number)))
            argonPasses = std::atoll(number.c_str());
        else if (arg == "--trust-forwarded-for")
            trustForwarded = true;
        else
            return Usage();
        if (!ok) return Usage();
    }
    // Certificate and key come together or not at all, and the two mail targets exclude each
    // other. The lower bounds also catch values that are not numbers: atoi turns "abc" into 0,
    // which is below each minimum.
    if (cert.empty() != key.empty() || (!outbox.empty() && !smtp.empty()) || threads < 2 || connections < 1 ||
        slots < 1 || argonMiB < 1 || argonMiB > 4096 || argonPasses < 1 || argonPasses > 64) {
        return Usage();
    }
    // The last colon separates the port, so a host may contain colons itself: "::1:8787" splits
    // into "::1" and 8787.
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos) return Usage();
    std::string host = listen.substr(0, colon);
    int port = -1;
    const char* digits = listen.c_str() + colon + 1;
    auto [end, ec] = std::from_chars(digits, listen.c_str() + listen.size(), port);
    // The whole rest must be the number: "80x" stops at the x, an empty port or one too large for
    // an int sets ec, and from_chars accepts a minus sign, hence the test below 0. Port 0 passes.
    if (host.empty() || ec != std::errc() || *end != '\0' || port < 0 || port > 65535) return Usage();

    // The database, its WAL, the outbox mails (live reset codes) and the key are for this user alone, and so
    // is the log when stderr is a file.
    umask(077);
    struct stat err {};
    // The umask affects only files created from here on, while a log that stderr was redirected to
    // is already open, so its mode is changed directly. Pipes and terminals are left alone.
    if (fstat(STDERR_FILENO, &err) == 0 && S_ISREG(err.st_mode)) fchmod(STDERR_FILENO, 0600);
    TuneAllocator();
    if (!InitCrypto()) {
        std::fprintf(stderr, "ringcraft-cloud: libsodium cannot start\n");
        return 1;
    }
    // The lambda holds this mutex by reference and is copied into both the API's config and the
    // server's options, so the mutex must be declared before them to outlive them.
    std::mutex logMutex;
    auto log = [&logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::fprintf(stderr, "%s\n", line.c_str());
    };

    CloudConfig config;
    config.maxConcurrentHashes = slots;
    config.argonMem = static_cast<size_t>(argonMiB) << 20;
    config.argonOps = static_cast<uint64_t>(argonPasses);
    config.mailInBackground = true;
    config.log = log;
    std::string error;
    // The environment variable wins over the key file. A malformed one ends the start instead of
    // falling back, as the file could hold a different key from the one the other instances use.
    if (const char* hex = std::getenv("RINGCRAFT_CLOUD_TOKEN_KEY")) {
        auto k = KeyFromHex(hex);
        if (!k) {
            std::fprintf(stderr, "ringcraft-cloud: RINGCRAFT_CLOUD_TOKEN_KEY must be 64 hex digits\n");
            return 1;
        }
        config.tokenKey = *k;
    } else if (auto k = LoadOrCreateKey(keyFile, &error)) {
        config.tokenKey = *k;
    } else {
        std::fprintf(stderr, "ringcraft-cloud: %s\n", error.c_str());
        return 1;
    }

    // Store, mailer, API and server are locals in order of dependence; they are destroyed in
    // reverse, so the server goes before what it works on.
    std::unique_ptr<Store> store;
    try {
        store = Store::Open(db, static_cast<size_t>(connections));
    } catch (const StoreError& e) {
        std::fprintf(stderr, "ringcraft-cloud: %s\n", e.what());
        return 1;
    }
    // The option check left at most one of the two targets set; with neither, the null mailer is
    // used.
    std::unique_ptr<Mailer> mailer = !outbox.empty() ? MakeOutboxMailer(outbox, from)
                                     : !smtp.empty() ? MakeSmtpMailer(smtp, from)
                                                     : MakeNullMailer();
    CloudApi api(config, *store, *mailer);

    ServerOptions options;
    options.host = host;
    options.port = port;
    options.tlsCert = cert;
    options.tlsKey = key;
    options.threads = threads;
    options.trustForwardedFor = trustForwarded;
    options.requestLog = log;
    CloudServer server(api, options);
    if (!server.Valid()) {
        std::fprintf(stderr, "ringcraft-cloud: cannot load the TLS certificate or key\n");
        return 1;
    }
    int bound = server.Bind();
    if (bound < 0) {
        std::fprintf(stderr, "ringcraft-cloud: cannot listen on %s\n", listen.c_str());
        return 1;
    }
    // Set before the handlers are installed, so that a signal arriving right after finds the
    // server.
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Writing to a connection the client has closed would otherwise end the process; ignored, the
    // write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    log("ringcraft-cloud listening on " + host + ":" + std::to_string(bound) +
        (cert.empty() ? " (http)" : " (https)"));
    server.Run();
    // Cleared before the server is destroyed, so a late signal finds null and does nothing.
    g_server = nullptr;
    return 0;
}
