// The cloud service's HTTP API as the game uses it: JSON requests, the kept session token, errors as text.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "persistence/Json.h"
#include "platform/HttpClient.h"

namespace ringcraft {

struct CloudResult {
    bool ok = false;      // a 2xx answer
    int status = 0;       // 0: the service could not be reached
    Json body;            // the answer's JSON (null when there was none)
    std::string code;     // the service's error code ("wrong-password"); "network" when unreachable
    std::string message;  // the service's message, or the network error's

    // The failure as the game hands it on: "CloudException: <message>".
    std::string Text() const { return "CloudException: " + message; }
};

class CloudApi {
  public:
    using Done = std::function<void(const CloudResult&)>;
    static constexpr const char* kNetworkMessage = "A network error has occurred.";

    // `tokenPath` is the file that keeps the session between runs (owner-only); empty keeps it in memory.
    CloudApi(std::shared_ptr<IHttpClient> http, std::string baseUrl, std::string tokenPath);
    ~CloudApi();
    CloudApi(const CloudApi&) = delete;
    CloudApi& operator=(const CloudApi&) = delete;

    // Sends `method path` with `body` (none when null); signed-in requests carry the token. `done` runs
    // from Pump, unless this object is gone by then.
    void Request(const std::string& method, const std::string& path, const Json* body, Done done);
    void Pump();

    bool HasToken() const { return !token_.empty(); }
    // Told when the service says the kept token no longer counts (it is forgotten first).
    std::function<void()> onSessionEnded;
    // Keeps a new token (and writes the file); an empty one forgets the session and removes the file.
    void SetToken(const std::string& token);

    // "/v1/db/users/<uid>/referral": every segment escaped.
    static std::string DbPath(std::initializer_list<std::string> segments);
    static std::string Escape(const std::string& segment);

  private:
    std::shared_ptr<IHttpClient> http_;
    std::string baseUrl_;
    std::string tokenPath_;
    std::string token_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Reading the service's answers, which may be anything: a missing key, a non-object or a value of another
// kind reads as null, "" or false, never as an exception.
Json Field(const Json& object, const char* key);
std::string StringField(const Json& object, const char* key);
bool BoolField(const Json& object, const char* key);

// The session file: written whole with mode 0600 and renamed into place; reading tightens a looser mode.
bool WriteSecretFile(const std::string& path, const std::string& content);
std::string ReadSecretFile(const std::string& path);

}  // namespace ringcraft
