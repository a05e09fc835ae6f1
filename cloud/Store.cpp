// The service's storage: schema, typed statements, the connection pool and transaction retries.
#include "Store.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "persistence/Json.h"

namespace ringcraft::cloud {
namespace {

const char* kSqliteSchema[] = {
    "CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, "
    "password_hash TEXT NOT NULL, display_name TEXT NOT NULL DEFAULT '', created_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions(token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, "
    "created_at INTEGER NOT NULL, last_used INTEGER NOT NULL, recent_until INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_uid ON sessions(uid)",
    "CREATE INDEX IF NOT EXISTS sessions_last_used ON sessions(last_used)",
    "CREATE TABLE IF NOT EXISTS password_resets(code_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, "
    "expires_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS nodes(node_key TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE IF NOT EXISTS redemptions(redeemer_uid TEXT PRIMARY KEY, code TEXT NOT NULL, "
    "owner_uid TEXT NOT NULL, redeemed_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS user_parts(uid TEXT NOT NULL, part TEXT NOT NULL, value TEXT NOT NULL, "
    "bytes INTEGER NOT NULL, chunks TEXT, PRIMARY KEY(uid, part))",
    "CREATE TABLE IF NOT EXISTS user_chunks(uid TEXT NOT NULL, part TEXT NOT NULL, hash TEXT NOT NULL, "
    "data TEXT NOT NULL, PRIMARY KEY(uid, part, hash))",
    "CREATE TABLE IF NOT EXISTS referral_codes(code TEXT PRIMARY KEY, uid TEXT NOT NULL UNIQUE, "
    "created_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS limits(bucket TEXT PRIMARY KEY, tokens INTEGER NOT NULL, at INTEGER NOT "
    "NULL)",
    "CREATE TABLE IF NOT EXISTS failures(fkey TEXT PRIMARY KEY, n INTEGER NOT NULL, last_at INTEGER NOT "
    "NULL)",
    "CREATE TABLE IF NOT EXISTS known_addresses(email TEXT NOT NULL, address TEXT NOT NULL, "
    "last_at INTEGER NOT NULL, PRIMARY KEY(email, address))",
};

const char* kPostgresSchema[] = {
    "CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, "
    "password_hash TEXT NOT NULL, display_name TEXT NOT NULL DEFAULT '', created_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions(token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, "
    "created_at BIGINT NOT NULL, last_used BIGINT NOT NULL, recent_until BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_uid ON sessions(uid)",
    "CREATE INDEX IF NOT EXISTS sessions_last_used ON sessions(last_used)",
    "CREATE TABLE IF NOT EXISTS password_resets(code_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, "
    "expires_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS nodes(node_key TEXT PRIMARY KEY, value JSONB)",
    "CREATE TABLE IF NOT EXISTS redemptions(redeemer_uid TEXT PRIMARY KEY, code TEXT NOT NULL, "
    "owner_uid TEXT NOT NULL, redeemed_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS user_parts(uid TEXT NOT NULL, part TEXT NOT NULL, value TEXT NOT NULL, "
    "bytes BIGINT NOT NULL, chunks TEXT, PRIMARY KEY(uid, part))",
    "CREATE TABLE IF NOT EXISTS user_chunks(uid TEXT NOT NULL, part TEXT NOT NULL, hash TEXT NOT NULL, "
    "data TEXT NOT NULL, PRIMARY KEY(uid, part, hash))",
    "CREATE TABLE IF NOT EXISTS referral_codes(code TEXT PRIMARY KEY, uid TEXT NOT NULL UNIQUE, "
    "created_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS limits(bucket TEXT PRIMARY KEY, tokens BIGINT NOT NULL, at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS failures(fkey TEXT PRIMARY KEY, n BIGINT NOT NULL, last_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS known_addresses(email TEXT NOT NULL, address TEXT NOT NULL, "
    "last_at BIGINT NOT NULL, PRIMARY KEY(email, address))",
};

int64_t ToInt(const std::optional<std::string>& s) { return s ? std::stoll(*s) : 0; }
std::string ToText(const std::optional<std::string>& s) { return s.value_or(""); }

Account RowToAccount(const std::vector<std::optional<std::string>>& r) {
    return Account{ToText(r[0]), ToText(r[1]), ToText(r[2]), ToText(r[3]), ToInt(r[4])};
}

}  // namespace

std::optional<Account> StoreTx::AccountByEmail(const std::string& email) {
    auto r = conn_.Exec(
        "SELECT uid, email, password_hash, display_name, created_at FROM accounts WHERE email = ?", {email});
    if (r.rows.empty()) return std::nullopt;
    return RowToAccount(r.rows[0]);
}

std::optional<Account> StoreTx::AccountByUid(const std::string& uid) {
    auto r = conn_.Exec(
        "SELECT uid, email, password_hash, display_name, created_at FROM accounts WHERE uid = ?", {uid});
    if (r.rows.empty()) return std::nullopt;
    return RowToAccount(r.rows[0]);
}

bool StoreTx::InsertAccount(const Account& a) {
    auto r = conn_.Exec(
        "INSERT INTO accounts(uid, email, password_hash, display_name, created_at) VALUES(?, ?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING",
        {a.uid, a.email, a.passwordHash, a.displayName, a.createdAt});
    return r.changed == 1;
}

void StoreTx::SetPasswordHash(const std::string& uid, const std::string& hash) {
    conn_.Exec("UPDATE accounts SET password_hash = ? WHERE uid = ?", {hash, uid});
}

void StoreTx::ReplacePasswordHash(const std::string& uid, const std::string& old, const std::string& hash) {
    conn_.Exec("UPDATE accounts SET password_hash = ? WHERE uid = ? AND password_hash = ?", {hash, uid, old});
}

void StoreTx::SetDisplayName(const std::string& uid, const std::string& name) {
    conn_.Exec("UPDATE accounts SET display_name = ? WHERE uid = ?", {name, uid});
}

void StoreTx::InsertSession(const Session& s) {
    conn_.Exec(
        "INSERT INTO sessions(token_hash, uid, created_at, last_used, recent_until) VALUES(?, ?, ?, ?, ?)",
        {s.tokenHash, s.uid, s.createdAt, s.lastUsed, s.recentUntil});
}

std::optional<std::pair<Session, std::string>> StoreTx::SessionWithEmail(const std::string& tokenHash) {
    auto r = conn_.Exec(
        "SELECT s.token_hash, s.uid, s.created_at, s.last_used, s.recent_until, a.email FROM sessions s JOIN "
        "accounts a ON a.uid = s.uid WHERE s.token_hash = ?",
        {tokenHash});
    if (r.rows.empty()) return std::nullopt;
    const auto& row = r.rows[0];
    return std::make_pair(
        Session{ToText(row[0]), ToText(row[1]), ToInt(row[2]), ToInt(row[3]), ToInt(row[4])}, ToText(row[5]));
}

std::optional<Session> StoreTx::SessionByHash(const std::string& tokenHash) {
    auto r = conn_.Exec(
        "SELECT token_hash, uid, created_at, last_used, recent_until FROM sessions WHERE token_hash = ?",
        {tokenHash});
    if (r.rows.empty()) return std::nullopt;
    const auto& row = r.rows[0];
    return Session{ToText(row[0]), ToText(row[1]), ToInt(row[2]), ToInt(row[3]), ToInt(row[4])};
}

void StoreTx::TouchSession(const std::string& tokenHash, int64_t now) {
    conn_.Queue("UPDATE sessions SET last_used = ? WHERE token_hash = ?", {now, tokenHash});
}

void StoreTx::SetRecentUntil(const std::string& tokenHash, int64_t until) {
    conn_.Exec("UPDATE sessions SET recent_until = ? WHERE token_hash = ?", {until, tokenHash});
}

void StoreTx::DeleteSession(const std::string& tokenHash) {
    conn_.Queue("DELETE FROM sessions WHERE token_hash = ?", {tokenHash});
}

void StoreTx::DeleteSessionsOf(const std::string& uid) {
    conn_.Exec("DELETE FROM sessions WHERE uid = ?", {uid});
}

void StoreTx::PurgeBefore(int64_t before, int64_t now) {
    conn_.Exec("DELETE FROM sessions WHERE last_used < ?", {before});
    conn_.Exec("DELETE FROM password_resets WHERE expires_at < ?", {now});
}

void StoreTx::InsertReset(const std::string& codeHash, const std::string& uid, int64_t expiresAt) {
    conn_.Exec("INSERT INTO password_resets(code_hash, uid, expires_at) VALUES(?, ?, ?)",
               {codeHash, uid, expiresAt});
}

std::optional<std::pair<std::string, int64_t>> StoreTx::TakeReset(const std::string& codeHash) {
    auto r =
        conn_.Exec("DELETE FROM password_resets WHERE code_hash = ? RETURNING uid, expires_at", {codeHash});
    if (r.rows.empty()) return std::nullopt;
    return std::make_pair(ToText(r.rows[0][0]), ToInt(r.rows[0][1]));
}

void StoreTx::DeleteResetsOf(const std::string& uid) {
    conn_.Exec("DELETE FROM password_resets WHERE uid = ?", {uid});
}

// A part's text is kept as pieces cut where its content says (a rolling hash over the last 64 bytes), so that
// the cuts fall at the same text again after an insertion or removal elsewhere; each piece is a row keyed by
// its hash. Saving a part writes only the pieces it does not have yet and deletes the ones it no longer uses:
// a game's save changes a few places in its 150 KB (the day's fights appended, some boxers, the cash), and
// the database then writes a few KB instead of the whole text. Pieces of about 2.5 KB (1.5 to 6 KB) measured
// cheaper for both the service and PostgreSQL than pieces under 2 KB: a saved game's list is 80 hashes
// instead of 180, and a save writes fewer rows; PostgreSQL keeps rows up to 8 KB whole (KeepRowsWhole).
namespace {

constexpr size_t kPieceMin = 1536;
constexpr size_t kPieceMax = 6000;
constexpr uint64_t kPieceMask = 0xFFC0000000000000ull;  // 10 bits: a cut about every 1 KB past the minimum
constexpr size_t kHashChars = 32;                       // 16 bytes of BLAKE2b, hex
constexpr size_t kBatch = 32;                           // rows per statement when pieces go in or out

const std::array<uint64_t, 256>& Gear() {
    static const std::array<uint64_t, 256> table = [] {
        std::array<uint64_t, 256> t{};
        uint64_t x = 0x9E3779B97F4A7C15ull;
        for (auto& v : t) {  // splitmix64: fixed, so that a text is cut the same way by every instance
            x += 0x9E3779B97F4A7C15ull;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            v = z ^ (z >> 31);
        }
        return t;
    }();
    return table;
}

struct Piece {
    std::string_view text;
    std::string hash;
};

std::string PieceHash(std::string_view text) {
    unsigned char out[kHashChars / 2];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       nullptr, 0);
    char hex[kHashChars + 1];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return std::string(hex, kHashChars);
}

std::vector<Piece> CutPieces(std::string_view text) {
    const auto& gear = Gear();
    std::vector<Piece> pieces;
    size_t at = 0;
    while (at < text.size()) {
        const size_t left = text.size() - at;
        size_t len = std::min(left, kPieceMax);
        if (left > kPieceMin) {
            uint64_t h = 0;
            for (size_t i = kPieceMin; i < len; ++i) {
                h = (h << 1) + gear[static_cast<unsigned char>(text[at + i])];
                if ((h & kPieceMask) == 0) {
                    len = i + 1;
                    break;
                }
            }
        }
        // A cut inside a UTF-8 character is harmless: pieces are joined before anything reads them.
        pieces.push_back(Piece{text.substr(at, len), PieceHash(text.substr(at, len))});
        at += len;
    }
    return pieces;
}

}  // namespace

