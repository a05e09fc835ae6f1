// The JSON tree operations with their access rules, and the referral codes (creation and redemption).
#include <algorithm>
#include <charconv>
#include <limits>
#include <map>

#include "CloudApi.h"
#include "JsonTree.h"

namespace ringcraft::cloud {
namespace {

constexpr const char* kUsers = "users";
constexpr const char* kCodes = "ReferralCodes";
constexpr const char* kReferral = "referral";
constexpr const char* kCount = "currentRedemCount";
constexpr const char* kPaid = "previousRedemCount";
// The counts under `referral` the service keeps: redemptions, and how many of them the owner was paid for.
constexpr const char* kKeptCounts[] = {kCount, kPaid};

enum class Access { Read, Write };

// Only two kinds of node exist: a player's own `users/{uid}` subtree, and single referral codes, which any
// signed-in account may read and nobody writes directly. Everything else, `ReferralCodes` as a whole
// included, is refused.
void CheckAccess(const std::vector<std::string>& path, const std::string& uid, Access access) {
    if (path.size() >= 2 && path[0] == kUsers && path[1] == uid) return;
    if (path.size() >= 2 && path[0] == kCodes && access == Access::Read) return;
    throw Fail(403, "permission-denied");
}

Json LoadDoc(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return Json::parse(*text);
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

// The counts the service keeps in a referral part, as stored (the values of absent ones are null).
struct KeptCounts {
    Json values[std::size(kKeptCounts)];
    bool Any() const {
        return std::any_of(std::begin(values), std::end(values), [](const Json& v) { return !v.is_null(); });
    }
};

KeptCounts KeptCount(const Json& referral) {
    KeptCounts kept;
    if (!referral.is_object()) return kept;
    for (size_t i = 0; i < std::size(kKeptCounts); ++i) {
        auto it = referral.find(kKeptCounts[i]);
        if (it != referral.end()) kept.values[i] = *it;
    }
    return kept;
}

// Whatever the owner wrote into the referral part, the counts stay what the service counted (as they were
// stored: an older game wrote them as text).
void KeepCount(Json& referral, const KeptCounts& kept) {
    if (kept.Any() && !referral.is_object()) referral = Json::object();
    if (!referral.is_object()) return;
    for (size_t i = 0; i < std::size(kKeptCounts); ++i) {
        if (kept.values[i].is_null())
            referral.erase(kKeptCounts[i]);
        else
            referral[kKeptCounts[i]] = kept.values[i];
    }
}

bool IsKeptCount(const std::string& key) {
    return std::any_of(std::begin(kKeptCounts), std::end(kKeptCounts),
                       [&](const char* k) { return key == k; });
}

// Writes a whole node from its parsed value: one row per child of an object with children, else one row "".
// An object with an empty key (which no path can name) is kept whole too, since "" marks the whole row.
// Parts the node no longer has are removed; the others are written, which leaves the unchanged ones as they
// were.
void WriteWholeDoc(StoreTx& tx, const std::string& uid, const Json& doc) {
    if (doc.is_null()) {
        tx.DeleteParts(uid);
        return;
    }
    std::vector<std::pair<std::string, std::string>> texts;
    if (doc.is_object() && !doc.empty() && !doc.contains("")) {
        for (const auto& [part, value] : doc.items()) {
            if (!value.is_null()) texts.emplace_back(part, value.dump());
        }
    } else {
        texts.emplace_back("", doc.dump());
    }
    std::vector<std::pair<std::string, std::string_view>> parts(texts.begin(), texts.end());
    tx.WriteParts(uid, parts);
}

struct Change {
    std::vector<std::string> path;  // from the root: users, uid, part, ...
    Json value;
};

}  // namespace

void CloudApi::CheckQuota(StoreTx& tx, const std::string& uid) {
    if (tx.TotalBytes(uid) > config_.quotaBytes) throw Fail(413, "quota-exceeded");
}

ApiReply CloudApi::SaveWholeNode(const ApiRequest& req, const std::string& owner) {
    const std::string hash = TokenHashOf(req);
    // The body is checked before the transaction, outside SQLite's single writer, without building it; its
    // verdict counts only once the caller may write here, as for every other write.
    bool isNull = false;
    std::vector<std::pair<std::string, std::string_view>> members;
    const BodyError bodyError = CheckBody(req.body, &isNull, &members);
    const bool split =
        bodyError == BodyError::None && !members.empty() &&
        std::none_of(members.begin(), members.end(), [](const auto& m) { return m.first.empty(); });
    // The parts as they came, cut and hashed before the transaction (the referral's counts are set in it).
    std::vector<PartText> cut;
    bool referralSent = false;
    std::string_view referralSentText;
    if (split) {
        for (const auto& [part, text] : members) {
            if (part == kReferral) {
                referralSent = true;
                referralSentText = text;
            } else if (text != "null") {
                cut.push_back(CutPart(part, text));
            }
        }
    }
    const int64_t now = Now();
    enum class Outcome { Saved, NoSession, Denied, BadBody, OverQuota };
    Outcome outcome = Outcome::Saved;
    store_.Write([&](StoreTx& tx) {
        outcome = Outcome::Saved;
        // One round trip: the session, its account's row locked, the parts stored now.
        auto start = tx.StartSave(hash, owner);
        if (!start.session) {
            outcome = Outcome::NoSession;
            return;
        }
        if (now - start.session->lastUsed > config_.sessionIdleSeconds) {
            tx.DeleteSession(hash);
            outcome = Outcome::NoSession;
            return;
        }
        // Last use is kept to the hour, as for every signed-in request.
        if (now - start.session->lastUsed >= 3600) tx.TouchSession(hash, now);
        if (start.session->uid != owner) {
            outcome = Outcome::Denied;
            return;
        }
        if (bodyError != BodyError::None) {
            outcome = Outcome::BadBody;
            return;
        }
        if (static_cast<int64_t>(req.body.size()) > config_.quotaBytes) {
            outcome = Outcome::OverQuota;
            return;
        }
        KeptCounts kept;
        if (auto ref = start.stored.find(kReferral); ref != start.stored.end())
            kept = KeptCount(ref->second.text ? Json::parse(*ref->second.text)
                                              : LoadDoc(tx.ReadPart(owner, kReferral)));
        if (!split) {
            // null, a value that is not an object, {} or an object with an empty key: rare, built whole.
            Json doc = isNull ? Json(nullptr) : Json::parse(req.body);
            if (kept.Any()) {
                if (!doc.is_object()) doc = Json::object();  // the counts the service keeps stay
                KeepCount(doc[kReferral], kept);
            } else if (doc.is_object() && doc.contains(kReferral)) {
                KeepCount(doc[kReferral], kept);
            }
            WriteWholeDoc(tx, owner, doc);
            if (tx.TotalBytes(owner) > config_.quotaBytes) throw Fail(413, "quota-exceeded");
            return;
        }
        // Each part is written as it came (an unchanged one changes nothing), then the parts the node no
        // longer has go. The node becomes exactly these parts, so their lengths are its new total.
        std::vector<PartText> parts = cut;
        std::string referralText;
        if (referralSent || kept.Any()) {
            Json referral = referralSent ? Json::parse(referralSentText) : Json::object();
            KeepCount(referral, kept);
            if (!referral.is_null()) {
                referralText = referral.dump();
                parts.push_back(CutPart(kReferral, referralText));
            }
        }
        int64_t total = 0;
        for (const auto& part : parts) total += static_cast<int64_t>(part.text.size());
        if (total > config_.quotaBytes) {
            outcome = Outcome::OverQuota;
            return;
        }
        tx.WriteParts(owner, parts, std::move(start.stored));
    });
    switch (outcome) {
        case Outcome::Saved:
            break;
        case Outcome::NoSession:
            throw Fail(401, "invalid-token");
        case Outcome::Denied:
            throw Fail(403, "permission-denied");
        case Outcome::BadBody:
            RefuseBadBody(bodyError);
            break;
        case Outcome::OverQuota:
            throw Fail(413, "quota-exceeded");
    }
    return ApiReply{200, Json::object()};
}

ApiReply CloudApi::Tree(const ApiRequest& req, const std::string& rest) {
    if (req.method == "PUT") {
        auto whole = SplitPath(rest);
        if (whole && whole->size() == 2 && (*whole)[0] == kUsers) return SaveWholeNode(req, (*whole)[1]);
    }
    Caller caller = Authenticate(req);
    std::string target = rest;
    bool increment = false;
    const std::string suffix = ":increment";
    if (req.method == "POST") {
        if (target.size() <= suffix.size() ||
            target.compare(target.size() - suffix.size(), suffix.size(), suffix) != 0) {
            throw Fail(404, "not-found");
        }
        target.resize(target.size() - suffix.size());
        increment = true;
    }
    auto path = SplitPath(target);
    if (!path) throw Fail(400, "invalid-path");
    const std::string& uid = caller.session.uid;

    if (req.method == "GET") {
        CheckAccess(*path, uid, Access::Read);
        Json doc;
        size_t from = 2;
        if ((*path)[0] == kCodes) {
            // Reading a code tells whether it exists; its owner is shown to the owner alone (redeeming it is
            // the only way for anyone else to learn it), and reads are limited per account.
            Limit(config_.codeReads, "code-read:" + uid, Now());
            std::optional<std::string> owner;
            store_.Read([&](StoreTx& tx) { owner = tx.CodeOwner((*path)[1]); });
            if (owner) doc = *owner == uid ? Json{{"uid", uid}} : Json::object();
        } else if (path->size() == 2) {
            std::vector<std::pair<std::string, std::string>> parts;
            store_.Read([&](StoreTx& tx) { parts = tx.ReadParts(uid); });
            if (parts.size() == 1 && parts[0].first.empty()) {
                doc = Json::parse(parts[0].second);
            } else if (!parts.empty()) {
                doc = Json::object();
                for (auto& [part, text] : parts) doc[part] = Json::parse(text);
            }
        } else {
            std::optional<std::string> whole, part;
            store_.Read([&](StoreTx& tx) {
                whole = tx.ReadPart(uid, "");
                if (!whole) part = tx.ReadPart(uid, (*path)[2]);
            });
            if (whole) {
                doc = Json::parse(*whole);
            } else {
                doc = LoadDoc(part);
                from = 3;
            }
        }
        const Json* node = FindAt(doc, *path, from);
        Json out = Json::object();
        out["exists"] = node != nullptr;
        out["value"] = node ? *node : Json(nullptr);
        return ApiReply{200, std::move(out)};
    }
    if (req.method != "PUT" && req.method != "PATCH" && !increment) throw Fail(404, "not-found");
    CheckAccess(*path, uid, Access::Write);
    // The redemption counts are the service's: only a redemption and the owner's claim change them.
    auto isCount = [](const std::vector<std::string>& p) {
        return p.size() >= 4 && p[2] == kReferral && IsKeptCount(p[3]);
    };
    if (isCount(*path)) throw Fail(403, "permission-denied");

    Json body = Body(req);

    std::vector<Change> changes;
    if (req.method == "PUT") {
        changes.push_back(Change{*path, std::move(body)});
    } else if (req.method == "PATCH") {
        if (!body.is_object()) throw Fail(400, "invalid-argument");
        for (auto& [child, value] : body.items()) {
            if (!ValidSegment(child) || path->size() + 1 > kMaxPathSegments) throw Fail(400, "invalid-path");
            std::vector<std::string> p = *path;
            p.push_back(child);
            if (isCount(p)) throw Fail(403, "permission-denied");
            changes.push_back(Change{std::move(p), std::move(value)});
        }
    }
    int64_t by = 0;
    if (increment) {
        if (!body.is_object() || !body.contains("by") || !body["by"].is_number_integer()) {
            throw Fail(400, "invalid-argument");
        }
        if (path->size() == 2) throw Fail(400, "invalid-path");  // a whole player node is never a number
        if (body["by"].is_number_unsigned() && body["by"].get<uint64_t>() > uint64_t(INT64_MAX)) {
            throw Fail(400, "out-of-range");
        }
        by = body["by"].get<int64_t>();
    }
    // Children's texts are made before the write, outside SQLite's single writer.
    std::vector<std::string> texts(changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].path.size() == 3 && changes[i].path[2] != kReferral)
            texts[i] = changes[i].value.dump();
    }
    int64_t result = 0;
    store_.Write([&](StoreTx& tx) {
        tx.LockAccount(uid);
        if (auto whole = tx.ReadPart(uid, "")) {
            // The node is not an object with children (rare): edit it as one value.
            Json doc = Json::parse(*whole);
            const KeptCounts kept =
                KeptCount(doc.is_object() && doc.contains(kReferral) ? doc[kReferral] : Json());
            if (increment) {
                const Json* node = FindAt(doc, *path, 2);
                int64_t current = 0;
                if (node) {
                    if (!node->is_number_integer()) throw Fail(400, "not-a-number");
                    current = node->get<int64_t>();
                }
                if (__builtin_add_overflow(current, by, &result)) throw Fail(400, "out-of-range");
                if (!SetAt(doc, *path, 2, result)) throw Fail(400, "invalid-path");
            }
            for (auto& c : changes) {
                if (!SetAt(doc, c.path, 2, c.value)) throw Fail(400, "invalid-path");
            }
            if (doc.is_object() && (kept.Any() || doc.contains(kReferral))) KeepCount(doc[kReferral], kept);
            WriteWholeDoc(tx, uid, doc);
            CheckQuota(tx, uid);
            return;
        }
        if (increment) {
            const std::string& part = (*path)[2];
            Json doc = LoadDoc(tx.ReadPart(uid, part));
            const Json* node = FindAt(doc, *path, 3);
            int64_t current = 0;
            if (node) {
                if (!node->is_number_integer()) throw Fail(400, "not-a-number");
                if (node->is_number_unsigned() && node->get<uint64_t>() > uint64_t(INT64_MAX)) {
                    throw Fail(400, "out-of-range");
                }
                current = node->get<int64_t>();
            }
            if (__builtin_add_overflow(current, by, &result)) throw Fail(400, "out-of-range");
            if (!SetAt(doc, *path, 3, result)) throw Fail(400, "invalid-path");
            tx.WritePart(uid, part, doc.dump());
            CheckQuota(tx, uid);
            return;
        }
        // Changes grouped by the child of the node they fall in; a whole child is written as it came.
        std::map<std::string, std::vector<size_t>> byPart;
        for (size_t i = 0; i < changes.size(); ++i) byPart[changes[i].path[2]].push_back(i);
        for (const auto& [part, indexes] : byPart) {
            const bool referral = part == kReferral;
            const bool wholeChild = indexes.size() == 1 && changes[indexes[0]].path.size() == 3;
            if (wholeChild && !referral) {
                const Change& c = changes[indexes[0]];
                tx.WritePart(
                    uid, part,
                    c.value.is_null() ? std::nullopt : std::optional<std::string>(texts[indexes[0]]));
                continue;
            }
            Json doc = LoadDoc(tx.ReadPart(uid, part));
            const KeptCounts kept = referral ? KeptCount(doc) : KeptCounts{};
            bool removed = false;
            for (size_t i : indexes) {
                if (!SetAt(doc, changes[i].path, 3, changes[i].value)) throw Fail(400, "invalid-path");
                removed = removed || changes[i].value.is_null();
            }
            if (referral) KeepCount(doc, kept);
            // As in the tree: a child left empty by a removal goes with it.
            const bool gone =
                doc.is_null() || (removed && (doc.is_object() || doc.is_array()) && doc.empty());
            tx.WritePart(uid, part, gone ? std::nullopt : std::optional<std::string>(doc.dump()));
        }
        CheckQuota(tx, uid);
    });
    if (increment) {
        Json out = Json::object();
        out["value"] = result;
        return ApiReply{200, std::move(out)};
    }
    return ApiReply{200, Json::object()};
}

