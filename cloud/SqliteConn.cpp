// The SQLite connection: WAL journal, synchronous=NORMAL, cached prepared statements, BEGIN IMMEDIATE for
// writers.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "SqlConn.h"

namespace ringcraft::cloud {
namespace {

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite gives its WAL and shared-memory files the database file's mode: make that owner-only first, and fix
// files left readable by an earlier version. The database file is never opened here once it exists: closing
// any descriptor of it drops every lock this process holds on it, those of the connections already open
// included, and an outside reader (a backup, a check) would then take itself for the file's only user,
// rebuild the shared index under the service and delete its WAL on closing.
void OwnerOnly(const std::string& path) {
    if (::chmod(path.c_str(), 0600) != 0 && errno == ENOENT) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    for (const char* suffix : {"-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
}

class SqliteConn final : public SqlConn {
  public:
    explicit SqliteConn(const std::string& path) {
        int rc = SQLITE_OK;
        {
            // Opens queue here: a file made just now is closed again before any connection locks it.
            static std::mutex opening;
            std::lock_guard lock(opening);
            if (path != ":memory:" && !path.empty()) OwnerOnly(path);
            rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        }
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError("cannot open " + path + ": " + msg, false);
        }
        // Writers queue on the lock instead of failing at once.
        sqlite3_busy_timeout(db_, 10000);
        Raw("PRAGMA journal_mode=WAL");
        Raw("PRAGMA synchronous=NORMAL");
        // The store's own thread checkpoints, so that no writer's commit pays for copying the WAL back.
        Raw("PRAGMA wal_autocheckpoint=0");
        Raw("PRAGMA foreign_keys=ON");
    }

    ~SqliteConn() override {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    SqlResult Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* stmt = Prepare(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < params.size(); ++i) {
            int idx = static_cast<int>(i + 1);
            const SqlValue& p = params[i];
            if (std::holds_alternative<int64_t>(p)) {
                sqlite3_bind_int64(stmt, idx, std::get<int64_t>(p));
            } else if (std::holds_alternative<std::string>(p)) {
                const std::string& s = std::get<std::string>(p);
                sqlite3_bind_text(stmt, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(stmt, idx);
            }
        }
        SqlResult result;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                int n = sqlite3_column_count(stmt);
                std::vector<std::optional<std::string>> row;
                row.reserve(n);
                for (int c = 0; c < n; ++c) {
                    if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                        row.emplace_back();
                    } else {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        row.emplace_back(std::string(text, sqlite3_column_bytes(stmt, c)));
                    }
                }
                result.rows.push_back(std::move(row));
                continue;
            }
            if (rc == SQLITE_DONE) break;
            std::string msg = sqlite3_errmsg(db_);
            sqlite3_reset(stmt);
            throw StoreError("sqlite: " + msg, IsBusy(rc));
        }
        result.changed = sqlite3_changes(db_);
        sqlite3_reset(stmt);
        return result;
    }

    void Begin(bool write) override { Raw(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    void Commit() override { Raw("COMMIT"); }
    void Rollback() noexcept override {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }

  private:
    void Raw(const char* sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            msg += " (" + std::to_string(sqlite3_extended_errcode(db_)) + ")";
            throw StoreError(std::string("sqlite: ") + sql + ": " + msg, IsBusy(rc));
        }
    }

    sqlite3_stmt* Prepare(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK)
            throw StoreError("sqlite prepare: " + std::string(sqlite3_errmsg(db_)), IsBusy(rc));
        statements_.emplace(sql, stmt);
        return stmt;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlConn> OpenSqlite(const std::string& path) {
    // SQLite counts every allocation under one process-wide mutex unless told not to; the writer and all
    // readers would queue on it. Only possible before SQLite starts (later it is refused, harmlessly).
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    (void)configured;
    return std::make_unique<SqliteConn>(path);
}

}  // namespace ringcraft::cloud
