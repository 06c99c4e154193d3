#include "platform/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cctype>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace td {

namespace {

constexpr const char* kCat = "prefs";
constexpr int kKindInt = 0;
constexpr int kKindText = 1;
constexpr int kSchemaVersion = 1;
// Texts are short in practice; a runaway value must not make every later
// commit fail, so it is refused when it is set.
constexpr size_t kMaxBytes = size_t(1) << 24;

// Extended result codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs fixed SQL that takes no values. Returns the SQLite result code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a fixed pragma and hands back its first text column.
int PragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // The text belongs to the statement and dies with it, so it is copied out before the
        // finalize below.
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

std::string ColumnBytes(sqlite3_stmt* st, int col) {
    const void* p = sqlite3_column_blob(st, col);
    // The explicit length keeps embedded NUL bytes. An empty value comes back as a null pointer
    // and becomes an empty string.
    int n = sqlite3_column_bytes(st, col);
    if (!p || n <= 0) return {};
    return std::string(static_cast<const char*>(p), size_t(n));
}

// A path as the file part of an SQLite URI: everything but the safe
// characters percent-encoded, so '?', '#' and '%' in a folder name stay part
// of the name.
std::string UriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// True when the folder holding `path` has (next to) no room left: SQLite
// reports a journal it could not grow on a full disk as an I/O error.
bool FolderIsFull(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    struct statvfs st {};
    if (statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
    return static_cast<unsigned long long>(st.f_bavail) * st.f_frsize < 64 * 1024;
}

StoreProblem ProblemOf(int rc, const std::string& path) {
    if ((rc & 0xff) == SQLITE_IOERR && FolderIsFull(path)) return StoreProblem::Full;
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return StoreProblem::Full;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return StoreProblem::ReadOnly;
        default:
            return StoreProblem::Unavailable;
    }
}

// SQLITE_TRANSIENT makes SQLite take its own copy, so s need not outlive the call.
int BindBytes(sqlite3_stmt* st, int index, const std::string& s) {
    return sqlite3_bind_text64(st, index, s.data(), sqlite3_uint64(s.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, std::string vfs)
    : path_(std::move(path)), vfs_(std::move(vfs)) {
    std::string why;
    OpenResult r = OpenFile(why);
    if (r == OpenResult::Unreadable) {
        TD_LOG_WARN(kCat, "%s cannot be read (%s); moving it aside and starting afresh", path_.c_str(), why.c_str());
        // Closing the last connection would checkpoint the journal into the
        // bad file and delete it; keep both exactly as found.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseFile();
        r = MoveAside() ? OpenFile(why) : OpenResult::Unavailable;
    }
    if (r == OpenResult::Unavailable) {
        // Perhaps it can still be read: a read-only medium, a full disk
        // that cannot take the journal.
        CloseFile();
        std::string whyRead;
        if (OpenReadOnly(whyRead) == OpenResult::Ok) {
            TD_LOG_WARN(kCat, "%s cannot be written (%s); opened read-only, changes are kept in memory", path_.c_str(),
                        why.c_str());
            return;
        }
        // Nothing is retried from here on: a file whose values could not be
        // read is never written over with a new player's.
    }
    if (r != OpenResult::Ok) {
        CloseFile();
        if (problem_ == StoreProblem::None) problem_ = StoreProblem::Unavailable;
        TD_LOG_ERROR(kCat, "cannot use %s (%s); preferences stay in memory for this run", path_.c_str(), why.c_str());
    }
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenReadOnly(std::string& why) {
    values_.clear();
    // First as a normal reader (which also reads a journal left by a crash);
    // then as a file nothing else changes, for a medium where even the
    // reader's shared-memory file cannot be made.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        CloseFile();
        const std::string uri = UriPath(path_) + query;
        int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 vfs_.empty() ? nullptr : vfs_.c_str());
        if (rc != SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            continue;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 2000);
        std::string check;
        rc = PragmaText(db_, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK || check != "ok") {
            why = rc != SQLITE_OK ? sqlite3_errmsg(db_) : "integrity check failed";
            if (IsDamage(rc) || (rc == SQLITE_OK && check != "ok")) break;  // damaged, and cannot be moved aside
            continue;
        }
        if (LoadRows(why)) {
            readOnly_ = true;
            if (problem_ == StoreProblem::None) problem_ = StoreProblem::ReadOnly;
            return OpenResult::Ok;
        }
        values_.clear();
    }
    CloseFile();
    return OpenResult::Unavailable;
}

bool SqlitePreferenceStore::TryWritable() {
    // The live view holds the changes of this run; the file may have them
    // or not, so they stay as they are and only the connection changes.
    std::map<std::string, PreferenceValue> live = values_;
    CloseFile();
    readOnly_ = false;
    std::string why;
    if (OpenFile(why) == OpenResult::Ok) {
        values_ = std::move(live);
        TD_LOG_INFO(kCat, "%s can be written again", path_.c_str());
        return true;
    }
    CloseFile();
    std::string whyRead;
    if (OpenReadOnly(whyRead) != OpenResult::Ok) CloseFile();
    readOnly_ = true;
    values_ = std::move(live);
    return false;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (!pending_.empty() || pendingClear_)
        TD_LOG_DEBUG(kCat, "closing with %zu uncommitted change(s); they are dropped", pending_.size());
    CloseFile();
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenFile(std::string& why) {
    namespace fs = std::filesystem;
    values_.clear();
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (fs::is_directory(path_, ec)) {
        why = "the path is a directory";
        return OpenResult::Unavailable;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             vfs_.empty() ? nullptr : vfs_.c_str());
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        if (!IsDamage(code)) problem_ = ProblemOf(code, path_);
        return IsDamage(code) ? OpenResult::Unreadable : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // The file layer fell back to reading: the medium refuses writes.
        why = "the file is read-only";
        problem_ = StoreProblem::ReadOnly;
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Look before writing anything: a file we end up setting aside must
    // stay exactly as we found it.
    std::string check;
    if ((rc = PragmaText(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        for (char& c : check)
            if (c == '\n') c = ' ';
        why = "integrity check: " + check.substr(0, 160);
        return OpenResult::Unreadable;
    }
    std::string tables;
    rc = PragmaText(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'", tables);
    if (rc != SQLITE_OK) return fail(rc);
    if (tables != "0") {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM preferences LIMIT 0", -1, &probe,
                                nullptr);
        sqlite3_finalize(probe);
        if ((rc & 0xff) == SQLITE_ERROR) {
            why = "a preferences table of another shape";
            return OpenResult::Unreadable;
        }
        if (rc != SQLITE_OK) return fail(rc);
    }

    std::string mode;
    if ((rc = PragmaText(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal") TD_LOG_WARN(kCat, "%s: WAL journal refused (mode %s)", path_.c_str(), mode.c_str());
    // In WAL mode NORMAL syncs only at checkpoints: a commit is a write into
    // the log, which survives the game being killed at any moment (the
    // system still holds it); only a power cut may lose the last commits,
    // and never the file. The game thread then waits microseconds, not a
    // disk flush, at every save.
    if ((rc = Exec(db_, mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return fail(rc);

    rc = Exec(db_,
              "CREATE TABLE IF NOT EXISTS preferences ("
              " key TEXT PRIMARY KEY NOT NULL,"
              " kind INTEGER NOT NULL,"
              " int_value INTEGER,"
              " text_value TEXT)");
    if (rc != SQLITE_OK) return fail(rc);
    std::string version;
    if ((rc = PragmaText(db_, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc);
    if (version == "0") {
        std::string set = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if ((rc = Exec(db_, set.c_str())) != SQLITE_OK) return fail(rc);
    }

    struct {
        sqlite3_stmt** st;
        const char* sql;
    } statements[] = {
        {&upsert_, "INSERT OR REPLACE INTO preferences (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"},
        {&erase_, "DELETE FROM preferences WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM preferences"},
    };
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return LoadRows(why) ? OpenResult::Ok : OpenResult::Unreadable;
}

bool SqlitePreferenceStore::LoadRows(std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM preferences", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = ColumnBytes(st, 0);
        int kind = sqlite3_column_int(st, 1);
        if (kind == kKindInt && sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // A value outside int, such as 2147483648, is skipped and not cut down to a wrong
            // number.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values_[key] = int(v);
                continue;
            }
        } else if (kind == kKindText) {
            // A text row whose text_value is NULL loads as an empty string.
            values_[key] = ColumnBytes(st, 3);
            continue;
        }
        // A skipped row is only left out of values_; the table itself is not changed here.
        ++skipped;
    }
    if (skipped) TD_LOG_WARN(kCat, "%s: %d malformed row(s) ignored", path_.c_str(), skipped);
    // The loop stops on any code but a row, and only SQLITE_DONE means the whole table was read.
    bool ok = rc == SQLITE_DONE;
    if (!ok) why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return ok;
}

void SqlitePreferenceStore::CloseFile() {
    // Statements go first, because sqlite3_close_v2 keeps the connection alive while any remain,
    // and the file must be released before MoveAside renames it. Finalizing null does nothing, so
    // a partly opened store closes the same way.
    for (sqlite3_stmt** st : {&upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePreferenceStore::MoveAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target = path_ + ".unreadable";
    // Tries ".unreadable", then ".unreadable-2", ".unreadable-3" and so on. The "-wal" name is
    // checked too, so an earlier set-aside journal is not overwritten.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = path_ + ".unreadable-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        TD_LOG_ERROR(kCat, "cannot move %s aside: %s", path_.c_str(), ec.message().c_str());
        return false;
    }
    // The journal belongs to the bad file; left behind it would be replayed
    // into the fresh one.
    for (const char* side : {"-wal", "-journal"}) {
        if (fs::exists(path_ + side, ec)) fs::rename(path_ + side, target + side, ec);
        if (ec) TD_LOG_WARN(kCat, "cannot move %s%s aside: %s", path_.c_str(), side, ec.message().c_str());
    }
    // This is only SQLite's shared index of the WAL, which it can rebuild, so it is dropped and
    // not kept.
    fs::remove(path_ + "-shm", ec);
    setAsidePath_ = target;
    TD_LOG_WARN(kCat, "unreadable preferences kept as %s", target.c_str());
    return true;
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    // A refused key changes neither map. The limit is 16777216 bytes, and a key of exactly that
    // size still passes.
    if (key.size() > kMaxBytes) {
        TD_LOG_WARN(kCat, "key of %zu bytes refused", key.size());
        return;
    }
    values_[key] = value;
    // One entry per key: setting a key three times before Save writes only the last value.
    pending_[key] = PreferenceValue(value);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (key.size() > kMaxBytes || value.size() > kMaxBytes) {
        TD_LOG_WARN(kCat, "value of %zu bytes refused", key.size() + value.size());
        return;
    }
    values_[key] = value;
    pending_[key] = PreferenceValue(value);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    // An empty optional stands for a delete and replaces any pending set of the key. It is
    // recorded even for an absent key, where the SQL delete simply matches nothing.
    pending_[key] = std::nullopt;
}

void SqlitePreferenceStore::DeleteAll() {
    values_.clear();
    // Earlier changes no longer matter once the table is wiped, while later ones collect afresh.
    // After SetInt("a", 1), DeleteAll() and SetInt("b", 2), Commit empties the table and then
    // writes only "b".
    pending_.clear();
    pendingClear_ = true;
}

std::vector<std::string> SqlitePreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
}

bool SqlitePreferenceStore::Save() {
    if (pending_.empty() && !pendingClear_) return true;
    if (!db_ && !readOnly_) {
        if (!warnedNoFile_) TD_LOG_WARN(kCat, "no preferences file; changes are not kept past this run");
        warnedNoFile_ = true;
        if (problem_ == StoreProblem::None) problem_ = StoreProblem::Unavailable;
        return false;
    }
    // A read-only file may have become writable (the medium remounted, room
    // made); the changes of this run then go in with this commit.
    if (readOnly_ && !TryWritable()) return false;
    if (!Commit()) return false;
    if (problem_ != StoreProblem::None) TD_LOG_INFO(kCat, "%s: changes committed again", path_.c_str());
    problem_ = StoreProblem::None;
    pending_.clear();
    pendingClear_ = false;
    return true;
}

std::string SqlitePreferenceStore::KeepCopy(const std::string& tag) {
    if (!db_) return {};
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string safe;
    for (unsigned char c : tag) safe += std::isalnum(c) || c == '-' ? char(c) : '_';
    std::string target = path_ + "." + safe;
    for (int n = 2; fs::exists(target, ec); ++n) target = path_ + "." + safe + "-" + std::to_string(n);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = BindBytes(st, 1, target);
    if (rc == SQLITE_OK) rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        TD_LOG_WARN(kCat, "cannot copy %s to %s: %s", path_.c_str(), target.c_str(), sqlite3_errstr(rc));
        return {};
    }
    return target;
}

bool SqlitePreferenceStore::Commit() {
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    auto step = [&](sqlite3_stmt* st) {
        int r = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return r == SQLITE_DONE ? SQLITE_OK : r;
    };
    if (rc == SQLITE_OK && pendingClear_) rc = step(eraseAll_);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        if (!value) {
            rc = BindBytes(erase_, 1, key);
            if (rc == SQLITE_OK) rc = step(erase_);
            continue;
        }
        rc = BindBytes(upsert_, 1, key);
        if (const int* i = std::get_if<int>(&*value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kKindInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, *i);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 4);
        } else {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kKindText);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 3);
            if (rc == SQLITE_OK) rc = BindBytes(upsert_, 4, std::get<std::string>(*value));
        }
        if (rc == SQLITE_OK)
            rc = step(upsert_);
        else {
            sqlite3_reset(upsert_);
            sqlite3_clear_bindings(upsert_);
        }
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc == SQLITE_OK) return true;
    const StoreProblem problem = ProblemOf(rc, path_);
    if (problem != problem_)
        TD_LOG_WARN(kCat, "%s: commit failed (%s); changes kept for the next save", path_.c_str(), sqlite3_errmsg(db_));
    problem_ = problem;
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
}

}  // namespace td