ApiReply CloudApi::CreateCode(const ApiRequest& req) {
    Caller caller = Authenticate(req);
    Json body = Body(req);
    if (!body.is_object() || !body.contains("code") || !body["code"].is_string() ||
        !ValidSegment(body["code"].get_ref<const std::string&>())) {
        throw Fail(400, "invalid-code");
    }
    const std::string& uid = caller.session.uid;
    Limit(config_.codeClaims, "code-claim:" + uid, Now());
    std::string code = body["code"].get<std::string>();
    std::optional<std::string> mine;
    bool created = false;
    int64_t now = Now();
    store_.Write([&](StoreTx& tx) {
        mine = tx.CodeOf(uid);
        if (!mine) created = tx.InsertCode(code, uid, now);
    });
    if (mine && *mine == code) return ApiReply{200, Json{{"code", code}}};
    if (mine) {
        // One code per account: the answer names the one it has.
        Json out = ErrorBodyFor("has-code");
        out["code"] = *mine;
        return ApiReply{409, std::move(out)};
    }
    if (!created) throw Fail(409, "code-taken");
    return ApiReply{201, Json{{"code", code}}};
}

ApiReply CloudApi::Redeem(const ApiRequest& req, const std::string& code) {
    Caller caller = Authenticate(req);
    const std::string& redeemer = caller.session.uid;
    Limit(config_.redeemTries, "redeem:" + redeemer, Now());
    if (!ValidSegment(code)) throw Fail(404, "code-not-found");
    std::string owner;
    int64_t count = 0;
    int64_t now = Now();
    // One transaction: the redemption row (unique per redeemer) and the owner's count stand or fall together;
    // only the owner's small referral child is read and written.
    store_.Write([&](StoreTx& tx) {
        auto found = tx.CodeOwner(code);
        if (!found || !ValidSegment(*found)) throw Fail(404, "code-not-found");
        owner = *found;
        if (owner == redeemer) throw Fail(403, "own-code");
        if (!tx.InsertRedemption(redeemer, code, owner, now)) throw Fail(409, "already-redeemed");
        tx.LockAccount(owner);
        const std::vector<std::string> path{kUsers, owner, kReferral, kCount};
        if (auto whole = tx.ReadPart(owner, "")) {
            Json doc = Json::parse(*whole);
            int64_t current = CounterValue(FindAt(doc, path, 2));
            if (current >= std::numeric_limits<int32_t>::max()) throw Fail(400, "out-of-range");
            count = current + 1;
            if (!SetAt(doc, path, 2, count)) throw Fail(400, "invalid-path");
            WriteWholeDoc(tx, owner, doc);
            return;
        }
        Json referral = LoadDoc(tx.ReadPart(owner, kReferral));
        int64_t current = CounterValue(FindAt(referral, path, 3));
        if (current >= std::numeric_limits<int32_t>::max()) throw Fail(400, "out-of-range");
        count = current + 1;
        if (!referral.is_object())
            referral = Json::object();  // a referral child that is not an object is replaced
        referral[kCount] = count;
        tx.WritePart(owner, kReferral, referral.dump());
    });
    Json out = Json::object();
    out["uid"] = owner;
    out["currentRedemCount"] = count;
    return ApiReply{200, std::move(out)};
}