PartText CutPart(std::string part, std::string_view text) {
    PartText out{std::move(part), text, {}, {}};
    if (text.size() <= kPieceMax) return out;
    for (auto& piece : CutPieces(text)) out.pieces.emplace_back(piece.text, std::move(piece.hash));
    out.list.reserve(out.pieces.size() * kHashChars);
    for (const auto& piece : out.pieces) out.list += piece.second;
    return out;
}

namespace {

std::vector<std::string_view> HashesOf(std::string_view list) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i + kHashChars <= list.size(); i += kHashChars)
        out.push_back(list.substr(i, kHashChars));
    return out;
}

// Joins a part's pieces in the order its list names them; a missing piece is a broken store, not a player's
// fault.
std::string JoinPieces(const std::string& uid, const std::string& part, std::string_view list,
                       const std::unordered_map<std::string, std::string>& pieces) {
    std::string text;
    for (auto hash : HashesOf(list)) {
        auto it = pieces.find(part + '/' + std::string(hash));
        if (it == pieces.end())
            throw StoreError("a stored piece of " + uid + "/" + part + " is missing", false);
        text += it->second;
    }
    return text;
}

std::string Placeholders(size_t rows, const char* row) {
    std::string out;
    for (size_t i = 0; i < rows; ++i) {
        if (i) out += ", ";
        out += row;
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> StoreTx::ReadParts(const std::string& uid) {
    auto r = conn_.Exec("SELECT part, value, chunks FROM user_parts WHERE uid = ?", {uid});
    std::vector<std::pair<std::string, std::string>> parts;
    bool pieced = false;
    for (auto& row : r.rows) pieced = pieced || row[2].has_value();
    std::unordered_map<std::string, std::string> pieces;
    if (pieced) {
        auto p = conn_.Exec("SELECT part, hash, data FROM user_chunks WHERE uid = ?", {uid});
        for (auto& row : p.rows) pieces[ToText(row[0]) + '/' + ToText(row[1])] = ToText(row[2]);
    }
    for (auto& row : r.rows) {
        std::string part = ToText(row[0]);
        std::string text = row[2] ? JoinPieces(uid, part, *row[2], pieces) : ToText(row[1]);
        parts.emplace_back(std::move(part), std::move(text));
    }
    return parts;
}

std::optional<std::string> StoreTx::ReadPart(const std::string& uid, const std::string& part) {
    auto r = conn_.Exec("SELECT value, chunks FROM user_parts WHERE uid = ? AND part = ?", {uid, part});
    if (r.rows.empty()) return std::nullopt;
    if (!r.rows[0][1]) return r.rows[0][0];
    std::unordered_map<std::string, std::string> pieces;
    auto p = conn_.Exec("SELECT hash, data FROM user_chunks WHERE uid = ? AND part = ?", {uid, part});
    for (auto& row : p.rows) pieces[part + '/' + ToText(row[0])] = ToText(row[1]);
    return JoinPieces(uid, part, *r.rows[0][1], pieces);
}

void StoreTx::LockAccount(const std::string& uid) {
    // Every write to one player's tree holds the account's row, so the quota and the parts stay consistent
    // across instances; SQLite's IMMEDIATE transaction already holds the only write lock.
    if (conn_.Dialect() == SqlDialect::Postgres)
        conn_.Exec("SELECT uid FROM accounts WHERE uid = ? FOR UPDATE", {uid});
}

void StoreTx::WritePart(const std::string& uid, const std::string& part,
                        const std::optional<std::string>& json) {
    if (!json) {
        conn_.Queue("DELETE FROM user_parts WHERE uid = ? AND part = ?", {uid, part});
        conn_.Queue("DELETE FROM user_chunks WHERE uid = ? AND part = ?", {uid, part});
        return;
    }
    // What is stored now: a short text whole, or the list of a long one's pieces.
    auto old = conn_.Exec(
        "SELECT CASE WHEN chunks IS NULL THEN value END, chunks FROM user_parts WHERE uid = ? AND part = ?",
        {uid, part});
    const PartText text = CutPart(part, *json);
    if (old.rows.empty()) {
        WriteOver(uid, text, nullptr);
    } else {
        const StoredPart stored{old.rows[0][0], old.rows[0][1]};
        WriteOver(uid, text, &stored);
    }
}

namespace {

// A short part's text (to compare), a long one's list, and the length of each.
const char* kStoredParts =
    "SELECT part, CASE WHEN chunks IS NULL AND bytes <= ? THEN value END, chunks, bytes FROM user_parts "
    "WHERE "
    "uid = ?";

StoreTx::StoredParts ToStoredParts(const SqlResult& r) {
    StoreTx::StoredParts stored;
    for (auto& row : r.rows) stored[ToText(row[0])] = StoreTx::StoredPart{row[1], row[2], ToInt(row[3])};
    return stored;
}

}  // namespace

void StoreTx::WriteParts(const std::string& uid,
                         const std::vector<std::pair<std::string, std::string_view>>& parts) {
    std::vector<PartText> texts;
    texts.reserve(parts.size());
    for (const auto& [part, text] : parts) texts.push_back(CutPart(part, text));
    WriteParts(uid, texts, ToStoredParts(conn_.Exec(kStoredParts, {static_cast<int64_t>(kPieceMax), uid})));
}

void StoreTx::WriteParts(const std::string& uid, const std::vector<PartText>& parts, StoredParts stored) {
    for (const auto& text : parts) {
        auto it = stored.find(text.part);
        WriteOver(uid, text, it == stored.end() ? nullptr : &it->second);
        if (it != stored.end()) stored.erase(it);
    }
    for (const auto& [part, state] : stored) WritePart(uid, part, std::nullopt);  // gone from the node
}

StoreTx::SaveStart StoreTx::StartSave(const std::string& tokenHash, const std::string& uid) {
    const bool pg = conn_.Dialect() == SqlDialect::Postgres;
    // The session's account row is locked by the first statement; the second runs after it (a fresh
    // snapshot on PostgreSQL), so it sees every write made under that lock before.
    std::vector<SqlStatement> batch{
        SqlStatement{
            std::string("SELECT s.token_hash, s.uid, s.created_at, s.last_used, s.recent_until, a.email "
                        "FROM sessions s JOIN accounts a ON a.uid = s.uid WHERE s.token_hash = ?") +
                (pg ? " FOR UPDATE OF a" : ""),
            {tokenHash}},
        SqlStatement{
            std::string(kStoredParts) +
                " AND EXISTS (SELECT 1 FROM sessions s WHERE s.token_hash = ? AND s.uid = user_parts.uid)",
            {static_cast<int64_t>(kPieceMax), uid, tokenHash}},
    };
    auto r = conn_.ExecAll(batch);
    SaveStart start;
    if (!r[0].rows.empty()) {
        const auto& row = r[0].rows[0];
        start.session = Session{ToText(row[0]), ToText(row[1]), ToInt(row[2]), ToInt(row[3]), ToInt(row[4])};
        start.email = ToText(row[5]);
        if (start.session->uid == uid) start.stored = ToStoredParts(r[1]);
    }
    return start;
}

void StoreTx::WriteOver(const std::string& uid, const PartText& text, const StoredPart* old) {
    const std::string& part = text.part;
    const std::string_view json = text.text;
    const bool had = old != nullptr;
    const std::optional<std::string> oldText = had ? old->text : std::nullopt;
    const std::optional<std::string> oldList = had ? old->list : std::nullopt;
    const std::string upsert =
        "INSERT INTO user_parts(uid, part, value, bytes, chunks) VALUES(?, ?, ?, ?, ?) ON CONFLICT(uid, "
        "part) "
        "DO UPDATE SET value = excluded.value, bytes = excluded.bytes, chunks = excluded.chunks";
    const int64_t bytes = static_cast<int64_t>(json.size());
    if (json.size() <= kPieceMax) {
        if (had && !oldList && oldText == json) return;  // unchanged
        conn_.Queue(upsert, {uid, part, std::string(json), bytes, std::monostate{}});
        if (oldList) conn_.Queue("DELETE FROM user_chunks WHERE uid = ? AND part = ?", {uid, part});
        return;
    }
    const auto& pieces = text.pieces;
    const std::string& list = text.list;
    if (oldList == list) return;  // unchanged

    std::unordered_set<std::string_view> kept, stored;
    for (const auto& p : pieces) kept.insert(p.second);
    if (oldList)
        for (auto h : HashesOf(*oldList)) stored.insert(h);
    std::vector<std::string_view> gone;
    for (auto h : stored)
        if (!kept.count(h)) gone.push_back(h);
    for (size_t i = 0; i < gone.size(); i += kBatch) {
        const size_t n = std::min(kBatch, gone.size() - i);
        std::vector<SqlValue> params{uid, part};
        for (size_t k = 0; k < n; ++k) params.emplace_back(std::string(gone[i + k]));
        conn_.Queue(
            "DELETE FROM user_chunks WHERE uid = ? AND part = ? AND hash IN (" + Placeholders(n, "?") + ")",
            std::move(params));
    }
    std::vector<const std::pair<std::string_view, std::string>*> fresh;
    std::unordered_set<std::string_view> queued;
    for (const auto& p : pieces)
        if (!stored.count(p.second) && queued.insert(p.second).second) fresh.push_back(&p);
    for (size_t i = 0; i < fresh.size(); i += kBatch) {
        const size_t n = std::min(kBatch, fresh.size() - i);
        std::vector<SqlValue> params;
        params.reserve(4 * n);
        for (size_t k = 0; k < n; ++k) {
            params.emplace_back(uid);
            params.emplace_back(part);
            params.emplace_back(fresh[i + k]->second);
            params.emplace_back(std::string(fresh[i + k]->first));
        }
        // A piece left behind by a write that was never listed has the same text under the same hash.
        conn_.Queue("INSERT INTO user_chunks(uid, part, hash, data) VALUES " +
                        Placeholders(n, "(?, ?, ?, ?)") + " ON CONFLICT DO NOTHING",
                    std::move(params));
    }
    conn_.Queue(upsert, {uid, part, std::string(), bytes, list});
}

void StoreTx::DeleteParts(const std::string& uid) {
    conn_.Queue("DELETE FROM user_parts WHERE uid = ?", {uid});
    conn_.Queue("DELETE FROM user_chunks WHERE uid = ?", {uid});
}

int64_t StoreTx::TotalBytes(const std::string& uid) {
    auto r = conn_.Exec("SELECT COALESCE(SUM(bytes), 0) FROM user_parts WHERE uid = ?", {uid});
    return r.rows.empty() ? 0 : ToInt(r.rows[0][0]);
}

std::optional<std::string> StoreTx::ReadNode(const std::string& key) {
    if (key.rfind("users/", 0) == 0) {
        auto parts = ReadParts(key.substr(6));
        if (parts.empty()) return std::nullopt;
        if (parts.size() == 1 && parts[0].first.empty()) return parts[0].second;
        Json doc = Json::object();
        for (auto& [part, text] : parts) doc[part] = Json::parse(text);
        return doc.dump();
    }
    if (key.rfind("ReferralCodes/", 0) == 0) {
        auto owner = CodeOwner(key.substr(14));
        if (!owner) return std::nullopt;
        return Json{{"uid", *owner}}.dump();
    }
    return std::nullopt;
}

std::optional<std::string> StoreTx::CodeOwner(const std::string& code) {
    auto r = conn_.Exec("SELECT uid FROM referral_codes WHERE code = ?", {code});
    if (r.rows.empty()) return std::nullopt;
    return r.rows[0][0];
}

std::optional<std::string> StoreTx::CodeOf(const std::string& uid) {
    auto r = conn_.Exec("SELECT code FROM referral_codes WHERE uid = ?", {uid});
    if (r.rows.empty()) return std::nullopt;
    return r.rows[0][0];
}

bool StoreTx::InsertCode(const std::string& code, const std::string& uid, int64_t at) {
    auto r =
        conn_.Exec("INSERT INTO referral_codes(code, uid, created_at) VALUES(?, ?, ?) ON CONFLICT DO NOTHING",
                   {code, uid, at});
    return r.changed == 1;
}

bool StoreTx::TakeToken(const std::string& bucket, int64_t burstMilli, int64_t perMinuteMilli, int64_t now) {
    // One statement: refill by the time passed, cap at the burst, take one token (1000) if there is one. The
    // refill is counted per minute, so that a slow rule (a few an hour) keeps its rate in whole thousandths.
    const bool pg = conn_.Dialect() == SqlDialect::Postgres;
    const std::string least = pg ? "LEAST" : "min";
    const std::string refill = least + "(?, limits.tokens + (? - limits.at) * ? / 60)";
    auto r = conn_.Exec(
        "INSERT INTO limits(bucket, tokens, at) VALUES(?, ?, ?) ON CONFLICT(bucket) DO UPDATE SET "
        "tokens = " +
            refill + " - 1000, at = ? WHERE " + refill + " >= 1000",
        {bucket, burstMilli - 1000, now, burstMilli, now, perMinuteMilli, now, burstMilli, now,
         perMinuteMilli});
    return r.changed == 1;
}

std::pair<int64_t, int64_t> StoreTx::Failures(const std::string& key) {
    auto r = conn_.Exec("SELECT n, last_at FROM failures WHERE fkey = ?", {key});
    if (r.rows.empty()) return {0, 0};
    return {ToInt(r.rows[0][0]), ToInt(r.rows[0][1])};
}

std::pair<int64_t, int64_t> StoreTx::LockFailures(const std::string& key) {
    if (conn_.Dialect() != SqlDialect::Postgres) return Failures(key);
    // A row to lock even before the first failure: attempts on one key then see each other's counts.
    conn_.Exec("INSERT INTO failures(fkey, n, last_at) VALUES(?, 0, 0) ON CONFLICT DO NOTHING", {key});
    auto r = conn_.Exec("SELECT n, last_at FROM failures WHERE fkey = ? FOR UPDATE", {key});
    if (r.rows.empty()) return {0, 0};
    return {ToInt(r.rows[0][0]), ToInt(r.rows[0][1])};
}

void StoreTx::AddFailure(const std::string& key, int64_t now, int64_t window) {
    conn_.Exec(
        "INSERT INTO failures(fkey, n, last_at) VALUES(?, 1, ?) ON CONFLICT(fkey) DO UPDATE SET "
        "n = CASE WHEN ? - failures.last_at > ? THEN 1 ELSE failures.n + 1 END, last_at = ?",
        {key, now, now, window, now});
}

void StoreTx::ClearFailures(const std::string& key) {
    conn_.Exec("DELETE FROM failures WHERE fkey = ?", {key});
}

void StoreTx::PurgeLimits(int64_t now, int64_t failureWindow) {
    conn_.Exec("DELETE FROM failures WHERE last_at < ?", {now - failureWindow});
    // Every rule refills its bucket within a day.
    conn_.Exec("DELETE FROM limits WHERE at < ?", {now - 86400});
}

std::optional<std::pair<std::string, int64_t>> StoreTx::PeekReset(const std::string& codeHash) {
    auto r = conn_.Exec("SELECT uid, expires_at FROM password_resets WHERE code_hash = ?", {codeHash});
    if (r.rows.empty()) return std::nullopt;
    return std::make_pair(ToText(r.rows[0][0]), ToInt(r.rows[0][1]));
}

void StoreTx::NoteKnownAddress(const std::string& email, const std::string& address, int64_t now) {
    conn_.Exec(
        "INSERT INTO known_addresses(email, address, last_at) VALUES(?, ?, ?) ON CONFLICT(email, address) DO "
        "UPDATE SET last_at = excluded.last_at",
        {email, address, now});
}

bool StoreTx::KnownAddress(const std::string& email, const std::string& address, int64_t since) {
    auto r = conn_.Exec("SELECT 1 FROM known_addresses WHERE email = ? AND address = ? AND last_at >= ?",
                        {email, address, since});
    return !r.rows.empty();
}

void StoreTx::PurgeKnownAddresses(int64_t before) {
    conn_.Exec("DELETE FROM known_addresses WHERE last_at < ?", {before});
}

bool StoreTx::InsertRedemption(const std::string& redeemer, const std::string& code, const std::string& owner,
                               int64_t at) {
    auto r = conn_.Exec(
        "INSERT INTO redemptions(redeemer_uid, code, owner_uid, redeemed_at) VALUES(?, ?, ?, ?) ON CONFLICT "
        "DO NOTHING",
        {redeemer, code, owner, at});
    return r.changed == 1;
}

Store::Store(Opener open, size_t maxConnections)
    : open_(std::move(open)), max_(maxConnections ? maxConnections : 1) {
    auto first = open_();
    dialect_ = first->Dialect();
    CreateSchema(*first);
    open_count_ = 1;
    idle_.push_back(std::move(first));
    if (dialect_ == SqlDialect::Sqlite) {
        checkpointConn_ = open_();
        checkpointer_ = std::thread([this] { Checkpoints(); });
    }
}

Store::~Store() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
}

void Store::Checkpoints() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        bool behind = false;
        try {
            // PASSIVE never waits for readers or the writer; the next writer restarts the WAL once all of it
            // is back in the database. Columns: busy, frames in the WAL, frames copied.
            auto r = checkpointConn_->Exec("PRAGMA wal_checkpoint(PASSIVE)");
            if (!r.rows.empty() && r.rows[0].size() == 3 && r.rows[0][1] && r.rows[0][2]) {
                behind = std::stoll(*r.rows[0][2]) < std::stoll(*r.rows[0][1]);
            }
        } catch (const StoreError&) {
            behind = false;
        }
        lock.lock();
        stop_.wait_for(lock, std::chrono::milliseconds(behind ? 5 : 50), [this] { return stopping_; });
    }
}

