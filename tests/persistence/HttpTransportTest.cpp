// The HTTP transports: a real exchange over libcurl, completions on the pumping thread in arrival order.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "persistence/CloudApi.h"
#include "platform/HttpClient.h"

namespace ringcraft {
namespace {

// A listening socket on a free loopback port; closed when the object goes.
struct Listener {
    int fd = -1;
    int port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 4);
        // The port was left at zero, which lets the system choose a free one; getsockname reads
        // the choice back, in network byte order.
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() { Close(); }
    // Resetting the descriptor makes a second call harmless: the destructor would otherwise close
    // a number that may by then belong to another socket.
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Serves one request: keeps what it received and answers with `reply`.
std::thread ServeOnce(Listener& l, std::string reply, std::string* received) {
    // The thread keeps a reference to the listener and the pointer to the caller's string, so both
    // must live until it is joined, and the string may be read only after that.
    return std::thread([&l, reply = std::move(reply), received] {
        // The listener has been listening since its constructor, so a client that connects before
        // this call waits in the queue.
        int c = ::accept(l.fd, nullptr, nullptr);
        if (c < 0) return;
        std::string in;
        char buf[4096];
        // A request may arrive in several reads. It is complete once the blank line and the
        // announced body are in: with the header end found at 100 and a length of 14, that takes
        // 118 bytes.
        for (;;) {
            auto head = in.find("\r\n\r\n");
            if (head != std::string::npos) {
                auto cl = in.find("Content-Length: ");
                std::size_t need = cl == std::string::npos ? 0 : std::stoul(in.substr(cl + 16));
                if (in.size() >= head + 4 + need) break;
            }
            ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            in.append(buf, static_cast<std::size_t>(n));
        }
        *received = in;
        // A failed write empties the record, so a test that checks the received text fails instead
        // of passing on half an exchange.
        if (::write(c, reply.data(), reply.size()) < 0) received->clear();
        ::close(c);
    });
}

// Pumps until `done` holds; a bound keeps a broken transport from hanging the run.
template <typename F>
void PumpUntil(IHttpClient& http, F done) {
    // At most 2000 sleeps of 5 ms, about ten seconds. Running out is not reported here; the
    // caller's own checks have to notice it.
    for (int i = 0; i < 2000 && !done(); ++i) {
        http.Pump();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(HttpTransport, CurlSendsTheRequestAndHandsTheAnswerToThePumpingThread) {
    Listener l;
    std::string received;
    std::thread server =
        ServeOnce(l,
                  "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: "
                  "15\r\nConnection: close\r\n\r\n{\"code\":\"RCa\"}\n",
                  &received);
    auto http = std::make_shared<CurlHttpClient>();
    // The base ends in a slash and the path starts with one; the request line checked below must
    // contain just one.
    CloudApi api(http, "http://127.0.0.1:" + std::to_string(l.port) + "/", "");
    api.SetToken("tok-1");
    std::vector<CloudResult> results;
    std::thread::id ranOn;
    Json body{{"code", "RCa"}};
    api.Request("POST", "/v1/referral-codes", &body, [&](const CloudResult& r) {
        results.push_back(r);
        ranOn = std::this_thread::get_id();
    });
    PumpUntil(*http, [&] { return !results.empty(); });
    // The server thread writes the received string, so it has to end before the checks read it.
    server.join();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].status, 201);
    EXPECT_EQ(results[0].body["code"], "RCa");
    EXPECT_EQ(received.rfind("POST /v1/referral-codes HTTP/1.1\r\n", 0), 0u) << received;
    EXPECT_NE(received.find("Authorization: Bearer tok-1\r\n"), std::string::npos);
    EXPECT_NE(received.find("Content-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(received.find("\r\n\r\n{\"code\":\"RCa\"}"), std::string::npos);
}

TEST(HttpTransport, AnUnreachableServiceIsTheNetworkErrorInSendingOrder) {
    Listener l;
    const int port = l.port;
    l.Close();  // nothing listens there now
    auto http = std::make_shared<CurlHttpClient>();
    CloudApi api(http, "http://127.0.0.1:" + std::to_string(port), "");
    std::vector<int> order;
    std::vector<std::string> texts;
    // The index is captured by copy, since the completions run during the pumping below, after the
    // loop variable is gone.
    for (int i = 0; i < 3; ++i)
        api.Request("GET", "/v1/session", nullptr, [&, i](const CloudResult& r) {
            order.push_back(i);
            texts.push_back(r.Text());
        });
    PumpUntil(*http, [&] { return order.size() == 3; });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (const auto& t : texts) EXPECT_EQ(t, "CloudException: A network error has occurred.");
}

// Takes one connection and answers nothing until `release` is set (or a bound passes).
std::thread HangOnce(Listener& l, std::atomic<bool>& release) {
    return std::thread([&l, &release] {
        int c = ::accept(l.fd, nullptr, nullptr);
        if (c < 0) return;
        // The bound is 3000 waits of 5 ms, about 15 seconds. That is longer than PumpUntil's ten,
        // so the connection stays open for as long as a test pumps.
        for (int i = 0; i < 3000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::close(c);
    });
}

TEST(HttpTransport, AServiceThatHangsOnOneRequestDelaysNoOther) {
    Listener hung, live;
    std::atomic<bool> release{false};
    std::thread hanging = HangOnce(hung, release);
    std::string received;
    std::thread answering =
        ServeOnce(live, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}", &received);
    // Declared outside the client's block because the completions refer to them and slowDone is
    // checked again after the client is destroyed.
    bool slowDone = false, fastDone = false;
    {
        auto http = std::make_shared<CurlHttpClient>();
        http->Send({"GET", "http://127.0.0.1:" + std::to_string(hung.port) + "/v1/session", {}, ""},
                   [&](const HttpResponse&) { slowDone = true; });
        http->Send({"GET", "http://127.0.0.1:" + std::to_string(live.port) + "/v1/session", {}, ""},
                   [&](const HttpResponse& r) { fastDone = r.status == 200; });
        // Stops at whichever answer comes first, so a wrong order shows up in the checks below and
        // not as a timeout.
        PumpUntil(*http, [&] { return fastDone || slowDone; });
        EXPECT_TRUE(fastDone) << "the second request waited for the first";
        EXPECT_FALSE(slowDone);
        // Going away ends the hung transfer without waiting for it.
    }
    // Set only after the client is gone, so its destructor ran while the hung connection was still
    // open.
    release = true;
    hanging.join();
    answering.join();
    EXPECT_FALSE(slowDone) << "a completion ran after its client was gone";
}

TEST(HttpTransport, ASignOutWaitsForTheRequestsSentBeforeIt) {
    Listener hung, live;
    std::atomic<bool> release{false};
    std::thread hanging = HangOnce(hung, release);
    std::string received;
    std::thread answering =
        ServeOnce(live, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", &received);
    auto http = std::make_shared<CurlHttpClient>();
    std::vector<std::string> finished;
    http->Send({"PATCH", "http://127.0.0.1:" + std::to_string(hung.port) + "/v1/db/users/u1", {}, "{}"},
               [&](const HttpResponse&) { finished.push_back("save"); });
    HttpRequest signOut{"DELETE", "http://127.0.0.1:" + std::to_string(live.port) + "/v1/session", {}, ""};
    // The two requests go to different ports, so their paths do not overlap and that rule would
    // not order them; this flag alone makes the sign-out wait.
    signOut.afterEarlier = true;
    http->Send(signOut, [&](const HttpResponse&) { finished.push_back("sign-out"); });
    // Forty rounds of 5 ms, about 200 ms. The live server could answer at once, so a sign-out sent
    // too early would finish first and spoil the order checked at the end.
    for (int i = 0; i < 40; ++i) {  // time enough for an unordered sign-out to be answered
        http->Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    release = true;  // the save's connection closes: that request ends
    PumpUntil(*http, [&] { return finished.size() == 2; });
    hanging.join();
    answering.join();
    EXPECT_EQ(finished, (std::vector<std::string>{"save", "sign-out"}));
}

TEST(HttpTransport, RequestsKeepTheirOrderOnlyWhereTheirPathsOverlap) {
    // Two URLs overlap when host and port match and one path equals or contains the other by whole
    // segments, which is why "u1" and "u10" do not. A trailing slash and a query make no
    // difference, and a URL without a path overlaps the paths on its host.
    const std::vector<std::tuple<const char*, const char*, bool>> cases = {
        {"http://h:1/v1/db/users/u1", "http://h:1/v1/db/users/u1", true},
        {"http://h:1/v1/db/users/u1", "http://h:1/v1/db/users/u1/referral", true},
        {"http://h:1/v1/db/users/u1/referral/", "http://h:1/v1/db/users/u1?x=1", true},
        {"http://h:1/v1/db/users/u1", "http://h:1/v1/db/users/u10", false},
        {"http://h:1/v1/db/users/u1", "http://h:1/v1/db/ReferralCodes/RCab12", false},
        {"http://h:1/v1/db/users/u1", "http://h:2/v1/db/users/u1", false},
        {"http://h:1", "http://h:1/v1/session", true},
    };
    for (const auto& [a, b, overlap] : cases) {
        EXPECT_EQ(PathsOverlap(a, b), overlap) << a << " " << b;
        // The relation must hold both ways round, as either URL may belong to the earlier request.
        EXPECT_EQ(PathsOverlap(b, a), overlap) << b << " " << a;
    }
}

TEST(HttpTransport, AnAnswerOverTheSizeLimitIsAFailureNotATruncatedBody) {
    Listener l;
    std::string received;
    const std::string big(4096, 'x');
    std::thread server =
        ServeOnce(l, "HTTP/1.1 200 OK\r\nContent-Length: 4096\r\nConnection: close\r\n\r\n" + big, &received);
    CurlHttpClient::Limits limits;
    // A quarter of the 4096 bytes the server sends.
    limits.maxAnswerBytes = 1024;
    auto http = std::make_shared<CurlHttpClient>(limits);
    std::optional<HttpResponse> got;
    http->Send({"GET", "http://127.0.0.1:" + std::to_string(l.port) + "/v1/db/users/u1", {}, ""},
               [&](const HttpResponse& r) { got = r; });
    PumpUntil(*http, [&] { return got.has_value(); });
    server.join();
    ASSERT_TRUE(got);
    // The server did say 200, but an answer cut off by the limit is reported like a failed
    // connection, with status 0 and no partial body that could be parsed by mistake.
    EXPECT_EQ(got->status, 0);
    EXPECT_TRUE(got->body.empty());
    EXPECT_NE(got->error.find("larger than 1024"), std::string::npos) << got->error;
}

TEST(HttpTransport, CompletionsRunAtThePumpInTheOrderTheAnswersArrived) {
    auto http = std::make_shared<FakeHttpClient>();
    // Answers are held back until Release names a waiting request by its index, which lets the
    // test choose the order of arrival.
    http->hold = true;
    http->responder = [](const HttpRequest& r) {
        // Echoes the URL, which is the bare path because the base is empty, so a completion can
        // record which request it belongs to.
        return HttpResponse{200, "{\"path\":\"" + r.url + "\"}", ""};
    };
    CloudApi api(http, "", "");
    std::vector<std::string> ran;
    for (const char* p : {"/a", "/b", "/c"})
        api.Request("GET", p, nullptr, [&ran](const CloudResult& r) { ran.push_back(r.body["path"]); });
    http->Release(2);  // "/c" answers first, then "/a", then "/b"
    http->Release(0);
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame loop pumps";
    http->Pump();
    EXPECT_EQ(ran, (std::vector<std::string>{"/c", "/a"}));
    // The other two have left the waiting list, so "/b" now has index 0.
    http->Release(0);
    http->Pump();
    EXPECT_EQ(ran, (std::vector<std::string>{"/c", "/a", "/b"}));
}

TEST(HttpTransport, AnswersForAGoneClientAreDropped) {
    auto http = std::make_shared<FakeHttpClient>();
    http->responder = [](const HttpRequest&) { return HttpResponse{200, "{}", ""}; };
    bool ran = false;
    {
        // Only the CloudApi goes at the end of this block. The test still holds the transport and
        // pumps it afterwards, so the completion has to be dropped because its client is gone.
        CloudApi api(http, "", "");
        api.Request("GET", "/v1/session", nullptr, [&ran](const CloudResult&) { ran = true; });
    }
    http->Pump();
    EXPECT_FALSE(ran);
}

TEST(HttpTransport, ServiceErrorsBecomeTheirMessage) {
    struct Case {
        HttpResponse response;
        std::string code;
        std::string text;
    };
    // Three kinds of failure: an error object supplies its own code and message, an unreadable
    // body leaves the code empty and names the status, and status 0 becomes the general network
    // text, without the transport's "refused".
    const std::vector<Case> cases = {
        {{401, R"({"error":"wrong-password","message":"The password is invalid."})", ""},
         "wrong-password",
         "CloudException: The password is invalid."},
        {{500, "oops", ""}, "", "CloudException: The service answered 500."},
        {{0, "", "refused"}, "network", "CloudException: A network error has occurred."},
    };
    for (const auto& c : cases) {
        auto http = std::make_shared<FakeHttpClient>();
        http->responder = [&](const HttpRequest&) { return c.response; };
        CloudApi api(http, "", "");
        CloudResult got;
        api.Request("GET", "/x", nullptr, [&got](const CloudResult& r) { got = r; });
        http->Pump();
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.Text(), c.text);
    }
}

TEST(HttpTransport, PathSegmentsAreEscaped) {
    EXPECT_EQ(CloudApi::DbPath({"users", "u-1_x", "referral"}), "/v1/db/users/u-1_x/referral");
    // An escaped slash keeps the text within one segment, and escaped dots keep ".." from being
    // taken as a step up the path.
    EXPECT_EQ(CloudApi::Escape("a b/../c"), "a%20b%2F%2E%2E%2Fc");
}

}  // namespace
}  // namespace ringcraft
