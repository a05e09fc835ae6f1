// The PostgreSQL connection through libpq: text parameters, `?` turned into `$n`, statements prepared once
// per connection, a transaction's statements sent together where their answers can wait, dropped links
// reconnected.
#include <libpq-fe.h>

#include <cstring>
#include <optional>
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
        std::vector<SqlStatement> one{SqlStatement{sql, params}};
        return std::move(Flush(one).back());
    }
    std::vector<SqlResult> ExecAll(const std::vector<SqlStatement>& batch) override { return Flush(batch); }
    void Queue(const std::string& sql, std::vector<SqlValue> params) override {
        queue_.push_back(SqlStatement{sql, std::move(params)});
    }

    // BEGIN goes out with the transaction's first statement rather than on a round trip of its own.
    void Begin(bool) override { pendingBegin_ = true; }
    void Commit() override {
        if (pendingBegin_ && queue_.empty()) {  // nothing was sent: there is nothing to commit
            pendingBegin_ = false;
            return;
        }
        std::vector<SqlStatement> commit{SqlStatement{"COMMIT", {}}};
        Flush(commit);
    }
    void Rollback() noexcept override {
        pendingBegin_ = false;
        queue_.clear();
        if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
            PQclear(PQexec(conn_, "ROLLBACK"));
        }
        inTransaction_ = false;
    }
    SqlDialect Dialect() const override { return SqlDialect::Postgres; }

  private:
    static bool Repeated(const std::string& sql) {
        for (const char* verb : {"SELECT", "INSERT", "UPDATE", "DELETE"})
            if (sql.rfind(verb, 0) == 0) return true;
        return false;
    }

    // A link lost between transactions is made again; one lost inside a transaction fails it (transient, so
    // the store runs it again from the start) rather than going on outside it.
    void EnsureLink() {
        if (PQstatus(conn_) == CONNECTION_OK) return;
        const bool midTransaction = inTransaction_ || !queue_.empty();
        inTransaction_ = false;
        queue_.clear();
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK) throw StoreError("postgresql: connection lost", true);
        Setup();
        if (midTransaction) {
            pendingBegin_ = false;
            throw StoreError("postgresql: connection lost in a transaction", true);
        }
    }

    // The prepared name of one of the service's statements, prepared on first use on this connection.
    const std::string* PreparedName(const SqlStatement& s) {
        if (!Repeated(s.sql)) return nullptr;
        auto it = prepared_.find(s.sql);
        if (it == prepared_.end()) {
            const std::string name = "rc" + std::to_string(prepared_.size());
            PGresult* res = PQprepare(conn_, name.c_str(), Number(s.sql).c_str(),
                                      static_cast<int>(s.params.size()), nullptr);
            if (auto error = ErrorOf(res)) {
                PQclear(res);
                throw *error;
            }
            PQclear(res);
            it = prepared_.emplace(s.sql, name).first;
        }
        return &it->second;
    }

    // Parameters as libpq takes them: text, NULL as a null pointer.
    struct Params {
        std::vector<std::string> texts;
        std::vector<const char*> values;
        explicit Params(const std::vector<SqlValue>& params) : texts(params.size()), values(params.size()) {
            for (size_t i = 0; i < params.size(); ++i) {
                if (std::holds_alternative<int64_t>(params[i])) {
                    texts[i] = std::to_string(std::get<int64_t>(params[i]));
                    values[i] = texts[i].c_str();
                } else if (std::holds_alternative<std::string>(params[i])) {
                    values[i] = std::get<std::string>(params[i]).c_str();
                }
            }
        }
    };

    std::optional<StoreError> ErrorOf(PGresult* res) const {
        ExecStatusType status = PQresultStatus(res);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return std::nullopt;
        if (status == PGRES_PIPELINE_ABORTED)
            return StoreError("postgresql: an earlier statement of the batch failed", false);
        const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        bool transient = TransientState(state) || PQstatus(conn_) != CONNECTION_OK;
        std::string msg = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
        return StoreError("postgresql: " + msg, transient);
    }

    static SqlResult Convert(PGresult* res) {
        SqlResult result;
        int rows = PQntuples(res), cols = PQnfields(res);
        result.rows.reserve(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            std::vector<std::optional<std::string>> row;
            row.reserve(static_cast<size_t>(cols));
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
        return result;
    }

    void Track(const std::string& sql) {
        if (sql == "BEGIN") inTransaction_ = true;
        if (sql == "COMMIT" || sql == "ROLLBACK") inTransaction_ = false;
    }

    // Sends a pending BEGIN, the queued statements and `wanted` in one go (libpq's pipeline mode when there
    // are several) and answers the results of `wanted`; the first failure among them all is thrown.
    std::vector<SqlResult> Flush(const std::vector<SqlStatement>& wanted) {
        EnsureLink();
        static const SqlStatement begin{"BEGIN", {}};
        std::vector<const SqlStatement*> all;
        all.reserve(queue_.size() + wanted.size() + 1);
        if (pendingBegin_) all.push_back(&begin);
        for (const auto& q : queue_) all.push_back(&q);
        const size_t first = all.size();
        for (const auto& w : wanted) all.push_back(&w);
        std::vector<const std::string*> names(all.size());
        for (size_t i = 0; i < all.size(); ++i) names[i] = PreparedName(*all[i]);

        std::vector<SqlResult> out;
        out.reserve(wanted.size());
        std::optional<StoreError> error;
        auto take = [&](size_t i, PGresult* res) {
            auto failed = ErrorOf(res);
            if (failed && !error) error = std::move(failed);
            if (!failed) Track(all[i]->sql);
            if (i >= first) out.push_back(failed ? SqlResult{} : Convert(res));
            PQclear(res);
        };
        auto send = [&](size_t i) {
            const SqlStatement& s = *all[i];
            Params p(s.params);
            const int count = static_cast<int>(s.params.size());
            if (names[i])
                return PQsendQueryPrepared(conn_, names[i]->c_str(), count, p.values.data(), nullptr, nullptr,
                                           0) == 1;
            return PQsendQueryParams(conn_, Number(s.sql).c_str(), count, nullptr, p.values.data(), nullptr,
                                     nullptr, 0) == 1;
        };
        pendingBegin_ = false;
        std::vector<SqlStatement> sent = std::move(queue_);  // `all` points into it until the answers are in
        queue_.clear();
        if (all.size() == 1) {
            const SqlStatement& s = *all[0];
            Params p(s.params);
            const int count = static_cast<int>(s.params.size());
            PGresult* res = names[0] ? PQexecPrepared(conn_, names[0]->c_str(), count, p.values.data(),
                                                      nullptr, nullptr, 0)
                                     : PQexecParams(conn_, Number(s.sql).c_str(), count, nullptr,
                                                    p.values.data(), nullptr, nullptr, 0);
            take(0, res);
        } else {
            if (PQenterPipelineMode(conn_) != 1)
                throw StoreError("postgresql: cannot batch statements", true);
            bool ok = true;
            size_t n = 0;
            for (; ok && n < all.size(); ++n) ok = send(n);
            ok = ok && PQpipelineSync(conn_) == 1;
            if (!ok) {
                // The link failed while sending: nothing can be read back in order.
                PQexitPipelineMode(conn_);
                inTransaction_ = false;
                throw StoreError("postgresql: " + std::string(PQerrorMessage(conn_)), true);
            }
            for (size_t i = 0; i < all.size(); ++i) {
                PGresult* res = PQgetResult(conn_);
                if (!res) {
                    if (!error) error = StoreError("postgresql: " + std::string(PQerrorMessage(conn_)), true);
                    break;
                }
                take(i, res);
                while (PGresult* extra = PQgetResult(conn_)) PQclear(extra);  // up to this one's end
            }
            while (PGresult* res = PQgetResult(conn_)) {  // the sync's mark
                const bool synced = PQresultStatus(res) == PGRES_PIPELINE_SYNC;
                PQclear(res);
                if (synced) break;
            }
            PQexitPipelineMode(conn_);
        }
        if (error) throw *error;
        return out;
    }

    void Setup() {
        prepared_.clear();  // a new session knows none of them
        PQclear(PQexec(conn_, "SET client_min_messages TO warning"));
        if (schema_.empty()) return;
        // The schema name is chosen by our own caller (tests); quote it anyway.
        std::string quoted = "\"" + schema_ + "\"";
        for (const std::string& sql :
             {"CREATE SCHEMA IF NOT EXISTS " + quoted, "SET search_path TO " + quoted}) {
            PGresult* res = PQexec(conn_, sql.c_str());
            auto error = ErrorOf(res);
            PQclear(res);
            if (error) throw *error;
        }
    }

    PGconn* conn_ = nullptr;
    std::string schema_;
    std::unordered_map<std::string, std::string> prepared_;  // statement text -> its prepared name
    std::vector<SqlStatement> queue_;                        // sent with the next statement or the commit
    bool pendingBegin_ = false;
    bool inTransaction_ = false;
};

}  // namespace

std::unique_ptr<SqlConn> OpenPostgres(const std::string& url, const std::string& schema) {
    return std::make_unique<PgConn>(url, schema);
}

}  // namespace ringcraft::cloud
