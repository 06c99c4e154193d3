// The analytics batches and push registrations over HTTP: stored once per
// event however often a batch is sent, malformed lines skipped, devices
// named only by their hash; on SQLite, and on PostgreSQL when TD_PG_URL is
// set.
#include <gtest/gtest.h>

#include <string>

#include "Sanitize.h"
#include "ServerTestSupport.h"

namespace td::test {
namespace {

using server::FormFields;

// One text from a query, or "<none>".
std::string QueryText(const std::string& url, const std::string& sql) {
    std::string v = "<none>";
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        sqlite3_stmt* s = nullptr;
        // Each step runs only when the one before it succeeded. "sqlite:" is 7 characters long, so
        // substr(7) leaves the bare file path.
        if (sqlite3_open(url.substr(7).c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            v = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The column text belongs to the statement, so it is copied into v before this. The
        // statement goes before the connection, because sqlite3_close refuses to close while one
        // is still open; finalizing a null statement does nothing.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return v;
    }
    PGconn* pg = PQconnectdb(url.c_str());
    PGresult* r = PQexec(pg, sql.c_str());
    // Here exactly one row is demanded, while the SQLite branch takes the first of several. A
    // query must therefore select a single row to mean the same on both backends. The value lives
    // inside r and is copied before PQclear.
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) v = PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(pg);
    return v;
}

const std::string kKey = server::DeviceKey("device-of-ann");

// Builds one line of a batch. Nothing is escaped and params is pasted in as raw JSON, which lets a
// test pass in a bad id, a nested object or an array and still get a line shaped like the others.
std::string Event(const std::string& id, const std::string& name, const std::string& params = "{}") {
    return R"({"id":")" + id + R"(","name":")" + name + R"(","time":"2027-01-05T10:00:00","params":)" + params + "}";
}

FormFields Batch(const std::string& lines, const std::string& device = kKey) {
    return {{"table", "EventsZolt"}, {"device", device}, {"events", lines}};
}

// The parameter is the backend's name. Members are destroyed in reverse order: the server goes
// first, then the store it was given, then the database, and last the log.
class ServerEvents : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        log_ = std::make_unique<ThreadSafeLog>();
        db_ = std::make_unique<TestDatabase>(GetParam());
        // Skipping here also skips the test body, so no test runs with store_ and server_ still
        // null. A failed ASSERT further down has the same effect.
        if (!db_->Available()) GTEST_SKIP() << "TD_PG_URL is not set";
        std::string error;
        store_ = server::OpenStore(db_->Url(), QuietTestOptions().dbConnections, &error);
        ASSERT_TRUE(store_) << error;
        server_ = std::make_unique<RunningServer>(*store_, QuietTestOptions());
        ASSERT_GT(server_->Port(), 0);
    }
    // Counts stored events by asking the database itself, not the server under test. The argument
    // is a bare SQL condition without WHERE; left empty, it counts the whole table.
    long long Count(const std::string& where = "") {
        return QueryInt(db_->Url(), "SELECT count(*) FROM td_events" + (where.empty() ? "" : " WHERE " + where));
    }

    std::unique_ptr<ThreadSafeLog> log_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<server::ServerStore> store_;
    std::unique_ptr<RunningServer> server_;
};

TEST_P(ServerEvents, ABatchIsStoredOnceHoweverOftenItIsSent) {
    const std::string lines = Event("00000000000000a1", "login") + "\n" +
                              Event("00000000000000a2", "run_end", R"({"score":1200,"coins":37})") + "\n";
    // The number in the reply is how many events were newly stored, not how many were sent: 2 the
    // first time and 0 for the repeat.
    EXPECT_EQ(server_->Text("/api/events", Batch(lines)), "Done 2");
    // The reply was lost, say: the game sends the same batch again.
    EXPECT_EQ(server_->Text("/api/events", Batch(lines)), "Done 0");
    EXPECT_EQ(Count(), 2);
    // The parameters were sent with score before coins and are stored with coins first, so the
    // text is written anew from the parsed object and not copied from the request.
    EXPECT_EQ(QueryText(db_->Url(), "SELECT params FROM td_events WHERE event_id = '00000000000000a2'"),
              R"({"coins":37,"score":1200})");
    EXPECT_EQ(QueryText(db_->Url(), "SELECT device_key FROM td_events WHERE name = 'login'"), kKey);
    // Another device may use the same event id: it is another event.
    EXPECT_EQ(server_->Text("/api/events", Batch(lines, server::DeviceKey("device-of-ben"))), "Done 2");
    // Two events from each of two devices make 4 rows, so an event counts as a duplicate only when
    // both the device and the id match.
    EXPECT_EQ(Count(), 4);
}

