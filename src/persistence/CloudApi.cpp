// Requests to the cloud service and the kept session.
#include "persistence/CloudApi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"

namespace ringcraft {

// Sends JSON requests over the HTTP client, turns each answer into a CloudResult and keeps the
// session token in memory and, given a path, in a file. Request attaches the token held at that
// moment; the answer comes back through Pump, is decoded, and may end the session before the
// caller's completion runs. SetToken changes both copies of the token, and the constructor reads
// the file back at the next start. The path helpers build escaped database paths, and the field
// readers let callers pick values out of answers of unknown shape.
CloudApi::CloudApi(std::shared_ptr<IHttpClient> http, std::string baseUrl, std::string tokenPath)
    : http_(std::move(http)), baseUrl_(std::move(baseUrl)), tokenPath_(std::move(tokenPath)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
    if (!tokenPath_.empty()) token_ = ReadSecretFile(tokenPath_);
}

CloudApi::~CloudApi() = default;

void CloudApi::Request(const std::string& method, const std::string& path, const Json* body, Done done) {
    HttpRequest request;
    request.method = method;
    // Paths start with a slash, and the constructor stripped trailing ones from the base, so
    // exactly one joins the two.
    request.url = baseUrl_ + path;
    request.headers.emplace_back("Accept", "application/json");
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
        // The body is serialized here, so the caller's Json need only live until this call
        // returns.
        request.body = DumpCompact(*body);
    }
    if (!token_.empty()) request.headers.emplace_back("Authorization", "Bearer " + token_);
    // Ending the session waits for what was sent with it, so a save made just before a sign-out still lands.
    request.afterEarlier = method == "DELETE" && path == "/v1/session";
    // The weak pointer expires together with this object, so the callback can test it before
    // touching any member.
    std::weak_ptr<int> alive = alive_;
    const bool sentToken = !token_.empty();
    http_->Send(std::move(request), [this, alive, sentToken, method, path,
                                     done = std::move(done)](const HttpResponse& response) {
        if (alive.expired()) return;
        CloudResult result;
        result.status = response.status;
        if (response.status == 0) {
            result.code = "network";
            result.message = kNetworkMessage;
            Log::DebugF("{} {}: {}", method, path, response.error);
        } else {
            // A body that does not parse leaves result.body null; success is decided by the status
            // alone, so an empty 204 is still ok.
            if (!response.body.empty()) {
                if (auto parsed = ParseJson(response.body)) result.body = std::move(*parsed);
            }
            result.ok = response.status >= 200 && response.status < 300;
            if (!result.ok) {
                result.code = StringField(result.body, "error");
                result.message = StringField(result.body, "message");
                // The message falls back in steps: the service's text, then its code, then the
                // status. A 502 with an HTML body gives "The service answered 502."
                if (result.message.empty())
                    result.message = result.code.empty()
                                         ? "The service answered " + std::to_string(response.status) + "."
                                         : result.code;
            }
            // A request sent without a token cannot end a session. When several requests in flight
            // are refused together, the first clears token_ and the later ones find it empty, so
            // the listener is not told again for each.
            if (result.status == 401 && result.code == "invalid-token" && sentToken && !token_.empty()) {
                SetToken("");
                if (onSessionEnded) onSessionEnded();
            }
        }
        if (!done) return;
        try {
            done(result);
        } catch (const std::exception& e) {
            // A completion must never end the frame loop; what it did not finish is in the log.
            Log::ErrorF("The cloud answer to {} {} could not be handled: {}", method, path, e.what());
        }
    });
}

void CloudApi::Pump() { http_->Pump(); }

void CloudApi::SetToken(const std::string& token) {
    // Memory changes first: if the file cannot be written or removed, the failure is logged and
    // this run still uses the new state.
    token_ = token;
    if (tokenPath_.empty()) return;
    if (token.empty()) {
        // A file that is already absent counts as removed.
        if (::unlink(tokenPath_.c_str()) != 0 && errno != ENOENT)
            Log::ErrorF("Cannot remove the cloud session file: {}", std::strerror(errno));
        return;
    }
    if (!WriteSecretFile(tokenPath_, token)) Log::Error("Cannot keep the cloud session between runs");
}

std::string CloudApi::Escape(const std::string& segment) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 positive, as the shift and table index below need. A
    // slash, 0x2F, becomes "%2F", so it cannot split a segment; a dot becomes "%2E".
    for (unsigned char c : segment) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string CloudApi::DbPath(std::initializer_list<std::string> segments) {
    std::string path = "/v1/db";
    for (const auto& s : segments) path += "/" + Escape(s);
    return path;
}

Json Field(const Json& object, const char* key) {
    if (!object.is_object()) return Json();
    auto it = object.find(key);
    return it == object.end() ? Json() : *it;
}

std::string StringField(const Json& object, const char* key) {
    Json v = Field(object, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

bool BoolField(const Json& object, const char* key) {
    Json v = Field(object, key);
    return v.is_boolean() && v.get<bool>();
}

bool WriteSecretFile(const std::string& path, const std::string& content) {
    const std::string tmp = path + ".tmp";
    // O_TRUNC drops what an interrupted write left behind, and O_NOFOLLOW refuses a symbolic link
    // under the temporary name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The mode given to open applies only to a file it creates, so a leftover one is tightened
    // here before any content goes in.
    bool ok = ::fchmod(fd, 0600) == 0;
    std::size_t done = 0;
    while (ok && done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that makes no progress counts as failure; otherwise the loop could spin forever.
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the final name does not come to point at content still waiting
    // to be written.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even after an earlier failure.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

std::string ReadSecretFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    // The mask picks the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    std::string content;
    char buf[256];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        content.append(buf, static_cast<std::size_t>(n));
        if (content.size() > 4096) break;  // a token is short; anything longer is not ours
    }
    ::close(fd);
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.pop_back();
    // An oversized file reads as empty, the same as no saved session.
    return content.size() > 4096 ? std::string() : content;
}

}  // namespace ringcraft
