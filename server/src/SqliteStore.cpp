// The embedded backend: one SQLite file in WAL mode, a connection per request
// thread with its statements prepared once. Writers take turns inside the
// process (no busy-waiting on the file lock); readers never wait for them.
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ConnectionPool.h"
#include "ServerStore.h"
#include "engine/core/Log.h"

namespace td::server {

namespace {

// Runs on every start, so each statement has to be repeatable on a database that already has its
// tables; IF NOT EXISTS and IF EXISTS see to that. For the same reason a column added to one of
// these texts would not reach a table that already exists. The WITHOUT ROWID tables are stored in
// the order of their primary key, so finding a device's row takes no separate index.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS td_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS td_scores (
  device_key TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  avatar TEXT NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL,
  score_at INTEGER NOT NULL,
  wins INTEGER NOT NULL DEFAULT 0,
  losses INTEGER NOT NULL DEFAULT 0,
  fails INTEGER NOT NULL DEFAULT 0,
  updated_at INTEGER NOT NULL) WITHOUT ROWID;
DROP INDEX IF EXISTS td_scores_world;
DROP INDEX IF EXISTS td_scores_country;
DROP INDEX IF EXISTS td_scores_duel;
CREATE TABLE IF NOT EXISTS td_missions (
  id INTEGER PRIMARY KEY,
  item_kind INTEGER NOT NULL,
  item_count INTEGER NOT NULL,
  reward_kind INTEGER NOT NULL,
  reward_amount INTEGER NOT NULL,
  enabled INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS td_challenges (
  id INTEGER PRIMARY KEY,
  word TEXT NOT NULL,
  reward_kind INTEGER NOT NULL,
  reward_min INTEGER NOT NULL,
  reward_max INTEGER NOT NULL,
  enabled INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS td_config (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS td_ads (
  id INTEGER PRIMARY KEY,
  format TEXT NOT NULL,
  seconds INTEGER NOT NULL DEFAULT 5,
  title TEXT NOT NULL,
  link TEXT NOT NULL DEFAULT '',
  picture BLOB,
  enabled INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS td_verified (
  device_key TEXT PRIMARY KEY,
  score INTEGER NOT NULL,
  verified_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS td_events (
  device_key TEXT NOT NULL,
  event_id TEXT NOT NULL,
  name TEXT NOT NULL,
  at TEXT NOT NULL,
  params TEXT NOT NULL,
  received INTEGER NOT NULL,
  PRIMARY KEY (device_key, event_id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS td_push (
  device_key TEXT PRIMARY KEY,
  token TEXT NOT NULL,
  first_at INTEGER NOT NULL,
  last_at INTEGER NOT NULL);
)sql";

// The stored score only ever goes up; the rest follows the latest post.
// Every right-hand "td_scores.x" is the row's value before this update.
const char* kUpsert = R"sql(
INSERT INTO td_scores (device_key, name, avatar, country, score, score_at, wins, losses, fails, updated_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?6)
ON CONFLICT (device_key) DO UPDATE SET
  name = excluded.name,
  avatar = excluded.avatar,
  country = excluded.country,
  score_at = CASE WHEN excluded.score > td_scores.score THEN excluded.score_at ELSE td_scores.score_at END,
  score = MAX(td_scores.score, excluded.score),
  wins = td_scores.wins + excluded.wins,
  losses = td_scores.losses + excluded.losses,
  fails = td_scores.fails + excluded.fails,
  updated_at = excluded.updated_at
RETURNING device_key, name, avatar, country, score, score_at, wins
)sql";

#define TD_ROW_COLUMNS "SELECT device_key, name, avatar, country, score, score_at, wins FROM td_scores "
// RowAt reads these columns by position; the RETURNING list of kUpsert and the SELECT in
// VerifiedBoard keep the same order and must change with it. The sort goes down to the device key,
// which is unique, so ties come out the same way each time. kSchema leaves no index on score or
// wins, so SQLite sorts to find the top rows.
const char* kWorld = TD_ROW_COLUMNS "ORDER BY score DESC, score_at, device_key LIMIT ?1";
// The country is ?1 and the limit ?2 here, while VerifiedBoard numbers them the other way round.
// Each method's binds match its own text.
const char* kCountry = TD_ROW_COLUMNS "WHERE country = ?1 ORDER BY score DESC, score_at, device_key LIMIT ?2";
const char* kDuel = TD_ROW_COLUMNS "ORDER BY wins DESC, score DESC, score_at, device_key LIMIT ?1";
#undef TD_ROW_COLUMNS
// Disabled rows are filtered out here, so an operator can withdraw a mission without deleting it.
// The limit bounds what one read brings into memory.
const char* kMissions =
    "SELECT id, item_kind, item_count, reward_kind, reward_amount FROM td_missions WHERE enabled <> 0 ORDER BY id "
    "LIMIT 10000";
const char* kChallenges =
    "SELECT id, word, reward_kind, reward_min, reward_max FROM td_challenges WHERE enabled <> 0 ORDER BY id LIMIT "
    "10000";
const char* kConfig = "SELECT key, value FROM td_config ORDER BY key LIMIT 1000";

// One database handle with its prepared statements, for one thread at a time: it is opened with
// SQLITE_OPEN_NOMUTEX, so SQLite does no locking around it. The readers' ones are borrowed from
// the pool, the writer's is used under writeMutex_.
struct Conn {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* world = nullptr;
    sqlite3_stmt* country = nullptr;
    sqlite3_stmt* duel = nullptr;
    sqlite3_stmt* missions = nullptr;
    sqlite3_stmt* challenges = nullptr;
    sqlite3_stmt* config = nullptr;
    // Statements go first, since sqlite3_close refuses a handle that still has some. A Conn given
    // up halfway through Open can be destroyed as well, because finalizing or closing a null
    // pointer does nothing.
    ~Conn() {
        for (sqlite3_stmt* s : {upsert, world, country, duel, missions, challenges, config}) sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

// Operator-typed numbers outside int read as -1, which no check accepts.
int ColumnInt(sqlite3_stmt* s, int i) {
    // SQLite keeps a value that doesn't fit the column's declared type, so an operator's "ten" can
    // sit in an INTEGER column. Read as a number it would pass for 0; here it gives -1, as do NULL
    // and 3000000000, which is above INT_MAX.
    if (sqlite3_column_type(s, i) != SQLITE_INTEGER) return -1;
    sqlite3_int64 v = sqlite3_column_int64(s, i);
    return v < INT_MIN || v > INT_MAX ? -1 : static_cast<int>(v);
}

std::string ColumnText(sqlite3_stmt* s, int i) {
    // This call has to come before sqlite3_column_bytes: it settles the value as UTF-8, and the
    // byte count then belongs to that form. Taking the count keeps text with a zero byte in it
    // whole. NULL reads as "".
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i))) : "";
}

// Copies the current row out, since SQLite's own pointers end with the next step or reset. Call it
// only right after a step that returned SQLITE_ROW.
ScoreRow RowAt(sqlite3_stmt* s) {
    return {ColumnText(s, 0),           ColumnText(s, 1),           ColumnText(s, 2),          ColumnText(s, 3),
            sqlite3_column_int64(s, 4), sqlite3_column_int64(s, 5), sqlite3_column_int64(s, 6)};
}

// Keeps three kinds of connection to one file: writer_, which makes all changes to rows and is
// used under writeMutex_; those in the pool, which serve the reads; and checkpointDb_, which the
// checkpoint thread uses once Open has set it up. In WAL mode a reader sees the last committed
// state while a write goes on. Where both mutexes are held, writeMutex_ comes first; taking them
// the other way round anywhere could deadlock.
class SqliteStore final : public ServerStore {
public:
    explicit SqliteStore(std::string path) : path_(std::move(path)) {}

    // Has to succeed before any other method is used, because it fills writer_ and the pool. With
    // connections = 8 the loop opens nine, the first of which becomes the writer, and a tenth
    // handle follows for the checkpoints.
    bool Open(int connections, std::string* error) {
        // One more than asked for: the writer's own.
        for (int i = 0; i <= connections; ++i) {
            auto c = std::make_unique<Conn>();
            // SQLite usually hands back a handle even when opening fails, so that the message can
            // be read from it. c owns it either way and closes it on the early return; it is null
            // only when memory ran out.
            if (sqlite3_open_v2(path_.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK) {
                *error = "cannot open " + path_ + ": " + (c->db ? sqlite3_errmsg(c->db) : "out of memory");
                return false;
            }
            sqlite3_busy_timeout(c->db, 5000);  // other processes on the same file
            // In WAL mode with synchronous=NORMAL a commit adds to the log without waiting for a
            // sync, which is left to the checkpoints. A negative cache_size counts KiB, so each
            // connection may hold about 8 MB of pages.
            if (!Exec(c->db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-8000;", error))
                return false;
            // The first connection makes the tables before anything is prepared, since a statement
            // can't be prepared against a missing table.
            if (i == 0 && !CreateSchema(c->db, error)) return false;
            // The writer keeps the table's pages at hand.
            if (i == 0 && !Exec(c->db, "PRAGMA cache_size=-65536", error)) return false;
            // The writer never checkpoints: a checkpoint's syncs would hold
            // up every post of the batch. The checkpoint thread does it.
            if (i == 0 && !Exec(c->db, "PRAGMA wal_autocheckpoint=0", error)) return false;
            if (!Prepare(*c, error)) return false;
            if (i == 0)
                writer_ = std::move(c);
            else
                pool_.Add(std::move(c));
        }
        // SQLITE_OPEN_CREATE is left out because the loop above has already made the file.
        if (sqlite3_open_v2(path_.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            *error = "cannot open " + path_ + " for checkpoints";
            return false;
        }
        sqlite3_busy_timeout(checkpointDb_, 100);
        // A connection checkpoints only once it has seen the file in WAL mode.
        if (!Exec(checkpointDb_, "PRAGMA journal_mode=WAL", error)) return false;
        // Started last, so no failing path of Open leaves the thread running, and everything it
        // uses is ready.
        checkpointer_ = std::thread([this] { Checkpoints(); });
        return true;
    }

    // The thread is joined before its handle is closed and before the members it uses are
    // destroyed. If posts were counted since the last checkpoint, a waiting thread still does one
    // round before it sees stopping_ in its loop condition. When Open failed before starting the
    // thread, joinable() is false.
    ~SqliteStore() override {
        {
            std::lock_guard lock(checkpointMutex_);
            stopping_ = true;
        }
        checkpointWake_.notify_all();
        if (checkpointer_.joinable()) checkpointer_.join();
        sqlite3_close(checkpointDb_);
    }

    // Every write goes through one connection: its page cache stays warm,
    // where a write on a reader's connection would make it reload the pages
    // another connection changed. A batch is one transaction, so its posts
    // share one commit and the pages they have in common are written once.
    bool PostScores(const std::vector<ScorePost>& posts, std::vector<ScoreRow>* stored) override {
        std::lock_guard lock(writeMutex_);
        Conn* c = writer_.get();
        // IMMEDIATE takes the file's write lock at once, so any wait for another process happens
        // here and not in the middle of the batch.
        if (sqlite3_exec(c->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            TD_LOG_ERROR("store", "score write failed: %s", sqlite3_errmsg(c->db));
            return false;
        }
        // What is already in stored belongs to the caller. On a failure it is cut back to this
        // length, so it never keeps rows that were rolled back.
        size_t first = stored ? stored->size() : 0;
        for (const ScorePost& p : posts) {
            sqlite3_stmt* s = c->upsert;
            sqlite3_reset(s);
            // The post outlives the statement's step: no copies.
            sqlite3_bind_text(s, 1, p.deviceKey.data(), static_cast<int>(p.deviceKey.size()), SQLITE_STATIC);
            sqlite3_bind_text(s, 2, p.name.data(), static_cast<int>(p.name.size()), SQLITE_STATIC);
            sqlite3_bind_text(s, 3, p.avatar.data(), static_cast<int>(p.avatar.size()), SQLITE_STATIC);
            sqlite3_bind_text(s, 4, p.country.data(), static_cast<int>(p.country.size()), SQLITE_STATIC);
            sqlite3_bind_int64(s, 5, p.score);
            // ?6 fills both score_at and updated_at. On a conflict score_at changes only for a
            // strictly higher score, so a player who posts the same best again keeps their place
            // among equals.
            sqlite3_bind_int64(s, 6, p.now);
            sqlite3_bind_int64(s, 7, p.wins);
            sqlite3_bind_int64(s, 8, p.losses);
            sqlite3_bind_int64(s, 9, p.fails);
            int rc = sqlite3_step(s);
            // The upsert yields its row first and finishes on the next step. Two posts of one
            // device give two rows, in order: for a new device with 500 and then 300, both rows
            // show 500, and the second has the later name and the summed wins.
            if (rc == SQLITE_ROW) {
                if (stored) stored->push_back(RowAt(s));
                rc = sqlite3_step(s);
            }
            sqlite3_reset(s);
            // One post that can't be stored fails the whole batch: the ROLLBACK takes back the
            // posts before it too.
            if (rc != SQLITE_DONE) {
                TD_LOG_ERROR("store", "score write failed: %s", sqlite3_errmsg(c->db));
                sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
                if (stored) stored->resize(first);
                return false;
            }
        }
        sqlite3_clear_bindings(c->upsert);  // nothing left pointing into the posts
        // A COMMIT that fails can leave the transaction open, and the next BEGIN on this
        // connection would then be refused. The ROLLBACK ends it.
        if (sqlite3_exec(c->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            TD_LOG_ERROR("store", "score commit failed: %s", sqlite3_errmsg(c->db));
            sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (stored) stored->resize(first);
            return false;
        }
        bool due;
        {
            std::lock_guard wake(checkpointMutex_);
            // Counts posts, not pages. From zero, batches of 150 reach the mark of 2000 with the
            // fourteenth (2100), which wakes the thread early; below the mark it finds the count
            // on its timed wake.
            writtenSinceCheckpoint_ += posts.size();
            due = writtenSinceCheckpoint_ >= kCheckpointPosts;
        }
        if (due) checkpointWake_.notify_one();
        return true;
    }

    // There is no BEGIN, so the one statement commits by itself. After a proof of 900, one of 700
    // leaves the score at 900 but still moves verified_at. Nothing is compared with td_scores
    // here; VerifiedBoard does that when it reads.
    bool MarkVerified(const std::string& deviceKey, int64_t score, int64_t now) override {
        std::lock_guard lock(writeMutex_);
        sqlite3* db = writer_->db;
        sqlite3_stmt* s = nullptr;
        const char* sql =
            "INSERT INTO td_verified (device_key, score, verified_at) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (device_key) DO UPDATE SET score = max(td_verified.score, excluded.score), "
            "verified_at = excluded.verified_at";
        bool ok = sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(s, 1, deviceKey.data(), static_cast<int>(deviceKey.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 2, score);
            sqlite3_bind_int64(s, 3, now);
            ok = sqlite3_step(s) == SQLITE_DONE;
        }
        if (!ok) TD_LOG_ERROR("store", "verified score write failed: %s", sqlite3_errmsg(db));
        sqlite3_finalize(s);
        return ok;
    }

    std::optional<int64_t> VerifiedScore(const std::string& deviceKey) override {
        auto c = pool_.Borrow();
        sqlite3_stmt* s = nullptr;
        std::optional<int64_t> out;
        if (sqlite3_prepare_v2(c->db, "SELECT score FROM td_verified WHERE device_key = ?1", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(s, 1, deviceKey.data(), static_cast<int>(deviceKey.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
        }
        // A failed prepare leaves s null, which finalize accepts, so both paths can end here.
        sqlite3_finalize(s);
        return out;
    }

    std::optional<std::vector<ScoreRow>> Board(BoardKind kind, const std::string& country, int limit) override {
        auto c = pool_.Borrow();
        // The country argument matters to the Country board alone. The statement belongs to the
        // connection and is used again by whoever borrows it next.
        sqlite3_stmt* s = kind == BoardKind::Country ? c->country : kind == BoardKind::World ? c->world : c->duel;
        sqlite3_reset(s);
        if (kind == BoardKind::Country) {
            // The statement outlives this call and its argument, so SQLite is told to make its own
            // copy.
            sqlite3_bind_text(s, 1, country.data(), static_cast<int>(country.size()), SQLITE_TRANSIENT);
            // SQLite takes a negative LIMIT as no limit at all; 0 gives an empty board.
            sqlite3_bind_int(s, 2, limit);
        } else {
            sqlite3_bind_int(s, 1, limit);
        }
        std::vector<ScoreRow> rows;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) rows.push_back(RowAt(s));
        // Ends the read on success and failure alike. A statement left in the middle would keep
        // its snapshot open on a connection that lives on in the pool, and an old snapshot stops
        // the log from being started over.
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            TD_LOG_ERROR("store", "board read failed: %s", sqlite3_errmsg(c->db));
            return std::nullopt;
        }
        return rows;
    }

    // The join keeps only devices whose best proof reaches their stored score. A device with 900
    // stored and 900 proved is listed; when it posts 1200 it leaves this board until a proof of at
    // least 1200 arrives.
    std::optional<std::vector<ScoreRow>> VerifiedBoard(BoardKind kind, const std::string& country, int limit) override {
        std::string sql =
            "SELECT s.device_key, s.name, s.avatar, s.country, s.score, s.score_at, s.wins FROM td_scores s "
            "JOIN td_verified v ON v.device_key = s.device_key AND v.score >= s.score ";
        // ?1 is the limit in every variant and ?2 the country, so the numbers hold with or without
        // this clause. The text is put together from fixed pieces only; the caller's values are
        // bound.
        if (kind == BoardKind::Country) sql += "WHERE s.country = ?2 ";
        sql += kind == BoardKind::Multiplayer ? "ORDER BY s.wins DESC, s.score DESC, s.score_at, s.device_key LIMIT ?1"
                                              : "ORDER BY s.score DESC, s.score_at, s.device_key LIMIT ?1";
        auto c = pool_.Borrow();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(c->db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            TD_LOG_ERROR("store", "proved board read failed: %s", sqlite3_errmsg(c->db));
            sqlite3_finalize(s);
            return std::nullopt;
        }
        sqlite3_bind_int(s, 1, limit);
        if (kind == BoardKind::Country)
            sqlite3_bind_text(s, 2, country.data(), static_cast<int>(country.size()), SQLITE_TRANSIENT);
        std::vector<ScoreRow> rows;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) rows.push_back(RowAt(s));
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) {
            TD_LOG_ERROR("store", "proved board read failed: %s", sqlite3_errmsg(c->db));
            return std::nullopt;
        }
        return rows;
    }

    std::optional<std::vector<MissionRow>> Missions() override {
        auto c = pool_.Borrow();
        // Takes no parameters and is reset after every read, so it can be stepped straight away.
        // Numbers ColumnInt can't use arrive as -1 and are left for the caller to judge.
        sqlite3_stmt* s = c->missions;
        std::vector<MissionRow> rows;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            rows.push_back(
                {sqlite3_column_int64(s, 0), ColumnInt(s, 1), ColumnInt(s, 2), ColumnInt(s, 3), ColumnInt(s, 4)});
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return ReadFailed(c->db);
        return rows;
    }

    std::optional<std::vector<ChallengeRow>> Challenges() override {
        auto c = pool_.Borrow();
        sqlite3_stmt* s = c->challenges;
        std::vector<ChallengeRow> rows;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            rows.push_back(
                {sqlite3_column_int64(s, 0), ColumnText(s, 1), ColumnInt(s, 2), ColumnInt(s, 3), ColumnInt(s, 4)});
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return ReadFailed(c->db);
        return rows;
    }

    std::optional<ConfigEntries> Config() override {
        auto c = pool_.Borrow();
        sqlite3_stmt* s = c->config;
        ConfigEntries rows;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) rows.emplace_back(ColumnText(s, 0), ColumnText(s, 1));
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return ReadFailed(c->db);
        return rows;
    }

    // Rarely asked for: prepared on each call.
    std::optional<std::vector<AdRow>> Ads(const std::string& format) override {
        auto c = pool_.Borrow();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(c->db,
                               "SELECT id, seconds, title, link FROM td_ads WHERE enabled <> 0 AND format = ? "
                               "ORDER BY id LIMIT 100",
                               -1, &s, nullptr) != SQLITE_OK)
            return ReadFailed(c->db);
        sqlite3_bind_text(s, 1, format.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<AdRow> rows;
        int rc;
        // The format is the one asked for, so it isn't selected again, and columns 1 to 3 are
        // seconds, title and link.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(s, 0), format, ColumnInt(s, 1), ColumnText(s, 2), ColumnText(s, 3)});
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return ReadFailed(c->db);
        return rows;
    }

    std::optional<std::string> AdPicture(int64_t id) override {
        auto c = pool_.Borrow();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(c->db, "SELECT picture FROM td_ads WHERE enabled <> 0 AND id = ?", -1, &s, nullptr) !=
            SQLITE_OK)
            return ReadFailed(c->db);
        sqlite3_bind_int64(s, 1, id);
        std::optional<std::string> out;
        // An unknown or disabled id gives no row and leaves out without a value. A row whose
        // picture is NULL or has no bytes gives "", since sqlite3_column_blob returns null for
        // both.
        if (sqlite3_step(s) == SQLITE_ROW) {
            const void* b = sqlite3_column_blob(s, 0);
            out = b ? std::string(static_cast<const char*>(b), static_cast<size_t>(sqlite3_column_bytes(s, 0))) : "";
        }
        sqlite3_finalize(s);
        return out;
    }

    // Shares the writer's connection and lock with PostScores, so events and score posts take
    // turns. An empty list is an empty transaction and returns 0.
    std::optional<int> StoreEvents(const std::vector<EventRow>& events) override {
        std::lock_guard lock(writeMutex_);
        sqlite3* db = writer_->db;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db,
                               "INSERT OR IGNORE INTO td_events (device_key, event_id, name, at, params, received) "
                               "VALUES (?, ?, ?, ?, ?, ?)",
                               -1, &s, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            TD_LOG_ERROR("store", "event write failed: %s", sqlite3_errmsg(db));
            return std::nullopt;
        }
        int added = 0;
        for (const EventRow& e : events) {
            sqlite3_reset(s);
            // The order has to follow the column list above: these are parameters 1 to 5, and
            // received is the sixth.
            const std::string* texts[] = {&e.deviceKey, &e.eventId, &e.name, &e.at, &e.params};
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_text(s, i + 1, texts[i]->data(), static_cast<int>(texts[i]->size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 6, e.received);
            // A duplicate that is passed over also ends in SQLITE_DONE. Anything else is a failure
            // and takes back the events before it.
            if (sqlite3_step(s) != SQLITE_DONE) {
                TD_LOG_ERROR("store", "event write failed: %s", sqlite3_errmsg(db));
                sqlite3_finalize(s);
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return std::nullopt;
            }
            // One for a new row, 0 for one that OR IGNORE passed over: three events of which one
            // is already stored give 2. The same id twice in one call counts once.
            added += sqlite3_changes(db);
        }
        sqlite3_finalize(s);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            TD_LOG_ERROR("store", "event commit failed: %s", sqlite3_errmsg(db));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return std::nullopt;
        }
        // Events count like posts but don't wake the checkpoint thread; it finds them the next
        // time it wakes.
        std::lock_guard wake(checkpointMutex_);
        writtenSinceCheckpoint_ += events.size();
        return added;
    }

    // On a conflict only last_at is set, so RETURNING gives the token from the first registration
    // and a different one passed later is dropped. The caller has to go on with the returned
    // token, not with its own.
    std::optional<std::string> RegisterPush(const std::string& deviceKey, const std::string& token,
                                            int64_t now) override {
        std::lock_guard lock(writeMutex_);
        sqlite3* db = writer_->db;
        sqlite3_stmt* s = nullptr;
        std::optional<std::string> kept;
        if (sqlite3_prepare_v2(db,
                               "INSERT INTO td_push (device_key, token, first_at, last_at) VALUES (?1, ?2, ?3, ?3) "
                               "ON CONFLICT (device_key) DO UPDATE SET last_at = excluded.last_at RETURNING token",
                               -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, deviceKey.data(), static_cast<int>(deviceKey.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 3, now);
            if (sqlite3_step(s) == SQLITE_ROW) kept = ColumnText(s, 0);
            // Without a BEGIN the change is committed only when the statement has run to its end.
            // If this step fails, the token is not handed out.
            if (kept && sqlite3_step(s) != SQLITE_DONE) kept.reset();
        }
        if (!kept) TD_LOG_ERROR("store", "push registration failed: %s", sqlite3_errmsg(db));
        sqlite3_finalize(s);
        if (kept) {
            std::lock_guard wake(checkpointMutex_);
            ++writtenSinceCheckpoint_;
        }
        return kept;
    }

    std::string Describe() const override { return "sqlite:" + path_; }

private:
    // Posts between checkpoints, and the longest wait for one.
    static constexpr size_t kCheckpointPosts = 2000;
    static constexpr auto kCheckpointEvery = std::chrono::seconds(1);
    // Checkpoints beside the writer before the one that holds it, and the
    // pages written meanwhile that are few enough to copy holding it.
    static constexpr int kFreePasses = 6;
    static constexpr int kHeldPages = 256;
    // The length of the log (in pages) from which it is started over.
    static constexpr int kRestartPages = 65536;

    // Copies the write-ahead log back into the database file beside the
    // writer: checkpoints that never wait for the writer nor make it wait,
    // each copying what the one before left (the posts committed while it
    // ran), until what is left is a few pages; those are copied with the
    // writer held, and after it the writer starts the log over from its
    // beginning. Without that last one, a log that is always being written
    // to would grow for ever, and every read with it.
    void Checkpoints() {
        // Held while waiting and while the counters are read, but released during the copying, so
        // a writer adding to the count never waits for a checkpoint.
        std::unique_lock lock(checkpointMutex_);
        while (!stopping_) {
            checkpointWake_.wait_for(lock, kCheckpointEvery,
                                     [&] { return stopping_ || writtenSinceCheckpoint_ >= kCheckpointPosts; });
            // A second in which nothing was counted ends here, and the loop condition then looks
            // at stopping_.
            if (writtenSinceCheckpoint_ == 0) continue;
            // Cleared before the copying starts, so that posts committed meanwhile count towards
            // the next round.
            writtenSinceCheckpoint_ = 0;
            lock.unlock();
            // logged is the whole length of the log in pages, so its growth between two passes is
            // what came in meanwhile. With 3000, 5000 and 5200 pages the second pass finds 2000
            // new ones and goes on, and the third finds 200, within kHeldPages, and stops. Under
            // steady heavy writing the loop ends after kFreePasses.
            int logged = 0, copied = 0, before = -1;
            for (int pass = 0; pass < kFreePasses; ++pass) {
                if (sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) !=
                    SQLITE_OK)
                    break;
                // This pass copied what the last one found; what came since is
                // the next pass's.
                if (before >= 0 && logged - before <= kHeldPages) break;
                before = logged;
            }
            // Holding the writer costs the checkpoint's two syncs of the
            // files, which every post meanwhile waits for: only once the
            // log is long.
            if (logged >= kRestartPages) {
                // The writer waits here for its turn rather than polling
                // the file lock, which it would win every time.
                std::lock_guard writer(writeMutex_);
                // PASSIVE is enough because writeMutex_ keeps this store's writer out. Once the
                // whole log is copied and no reader needs it, SQLite's next write begins at its
                // start again. A reader on an old snapshot can put that off; the log then stays
                // long and a later round tries again. The writer is let go at the end of this
                // block, before checkpointMutex_ is taken.
                sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
            }
            lock.lock();
        }
    }

    // Returns nullopt_t and not a particular optional, so one helper serves methods with different
    // row types.
    static std::nullopt_t ReadFailed(sqlite3* db) {
        TD_LOG_ERROR("store", "table read failed: %s", sqlite3_errmsg(db));
        return std::nullopt;
    }

    // Switching to WAL and the first transaction can meet another process
    // (or store) opening the same file at that moment; SQLite's busy handler
    // does not cover every such case, so they are retried here for a while.
    static bool Exec(sqlite3* db, const char* sql, std::string* error) {
        char* msg = nullptr;
        int rc;
        // The pauses add up to about five seconds, on top of what the busy handler waits. A retry
        // runs the whole string again from its first statement, so any SQL passed here must bear
        // being repeated.
        for (int attempt = 0; attempt < 500; ++attempt) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
            sqlite3_free(msg);
            msg = nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // After a last attempt that was still busy, msg has been freed and set to null, which is
        // why the text can come from sqlite3_errmsg.
        if (rc != SQLITE_OK) {
            *error = std::string("sqlite: ") + (msg ? msg : sqlite3_errmsg(db));
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // The whole first start in one transaction: either a complete seeded
    // schema or none, even when two servers start on one file together.
    bool CreateSchema(sqlite3* db, std::string* error) {
        // A second server starting at the same moment waits here. When it gets in, the markers
        // below are already there and it seeds nothing.
        if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
        bool ok = Exec(db, kSchema, error) &&
                  Exec(db, "INSERT OR IGNORE INTO td_meta (key, value) VALUES ('seeded', '1')", error);
        // One change means the marker was inserted just now, so this is a first start; 0 means it
        // was there before. The marker decides, not whether the tables are empty, so rows an
        // operator deleted don't return at the next start. sqlite3_changes speaks of the latest
        // INSERT, so it has to be read before another one runs.
        if (ok && sqlite3_changes(db) == 1) ok = Seed(db, error);
        // The ads came later than the other tables: a database made before
        // them gets its seeds at its next start.
        if (ok) ok = Exec(db, "INSERT OR IGNORE INTO td_meta (key, value) VALUES ('seeded_ads', '1')", error);
        if (ok && sqlite3_changes(db) == 1) ok = SeedAdRows(db, error);
        if (ok) return Exec(db, "COMMIT", error);
        // Goes past Exec so that error keeps the message of the step that failed.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    // Runs inside CreateSchema's transaction, so a failure here takes the new tables back as well.
    // These are plain INSERTs: an id or key that is already taken counts as a failure.
    static bool Seed(sqlite3* db, std::string* error) {
        sqlite3_stmt* m = nullptr;
        sqlite3_stmt* ch = nullptr;
        sqlite3_stmt* cf = nullptr;
        // The chain stops at the first prepare that fails; the statements after it stay null, and
        // the loops below leave at their first row. The enabled column isn't named, so seeded rows
        // get its default of 1.
        bool ok =
            sqlite3_prepare_v2(db,
                               "INSERT INTO td_missions (id, item_kind, item_count, reward_kind, reward_amount) "
                               "VALUES (?, ?, ?, ?, ?)",
                               -1, &m, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "INSERT INTO td_challenges (id, word, reward_kind, reward_min, reward_max) "
                               "VALUES (?, ?, ?, ?, ?)",
                               -1, &ch, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "INSERT INTO td_config (key, value) VALUES (?, ?)", -1, &cf, nullptr) == SQLITE_OK;
        for (const MissionRow& r : SeedMissions()) {
            if (!ok) break;
            sqlite3_reset(m);
            sqlite3_bind_int64(m, 1, r.id);
            sqlite3_bind_int(m, 2, r.itemKind);
            sqlite3_bind_int(m, 3, r.itemCount);
            sqlite3_bind_int(m, 4, r.rewardKind);
            sqlite3_bind_int(m, 5, r.rewardAmount);
            ok = sqlite3_step(m) == SQLITE_DONE;
        }
        for (const ChallengeRow& r : SeedChallenges()) {
            if (!ok) break;
            sqlite3_reset(ch);
            sqlite3_bind_int64(ch, 1, r.id);
            sqlite3_bind_text(ch, 2, r.word.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(ch, 3, r.rewardKind);
            sqlite3_bind_int(ch, 4, r.rewardMin);
            sqlite3_bind_int(ch, 5, r.rewardMax);
            ok = sqlite3_step(ch) == SQLITE_DONE;
        }
        for (const auto& [k, v] : SeedConfig()) {
            if (!ok) break;
            sqlite3_reset(cf);
            sqlite3_bind_text(cf, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(cf, 2, v.c_str(), -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(cf) == SQLITE_DONE;
        }
        // Read before the finalize calls, while the connection still holds the failed call's
        // message.
        if (!ok) *error = std::string("sqlite: seeding failed: ") + sqlite3_errmsg(db);
        sqlite3_finalize(m);
        sqlite3_finalize(ch);
        sqlite3_finalize(cf);
        return ok;
    }

    // Unlike Seed this uses OR IGNORE, so an ad already stored under the same id keeps its content
    // and the seeding goes on.
    static bool SeedAdRows(sqlite3* db, std::string* error) {
        sqlite3_stmt* s = nullptr;
        bool ok = sqlite3_prepare_v2(db,
                                     "INSERT OR IGNORE INTO td_ads (id, format, seconds, title, link, picture) "
                                     "VALUES (?, ?, ?, ?, ?, ?)",
                                     -1, &s, nullptr) == SQLITE_OK;
        for (const SeedAd& a : SeedAds()) {
            if (!ok) break;
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, a.row.id);
            sqlite3_bind_text(s, 2, a.row.format.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 3, a.row.seconds);
            sqlite3_bind_text(s, 4, a.row.title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 5, a.row.link.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(s, 6, a.picture.data(), static_cast<int>(a.picture.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(s) == SQLITE_DONE;
        }
        if (!ok) *error = std::string("sqlite: seeding the ads failed: ") + sqlite3_errmsg(db);
        sqlite3_finalize(s);
        return ok;
    }

    // Pairs each field of Conn with its SQL. A new statement needs the field, an entry here and a
    // place in the destructor's list; left out of the last, it would keep the handle from closing.
    static bool Prepare(Conn& c, std::string* error) {
        struct {
            sqlite3_stmt** slot;
            const char* sql;
        } all[] = {{&c.upsert, kUpsert},     {&c.world, kWorld},           {&c.country, kCountry}, {&c.duel, kDuel},
                   {&c.missions, kMissions}, {&c.challenges, kChallenges}, {&c.config, kConfig}};
        for (auto& a : all) {
            // PERSISTENT tells SQLite that the statement will be kept and used many times. On a
            // failure those already prepared are freed when the Conn is destroyed.
            if (sqlite3_prepare_v3(c.db, a.sql, -1, SQLITE_PREPARE_PERSISTENT, a.slot, nullptr) != SQLITE_OK) {
                *error = std::string("sqlite: ") + sqlite3_errmsg(c.db);
                return false;
            }
        }
        return true;
    }

    std::string path_;
    ConnectionPool<Conn> pool_;
    // Guards every use of writer_ after Open, and lets the checkpoint thread hold writes off.
    std::mutex writeMutex_;
    std::unique_ptr<Conn> writer_;
    sqlite3* checkpointDb_ = nullptr;
    std::thread checkpointer_;
    // Guards writtenSinceCheckpoint_ and stopping_.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    size_t writtenSinceCheckpoint_ = 0;
    bool stopping_ = false;
};

}  // namespace

std::unique_ptr<ServerStore> OpenSqliteStore(const std::string& path, int connections, std::string* error) {
    // SQLite's count of the memory it holds takes a lock on every allocation
    // of every connection; nothing here reads it. Only possible before
    // SQLite's first use in the process (otherwise it stays as it was).
    static const bool noMemoryCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)noMemoryCount;
    auto store = std::make_unique<SqliteStore>(path);
    // Open gives its first connection to the writer, so with 0 the pool would have none to lend.
    if (!store->Open(connections < 1 ? 1 : connections, error)) return nullptr;
    return store;
}

std::unique_ptr<ServerStore> OpenStore(const std::string& url, int connections, std::string* error) {
    // rfind from position 0 is a "starts with" test. The rest after these seven characters is the
    // path as typed: "sqlite:tarvelo.db" opens tarvelo.db in the working directory.
    if (url.rfind("sqlite:", 0) == 0) {
        std::string path = url.substr(7);
        if (path.empty()) {
            *error = "sqlite: no file named in " + url;
            return nullptr;
        }
        return OpenSqliteStore(path, connections, error);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return OpenPostgresStore(url, connections, error);
    *error = "unknown database URL (want sqlite:PATH or postgresql://...): " + RedactUrl(url);
    return nullptr;
}

namespace {
// A query key as libpq reads it: percent escapes decoded, any case.
std::string DecodedLowerKey(std::string_view key) {
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        // "ssl%50assword" becomes "sslpassword": %50 is "P", which is then lowered. A "%" without
        // two hex digits after it is kept as an ordinary character.
        if (c == '%' && i + 2 < key.size() && std::isxdigit(static_cast<unsigned char>(key[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(key[i + 2]))) {
            c = static_cast<char>(std::stoi(std::string(key.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        }
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}
}  // namespace

// Hides the password of "user:password@" and the value of every query
// parameter whose name holds "pass" (password, sslpassword, however it is
// spelled or escaped), wherever and however often it appears.
std::string RedactUrl(const std::string& url) {
    size_t scheme = url.find("://");
    // "sqlite:PATH" has no "://" and comes back unchanged.
    if (scheme == std::string::npos) return url;
    size_t authStart = scheme + 3;
    size_t authEnd = url.find_first_of("/?#", authStart);
    if (authEnd == std::string::npos) authEnd = url.size();
    std::string out = url.substr(0, authStart);
    std::string_view authority = std::string_view(url).substr(authStart, authEnd - authStart);
    // The last "@" ends the user part and the first ":" in it starts the password, so a password
    // holding either character is hidden whole: "user:a@b:c@host" becomes "user:***@host". A user
    // without a password is copied as it is.
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        std::string_view user = authority.substr(0, at);
        size_t colon = user.find(':');
        out += colon == std::string_view::npos ? std::string(user) : std::string(user.substr(0, colon)) + ":***";
        out += authority.substr(at);
    } else {
        out += authority;
    }
    std::string_view rest = std::string_view(url).substr(authEnd);
    size_t q = rest.find('?');
    if (q == std::string_view::npos) return out + std::string(rest);
    out += rest.substr(0, q + 1);
    std::string_view query = rest.substr(q + 1);
    size_t pos = 0;
    // Takes one parameter per turn and copies the "&" between them, so their number and order stay
    // as they were, empty ones included.
    while (true) {
        size_t amp = query.find('&', pos);
        std::string_view pair = query.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
        size_t eq = pair.find('=');
        // The decoded name is used only for the test; the output keeps the name as it was typed.
        // "sslmode=require&sslpassword=x" becomes "sslmode=require&sslpassword=***". A parameter
        // without "=" has no value to replace and is copied.
        if (eq != std::string_view::npos && DecodedLowerKey(pair.substr(0, eq)).find("pass") != std::string::npos)
            out += std::string(pair.substr(0, eq + 1)) + "***";
        else
            out += pair;
        if (amp == std::string_view::npos) break;
        out += '&';
        pos = amp + 1;
    }
    return out;
}

}  // namespace td::server