ApiReply CloudApi::ClaimReward(const ApiRequest& req) {
    Caller caller = Authenticate(req);
    const std::string& uid = caller.session.uid;
    int64_t count = 0, paid = 0;
    // One transaction: the owner learns the redemptions not yet paid for and marks them paid, so that two
    // devices starting at once pay once.
    store_.Write([&](StoreTx& tx) {
        tx.LockAccount(uid);
        auto settle = [&](Json& referral) {
            count = CounterValue(FindAt(referral, {kUsers, uid, kReferral, kCount}, 3));
            paid = CounterValue(FindAt(referral, {kUsers, uid, kReferral, kPaid}, 3));
            if (paid >= count) return false;
            if (!referral.is_object()) referral = Json::object();
            referral[kPaid] = count;
            return true;
        };
        if (auto whole = tx.ReadPart(uid, "")) {
            Json doc = Json::parse(*whole);
            if (!doc.is_object() || !doc.contains(kReferral)) return;
            if (settle(doc[kReferral])) WriteWholeDoc(tx, uid, doc);
            return;
        }
        Json referral = LoadDoc(tx.ReadPart(uid, kReferral));
        if (settle(referral)) tx.WritePart(uid, kReferral, referral.dump());
    });
    Json out = Json::object();
    out["currentRedemCount"] = count;
    out["previousRedemCount"] = paid;
    return ApiReply{200, std::move(out)};
}

}  // namespace ringcraft::cloud
