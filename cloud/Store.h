// The service's storage: accounts, sessions, reset codes, JSON nodes and redemptions over SQLite or
// PostgreSQL.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "SqlConn.h"

namespace ringcraft::cloud {

struct Account {
    std::string uid;
    std::string email;
    std::string passwordHash;
    std::string displayName;
    int64_t createdAt = 0;
};

struct Session {
    std::string tokenHash;
    std::string uid;
    int64_t createdAt = 0;
    int64_t lastUsed = 0;
    int64_t recentUntil = 0;  // counts as a recent sign-in until then
};

// A part's text ready to be stored: a long one cut into its pieces and hashed, which needs nothing stored and
// so is done before the transaction that writes it.
struct PartText {
    std::string part;
    std::string_view text;  // the caller keeps it alive until the write is over
    std::vector<std::pair<std::string_view, std::string>> pieces;  // a long text's pieces and their hashes
    std::string list;                                              // those hashes one after the other
};
PartText CutPart(std::string part, std::string_view text);

// The typed operations of one transaction. A node is one document keyed "root/id" (e.g. "users/abc");
// a stored NULL means the node is absent, so its row can be locked before it first exists.
class StoreTx {
  public:
    explicit StoreTx(SqlConn& conn) : conn_(conn) {}

    std::optional<Account> AccountByEmail(const std::string& email);
    std::optional<Account> AccountByUid(const std::string& uid);
    bool InsertAccount(const Account& a);  // false when the e-mail is taken
    void SetPasswordHash(const std::string& uid, const std::string& hash);
    // Sets the hash only while it is still `old` (a password changed meanwhile stays changed).
    void ReplacePasswordHash(const std::string& uid, const std::string& old, const std::string& hash);
    void SetDisplayName(const std::string& uid, const std::string& name);

    void InsertSession(const Session& s);
    std::optional<Session> SessionByHash(const std::string& tokenHash);
    // The session with its account's e-mail address, in one statement.
    std::optional<std::pair<Session, std::string>> SessionWithEmail(const std::string& tokenHash);
    void TouchSession(const std::string& tokenHash, int64_t now);
    void SetRecentUntil(const std::string& tokenHash, int64_t until);
    void DeleteSession(const std::string& tokenHash);
    void DeleteSessionsOf(const std::string& uid);
    // Drops sessions unused since `before` and reset codes expired by then.
    void PurgeBefore(int64_t before, int64_t now);

    void InsertReset(const std::string& codeHash, const std::string& uid, int64_t expiresAt);
    // Removes the reset code and hands back its account and expiry; a code works once.
    std::optional<std::pair<std::string, int64_t>> TakeReset(const std::string& codeHash);
    void DeleteResetsOf(const std::string& uid);

    // A player's tree `users/{uid}` is kept as rows, one per child of the node (the game's userEmail,
    // userData and referral), so that a write costs the child it changes; part "" holds a node that is not an
    // object with children. Values are JSON texts; `bytes` (the text's length) count against the account's
    // quota. A write that leaves a part as it was changes no row, and a long part is stored in pieces of
    // which a write changes only those whose text changed.
    std::vector<std::pair<std::string, std::string>> ReadParts(const std::string& uid);
    std::optional<std::string> ReadPart(const std::string& uid, const std::string& part);
    void LockAccount(const std::string& uid);  // held until the transaction ends
    void WritePart(const std::string& uid, const std::string& part, const std::optional<std::string>& json);
    void DeleteParts(const std::string& uid);
    // What is stored of one part: a short part's text, or a long one's list of pieces (the text of a long
    // part that is not in pieces is not read), and its length.
    struct StoredPart {
        std::optional<std::string> text;
        std::optional<std::string> list;
        int64_t bytes = 0;
    };
    using StoredParts = std::unordered_map<std::string, StoredPart>;
    // The player's parts become those given (each as WritePart would write it), the others are removed.
    void WriteParts(const std::string& uid,
                    const std::vector<std::pair<std::string, std::string_view>>& parts);
    // The same over what `stored` says is there (read in this transaction, under the account's lock).
    void WriteParts(const std::string& uid, const std::vector<PartText>& parts, StoredParts stored);
    // The start of a whole-node save, in one round trip: the session of `tokenHash` with its account's
    // e-mail, that account's row locked until the transaction ends, and, when the session is `uid`'s, what
    // is stored of each of `uid`'s parts (nothing is read of another account's).
    struct SaveStart {
        std::optional<Session> session;
        std::string email;
        StoredParts stored;
    };
    SaveStart StartSave(const std::string& tokenHash, const std::string& uid);
    int64_t TotalBytes(const std::string& uid);
    // The node at "users/{uid}" or "ReferralCodes/{code}" as one JSON text (tests and tools), or nothing.
    std::optional<std::string> ReadNode(const std::string& key);