std::unique_ptr<Store> Store::Open(const std::string& database, size_t maxConnections,
                                   const std::string& schema) {
    if (database.rfind("sqlite:", 0) == 0) {
        std::string path = database.substr(7);
        return std::make_unique<Store>([path] { return OpenSqlite(path); }, maxConnections);
    }
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
        return std::make_unique<Store>([database, schema] { return OpenPostgres(database, schema); },
                                       maxConnections);
    }
    throw StoreError("unknown database '" + database + "' (use sqlite:PATH or postgresql://...)", false);
}

// A player's parts are JSON the service has checked and parsed already: PostgreSQL keeps them as plain text,
// out of line and uncompressed, instead of parsing (JSONB) and compressing 200 KB on every save. Earlier
// versions stored them as JSONB; such a table is changed once (an instance starting at the same time waits
// for the lock, then finds it done).
static void MigratePartsToText(SqlConn& conn) {
    const char* shape =
        "SELECT format_type(atttypid, atttypmod), attstorage FROM pg_attribute WHERE attrelid = "
        "'user_parts'::regclass AND attname = 'value'";
    auto r = conn.Exec(shape);
    if (r.rows.empty() || (ToText(r.rows[0][0]) == "text" && ToText(r.rows[0][1]) == "e")) return;
    conn.Begin(true);
    try {
        conn.Exec("LOCK TABLE user_parts IN ACCESS EXCLUSIVE MODE");
        r = conn.Exec(shape);
        if (!r.rows.empty() && ToText(r.rows[0][0]) != "text") {
            conn.Exec("ALTER TABLE user_parts ALTER COLUMN value TYPE TEXT USING value::text");
            conn.Exec("UPDATE user_parts SET bytes = octet_length(value)");  // JSONB's text has other spacing
        }
        if (!r.rows.empty() && ToText(r.rows[0][1]) != "e")
            conn.Exec("ALTER TABLE user_parts ALTER COLUMN value SET STORAGE EXTERNAL");
        conn.Commit();
    } catch (...) {
        conn.Rollback();
        throw;
    }
}

