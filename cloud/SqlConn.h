// The one-connection SQL seam the store is written against, with its SQLite and PostgreSQL forms.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace ringcraft::cloud {

// A bound parameter: NULL, an integer or text.
using SqlValue = std::variant<std::monostate, int64_t, std::string>;

struct SqlResult {
    std::vector<std::vector<std::optional<std::string>>> rows;  // every column as text, NULL as nothing
    int64_t changed = 0;                                        // rows written by the statement
};

// A database failure. `transient` marks the ones worth running the whole transaction again for
// (busy database, serialisation failure, deadlock, dropped connection).
struct StoreError : std::runtime_error {
    StoreError(const std::string& what, bool transient) : std::runtime_error(what), transient(transient) {}
    bool transient;
};

enum class SqlDialect { Sqlite, Postgres };

struct SqlStatement {
    std::string sql;
    std::vector<SqlValue> params;
};

// One connection. Statements use `?` placeholders; each form translates them as its database needs.
class SqlConn {
  public:
    virtual ~SqlConn() = default;
    virtual SqlResult Exec(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    // Several statements whose answers are all wanted, in order: PostgreSQL sends them together (one round
    // trip), each still seeing what the ones before it did.
    virtual std::vector<SqlResult> ExecAll(const std::vector<SqlStatement>& batch) {
        std::vector<SqlResult> out;
        out.reserve(batch.size());
        for (const auto& s : batch) out.push_back(Exec(s.sql, s.params));
        return out;
    }
    // A statement whose answer is not needed: PostgreSQL sends it with the next statement or the commit, so
    // a transaction's writes cost one round trip; a failure surfaces there and fails the transaction.
    virtual void Queue(const std::string& sql, std::vector<SqlValue> params) { Exec(sql, params); }
    // Starts a transaction; `write` takes the write lock at once where the database needs that (SQLite).
    virtual void Begin(bool write) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;
    virtual SqlDialect Dialect() const = 0;
};

// Opens a SQLite file in WAL mode with synchronous=NORMAL and a busy timeout.
std::unique_ptr<SqlConn> OpenSqlite(const std::string& path);
// Opens a PostgreSQL connection from a libpq URL; `schema`, when given, is created and used as search_path.
std::unique_ptr<SqlConn> OpenPostgres(const std::string& url, const std::string& schema = "");

}  // namespace ringcraft::cloud
