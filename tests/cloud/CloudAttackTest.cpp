// The service as a hostile player meets it: packed and odd bodies, slow and idle connections, resets from
// elsewhere, code listing and squatting, the quota, file modes. Each attack is refused with nothing changed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>

#include "CloudFixture.h"

namespace ringcraft::cloud::test {
namespace {

class CloudAttack : public CloudTest {};

std::string Gzip(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A raw loopback connection for what no polite client sends.
class Raw {
  public:
    explicit Raw(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Raw() { ::close(fd_); }
    bool Connected() const { return connected_; }
    bool Send(const std::string& s) {
        return ::send(fd_, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size());
    }
    // Everything until the service closes the connection, waiting at most `seconds` (a bound, not a measure).
    std::string ReadToClose(int seconds, bool* closed) {
        std::string got;
        *closed = false;
        for (int waited = 0; waited < seconds * 10;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) == 0) {
                ++waited;
                continue;
            }
            char buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                *closed = true;
                break;
            }
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

TEST_P(CloudAttack, PackedChunkedAndOddBodiesAreRefusedBeforeTheyAreRead) {
    Start();
    Player p = SignUp("bodies@example.com");
    const std::string node = "/v1/db/users/" + p.uid;
    ASSERT_EQ(Call("PUT", node, Json{{"keep", 1}}, p.token).status, 200);
    const Json before = Stored("users/" + p.uid);

    // 64 MiB of save packed into a few dozen KB: refused on its header, never unpacked.
    const std::string bomb = Gzip("{\"a\":\"" + std::string(size_t{64} << 20, 'x') + "\"}");
    ASSERT_LT(bomb.size(), 100000u);
    struct Case {
        httplib::Headers headers;
        std::string body;
        int status;
        const char* code;
    };
    const Case cases[] = {
        {{{"Content-Encoding", "gzip"}}, bomb, 415, "unsupported-encoding"},
        {{{"Content-Encoding", "br"}}, "\x0b\x02\x80{}\x03", 415, "unsupported-encoding"},
        {{{"Content-Encoding", "deflate, gzip"}}, bomb, 415, "unsupported-encoding"},
        {{{"Content-Type", "text/plain"}}, "{\"stolen\":1}", 415, "unsupported-media-type"},
    };
    Client c = NewClient();
    for (const auto& k : cases) {
        httplib::Headers h = k.headers;
        h.emplace("Authorization", "Bearer " + p.token);
        httplib::Client http("127.0.0.1", Port());
        std::string type = h.count("Content-Type") ? h.find("Content-Type")->second : "application/json";
        h.erase("Content-Type");
        auto res = http.Put(node.c_str(), h, k.body, type.c_str());
        ASSERT_TRUE(res) << k.code;
        EXPECT_EQ(res->status, k.status) << k.code;
        EXPECT_EQ(Json::parse(res->body).value("error", ""), k.code);
    }
    // Raw: chunked, a body over the cap announced, a 10 000-character Authorization header.
    const std::string chunked =
        "PUT " + node + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + p.token +
        "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n7\r\n{\"a\":1}\r\n0\r\n\r\n";
    const std::string oversized = "PUT " + node + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + p.token +
                                  "\r\nContent-Type: application/json\r\nContent-Length: 999999999\r\n\r\n{";
    const std::string longHeader = "GET /v1/session HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                                   std::string(10000, 'a') + "\r\n\r\n";
    for (const auto& [request, answer] : std::vector<std::pair<std::string, std::string>>{
             {chunked, "411"}, {oversized, "413"}, {longHeader, "431"}}) {
        Raw raw(Port());
        ASSERT_TRUE(raw.Connected());
        raw.Send(request);
        bool closed = false;
        std::string got = raw.ReadToClose(10, &closed);
        EXPECT_EQ(got.rfind("HTTP/1.1 " + answer, 0), 0u) << got.substr(0, 80);
        EXPECT_TRUE(closed);
    }
    EXPECT_EQ(Stored("users/" + p.uid), before);
}

TEST_P(CloudAttack, SlowAndIdleConnectionsCannotHoldTheWorkers) {
    // The queue leaves room for the player's own connections beside the eight held ones: on a loaded machine
    // the service notices a closed connection late, and a tight queue would answer the player 503.
    serverOptions_.threads = 4;
    serverOptions_.queueLimit = 16;
    serverOptions_.headerSeconds = 1;
    serverOptions_.keepAliveSeconds = 1;
    Start();
    Player p = SignUp("busy@example.com");

    // Four connections that say nothing and four that send a header byte now and then: each is closed by its
    // deadline, however often it sends.
    std::vector<std::unique_ptr<Raw>> idle, slow;
    for (int i = 0; i < 4; ++i) idle.push_back(std::make_unique<Raw>(Port()));
    for (int i = 0; i < 4; ++i) {
        slow.push_back(std::make_unique<Raw>(Port()));
        slow.back()->Send("GET /v1/session HTTP/1.1\r\n");
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        for (int n = 0; n < 60 && !stop; ++n) {
            for (auto& s : slow) s->Send("X");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // A normal player still gets answers, each well within its client's patience.
    for (int i = 0; i < 5; ++i) {
        httplib::Client h("127.0.0.1", Port());
        h.set_read_timeout(10, 0);
        auto res = h.Put(("/v1/db/users/" + p.uid + "/n").c_str(), {{"Authorization", "Bearer " + p.token}},
                         Json(i).dump(), "application/json");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
    }
    for (auto& s : slow) {
        bool closed = false;
        s->ReadToClose(5, &closed);
        EXPECT_TRUE(closed) << "a trickling connection outlived its header deadline";
    }
    stop = true;
    trickle.join();
    for (auto& s : idle) {
        bool closed = false;
        s->ReadToClose(5, &closed);
        EXPECT_TRUE(closed);
    }

    // Past the bounded queue, a new connection is told at once that the service is busy.
    std::vector<std::unique_ptr<Raw>> flood;
    for (int i = 0; i < 4 + 16 + 4; ++i) flood.push_back(std::make_unique<Raw>(Port()));
    int told = 0;
    for (auto& f : flood) {
        bool closed = false;
        told += f->ReadToClose(5, &closed).rfind("HTTP/1.1 503", 0) == 0;
    }
    EXPECT_GE(told, 1);
    flood.clear();
    EXPECT_EQ(NewClient().Call("GET", "/v1/db/users/" + p.uid + "/n", std::string(), p.token).body["value"],
              4);
}

TEST_P(CloudAttack, ResetsFromElsewhereLeaveTheOwnersOwn) {
    config_.resetPerAccount = CloudConfig{}.resetPerAccount;
    config_.resetPerAddress = CloudConfig{}.resetPerAddress;
    serverOptions_.trustForwardedFor = true;
    Start();
    SignUp("owner@example.com");
    Client c = NewClient();
    auto reset = [&](const std::string& from) {
        return c
            .Call("POST", "/v1/password-resets", Json{{"email", "owner@example.com"}}.dump(), "",
                  {{"X-Forwarded-For", from}})
            .status;
    };
    int refused = 0;
    for (int i = 0; i < 6; ++i) refused += reset("203.0.113.9") == 429;
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(reset("192.0.2.10"), 202);
    EXPECT_EQ(Outbox().size(), 4u);

    // A wrong code is refused (and counted against the address) before any password is hashed.
    Reply wrong = c.Call("POST", "/v1/password-resets/confirm",
                         Json{{"code", "guess"}, {"newPassword", "newpass1"}}.dump());
    EXPECT_EQ(wrong.body["error"], "invalid-reset-code");
}

// Many addresses cannot flood one inbox: the account takes a few mails an hour from anywhere, and the owner's
// own request from where he signs in still gets through once the others used them up.
TEST_P(CloudAttack, ManyAddressesCannotFloodOneInboxAndTheOwnerStillGetsHisMail) {
    const CloudConfig defaults;
    config_.resetPerAccount = defaults.resetPerAccount;
    config_.resetPerAddress = defaults.resetPerAddress;
    config_.resetPerAccountWide = defaults.resetPerAccountWide;
    serverOptions_.trustForwardedFor = true;
    Start();
    Client c = NewClient();
    auto post = [&](const std::string& path, const Json& body, const std::string& from) {
        return c.Call("POST", path, body.dump(), "", {{"X-Forwarded-For", from}}).status;
    };
    ASSERT_EQ(
        post("/v1/accounts", Json{{"email", "owner@example.com"}, {"password", "secret1"}}, "192.0.2.10"),
        201);
    ASSERT_EQ(
        post("/v1/accounts", Json{{"email", "other@example.com"}, {"password", "secret1"}}, "192.0.2.20"),
        201);
    const Json owner{{"email", "owner@example.com"}};
    int accepted = 0, refused = 0;
    for (int a = 1; a <= 20; ++a) {
        for (int i = 0; i < 3; ++i) {
            const int s = post("/v1/password-resets", owner, "203.0.113." + std::to_string(a));
            (s == 202 ? accepted : refused)++;
            EXPECT_TRUE(s == 202 || s == 429) << s;
        }
    }
    const auto wide = static_cast<size_t>(defaults.resetPerAccountWide.burst);
    EXPECT_EQ(accepted, static_cast<int>(wide));
    EXPECT_EQ(Outbox().size(), wide);

    // The owner, from the address he signs in from, and another account, are not held by it.
    EXPECT_EQ(post("/v1/password-resets", owner, "192.0.2.10"), 202);
    EXPECT_EQ(post("/v1/password-resets", Json{{"email", "other@example.com"}}, "203.0.113.1"), 202);
    EXPECT_EQ(Outbox().size(), wide + 2);
    // A sign-in makes an address known too; a fresh one waits for the account's budget to refill.
    EXPECT_EQ(
        post("/v1/sessions", Json{{"email", "owner@example.com"}, {"password", "secret1"}}, "192.0.2.11"),
        200);
    EXPECT_EQ(post("/v1/password-resets", owner, "192.0.2.11"), 202);
    EXPECT_EQ(post("/v1/password-resets", owner, "198.51.100.7"), 429);
    Advance(10 * 60);
    EXPECT_EQ(post("/v1/password-resets", owner, "198.51.100.7"), 202);
    EXPECT_EQ(post("/v1/password-resets", owner, "198.51.100.8"), 429);
    EXPECT_EQ(Outbox().size(), wide + 4);
}

TEST_P(CloudAttack, UnknownAddressesAreListedNoFasterThanTheLimit) {
    config_.signInPerAddress = RateRule{5, 1};
    Start();
    int missing = 0, limited = 0;
    for (int i = 0; i < 20; ++i) {
        int s = Call("POST", "/v1/sessions",
                     Json{{"email", "probe" + std::to_string(i) + "@example.com"}, {"password", "x"}})
                    .status;
        (s == 404 ? missing : s == 429 ? limited : missing)++;
    }
    EXPECT_EQ(missing, 5);
    EXPECT_EQ(limited, 15);
}

TEST_P(CloudAttack, CodesAreOnePerAccountAndCannotBeListed) {
    config_.codeReads = RateRule{5, 1};
    config_.codeClaims = RateRule{4, 1};
    config_.redeemTries = RateRule{3, 1};
    Start();
    Player owner = SignUp("owner@example.com");
    Player lister = SignUp("lister@example.com");
    ASSERT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCab12"}}, owner.token).status, 201);

    // Reads tell that a code exists, never whose it is, and stop at the limit.
    int seen = 0, limited = 0;
    for (int i = 0; i < 10; ++i) {
        Reply r =
            Call("GET", "/v1/db/ReferralCodes/RCab1" + std::to_string(i % 3 + 1), nullptr, lister.token);
        if (r.status == 429) ++limited;
        if (r.status == 200 && r.body["exists"] == true) {
            ++seen;
            EXPECT_EQ(r.body["value"], Json::object());
        }
    }
    EXPECT_EQ(limited, 5);
    EXPECT_GE(seen, 1);
    EXPECT_EQ(LogText().find(owner.uid + "\""), std::string::npos);

    // Claims: the first makes the lister's code, the rest are refused and make nothing, then the limit.
    EXPECT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCzz01"}}, lister.token).status, 201);
    for (const char* code : {"RCzz02", "RCzz03", "RCzz04"}) {
        EXPECT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", code}}, lister.token).body["error"],
                  "has-code");
    }
    EXPECT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCzz05"}}, lister.token).status, 429);
    for (const char* code : {"RCzz02", "RCzz03", "RCzz04", "RCzz05"}) {
        EXPECT_TRUE(Stored(std::string("ReferralCodes/") + code).is_null());
    }
    // Guessing codes to redeem stops at its own limit.
    int notFound = 0;
    for (int i = 0; i < 5; ++i) {
        Reply r =
            Call("POST", "/v1/referral-codes/RCno0" + std::to_string(i) + "/redeem", nullptr, lister.token);
        notFound += r.status == 404;
    }
    EXPECT_EQ(notFound, 3);
}

TEST_P(CloudAttack, TheQuotaHoldsAndWritesCostTheirChild) {
    Start();
    Player p = SignUp("big@example.com");
    const std::string node = "/v1/db/users/" + p.uid;
    const std::string mib(size_t{900} << 10, 'm');
    EXPECT_EQ(Call("PATCH", node, Json{{"a", mib}}, p.token).status, 200);
    EXPECT_EQ(Call("PATCH", node, Json{{"b", mib}}, p.token).status, 200);
    Reply third = Call("PATCH", node, Json{{"c", mib}}, p.token);
    EXPECT_EQ(third.status, 413);
    EXPECT_EQ(third.body["error"], "quota-exceeded");
    EXPECT_FALSE(Call("GET", node + "/c", nullptr, p.token).body["exists"]);
    // Replacing a child by a smaller one is always possible, and counts only what is left.
    EXPECT_EQ(Call("PUT", node + "/a", Json("small"), p.token).status, 200);
    EXPECT_EQ(Call("PATCH", node, Json{{"c", mib}}, p.token).status, 200);
    store_->Read([&](StoreTx& tx) {
        EXPECT_EQ(tx.ReadParts(p.uid).size(), 3u);
        EXPECT_LE(tx.TotalBytes(p.uid), config_.quotaBytes);
    });
    EXPECT_EQ(Call("PUT", node, Json{{"whole", std::string(size_t{3} << 20, 'w')}}, p.token).body["error"],
              "quota-exceeded");
    EXPECT_EQ(Call("GET", node + "/a", nullptr, p.token).body["value"], "small");
}

TEST_P(CloudAttack, FilesAreTheOwnersAlone) {
    if (GetParam() == "postgres") GTEST_SKIP() << "the database files are SQLite's";
    Start();
    SignUp("files@example.com");
    Call("POST", "/v1/password-resets", Json{{"email", "files@example.com"}});
    ASSERT_EQ(Outbox().size(), 1u);
    std::vector<std::filesystem::path> files = Outbox();
    for (const char* name : {"cloud.db", "cloud.db-wal", "cloud.db-shm"}) files.push_back(Dir() / name);
    for (const auto& f : files) {
        struct stat st {};
        ASSERT_EQ(stat(f.c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudAttack, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace ringcraft::cloud::test