// A part's list of pieces (5 KB of hashes for a saved game) and a piece stay in their row, uncompressed: with
// PostgreSQL's defaults a row over 2 KB has its long values compressed and moved to a side table, which for
// the list cost a failed compression and three more rows on every save. Tables an earlier version made get
// the same settings once (their rows change as they are next written).
static void KeepRowsWhole(SqlConn& conn) {
    const char* shape =
        "SELECT c.relname, COALESCE(array_to_string(c.reloptions, ','), ''), a.attstorage FROM pg_class c "
        "JOIN "
        "pg_attribute a ON a.attrelid = c.oid WHERE c.oid IN ('user_parts'::regclass, "
        "'user_chunks'::regclass) "
        "AND a.attname IN ('chunks', 'data')";
    auto done = [&] {
        auto r = conn.Exec(shape);
        if (r.rows.size() != 2) return true;  // not the tables this version knows: leave them be
        for (const auto& row : r.rows) {
            if (ToText(row[1]).find("toast_tuple_target=8160") == std::string::npos || ToText(row[2]) != "e")
                return false;
        }
        return true;
    };
    if (done()) return;
    conn.Begin(true);
    try {
        conn.Exec("LOCK TABLE user_parts, user_chunks IN ACCESS EXCLUSIVE MODE");
        if (!done()) {
            conn.Exec("ALTER TABLE user_parts SET (toast_tuple_target = 8160)");
            conn.Exec("ALTER TABLE user_parts ALTER COLUMN chunks SET STORAGE EXTERNAL");
            conn.Exec("ALTER TABLE user_chunks SET (toast_tuple_target = 8160)");
            conn.Exec("ALTER TABLE user_chunks ALTER COLUMN data SET STORAGE EXTERNAL");
        }
        conn.Commit();
    } catch (...) {
        conn.Rollback();
        throw;
    }
}

