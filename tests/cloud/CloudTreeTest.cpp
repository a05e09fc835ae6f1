// The JSON tree over HTTP: reads, replacements, child updates, increments, access rules and refused input.
#include <set>

#include "CloudFixture.h"

namespace ringcraft::cloud::test {
namespace {

// Checks the JSON tree on every backend the suite is instantiated with, from the HTTP surface down
// to the stored rows. The first tests sign players up and send requests through the fixture, then
// read the store directly to show that refused calls changed nothing. The later ones work on Store
// and SqlConn themselves, covering how a part's text is cut into pieces, how queued writes fail
// together, how two saves exclude each other and how older tables are upgraded. Each test calls
// Start before it uses the service or its database.
class CloudTree : public CloudTest {};

// Key order is not part of the contract (PostgreSQL's JSONB sorts keys): compare as plain JSON.
nlohmann::json Plain(const Json& j) { return nlohmann::json::parse(j.dump()); }

TEST_P(CloudTree, WritesReadsAndUpdatesAPlayerNode) {
    Start();
    Player p = SignUp("tree@example.com");
    const std::string node = "/v1/db/users/" + p.uid;

    Reply absent = Call("GET", node, nullptr, p.token);
    ASSERT_EQ(absent.status, 200);
    // A missing node is an ordinary answer, status 200 with exists false, and not a 404.
    EXPECT_EQ(absent.body, (Json{{"exists", false}, {"value", nullptr}}));

    Json save = Json::parse(R"({"userEmail":"tree@example.com",
        "userData":{"cardData":{"cards":[1,2]},"packData":{"n":0.4},"playerData":{"cash":500}},
        "referral":{"referralCode":"RCab12","previousRedemCount":0,"currentRedemCount":0,"alreadyRedemed":false}})");
    ASSERT_EQ(Call("PUT", node, save, p.token).status, 200);
    Reply whole = Call("GET", node, nullptr, p.token);
    EXPECT_TRUE(whole.body["exists"]);
    // Only the expected value is edited here; the PUT above did send both counts. In a whole-node
    // save they are dropped without an error, whereas writing them by their own path is refused
    // with 403.
    save["referral"].erase("currentRedemCount");  // the service keeps those counts itself
    save["referral"].erase("previousRedemCount");
    EXPECT_EQ(Plain(whole.body["value"]), Plain(save));
    EXPECT_EQ(Call("GET", node + "/userData/packData/n", nullptr, p.token).body["value"], 0.4);
    // Array elements are addressed by a zero-based index, so cards/1 in [1,2] is 2.
    EXPECT_EQ(Call("GET", node + "/userData/cardData/cards/1", nullptr, p.token).body["value"], 2);
    EXPECT_FALSE(Call("GET", node + "/userData/nothing/here", nullptr, p.token).body["exists"]);

    // A child update replaces the named children only.
    Json update = Json::parse(R"({"playerData":{"cash":900},"packData":null})");
    // A null child in a PATCH deletes it: packData goes, playerData is replaced whole, and
    // cardData, which is not named, stays.
    ASSERT_EQ(Call("PATCH", node + "/userData", update, p.token).status, 200);
    Json data = Call("GET", node + "/userData", nullptr, p.token).body["value"];
    EXPECT_EQ(Plain(data), Plain(Json::parse(R"({"cardData":{"cards":[1,2]},"playerData":{"cash":900}})")));

    // Setting one value deep inside, and removing it again, which removes the emptied parents too.
    ASSERT_EQ(Call("PUT", node + "/referral/note", Json(3), p.token).status, 200);
    EXPECT_EQ(Call("GET", node + "/referral/note", nullptr, p.token).body["value"], 3);
    ASSERT_EQ(Call("PUT", node + "/extra/a/b", Json("x"), p.token).status, 200);
    // Storing null at b is a deletion. That empties a, then extra, and both vanish with it, while
    // the sibling userEmail must survive.
    ASSERT_EQ(CallRaw("PUT", node + "/extra/a/b", "null", p.token).status, 200);
    EXPECT_FALSE(Call("GET", node + "/extra", nullptr, p.token).body["exists"]);
    EXPECT_TRUE(Call("GET", node + "/userEmail", nullptr, p.token).body["exists"]);

