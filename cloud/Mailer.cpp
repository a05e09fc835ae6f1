// Outgoing mail: password-reset messages written to an outbox folder or sent over SMTP.
#include "Mailer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "Crypto.h"

namespace ringcraft::cloud {
namespace {

// Header values come from validated addresses, but a line break must never reach a header anyway.
std::string OneLine(std::string s) {
    for (char& c : s) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return s;
}

std::string Message(const std::string& from, const std::string& to, const std::string& subject,
                    const std::string& body) {
    char date[64];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return "Date: " + std::string(date) + "\r\nFrom: " + OneLine(from) + "\r\nTo: " + OneLine(to) +
           "\r\nSubject: " + OneLine(subject) +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
}

class OutboxMailer final : public Mailer {
  public:
    OutboxMailer(std::string folder, std::string from) : folder_(std::move(folder)), from_(std::move(from)) {
        std::filesystem::create_directories(folder_);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }
    bool Send(const std::string& to, const std::string& subject, const std::string& body) override {
        std::string name = std::to_string(std::time(nullptr)) + "-" + RandomId(12);
        std::filesystem::path tmp = std::filesystem::path(folder_) / ("." + name + ".tmp");
        std::filesystem::path final = std::filesystem::path(folder_) / (name + ".eml");
        // Owner-only: the mail holds a live reset code.
        const std::string text = Message(from_, to, subject, body);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (!written) {
            ::unlink(tmp.c_str());
            return false;
        }
        std::error_code ec;
        std::filesystem::rename(tmp, final, ec);
        return !ec;
    }

  private:
    std::string folder_, from_;
};

struct Upload {
    const std::string* text;
    size_t sent = 0;
};

size_t ReadChunk(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    size_t n = std::min(size * count, up->text->size() - up->sent);
    std::memcpy(buffer, up->text->data() + up->sent, n);
    up->sent += n;
    return n;
}

class SmtpMailer final : public Mailer {
  public:
    SmtpMailer(std::string url, std::string from) : url_(std::move(url)), from_(std::move(from)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }
    bool Send(const std::string& to, const std::string& subject, const std::string& body) override {
        CURL* curl = curl_easy_init();
        if (!curl) return false;
        std::string text = Message(from_, to, subject, body);
        Upload up{&text};
        std::string mailFrom = "<" + from_ + ">", rcpt = "<" + to + ">";
        curl_slist* rcpts = curl_slist_append(nullptr, rcpt.c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.c_str());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpts);
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadChunk);
        curl_easy_setopt(curl, CURLOPT_READDATA, &up);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
        CURLcode rc = curl_easy_perform(curl);
        curl_slist_free_all(rcpts);
        curl_easy_cleanup(curl);
        return rc == CURLE_OK;
    }

  private:
    std::string url_, from_;
};

class NullMailer final : public Mailer {
  public:
    bool Send(const std::string&, const std::string&, const std::string&) override { return false; }
};

}  // namespace

std::unique_ptr<Mailer> MakeOutboxMailer(const std::string& folder, const std::string& from) {
    return std::make_unique<OutboxMailer>(folder, from);
}
std::unique_ptr<Mailer> MakeSmtpMailer(const std::string& url, const std::string& from) {
    return std::make_unique<SmtpMailer>(url, from);
}
std::unique_ptr<Mailer> MakeNullMailer() { return std::make_unique<NullMailer>(); }

}  // namespace ringcraft::cloud