// Earlier versions kept every part whole in `value`: such a table gets the list column (its rows stay whole
// until they are next written). Under a lock, so that an instance starting at the same time finds it done.
static void AddPieceList(SqlConn& conn) {
    const bool pg = conn.Dialect() == SqlDialect::Postgres;
    const char* has =
        pg ? "SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() AND "
             "table_name = 'user_parts' AND column_name = 'chunks'"
           : "SELECT 1 FROM pragma_table_info('user_parts') WHERE name = 'chunks'";
    if (!conn.Exec(has).rows.empty()) return;
    conn.Begin(true);
    try {
        if (pg) conn.Exec("LOCK TABLE user_parts IN ACCESS EXCLUSIVE MODE");
        if (conn.Exec(has).rows.empty()) conn.Exec("ALTER TABLE user_parts ADD COLUMN chunks TEXT");
        conn.Commit();
    } catch (...) {
        conn.Rollback();
        throw;
    }
}

void Store::CreateSchema(SqlConn& conn) {
    if (conn.Dialect() == SqlDialect::Postgres) {
        for (const char* sql : kPostgresSchema) conn.Exec(sql);
        MigratePartsToText(conn);
    } else {
        for (const char* sql : kSqliteSchema) conn.Exec(sql);
    }
    AddPieceList(conn);
    if (conn.Dialect() == SqlDialect::Postgres) KeepRowsWhole(conn);
    // Earlier versions kept each player's node and each code as one document in `nodes`: move them into the
    // parts and the code table once (an instance starting at the same time finds the rows gone or locked).
    conn.Begin(true);
    try {
        const char* sql = conn.Dialect() == SqlDialect::Postgres
                              ? "SELECT node_key, value FROM nodes WHERE value IS NOT NULL FOR UPDATE"
                              : "SELECT node_key, value FROM nodes WHERE value IS NOT NULL";
        auto old = conn.Exec(sql);
        StoreTx tx(conn);
        for (const auto& row : old.rows) {
            const std::string key = ToText(row[0]);
            Json doc = Json::parse(ToText(row[1]), nullptr, false);
            if (doc.is_discarded()) continue;
            if (key.rfind("users/", 0) == 0) {
                const std::string uid = key.substr(6);
                if (doc.is_object() && !doc.empty()) {
                    for (const auto& [part, value] : doc.items()) tx.WritePart(uid, part, value.dump());
                } else if (!doc.is_null()) {
                    tx.WritePart(uid, "", doc.dump());
                }
            } else if (key.rfind("ReferralCodes/", 0) == 0 && doc.is_object() && doc.contains("uid") &&
                       doc["uid"].is_string()) {
                // One code per account: a second code of the same account is not carried over.
                tx.InsertCode(key.substr(14), doc["uid"].get<std::string>(), 0);
            }
        }
        if (!old.rows.empty()) conn.Exec("DELETE FROM nodes");
        conn.Commit();
    } catch (...) {
        conn.Rollback();
        throw;
    }
}

