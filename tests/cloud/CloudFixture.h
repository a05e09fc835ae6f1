// A running ringcraft-cloud for tests: a fresh store (SQLite, or PostgreSQL when RINGCRAFT_TEST_PG is set),
// light argon2 limits, a hand-moved clock, an outbox folder, a captured log and an HTTP client.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CloudApi.h"
#include "CloudServer.h"
#include "JsonTree.h"

namespace ringcraft::cloud::test {

// Starts the whole service inside the test process and lets a test drive it over real HTTP. SetUp
// fills config_ with cheap hashing and open limits, the test adjusts it, and Start then builds
// store, mailer, API and server in that order and runs the server on its own thread. Requests go
// through a Client and come back as a Reply, while Stored, LogText and Outbox look at the effects
// from behind the API. The clock and the log are shared with the server's threads, so one is
// atomic and the other sits behind a mutex. TearDown takes everything apart in reverse.
struct Reply {
    int status = 0;  // 0: no answer
    Json body;
};

// One HTTP connection; give each thread its own.
class Client {
  public:
    explicit Client(int port) : http_("127.0.0.1", port) {
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
        http_.set_read_timeout(30, 0);
    }
    // GET and DELETE drop the body, and any method not named here is sent as PATCH. An empty
    // response body leaves the reply's JSON null; one that does not parse becomes a discarded
    // value instead of throwing.
    Reply Call(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "", httplib::Headers headers = {}) {
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto send = [&]() -> httplib::Result {
            if (method == "GET") return http_.Get(path.c_str(), headers);
            if (method == "DELETE") return http_.Delete(path.c_str(), headers);
            if (method == "POST") return http_.Post(path.c_str(), headers, body, "application/json");
            if (method == "PUT") return http_.Put(path.c_str(), headers, body, "application/json");
            return http_.Patch(path.c_str(), headers, body, "application/json");
        };
        httplib::Result res = send();
        Reply out;
        if (!res) return out;
        out.status = res->status;
        if (!res->body.empty()) out.body = Json::parse(res->body, nullptr, false);
        return out;
    }
    // A null Json is sent here as the text null, unlike in CloudTest::Call, which sends an empty
    // body for it.
    Reply Call(const std::string& method, const std::string& path, const Json& body,
               const std::string& token = "") {
        return Call(method, path, body.dump(), token);
    }

  private:
    httplib::Client http_;
};

struct Player {
    std::string uid, email, token;
};

// Both are always listed; the PostgreSQL runs skip themselves unless RINGCRAFT_TEST_PG names a server.
inline std::vector<std::string> Backends() { return {"sqlite", "postgres"}; }

// A variable that is set but empty counts as not set.
inline const char* PostgresUrl() {
    const char* pg = std::getenv("RINGCRAFT_TEST_PG");
    return pg && *pg ? pg : nullptr;
}

class CloudTest : public ::testing::TestWithParam<std::string> {
  protected:
    // Tests that want other limits change config_ before calling Start().
    void SetUp() override {
        if (GetParam() == "postgres" && !PostgresUrl()) GTEST_SKIP() << "RINGCRAFT_TEST_PG is not set";
        ASSERT_TRUE(InitCrypto());
        dir_ = std::filesystem::temp_directory_path() / ("rc-cloud-" + RandomId(12));
        std::filesystem::create_directories(dir_);
        // Read again on each call, so a later Advance is seen by the running service.
        config_.now = [this] { return now_.load(); };
        config_.tokenKey = std::string(32, '\x5a');
        config_.argonOps = crypto_pwhash_OPSLIMIT_MIN;
        config_.argonMem = crypto_pwhash_MEMLIMIT_MIN;
        config_.maxConcurrentHashes = 4;
        // No limits unless a test sets them.
        RateRule open{0, 0};
        for (RateRule* rule : {&config_.signInPerAccount, &config_.signInPerAddress, &config_.resetPerAccount,
                               &config_.resetPerAccountWide, &config_.resetPerAddress, &config_.codeReads,
                               &config_.codeClaims, &config_.redeemTries}) {
            *rule = open;
        }
        // 1 << 20 is 1048576, far more failures than a test makes by accident; tests of these
        // thresholds set their own.
        config_.refuseAfter = 1 << 20;
        config_.slowDownAfter = 1 << 20;
        config_.suspectFailures = 1 << 20;
        config_.log = [this](const std::string& line) { Log(line); };
    }

