// The JSON tree operations with their access rules, and the referral codes (creation and redemption).
#include <charconv>
#include <limits>

#include "CloudApi.h"
#include "JsonTree.h"

namespace ringcraft::cloud {
namespace {

constexpr const char* kUsers = "users";
constexpr const char* kCodes = "ReferralCodes";

enum class Access { Read, Write };

// Only two kinds of node exist: a player's own `users/{uid}` subtree, and single referral codes, which any
// signed-in account may read and nobody writes directly. Everything else, `ReferralCodes` as a whole included,
// is refused.
void CheckAccess(const std::vector<std::string>& path, const std::string& uid, Access access) {
    if (path.size() >= 2 && path[0] == kUsers && path[1] == uid) return;
    if (path.size() >= 2 && path[0] == kCodes && access == Access::Read) return;
    throw Fail(403, "permission-denied");
}

Json LoadDoc(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return Json::parse(*text);
}

std::optional<std::string> DumpDoc(const Json& doc) {
    if (doc.is_null()) return std::nullopt;
    return doc.dump();
}

// A counter as the game stores it: a number, or digits in a string; anything else starts from 0.
int64_t CounterValue(const Json* node) {
    if (!node) return 0;
    if (node->is_number_integer()) return node->get<int64_t>();
    if (node->is_number_float()) return static_cast<int64_t>(node->get<double>());
    if (node->is_string()) {
        const auto& s = node->get_ref<const std::string&>();
        int64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && end == s.data() + s.size()) return v;
    }
    return 0;
}

}  // namespace

ApiReply CloudApi::Tree(const ApiRequest& req, const std::string& rest) {
    Caller caller = Authenticate(req);
    std::string target = rest;
    bool increment = false;
    const std::string suffix = ":increment";
    if (req.method == "POST") {
        if (target.size() <= suffix.size() || target.compare(target.size() - suffix.size(), suffix.size(), suffix) != 0) {
            throw Fail(404, "not-found");
        }
        target.resize(target.size() - suffix.size());
        increment = true;
    }
    auto path = SplitPath(target);
    if (!path) throw Fail(400, "invalid-path");
    const std::string& uid = caller.session.uid;
    const std::string key = path->size() >= 2 ? (*path)[0] + "/" + (*path)[1] : "";

    if (req.method == "GET") {
        CheckAccess(*path, uid, Access::Read);
        std::optional<std::string> text;
        store_.Read([&](StoreTx& tx) { text = tx.ReadNode(key); });
        Json doc = LoadDoc(text);
        const Json* node = FindAt(doc, *path, 2);
        Json out = Json::object();
        out["exists"] = node != nullptr;
        out["value"] = node ? *node : Json(nullptr);
        return ApiReply{200, std::move(out)};
    }
    if (req.method != "PUT" && req.method != "PATCH" && !increment) throw Fail(404, "not-found");
    CheckAccess(*path, uid, Access::Write);
    if (req.method == "PUT" && path->size() == 2) {
        // A whole node (the game's full save) is checked without building it and stored as it came: the
        // tree and its dump would cost more than the write, inside SQLite's single writer at that.
        bool isNull = false;
        switch (CheckBody(req.body, &isNull)) {
            case BodyError::None: break;
            case BodyError::TooDeep: throw Fail(400, "too-deep");
            case BodyError::NulCharacter: throw Fail(400, "invalid-argument");
            case BodyError::Malformed: throw Fail(400, "malformed-json");
        }
        std::optional<std::string> text;
        if (!isNull) text = req.body;
        store_.Write([&](StoreTx& tx) { tx.WriteNode(key, text); });
        return ApiReply{200, Json::object()};
    }
    Json body = Body(req);

    if (req.method == "PUT") {
        store_.Write([&](StoreTx& tx) {
            Json doc = LoadDoc(tx.LockNode(key));
            if (!SetAt(doc, *path, 2, body)) throw Fail(400, "invalid-path");
            tx.WriteNode(key, DumpDoc(doc));
        });
        return ApiReply{200, Json::object()};
    }
    if (req.method == "PATCH") {
        if (!body.is_object()) throw Fail(400, "invalid-argument");
        for (const auto& [child, value] : body.items()) {
            if (!ValidSegment(child) || path->size() + 1 > kMaxPathSegments) throw Fail(400, "invalid-path");
        }
        store_.Write([&](StoreTx& tx) {
            Json doc = LoadDoc(tx.LockNode(key));
            std::vector<std::string> childPath = *path;
            childPath.emplace_back();
            for (const auto& [child, value] : body.items()) {
                childPath.back() = child;
                if (!SetAt(doc, childPath, 2, value)) throw Fail(400, "invalid-path");
            }
            tx.WriteNode(key, DumpDoc(doc));
        });
        return ApiReply{200, Json::object()};
    }
    // :increment
    if (!body.is_object() || !body.contains("by") || !body["by"].is_number_integer()) {
        throw Fail(400, "invalid-argument");
    }
    if (path->size() == 2) throw Fail(400, "invalid-path");  // a whole player node is never a number
    if (body["by"].is_number_unsigned() && body["by"].get<uint64_t>() > uint64_t(INT64_MAX)) {
        throw Fail(400, "out-of-range");
    }
    const int64_t by = body["by"].get<int64_t>();
    int64_t result = 0;
    store_.Write([&](StoreTx& tx) {
        Json doc = LoadDoc(tx.LockNode(key));
        const Json* node = FindAt(doc, *path, 2);
        int64_t current = 0;
        if (node) {
            if (!node->is_number_integer()) throw Fail(400, "not-a-number");
            if (node->is_number_unsigned() && node->get<uint64_t>() > uint64_t(INT64_MAX)) throw Fail(400, "out-of-range");
            current = node->get<int64_t>();
        }
        if (__builtin_add_overflow(current, by, &result)) throw Fail(400, "out-of-range");
        if (!SetAt(doc, *path, 2, result)) throw Fail(400, "invalid-path");
        tx.WriteNode(key, DumpDoc(doc));
    });
    Json out = Json::object();
    out["value"] = result;
    return ApiReply{200, std::move(out)};
}