std::unique_ptr<SqlConn> Store::Acquire() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!idle_.empty()) {
            auto conn = std::move(idle_.back());
            idle_.pop_back();
            return conn;
        }
        if (open_count_ < max_) {
            ++open_count_;
            lock.unlock();
            try {
                return open_();
            } catch (...) {
                lock.lock();
                --open_count_;
                throw;
            }
        }
        freed_.wait(lock);
    }
}

void Store::Release(std::unique_ptr<SqlConn> conn) {
    std::lock_guard lock(mutex_);
    if (conn) {
        idle_.push_back(std::move(conn));
    } else {
        --open_count_;
    }
    freed_.notify_one();
}

void Store::Raw(const std::string& sql) {
    auto conn = Acquire();
    try {
        conn->Exec(sql);
    } catch (...) {
        Release(std::move(conn));
        throw;
    }
    Release(std::move(conn));
}

void Store::Run(bool write, const std::function<void(StoreTx&)>& work) {
    // SQLite's writes all go through one connection under one lock: they queue here rather than in SQLite's
    // busy-sleep loop, and that connection's page cache stays valid because no other connection writes.
    std::unique_lock<std::mutex> writer;
    const bool sqliteWrite = write && dialect_ == SqlDialect::Sqlite;
    if (sqliteWrite) writer = std::unique_lock(sqliteWriter_);
    auto take = [&] {
        if (!sqliteWrite) return Acquire();
        if (!writerConn_) {
            writerConn_ = open_();
            // Replacing a node reads its old pages first: keep recently written nodes at hand (64 MiB).
            writerConn_->Exec("PRAGMA cache_size=-65536");
        }
        return std::move(writerConn_);
    };
    auto give = [&](std::unique_ptr<SqlConn> conn) {
        if (sqliteWrite)
            writerConn_ = std::move(conn);
        else
            Release(std::move(conn));
    };
    for (int attempt = 1;; ++attempt) {
        auto conn = take();
        try {
            conn->Begin(write);
            StoreTx tx(*conn);
            work(tx);
            conn->Commit();
            give(std::move(conn));
            return;
        } catch (const StoreError& e) {
            conn->Rollback();
            give(std::move(conn));
            if (!e.transient || attempt >= 5) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
        } catch (...) {
            conn->Rollback();
            give(std::move(conn));
            throw;
        }
    }
}

}  // namespace ringcraft::cloud