    // Call it once the test has set config_, serverOptions_ and before_: the options are copied
    // here and before_ has to run ahead of Store::Open.
    void Start() {
        if (GetParam() == "postgres") {
            // A random schema for each test keeps tests on one PostgreSQL server out of each
            // other's tables; TearDown drops it.
            schema_ = "rc_test_" + RandomId(12);
            if (before_) before_(*OpenPostgres(PostgresUrl(), schema_));
            store_ = Store::Open(PostgresUrl(), 16, schema_);
        } else {
            if (before_) before_(*OpenSqlite((dir_ / "cloud.db").string()));
            store_ = Store::Open("sqlite:" + (dir_ / "cloud.db").string(), 16);
        }
        mailer_ = MakeOutboxMailer((dir_ / "outbox").string(), "noreply@ringcraft.test");
        api_ = std::make_unique<CloudApi>(config_, *store_, *mailer_);
        ServerOptions options = serverOptions_;
        // Port 0 lets the system pick a free port, which Bind returns, so test processes can run
        // side by side.
        options.port = 0;
        // An open keep-alive connection occupies a worker, so tests with many clients need a large
        // pool. A test that explicitly sets the default count also gets 48, since the two cannot
        // be told apart.
        if (options.threads == ServerOptions{}.threads) options.threads = 48;
        options.requestLog = [this](const std::string& line) { Log(line); };
        server_ = std::make_unique<CloudServer>(*api_, options);
        port_ = server_->Bind();
        ASSERT_GT(port_, 0);
        // Run keeps this thread busy until TearDown calls Stop. The wait below keeps the first
        // request from arriving before the server is running.
        thread_ = std::thread([this] { server_->Run(); });
        while (!server_->IsRunning()) std::this_thread::yield();
    }

    // This also runs after a skip or when Start was never called, hence the null checks. The
    // server goes before the API it refers to, and the API before its store. The schema is dropped
    // while the store is still open, and the folder is removed only once the SQLite file in it is
    // closed.
    void TearDown() override {
        client_.reset();  // an open keep-alive connection would hold a server worker until it times out
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
        api_.reset();
        if (store_ && !schema_.empty()) store_->Raw("DROP SCHEMA \"" + schema_ + "\" CASCADE");
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    Client NewClient() const { return Client(port_); }
    const std::string& Schema() const { return schema_; }  // PostgreSQL: the test's own schema
    int Port() const { return port_; }
    const std::filesystem::path& Dir() const { return dir_; }
    // Uses one connection, opened on first use and kept for the test, so call it from one thread
    // only; other threads take their own from NewClient. To send a literal null, use CallRaw.
    Reply Call(const std::string& method, const std::string& path, const Json& body = nullptr,
               const std::string& token = "") {
        if (!client_) client_ = std::make_unique<Client>(port_);
        return client_->Call(method, path, body.is_null() ? std::string() : body.dump(), token);
    }
    Reply CallRaw(const std::string& method, const std::string& path, const std::string& body,
                  const std::string& token = "") {
        if (!client_) client_ = std::make_unique<Client>(port_);
        return client_->Call(method, path, body, token);
    }

    // A failed sign-up is recorded but does not end the test; the caller gets a Player with empty
    // fields.
    Player SignUp(const std::string& email, const std::string& password = "secret1") {
        Reply r = Call("POST", "/v1/accounts", Json{{"email", email}, {"password", password}});
        EXPECT_EQ(r.status, 201) << r.body.dump();
        if (r.status != 201) return {};
        return Player{r.body["uid"], r.body["email"], r.body["token"]};
    }

    // The node as stored, or null.
    Json Stored(const std::string& key) {
        // Reads the store directly, so neither tokens nor the API's own handling of the node come
        // into play.
        std::optional<std::string> text;
        store_->Read([&](StoreTx& tx) { text = tx.ReadNode(key); });
        return text ? Json::parse(*text) : Json(nullptr);
    }

    std::string LogText() {
        std::lock_guard lock(log_mutex_);
        std::string all;
        for (const auto& l : log_) all += l + "\n";
        return all;
    }

    // No folder yet means no mail, not an error. The order of the files is whatever the directory
    // gives, so sort them if it matters.
    std::vector<std::filesystem::path> Outbox() const {
        std::vector<std::filesystem::path> files;
        if (!std::filesystem::exists(dir_ / "outbox")) return files;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "outbox")) {
            if (e.path().extension() == ".eml") files.push_back(e.path());
        }
        return files;
    }

    // Moves only the clock behind config_.now; real waits such as hashWait or socket timeouts are
    // not shortened.
    void Advance(int64_t seconds) { now_ += seconds; }
    uint64_t PasswordWork() const { return api_->PasswordWork(); }

    CloudConfig config_;
    ServerOptions serverOptions_;
    std::function<void(SqlConn&)> before_;  // runs on the empty database before the service opens it
    std::unique_ptr<Store> store_;

  private:
    void Log(const std::string& line) {
        std::lock_guard lock(log_mutex_);
        log_.push_back(line);
    }

    std::atomic<int64_t> now_{1'800'000'000};
    std::filesystem::path dir_;
    std::string schema_;
    std::unique_ptr<Mailer> mailer_;
    std::unique_ptr<CloudApi> api_;
    std::unique_ptr<CloudServer> server_;
    std::unique_ptr<Client> client_;
    std::thread thread_;
    int port_ = 0;
    std::mutex log_mutex_;
    std::vector<std::string> log_;
};

// Makes the backend the last part of the test name, as in
// Backends/CloudWholeNode.FullSaveStoresReadsAndRemoves/sqlite. GoogleTest accepts only letters,
// digits and underscores here, so new backend names must keep to those.
inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace ringcraft::cloud::test