ApiReply CloudApi::CreateCode(const ApiRequest& req) {
    Caller caller = Authenticate(req);
    Json body = Body(req);
    if (!body.is_object() || !body.contains("code") || !body["code"].is_string() ||
        !ValidSegment(body["code"].get_ref<const std::string&>())) {
        throw Fail(400, "invalid-code");
    }
    std::string code = body["code"].get<std::string>();
    Json node = Json::object();
    node["uid"] = caller.session.uid;
    bool created = false;
    store_.Write([&](StoreTx& tx) { created = tx.CreateNodeIfAbsent(std::string(kCodes) + "/" + code, node.dump()); });
    if (!created) throw Fail(409, "code-taken");
    Json out = Json::object();
    out["code"] = code;
    return ApiReply{201, std::move(out)};
}

ApiReply CloudApi::Redeem(const ApiRequest& req, const std::string& code) {
    Caller caller = Authenticate(req);
    if (!ValidSegment(code)) throw Fail(404, "code-not-found");
    const std::string& redeemer = caller.session.uid;
    std::string owner;
    int64_t count = 0;
    int64_t now = Now();
    // One transaction: the redemption row (unique per redeemer) and the owner's count stand or fall together.
    store_.Write([&](StoreTx& tx) {
        Json codeNode = LoadDoc(tx.ReadNode(std::string(kCodes) + "/" + code));
        auto uid = codeNode.is_object() ? codeNode.find("uid") : codeNode.end();
        if (!codeNode.is_object() || uid == codeNode.end() || !uid->is_string() ||
            !ValidSegment(uid->get_ref<const std::string&>())) {
            throw Fail(404, "code-not-found");
        }
        owner = uid->get<std::string>();
        if (owner == redeemer) throw Fail(403, "own-code");
        if (!tx.InsertRedemption(redeemer, code, owner, now)) throw Fail(409, "already-redeemed");
        const std::string key = std::string(kUsers) + "/" + owner;
        Json doc = LoadDoc(tx.LockNode(key));
        const std::vector<std::string> path{kUsers, owner, "referral", "currentRedemCount"};
        int64_t current = CounterValue(FindAt(doc, path, 2));
        if (current >= std::numeric_limits<int32_t>::max()) throw Fail(400, "out-of-range");
        count = current + 1;
        // A referral or user-data node that is not an object is replaced by one.
        if (!SetAt(doc, path, 2, count)) throw Fail(400, "invalid-path");
        tx.WriteNode(key, DumpDoc(doc));
    });
    Json out = Json::object();
    out["uid"] = owner;
    out["currentRedemCount"] = count;
    return ApiReply{200, std::move(out)};
}

}  // namespace ringcraft::cloud