TEST_P(ServerEvents, LinesThatAreNotTheGamesEventsAreSkipped) {
    struct Case {
        const char* why;
        std::string line;
    } cases[] = {
        {"not JSON", "{\"id\":"},
        {"no id", R"({"name":"login","time":"t","params":{}})"},
        {"id not hex", Event("zzzzzzzzzzzzzzzz", "login")},
        {"name with a space", Event("00000000000000b3", "log in")},
        {"nested parameter", Event("00000000000000b4", "run_end", R"({"who":{"name":"Ann"}})")},
        {"parameter text too long", Event("00000000000000b5", "run_end", "{\"t\":\"" + std::string(65, 'x') + "\"}")},
        {"params not an object", Event("00000000000000b6", "run_end", "[1,2]")},
    };
    // The good line comes first and the seven bad ones follow. The reply must still be "Done 1":
    // one malformed line costs neither the batch nor its neighbours.
    std::string lines = Event("00000000000000b0", "login") + "\n";
    for (const Case& c : cases) lines += c.line + "\n";
    EXPECT_EQ(server_->Text("/api/events", Batch(lines)), "Done 1");
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(log_->Contains("7 malformed lines skipped"));
}

// Unlike a malformed line, which is skipped alone, a fault in the form itself or in the batch size
// refuses the whole request with 400 and stores nothing.
TEST_P(ServerEvents, ABatchFromNoKnownDeviceOrTooLongIsRefused) {
    const std::string one = Event("00000000000000c1", "login");
    struct Case {
        const char* why;
        FormFields form;
        int status;
    } cases[] = {
        {"the raw device id instead of its hash", Batch(one, "device-of-ann"), 400},
        {"upper-case hex", Batch(one, std::string(64, 'A')), 400},
        {"no events field", {{"table", "EventsZolt"}, {"device", kKey}}, 400},
        {"another table", {{"table", "useKrandel"}, {"device", kKey}, {"events", one}}, 400},
    };
    for (const Case& c : cases) {
        auto r = server_->Post("/api/events", c.form);
        ASSERT_TRUE(r) << c.why;
        EXPECT_EQ(r->status, c.status) << c.why;
    }
    // 101 events in one batch: more than the game ever sends at once.
    std::string many;
    // The ids are 16 hex digits with leading zeros, from 0 up to 64 in hex for i = 100, plus the
    // terminator that makes 17. All are valid and distinct, so only their number can be at fault.
    for (int i = 0; i < 101; ++i) {
        char id[17];
        std::snprintf(id, sizeof id, "%016x", i);
        many += Event(id, "e") + "\n";
    }
    // The body limit is raised to 1 MiB so that the event count is what refuses the batch, not the
    // size of the body.
    server::ServerOptions big = QuietTestOptions();
    big.maxBody = 1 << 20;
    RunningServer roomy(*store_, big);
    auto r = roomy.Post("/api/events", Batch(many));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    // Not even the first 100 events of the long batch were kept.
    EXPECT_EQ(Count(), 0);
}

TEST_P(ServerEvents, APushRegistrationIsRecordedAndKeepsItsToken) {
    const FormFields form = {{"table", "PushZolt"}, {"device", kKey}};
    const std::string token = server_->Text("/api/push", form);
    ASSERT_EQ(token.size(), 32u) << token;
    // The server's clock moves on an hour between the two registrations. The repeat must update
    // last_at and leave first_at alone, which gives the difference of 3600 checked below.
    server_->Advance(3600);
    EXPECT_EQ(server_->Text("/api/push", form), token) << "the same device keeps its token";
    EXPECT_EQ(QueryInt(db_->Url(), "SELECT count(*) FROM td_push"), 1);
    EXPECT_EQ(QueryInt(db_->Url(), "SELECT last_at - first_at FROM td_push"), 3600);
    EXPECT_EQ(QueryText(db_->Url(), "SELECT token FROM td_push WHERE device_key = '" + kKey + "'"), token);
    // Sixty-four lower-case hex digits have the form of a device hash, so the server accepts a
    // device it has not met before and gives it a token of its own.
    const std::string other = server_->Text("/api/push", {{"table", "PushZolt"}, {"device", std::string(64, 'e')}});
    EXPECT_EQ(other.size(), 32u);
    EXPECT_NE(other, token);
    auto r = server_->Post("/api/push", {{"table", "PushZolt"}, {"device", "device-of-ann"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << "only the hash names a device";
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerEvents, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace td::test
