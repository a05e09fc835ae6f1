// The cloud service's request handling on arbitrary requests: a clear status for each, and no crash.
// The input is: one byte (method, and whether to sign the request), the path up to a line break, the body.
#include <sodium.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "CloudApi.h"
#include "Mailer.h"
#include "Store.h"

using namespace ringcraft;
using namespace ringcraft::cloud;

namespace {

// Feeds each fuzz input as one request straight into CloudApi, without a network server. The
// service is built on the first input and shared by the later ones, so accounts and sessions
// persist between them; one account is registered up front, and its token signs the requests that
// ask for it.
struct Service {
    // Members are destroyed in reverse order, so the API goes before the store and mailer it was
    // built over.
    std::unique_ptr<Store> store;
    std::unique_ptr<Mailer> mailer;
    std::unique_ptr<CloudApi> api;
    std::string token;
};

Service& Shared() {
    static Service s = [] {
        Service svc;
        std::string path = "/tmp/ringcraft-fuzz-cloud-" + std::to_string(::getpid()) + ".db";
        svc.store = Store::Open("sqlite:" + path, 2);
        svc.mailer = MakeNullMailer();
        CloudConfig config;
        config.tokenKey = std::string(32, 'k');
        // The lowest costs libsodium accepts, so that password hashing takes little of the run.
        config.argonOps = crypto_pwhash_OPSLIMIT_MIN;
        config.argonMem = crypto_pwhash_MEMLIMIT_MIN;
        config.signInPerAccount = {1000000, 1000000};
        config.signInPerAddress = {1000000, 1000000};
        svc.api = std::make_unique<CloudApi>(config, *svc.store, *svc.mailer);
        ApiRequest reg{"POST", "/v1/accounts", "", R"({"email":"fuzz@example.com","password":"secret123"})",
                       "127.0.0.1"};
        ApiReply r = svc.api->Handle(reg);
        if (r.body.is_object() && r.body.contains("token")) svc.token = r.body["token"].get<std::string>();
        return svc;
    }();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    Service& svc = Shared();
    static const char* kMethods[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};
    // The same byte picks method and signing: 0x81 is 129, which leaves 4 modulo 5, a signed
    // DELETE.
    const std::string method = kMethods[data[0] % 5];
    const bool signed_in = (data[0] & 0x80) != 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t nl = rest.find('\n');
    ApiRequest req;
    req.method = method;
    req.path = rest.substr(0, nl);
    // Without a line break the path is the whole rest. The test is needed because npos + 1 wraps
    // to 0 and would copy the path into the body.
    req.body = nl == std::string::npos ? std::string() : rest.substr(nl + 1);
    req.authorization = signed_in ? "Bearer " + svc.token : "";
    req.address = "10.0.0.1";
    const ApiReply reply = svc.api->Handle(req);
    if (reply.status < 200 || reply.status > 599) std::abort();
    return 0;
}