    // Referral codes: one per account.
    std::optional<std::string> CodeOwner(const std::string& code);
    std::optional<std::string> CodeOf(const std::string& uid);
    bool InsertCode(const std::string& code, const std::string& uid,
                    int64_t at);  // false when either is taken

    // A token bucket in the database, so that every instance counts against the same limit: tokens in
    // thousandths, refilled by `perMinuteMilli` a minute; false when the bucket is empty.
    bool TakeToken(const std::string& bucket, int64_t burstMilli, int64_t perMinuteMilli, int64_t now);
    // Recent failures per key: the count and the time of the last.
    std::pair<int64_t, int64_t> Failures(const std::string& key);
    // The same, holding the key's row until the transaction ends.
    std::pair<int64_t, int64_t> LockFailures(const std::string& key);
    // Adds one; a count whose last failure is older than `window` starts again from 1.
    void AddFailure(const std::string& key, int64_t now, int64_t window);
    void ClearFailures(const std::string& key);
    void PurgeLimits(int64_t now, int64_t failureWindow);
    std::optional<std::pair<std::string, int64_t>> PeekReset(const std::string& codeHash);
    // Addresses an account signed in from with its password, and when last.
    void NoteKnownAddress(const std::string& email, const std::string& address, int64_t now);
    bool KnownAddress(const std::string& email, const std::string& address, int64_t since);
    void PurgeKnownAddresses(int64_t before);

    // Records that `redeemer` has redeemed a code; false when that account already has, ever.
    bool InsertRedemption(const std::string& redeemer, const std::string& code, const std::string& owner,
                          int64_t at);

  private:
    // Writes `json` over what is stored (`old`, or nothing), leaving what is the same untouched.
    void WriteOver(const std::string& uid, const PartText& part, const StoredPart* old);

    SqlConn& conn_;
};

// A small pool of connections; every piece of work runs in one transaction, retried on transient failures.
class Store {
  public:
    using Opener = std::function<std::unique_ptr<SqlConn>()>;
    Store(Opener open, size_t maxConnections);
    ~Store();

    // "sqlite:PATH" or "postgresql://..." / "postgres://..."; `schema` only for PostgreSQL.
    static std::unique_ptr<Store> Open(const std::string& database, size_t maxConnections,
                                       const std::string& schema = "");

    void Read(const std::function<void(StoreTx&)>& work) { Run(false, work); }
    void Write(const std::function<void(StoreTx&)>& work) { Run(true, work); }
    SqlDialect Dialect() const { return dialect_; }
    // Runs raw SQL outside the typed operations (schema clean-up in tests).
    void Raw(const std::string& sql);

  private:
    void Run(bool write, const std::function<void(StoreTx&)>& work);
    std::unique_ptr<SqlConn> Acquire();
    void Release(std::unique_ptr<SqlConn> conn);
    void CreateSchema(SqlConn& conn);
    void Checkpoints();

    Opener open_;
    size_t max_;
    size_t open_count_ = 0;
    SqlDialect dialect_ = SqlDialect::Sqlite;
    std::mutex mutex_;
    std::mutex sqliteWriter_;  // SQLite has one writer: queue them here rather than in its busy-sleep loop
    std::unique_ptr<SqlConn> writerConn_;  // SQLite: the one connection that writes, under sqliteWriter_
    std::condition_variable freed_;
    std::vector<std::unique_ptr<SqlConn>> idle_;
    // SQLite: the WAL is copied back into the database by this thread, not inside a writer's commit.
    std::thread checkpointer_;
    std::unique_ptr<SqlConn> checkpointConn_;
    bool stopping_ = false;
    std::condition_variable stop_;
};

}  // namespace ringcraft::cloud
