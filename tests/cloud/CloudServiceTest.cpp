// The ringcraft-cloud program itself: options, the token key file, kept sign-ins across restarts, HTTPS.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Crypto.h"
#include "persistence/Json.h"

namespace ringcraft::cloud::test {
namespace {

namespace fs = std::filesystem;

// Runs the built ringcraft-cloud binary as a child process and judges it from outside, by its HTTP
// answers, its files and its exit code. Launch forks and execs the program and hands back a
// Running with the pid, the port read from stderr and the still open pipe. Finish must follow each
// Launch to reap that child and close the pipe. The fixture gives each test its own temporary
// directory, so launches within one test share a database and key file while separate tests share
// nothing.
struct Running {
    pid_t pid = -1;
    int port = 0;
    FILE* err = nullptr;
};

// Starts the program with its stderr on a pipe; reads up to the "listening on" line to learn the port.
Running Launch(const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& env = {}) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        // Set after the fork, so the variables reach this child alone and a later Launch does not
        // inherit them.
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(RINGCRAFT_CLOUD_PATH)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RINGCRAFT_CLOUD_PATH, argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, and 127 differs from the exit codes the tests expect.
        _exit(127);
    }
    // The parent must drop its copy of the write end. Otherwise the pipe would never report end of
    // file, and the loop below would hang when the program exits without listening.
    close(fds[1]);
    Running r{pid, 0, fdopen(fds[0], "r")};
    char line[512];
    // A program that quits early ends this loop by end of file, leaving the port at 0, which the
    // callers read as "did not start".
    while (fgets(line, sizeof line, r.err)) {
        std::string s = line;
        size_t at = s.find("listening on ");
        if (at == std::string::npos) continue;
        r.port = std::stoi(s.substr(s.rfind(':') + 1));
        break;
    }
    return r;
}

// Reaps the child and returns its exit code, or -1 if a signal ended it. An expected 0 after
// SIGTERM therefore means the program caught the signal and shut down by itself. The pipe is
// closed only after the wait, so that last messages to stderr do not hit a closed pipe.
int Finish(Running& r, bool stop) {
    if (stop && r.pid > 0) kill(r.pid, SIGTERM);
    int status = 0;
    waitpid(r.pid, &status, 0);
    if (r.err) fclose(r.err);
    r.err = nullptr;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CloudService : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rc-cloud-bin-" + RandomId(12));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::vector<std::string> Args() const {
        return {"--listen",
                "127.0.0.1:0",
                "--db",
                "sqlite:" + (dir_ / "cloud.db").string(),
                "--token-key-file",
                (dir_ / "token.key").string(),
                "--mail-outbox",
                (dir_ / "outbox").string(),
                "--hash-slots",
                "2"};
    }
    fs::path dir_;
};

TEST_F(CloudService, KeepsSignInsAcrossRestartsWithItsKeyFile) {
    ASSERT_TRUE(InitCrypto());
    Running first = Launch(Args());
    ASSERT_GT(first.port, 0);
    std::string token;
    {
        httplib::Client c("127.0.0.1", first.port);
        auto res =
            c.Post("/v1/accounts", R"({"email":"bin@example.com","password":"secret1"})", "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 201);
        token = Json::parse(res->body)["token"];
        auto reset = c.Post("/v1/password-resets", R"({"email":"bin@example.com"})", "application/json");
        ASSERT_TRUE(reset);
        EXPECT_EQ(reset->status, 202);
    }
    EXPECT_EQ(Finish(first, true), 0);

    struct stat st {};
    ASSERT_EQ(stat((dir_ / "token.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // One sign-up and one reset request leave exactly one entry in the outbox.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "outbox"), fs::directory_iterator()), 1);

    Running second = Launch(Args());
    ASSERT_GT(second.port, 0);
    {
        httplib::Client c("127.0.0.1", second.port);
        auto res = c.Get("/v1/session", {{"Authorization", "Bearer " + token}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    EXPECT_EQ(Finish(second, true), 0);

    // Another key: the stored token hashes no longer match.
    Running rekeyed = Launch(Args(), {{"RINGCRAFT_CLOUD_TOKEN_KEY", std::string(64, 'b')}});
    ASSERT_GT(rekeyed.port, 0);
    {
        httplib::Client c("127.0.0.1", rekeyed.port);
        auto res = c.Get("/v1/session", {{"Authorization", "Bearer " + token}});
        ASSERT_TRUE(res);
        // The key file is still named in the arguments, so the 401 also shows that the key from
        // the environment takes precedence over it.
        EXPECT_EQ(res->status, 401);
    }
    EXPECT_EQ(Finish(rekeyed, true), 0);
}

TEST_F(CloudService, RefusesBadOptionsAndKeys) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        // The table expects 2 for options refused as such, and 1 for a key or database that fails
        // once the options are accepted.
        int exit;
    };
    // The temporary stream is destroyed at the end of this statement, so the key is flushed to
    // disk before any launch reads it.
    std::ofstream((dir_ / "short.key").string()) << "abcd\n";
    const Case cases[] = {
        {{"--bogus"}, {}, 2},
        {{"--listen"}, {}, 2},
        {{"--listen", "127.0.0.1:80x"}, {}, 2},
        {{"--listen", "127.0.0.1:70000"}, {}, 2},
        {{"--tls-cert", "only-a-cert.pem"}, {}, 2},
        {{"--mail-outbox", "x", "--smtp", "smtp://localhost"}, {}, 2},
        {{"--argon-memory", "0"}, {}, 2},
        {{"--argon-passes", "none"}, {}, 2},
        {{"--listen", "127.0.0.1:0", "--token-key-file", (dir_ / "short.key").string()}, {}, 1},
        {{"--listen", "127.0.0.1:0", "--token-key-file", (dir_ / "k").string()},
         {{"RINGCRAFT_CLOUD_TOKEN_KEY", "xyz"}},
         1},
        {{"--listen", "127.0.0.1:0", "--token-key-file", (dir_ / "k").string(), "--db", "mysql://nope"},
         {},
         1},
    };
    for (const auto& c : cases) {
        Running r = Launch(c.args, c.env);
        EXPECT_EQ(r.port, 0);
        // SIGTERM is sent only if the program started against expectation; without it the wait
        // would then never end.
        EXPECT_EQ(Finish(r, r.port > 0), c.exit) << c.args[0];
    }
}

TEST_F(CloudService, ServesHttpsWithAGivenCertificate) {
    std::string cert = (dir_ / "cert.pem").string(), key = (dir_ / "key.pem").string();
    std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate here";
    std::vector<std::string> args = Args();
    args.insert(args.end(), {"--tls-cert", cert, "--tls-key", key});
    Running r = Launch(args);
    ASSERT_GT(r.port, 0);
    {
        httplib::SSLClient c("127.0.0.1", r.port);
        // The certificate is self-signed, so it serves as its own authority. Its subjectAltName
        // carries the IP address that the client checks the host against.
        c.set_ca_cert_path(cert.c_str());
        c.enable_server_certificate_verification(true);
        auto res =
            c.Post("/v1/accounts", R"({"email":"tls@example.com","password":"secret1"})", "application/json");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 201);
        httplib::Client plain("127.0.0.1", r.port);
        EXPECT_FALSE(plain.Get("/v1/session"));  // no plain HTTP on a TLS port
    }
    EXPECT_EQ(Finish(r, true), 0);
}

}  // namespace
}  // namespace ringcraft::cloud::test
