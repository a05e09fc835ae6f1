// Reset mail over SMTP: what libcurl says to a small fake relay, and a relay that is not there.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "Mailer.h"

namespace ringcraft::cloud {
namespace {

// Accepts one connection and plays the relay's side of one message; keeps what the client sent.
class FakeRelay {
  public:
    // The socket is already listening when the constructor returns, so a client may connect at
    // once; the connection waits in the backlog until Serve accepts it.
    FakeRelay() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing leaves the port at 0, which makes bind pick a free one; getsockname then reads
        // back which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listen_, 1);
        // Started in the body, once all members are initialized, because Serve appends to seen_,
        // which is declared after thread_.
        thread_ = std::thread([this] { Serve(); });
    }
    // Destroying a joinable std::thread ends the program, so this joins unless Wait already has.
    // The listening socket closes only after Serve is done with it.
    ~FakeRelay() {
        if (thread_.joinable()) thread_.join();
        close(listen_);
    }
    int Port() const { return port_; }
    // Call once, after sending: it blocks until the client quits or hangs up. The join orders the
    // writes to seen_ before this read, so no lock is needed.
    std::string Wait() {
        thread_.join();
        return seen_;
    }

  private:
    void Serve() {
        int c = accept(listen_, nullptr, nullptr);
        if (c < 0) return;
        auto say = [c](const std::string& s) { (void)!write(c, s.data(), s.size()); };
        // In SMTP the server speaks first; the client sends nothing until it has this greeting.
        say("220 relay ready\r\n");
        std::string buffer;
        bool data = false;
        char chunk[4096];
        for (;;) {
            ssize_t n = read(c, chunk, sizeof chunk);
            if (n <= 0) break;
            buffer.append(chunk, n);
            seen_.append(chunk, n);
            size_t eol;
            // TCP keeps no line boundaries: one read may bring several lines or half of one.
            // Complete lines are taken off here and a remainder waits in buffer for the next read.
            while ((eol = buffer.find("\r\n")) != std::string::npos) {
                std::string line = buffer.substr(0, eol);
                buffer.erase(0, eol + 2);
                // Message text gets no reply until the lone dot, so a body line reading "QUIT" is
                // not taken for a command.
                if (data) {
                    if (line == ".") {
                        data = false;
                        say("250 queued\r\n");
                    }
                } else if (line.rfind("EHLO", 0) == 0 || line.rfind("HELO", 0) == 0) {
                    say("250 relay\r\n");
                } else if (line == "DATA") {
                    data = true;
                    say("354 go on\r\n");
                } else if (line == "QUIT") {
                    say("221 bye\r\n");
                    close(c);
                    return;
                } else {
                    // MAIL FROM and RCPT TO end up here; any command not handled above is
                    // accepted.
                    say("250 ok\r\n");
                }
            }
        }
        close(c);
    }

    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string seen_;
};

TEST(SmtpMailer, HandsTheMessageToTheRelay) {
    FakeRelay relay;
    auto mailer =
        MakeSmtpMailer("smtp://127.0.0.1:" + std::to_string(relay.Port()), "noreply@ringcraft.test");
    EXPECT_TRUE(mailer->Send("player@example.com", "Reset your password", "Your reset code: abc"));
    // Only the finished conversation is searched, so the checks cannot race with the relay thread.
    std::string seen = relay.Wait();
    EXPECT_NE(seen.find("MAIL FROM:<noreply@ringcraft.test>"), std::string::npos) << seen;
    EXPECT_NE(seen.find("RCPT TO:<player@example.com>"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Subject: Reset your password\r\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Your reset code: abc"), std::string::npos) << seen;
}

TEST(SmtpMailer, FailsWhenNoRelayAnswers) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding finds a port that was free a moment ago. The socket never listens, and closing it
    // leaves nothing there to accept a connection.
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    close(s);  // the port is now closed
    EXPECT_FALSE(MakeSmtpMailer("smtp://127.0.0.1:" + std::to_string(port), "a@b.test")
                     ->Send("p@example.com", "s", "b"));
}

}  // namespace
}  // namespace ringcraft::cloud
