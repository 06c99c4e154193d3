// A real tarvelo-server on loopback for the tests: the same GameServer and
// store the program runs, on a free port, with SQLite in a scratch folder or
// PostgreSQL in a schema of its own (when TD_PG_URL names a database).
#pragma once

#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Form.h"
#include "GameServer.h"
#include "ServerStore.h"
#include "engine/core/Log.h"
#include "platform/TestSupport.h"

namespace td::test {

// The test program is the server's client as well as its host, and like the
// server's own main it takes a write to a closed connection as an error, not
// a SIGPIPE that ends the program: the server answers a post too large to
// read (413) and closes while the client, cpp-httplib writing with plain
// send(), may still be sending the body.
inline const bool kWritesToClosedSocketsFail = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

// 2026-03-02 12:00:00 UTC: a fixed day, so offers are the same on every run.
constexpr double kTestNow = 1772452800.0;

// Runs SQL straight on the database, as an operator would.
inline bool ExecSql(const std::string& url, const std::string& sql) {
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(url.substr(7).c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }
    PGconn* pg = PQconnectdb(url.c_str());
    bool ok = PQstatus(pg) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(pg, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
    }
    PQfinish(pg);
    return ok;
}

// One integer from a query ("SELECT count(*) ..."), or -1.
inline long long QueryInt(const std::string& url, const std::string& sql) {
    long long v = -1;
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_open(url.substr(7).c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            v = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return v;
    }
    PGconn* pg = PQconnectdb(url.c_str());
    if (PQstatus(pg) == CONNECTION_OK) {
        PGresult* r = PQexec(pg, sql.c_str());
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) v = std::atoll(PQgetvalue(r, 0, 0));
        PQclear(r);
    }
    PQfinish(pg);
    return v;
}

// A database of the test's own: a file in a scratch folder, or a fresh
// schema in the PostgreSQL database (tests run in parallel processes).
class TestDatabase {
public:
    explicit TestDatabase(const std::string& backend) {
        if (backend == "sqlite") {
            url_ = "sqlite:" + dir_.File("server.db");
            return;
        }
        const char* base = std::getenv("TD_PG_URL");
        if (!base || !*base) return;
        static std::atomic<int> counter{0};
        schema_ = "td_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        base_ = base;
        ExecSql(base_, "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_);
        url_ = base_ + (base_.find('?') == std::string::npos ? "?" : "&") + "options=-c%20search_path%3D" + schema_;
    }
    ~TestDatabase() {
        if (!schema_.empty()) ExecSql(base_, "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    }
    bool Available() const { return !url_.empty(); }
    const std::string& Url() const { return url_; }

private:
    TempDir dir_;
    std::string url_, base_, schema_;
};

// Collects log lines from every thread.
class ThreadSafeLog {
public:
    ThreadSafeLog() {
        SetLogSink([this](LogLevel, const char* category, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::string(category) + ": " + text);
        });
    }
    ~ThreadSafeLog() { ResetLogSink(); }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Contains(const std::string& part) {
        for (const std::string& l : Lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

inline server::ServerOptions QuietTestOptions() {
    server::ServerOptions o;
    o.host = "127.0.0.1";
    o.port = 0;
    o.threads = 8;
    o.dbConnections = 3;
    o.perAddress = {};
    o.perDevice = {};
    return o;
}

// The server on its own thread, answering on 127.0.0.1:Port().
class RunningServer {
public:
    RunningServer(server::ServerStore& store, server::ServerOptions options)
        : server_(std::make_unique<server::GameServer>(std::move(options), store)) {
        server_->SetClock([this] { return now_.load(); });
        port_ = server_->Bind();
        if (port_ > 0) thread_ = std::thread([this] { server_->Run(); });
        // Stop() only takes once the accept loop runs; wait for it.
        for (int i = 0; port_ > 0 && i < 10000 && !server_->IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RunningServer() {
        server_->Stop();
        if (thread_.joinable()) thread_.join();
    }
    int Port() const { return port_; }
    void SetNow(double t) { now_ = t; }
    void Advance(double seconds) { now_ = now_.load() + seconds; }

    // Waits as long as a reply may take on a busy machine: a post with a
    // recording is answered once a worker has replayed it, and the server
    // itself allows a replay 30 s; the library's default is 5 s.
    httplib::Result Post(const std::string& path, const server::FormFields& fields) {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(120, 0);
        c.set_write_timeout(120, 0);
        return c.Post(path.c_str(), server::EncodeForm(fields), "application/x-www-form-urlencoded");
    }
    // The reply text of a post that must succeed, or "<status N>" / "<no reply>".
    std::string Text(const std::string& path, const server::FormFields& fields) {
        auto r = Post(path, fields);
        if (!r) return "<no reply>";
        if (r->status != 200) return "<status " + std::to_string(r->status) + ">";
        return r->body;
    }

private:
    std::unique_ptr<server::GameServer> server_;
    std::atomic<double> now_{kTestNow};
    int port_ = -1;
    std::thread thread_;
};

}  // namespace td::test
