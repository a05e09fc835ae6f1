// The PostgreSQL connection through libpq: text parameters, `?` turned into `$n`, statements prepared once
// per connection, dropped links reconnected.
#include <libpq-fe.h>

#include <cstring>
#include <unordered_map>

#include "SqlConn.h"

namespace ringcraft::cloud {
namespace {

// `?` outside quoted literals becomes $1, $2, ...
std::string Number(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    int n = 0;
    bool quoted = false;
    for (char c : sql) {
        if (c == '\'') quoted = !quoted;
        if (c == '?' && !quoted) {
            out += '$';
            out += std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

bool TransientState(const char* state) {
    if (!state) return false;
    // serialization_failure, deadlock_detected, and the connection-exception class.
    return std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 ||
           std::strncmp(state, "08", 2) == 0;
}

class PgConn final : public SqlConn {
  public:
    PgConn(const std::string& url, const std::string& schema) : schema_(schema) {
        conn_ = PQconnectdb(url.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::string msg = PQerrorMessage(conn_);
            PQfinish(conn_);
            conn_ = nullptr;
            throw StoreError("postgresql: cannot connect: " + msg, false);
        }
        Setup();
    }
    ~PgConn() override { PQfinish(conn_); }

    SqlResult Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
        if (PQstatus(conn_) != CONNECTION_OK) {
            PQreset(conn_);
            if (PQstatus(conn_) != CONNECTION_OK) throw StoreError("postgresql: connection lost", true);
            Setup();
        }
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (std::holds_alternative<int64_t>(params[i])) {
                texts[i] = std::to_string(std::get<int64_t>(params[i]));
                values[i] = texts[i].c_str();
            } else if (std::holds_alternative<std::string>(params[i])) {
                values[i] = std::get<std::string>(params[i]).c_str();
            }
        }
        const int count = static_cast<int>(params.size());
        PGresult* res = nullptr;
        if (Repeated(sql)) {
            // The service's own statements, parsed and planned once per connection rather than on every call.
            auto it = prepared_.find(sql);
            if (it == prepared_.end()) {
                const std::string name = "rc" + std::to_string(prepared_.size());
                Check(PQprepare(conn_, name.c_str(), Number(sql).c_str(), count, nullptr));
                it = prepared_.emplace(sql, name).first;
            }
            res = PQexecPrepared(conn_, it->second.c_str(), count, values.data(), nullptr, nullptr, 0);
        } else {
            res =
                PQexecParams(conn_, Number(sql).c_str(), count, nullptr, values.data(), nullptr, nullptr, 0);
        }
        Check(res, false);
        SqlResult result;
        int rows = PQntuples(res), cols = PQnfields(res);
        result.rows.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            std::vector<std::optional<std::string>> row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(res, r, c)) {
                    row.emplace_back();
                } else {
                    row.emplace_back(std::string(PQgetvalue(res, r, c), PQgetlength(res, r, c)));
                }
            }
            result.rows.push_back(std::move(row));
        }
        const char* tuples = PQcmdTuples(res);
        result.changed = (tuples && *tuples) ? std::stoll(tuples) : 0;
        PQclear(res);
        return result;
    }

    void Begin(bool) override { Exec("BEGIN", {}); }
    void Commit() override { Exec("COMMIT", {}); }
    void Rollback() noexcept override {
        if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
            PQclear(PQexec(conn_, "ROLLBACK"));
        }
    }
    SqlDialect Dialect() const override { return SqlDialect::Postgres; }

  private:
    static bool Repeated(const std::string& sql) {
        for (const char* verb : {"SELECT", "INSERT", "UPDATE", "DELETE"})
            if (sql.rfind(verb, 0) == 0) return true;
        return false;
    }

    // Throws on a failed result (and frees it); `clear` frees a good one too.
    void Check(PGresult* res, bool clear = true) {
        ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
            bool transient = TransientState(state) || PQstatus(conn_) != CONNECTION_OK;
            std::string msg = PQresultErrorMessage(res);
            PQclear(res);
            throw StoreError("postgresql: " + msg, transient);
        }
        if (clear) PQclear(res);
    }

    void Setup() {
        prepared_.clear();  // a new session knows none of them
        PQclear(PQexec(conn_, "SET client_min_messages TO warning"));
        if (schema_.empty()) return;
        // The schema name is chosen by our own caller (tests); quote it anyway.
        std::string quoted = "\"" + schema_ + "\"";
        Exec("CREATE SCHEMA IF NOT EXISTS " + quoted, {});
        Exec("SET search_path TO " + quoted, {});
    }

    PGconn* conn_ = nullptr;
    std::string schema_;
    std::unordered_map<std::string, std::string> prepared_;  // statement text -> its prepared name
};

}  // namespace

std::unique_ptr<SqlConn> OpenPostgres(const std::string& url, const std::string& schema) {
    return std::make_unique<PgConn>(url, schema);
}

}  // namespace ringcraft::cloud