    // A full save replaces everything, counts included.
    ASSERT_EQ(Call("PUT", node, Json{{"userEmail", "again"}}, p.token).status, 200);
    EXPECT_EQ(Plain(Call("GET", node, nullptr, p.token).body["value"]), Plain(Json{{"userEmail", "again"}}));
}

TEST_P(CloudTree, IncrementCountsEveryConcurrentCall) {
    Start();
    Player p = SignUp("count@example.com");
    const std::string counter = "/v1/db/users/" + p.uid + "/userData/playerData/wins";
    const std::string path = counter + ":increment";
    EXPECT_EQ(Call("POST", path, Json{{"by", 5}}, p.token).body["value"], 5);  // absent counts as 0

    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            // Each thread talks through its own client, so the calls really overlap instead of
            // queuing on one connection.
            Client c = NewClient();
            for (int i = 0; i < 25; ++i) {
                Reply r = c.Call("POST", path, Json{{"by", 1}}.dump(), p.token);
                if (r.status != 200) {
                    ++failures;
                    ADD_FAILURE() << r.status << " " << r.body.dump();
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    // The first call left 5, and 8 threads of 25 calls add 200, giving 205. A single lost update
    // would leave a lower figure.
    EXPECT_EQ(Call("GET", counter, nullptr, p.token).body["value"], 205);

    // Not a number, or no whole number to add: refused, value kept.
    Call("PUT", "/v1/db/users/" + p.uid + "/name", Json("text"), p.token);
    EXPECT_EQ(
        Call("POST", "/v1/db/users/" + p.uid + "/name:increment", Json{{"by", 1}}, p.token).body["error"],
        "not-a-number");
    EXPECT_EQ(Call("POST", path, Json{{"by", 1.5}}, p.token).body["error"], "invalid-argument");
    // The counter holds 205, so adding INT64_MAX would overflow a signed 64-bit value. The call is
    // refused rather than wrapped or clamped.
    EXPECT_EQ(Call("POST", path, Json{{"by", INT64_MAX}}, p.token).body["error"], "out-of-range");
    // The same path without the ":increment" suffix is no POST route, hence 404 instead of an
    // error code from the tree.
    EXPECT_EQ(Call("POST", counter, Json{{"by", 1}}, p.token).status, 404);
    EXPECT_EQ(Call("GET", counter, nullptr, p.token).body["value"], 205);
    EXPECT_EQ(Call("GET", "/v1/db/users/" + p.uid + "/name", nullptr, p.token).body["value"], "text");
}

TEST_P(CloudTree, AnotherPlayersNodeAndTheCodeListAreClosed) {
    Start();
    Player a = SignUp("a@example.com");
    Player b = SignUp("b@example.com");
    ASSERT_EQ(Call("PUT", "/v1/db/users/" + a.uid, Json{{"referral", {{"referralCode", "RCa001"}}}}, a.token)
                  .status,
              200);
    ASSERT_EQ(Call("POST", "/v1/referral-codes", Json{{"code", "RCa001"}}, a.token).status, 201);
    // Snapshot of a's node, compared after the loop to show that none of the refused writes got
    // through.
    const Json before = Stored("users/" + a.uid);

    const std::string other = "/v1/db/users/" + a.uid;
    struct Case {
        std::string method, path;
        Json body;
    };
    // All requests are sent as b. They cover a's node, b's own referral counts, the lists as a
    // whole, single referral codes and roots outside the known ones. The rows under b's own uid
    // matter most: owning a node does not give the right to write its counts by PUT, PATCH or
    // increment.
    const Case cases[] = {
        {"GET", other, nullptr},
        {"GET", other + "/referral/currentRedemCount", nullptr},
        {"PUT", other, Json{{"stolen", true}}},
        {"PUT", other + "/referral/currentRedemCount", Json(99)},
        {"PUT", "/v1/db/users/" + b.uid + "/referral/currentRedemCount", Json(1000000)},
        {"PATCH", "/v1/db/users/" + b.uid + "/referral", Json{{"currentRedemCount", 1000000}}},
        {"POST", "/v1/db/users/" + b.uid + "/referral/currentRedemCount:increment", Json{{"by", 1}}},
        {"PATCH", other + "/referral", Json{{"currentRedemCount", 99}}},
        {"POST", other + "/referral/currentRedemCount:increment", Json{{"by", 1}}},
        {"PUT", "/v1/db/users/" + b.uid + "/referral/previousRedemCount", Json(-1000000)},
        {"PATCH", "/v1/db/users/" + b.uid + "/referral", Json{{"previousRedemCount", -5}}},
        {"POST", "/v1/db/users/" + b.uid + "/referral/previousRedemCount:increment", Json{{"by", -1}}},
        {"GET", "/v1/db/users", nullptr},
        {"PUT", "/v1/db/users", Json{{a.uid, nullptr}}},
        {"GET", "/v1/db/ReferralCodes", nullptr},
        {"PATCH", "/v1/db/ReferralCodes", Json{{"RCb001", {{"uid", b.uid}}}}},
        {"PUT", "/v1/db/ReferralCodes/RCa001", Json{{"uid", b.uid}}},
        {"PUT", "/v1/db/ReferralCodes/RCb002", Json{{"uid", b.uid}}},
        {"GET", "/v1/db/elsewhere/x", nullptr},
        {"PUT", "/v1/db/elsewhere/x", Json(1)},
    };
    for (const auto& c : cases) {
        Reply r = Call(c.method, c.path, c.body, b.token);
        EXPECT_EQ(r.status, 403) << c.method << " " << c.path;
        EXPECT_EQ(r.body.value("error", ""), "permission-denied") << c.method << " " << c.path;
        // The same request without a token gets 401, so whether the caller is signed in is settled
        // before what he may touch.
        EXPECT_EQ(Call(c.method, c.path, c.body).status, 401) << "signed out: " << c.method << " " << c.path;
    }
    EXPECT_EQ(Stored("users/" + a.uid), before);
    // b never saved anything, so his node must still be absent; even a refused increment may not
    // create it.
    EXPECT_TRUE(Stored("users/" + b.uid).is_null());  // nor did b's own count move
    EXPECT_EQ(Plain(Stored("ReferralCodes/RCa001")), Plain(Json{{"uid", a.uid}}));
    EXPECT_TRUE(Stored("ReferralCodes/RCb002").is_null());
    // One code is readable by any signed-in player, who learns that it exists; its owner sees it as his own.
    Reply code = Call("GET", "/v1/db/ReferralCodes/RCa001", nullptr, b.token);
    EXPECT_EQ(code.status, 200);
    EXPECT_EQ(code.body, (Json{{"exists", true}, {"value", Json::object()}}));
    // Asking for the hidden field by its own path reports it as absent, so a deeper path tells no
    // more than the empty object above.
    EXPECT_EQ(Call("GET", "/v1/db/ReferralCodes/RCa001/uid", nullptr, b.token).body["exists"], false);
    EXPECT_EQ(Call("GET", "/v1/db/ReferralCodes/RCa001", nullptr, a.token).body["value"]["uid"], a.uid);
}

TEST_P(CloudTree, RefusesBadPathsAndBodies) {
    Start();
    Player p = SignUp("paths@example.com");
    const std::string node = "/v1/db/users/" + p.uid;
    ASSERT_EQ(Call("PUT", node, Json{{"keep", 1}}, p.token).status, 200);

    std::string deep = node;
    // The segments are "users", the uid and fifteen times "d"; the /v1/db prefix is not counted.
    for (int i = 0; i < 15; ++i) deep += "/d";  // 17 segments
    // Each entry breaks the path rules in its own way: dot segments, empty segments, control
    // characters, a dot or space in a key, a key that is too long, or too many segments. They are
    // sent with CallRaw and must fail the same way for reads and writes.
    const std::string paths[] = {
        node + "/..",
        node + "/../x",
        "/v1/db/users/../users/" + p.uid,
        node + "/.",
        node + "//keep",
        node + "/",
        node + "/%01",
        node + "/a%0Ab",
        node + "/a%00b",
        node + "/a.b",
        node + "/a%2Fb%2F..",
        node + "/" + std::string(129, 'k'),
        deep,
        "/v1/db/",
        node + "/sp ace",
    };
    for (const auto& path : paths) {
        Reply get = CallRaw("GET", path, "", p.token);
        EXPECT_EQ(get.status, 400) << path;
        EXPECT_EQ(get.body.value("error", ""), "invalid-path") << path;
        EXPECT_EQ(CallRaw("PUT", path, "7", p.token).status, 400) << path;
    }
    // The longest key allowed: 128 characters pass, though nothing is stored there, while the 129
    // in the list above are refused.
    EXPECT_EQ(Call("GET", node + "/" + std::string(128, 'k'), nullptr, p.token).status, 200);

    // 100 nested arrays are well-formed JSON, so the refusal must come from the depth limit and
    // carry its own code.
    std::string tooDeep(100, '[');
    tooDeep += std::string(100, ']');
    struct Case {
        std::string method, path, body;
        int status;
        const char* code;
    };
    const Case bodies[] = {
        {"PUT", node, R"({"a":)", 400, "malformed-json"},
        {"PUT", node, "", 400, "malformed-json"},
        {"PUT", node, "{\"a\":\"\xff\"}", 400, "malformed-json"},
        {"PUT", node, tooDeep, 400, "too-deep"},
        {"PUT", node, R"({"a":"x\u0000y"})", 400, "invalid-argument"},
        {"PATCH", node, "[1,2]", 400, "invalid-argument"},
        {"PATCH", node, R"({"bad key":1})", 400, "invalid-path"},
        {"PATCH", node, R"({"..":1})", 400, "invalid-path"},
        {"PUT", node, std::string(kMaxBodyBytes + 1, ' '), 413, "too-large"},
    };
    for (const auto& c : bodies) {
        Reply r = CallRaw(c.method, c.path, c.body, p.token);
        EXPECT_EQ(r.status, c.status) << c.body.substr(0, 40);
        EXPECT_EQ(r.body.value("error", ""), c.code) << c.body.substr(0, 40);
    }
    EXPECT_EQ(Plain(Stored("users/" + p.uid)), Plain(Json{{"keep", 1}}));
    // A body just under the cap passes the HTTP layer, and then meets the account's quota.
    std::string big = "\"" + std::string(kMaxBodyBytes - 100, 'z') + "\"";
    EXPECT_EQ(CallRaw("PUT", node + "/big", big, p.token).body.value("error", ""), "quota-exceeded");
    EXPECT_EQ(Plain(Stored("users/" + p.uid)), Plain(Json{{"keep", 1}}));
}

// A database an earlier version left opens with every player: nodes kept whole in `nodes`, and on PostgreSQL
// parts stored as JSONB, which become plain text kept uncompressed without losing a value.
// Counts the rows each write statement on a player's parts changed.
class CountingConn final : public SqlConn {
  public:
    // The counter belongs to the caller and must outlive this connection. It is atomic because
    // several connections of one store may add to it.
    CountingConn(std::unique_ptr<SqlConn> inner, std::atomic<int64_t>& rows)
        : inner_(std::move(inner)), rows_(rows) {}
    // Runs the statement first, then adds the changed rows if the SQL begins with INSERT, UPDATE
    // or DELETE and mentions "user_", which matches both user_parts and user_chunks. The test is
    // on the first characters in upper case, so a write that starts with a space or with WITH
    // would not be counted.
    SqlResult Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
        SqlResult r = inner_->Exec(sql, params);
        const bool write =
            sql.rfind("INSERT", 0) == 0 || sql.rfind("UPDATE", 0) == 0 || sql.rfind("DELETE", 0) == 0;
        if (write && sql.find("user_") != std::string::npos) rows_ += r.changed;
        return r;
    }
    void Begin(bool write) override { inner_->Begin(write); }
    void Commit() override { inner_->Commit(); }
    void Rollback() noexcept override { inner_->Rollback(); }
    SqlDialect Dialect() const override { return inner_->Dialect(); }

  private:
    std::unique_ptr<SqlConn> inner_;
    std::atomic<int64_t>& rows_;
};

TEST_P(CloudTree, ASaveWritesOnlyWhatChanged) {
    Start();
    std::atomic<int64_t> rows{0};
    const bool pg = GetParam() == "postgres";
    const std::string db = (Dir() / "cloud.db").string();
    // A second store on the service's own database, whose connections are all wrapped for
    // counting. It captures rows and db by reference, so both are declared before it.
    Store counted(
        [&]() -> std::unique_ptr<SqlConn> {
            return std::make_unique<CountingConn>(pg ? OpenPostgres(PostgresUrl(), Schema()) : OpenSqlite(db),
                                                  rows);
        },
        2);
    // A player state whose history grows by a night at a time, as the game's does.
    auto state = [](int nights) {
        Json s = Json::object();
        s["cash"] = 1000 + nights;
        s["history"] = Json::array();
        for (int n = 0; n < nights; ++n)
            s["history"].push_back(
                Json{{"night", n}, {"name", "Fight Night " + std::to_string(n)}, {"purse", 37 * n}});
        s["cards"] = std::string(4000, 'c');
        return s.dump();
    };
    auto write = [&](const std::optional<std::string>& text) {
        // Reset before each write, so the number returned belongs to this one transaction.
        rows = 0;
        counted.Write([&](StoreTx& tx) { tx.WritePart("p1", "userData", text); });
        return rows.load();
    };
    auto stored = [&] {
        std::optional<std::string> text;
        int64_t bytes = 0;
        // Text and byte count are read in one transaction, so they describe the same state.
        counted.Read([&](StoreTx& tx) {
            text = tx.ReadPart("p1", "userData");
            bytes = tx.TotalBytes("p1");
        });
        if (text) {
            EXPECT_EQ(bytes, static_cast<int64_t>(text->size()));  // the quota counts the whole text
        }
        return text;
    };
    const std::string first = state(2000);
    // Guards the row counts below: they say something about partial writes only if the text is
    // large enough to be cut into many pieces.
    ASSERT_GT(first.size(), 100000u);
    const int64_t firstRows = write(first);
    EXPECT_GT(firstRows, 30);  // in pieces of a few KB
    EXPECT_EQ(stored(), first);

    EXPECT_EQ(write(first), 0) << "the same text again changes nothing";
    // Three nights more and another cash figure: a few pieces at the start and the end, not the whole text.
    const std::string later = state(2003);
    const int64_t laterRows = write(later);
    // The lower bound shows that the change was written at all, the upper one that unchanged
    // pieces were left alone.
    EXPECT_GT(laterRows, 0);
    EXPECT_LE(laterRows, 10);
    EXPECT_EQ(stored(), later);
    // A history that lost its first nights: the rest of the text is still found and kept.
    Json trimmed = Json::parse(later);
    // Dropping five entries shifts everything after them. Pieces cut at fixed offsets would then
    // nearly all differ, so a count of at most 10 requires cuts that follow the content.
    trimmed["history"].erase(trimmed["history"].begin(), trimmed["history"].begin() + 5);
    EXPECT_LE(write(trimmed.dump()), 10);
    EXPECT_EQ(stored(), trimmed.dump());

    // Short again, then gone: no piece of it is left behind.
    auto pieces = [&] {
        // Opens a plain connection of its own, which sees only committed rows and adds nothing to
        // the counter.
        auto c = pg ? OpenPostgres(PostgresUrl(), Schema()) : OpenSqlite(db);
        return c->Exec("SELECT COUNT(*) FROM user_chunks WHERE uid = 'p1'").rows[0][0].value_or("");
    };
    write(R"({"cash":1})");
    EXPECT_EQ(stored(), R"({"cash":1})");
    // A short text is kept without pieces: the value still reads back although user_chunks has no
    // row for the player.
    EXPECT_EQ(pieces(), "0");
    // The long text is written again so that the removal on the next line has pieces to clear
    // away.
    write(later);
    // Writing nullopt deletes the part, which then reads back as nullopt and not as an empty text.
    write(std::nullopt);
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(pieces(), "0");
}

// A transaction's writes travel with its commit on PostgreSQL: one that fails there undoes the whole
// transaction, a read in between sees the writes before it, and the connection serves the next transaction.
TEST_P(CloudTree, AFailedQueuedWriteUndoesItsWholeTransaction) {
    Start();
    const bool pg = GetParam() == "postgres";
    auto conn = pg ? OpenPostgres(PostgresUrl(), Schema()) : OpenSqlite((Dir() / "cloud.db").string());
    conn->Exec("CREATE TABLE queued(k TEXT PRIMARY KEY)");
    // Used inside the transaction too, where it must return "1" right after the first Queue: a
    // read has to send the waiting writes ahead of itself.
    auto count = [&] { return conn->Exec("SELECT COUNT(*) FROM queued").rows[0][0].value_or(""); };
    // The whole block is wrapped because the duplicate key may surface at the Queue call or only
    // at Commit, depending on the backend.
    EXPECT_THROW(
        {
            conn->Begin(true);
            conn->Queue("INSERT INTO queued(k) VALUES(?)", {std::string("a")});
            EXPECT_EQ(count(), "1");
            conn->Queue("INSERT INTO queued(k) VALUES(?)", {std::string("b")});
            conn->Queue("INSERT INTO queued(k) VALUES(?)", {std::string("b")});  // the key is taken
            conn->Queue("INSERT INTO queued(k) VALUES(?)", {std::string("c")});
            conn->Commit();
        },
        StoreError);
    // Ends the failed transaction so that the connection can be used again. The count of 0 that
    // follows shows that even "a", which the read had already seen, is gone.
    conn->Rollback();
    EXPECT_EQ(count(), "0");
    conn->Begin(true);
    conn->Queue("INSERT INTO queued(k) VALUES(?)", {std::string("d")});
    conn->Commit();
    EXPECT_EQ(count(), "1");
}

// Two devices of one player saving whole nodes at once: the second save's look at what is stored waits for
// the first one's commit, so it removes the first one's pieces and no piece is missing or left over.
TEST_P(CloudTree, ASaveStartedDuringAnotherSeesItsPieces) {
    Start();
    Player p = SignUp("devices@example.com");
    // StartSave looks the session up by the hash of the token, so the hasher needs the same key as
    // the running service.
    const std::string hash = TokenHasher(config_.tokenKey).Hash(p.token);
    // Adds v to every purse, so two saves differ throughout their history: night 2 has purse 75
    // for v = 1 and 76 for v = 2. Pieces left by one save would thus show up beside those of the
    // other.
    auto save = [](int v) {
        Json history = Json::array();
        for (int n = 0; n < 600; ++n) history.push_back(Json{{"night", n}, {"purse", 37 * n + v}});
        return Json{{"cash", 1000 + v}, {"history", history}}.dump();
    };
    const std::string first = save(1), second = save(2);
    auto write = [&](const std::string& text, std::atomic<bool>* started, int holdMs) {
        store_->Write([&](StoreTx& tx) {
            auto start = tx.StartSave(hash, p.uid);
            ASSERT_TRUE(start.session);
            // Raised only after StartSave has returned, so the other writer begins while this
            // transaction is still open; the sleep keeps it open long enough to overlap.
            if (started) *started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            // Hands over what StartSave found stored, which is the basis for knowing which old
            // pieces to remove. This is only right if no other save commits between the two calls.
            tx.WriteParts(p.uid, {CutPart("userData", text)}, std::move(start.stored));
        });
    };
    // Stores a first version, so both competing saves have pieces to replace.
    write(save(0), nullptr, 0);
    std::atomic<bool> started{false};
    std::thread device1([&] { write(first, &started, 300); });
    while (!started) std::this_thread::yield();
    write(second, nullptr, 0);  // begins while the first holds its lock
    device1.join();
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(Stored("users/" + p.uid)["userData"].dump() == second) << "the later save is kept";
    auto c = GetParam() == "postgres" ? OpenPostgres(PostgresUrl(), Schema())
                                      : OpenSqlite((Dir() / "cloud.db").string());
    const std::string hashes =
        c->Exec("SELECT chunks FROM user_parts WHERE uid = ?", {p.uid}).rows.at(0)[0].value_or("");
    std::set<std::string> named;
    // The chunks column is a run of 32-character names without separators, so 64 characters name
    // two pieces, at 0 and 32. The set counts a piece that occurs twice in the text once, as the
    // table does.
    for (size_t i = 0; i + 32 <= hashes.size(); i += 32) named.insert(hashes.substr(i, 32));
    EXPECT_GT(named.size(), 5u);
    // A piece left over from the earlier save would make the row count larger than the number of
    // names, and a missing one would make it smaller.
    EXPECT_EQ(c->Exec("SELECT COUNT(*) FROM user_chunks WHERE uid = ?", {p.uid}).rows[0][0],
              std::to_string(named.size()));
}

TEST_P(CloudTree, ADatabaseInAnEarlierShapeOpensWithEveryPlayer) {
    const bool pg = GetParam() == "postgres";
    const std::string part = R"({"playerData":{"cash":7,"list":[1,2.5,"x"],"z":null,"a":{}}})";
    // Must be set before Start, so that the old tables already hold data when the service opens
    // the database.
    before_ = [&](SqlConn& c) {
        const std::string json = pg ? "JSONB" : "TEXT";
        c.Exec("CREATE TABLE nodes(node_key TEXT PRIMARY KEY, value " + json + ")");
        c.Exec("CREATE TABLE user_parts(uid TEXT NOT NULL, part TEXT NOT NULL, value " + json +
               " NOT NULL, bytes BIGINT NOT NULL, PRIMARY KEY(uid, part))");
        c.Exec("INSERT INTO nodes(node_key, value) VALUES('users/old1', ?)",
               {std::string(R"({"userEmail":"a@b.c","referral":{"currentRedemCount":2}})")});
        c.Exec("INSERT INTO nodes(node_key, value) VALUES('ReferralCodes/RCold1', ?)",
               {std::string(R"({"uid":"old1"})")});
        c.Exec("INSERT INTO user_parts(uid, part, value, bytes) VALUES('old2', 'userData', ?, ?)",
               {part, static_cast<int64_t>(part.size())});
    };
    Start();
    // The referral count is there after the upgrade, although a PUT through the service would have
    // dropped it: old nodes are carried over as they are.
    EXPECT_EQ(Plain(Stored("users/old1")),
              Plain(Json::parse(R"({"userEmail":"a@b.c","referral":{"currentRedemCount":2}})")));
    EXPECT_EQ(Plain(Stored("ReferralCodes/RCold1")), Plain(Json{{"uid", "old1"}}));
    EXPECT_EQ(Plain(Stored("users/old2")), Plain(Json{{"userData", Json::parse(part)}}));
    // The quota counts what is stored now.
    store_->Read(
        [&](StoreTx& tx) { EXPECT_EQ(tx.TotalBytes("old2"), tx.ReadPart("old2", "userData")->size()); });
    if (pg) {
        auto c = OpenPostgres(PostgresUrl(), Schema());
        // The regclass cast finds the table through the search path, so this connection needs the
        // test's schema.
        auto r = c->Exec(
            "SELECT format_type(atttypid, atttypmod), attstorage FROM pg_attribute WHERE attrelid = "
            "'user_parts'::regclass AND attname = 'value'");
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0], "text");
        // PostgreSQL's code for external storage: large values are moved out of line but not
        // compressed.
        EXPECT_EQ(r.rows[0][1], "e");
    }
    // And takes new writes as before, a second opening changing nothing.
    const std::string big = R"({"s":")" + std::string(300000, 'q') + R"("})";
    store_->Write([&](StoreTx& tx) { tx.WritePart("old2", "userData", big); });
    // Opens the already upgraded database a second time while the first store is still in use; the
    // long text must come back unchanged.
    auto again = pg ? Store::Open(PostgresUrl(), 2, Schema())
                    : Store::Open("sqlite:" + (Dir() / "cloud.db").string(), 2);
    again->Read([&](StoreTx& tx) { EXPECT_EQ(tx.ReadPart("old2", "userData"), big); });
}

// Runs each test once per entry of Backends(); the tests ask GetParam() where the backends need
// different handling.
INSTANTIATE_TEST_SUITE_P(Backends, CloudTree, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace ringcraft::cloud::test
