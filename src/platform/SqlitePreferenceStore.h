// The preference store on disk: one SQLite file, one table.
//
// Every Save() is one transaction in WAL mode with synchronous=NORMAL, so a
// process killed at any moment keeps every value a Save() reported as
// committed, and the file always opens again; a save costs a write, not a
// flush to the disk (a power cut may lose the last saves before the next
// checkpoint, never the file). Without WAL it falls back to
// synchronous=FULL. Keys and values only ever
// travel as bound parameters.
//
// A file that cannot be read as our store (not a database, damaged, a table
// of another shape) is moved aside under a new name, kept for inspection,
// and a fresh store starts in its place. A file that can be read but not
// written (a read-only medium or folder) is opened read-only: the values
// are all there, changes stay in memory, and every Save() tries to open it
// for writing again. A commit refused for a full disk keeps its changes for
// the next Save() too. When no file can be used at all (say the path is a
// directory) the store runs in memory and Save() fails; it never writes
// over a file whose values it could not read.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace td {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // `vfs`: the SQLite file layer to use ("" for the default; tests pass one
    // that plays a read-only medium or a full disk).
    explicit SqlitePreferenceStore(std::string path, std::string vfs = "");
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    std::vector<std::string> Keys() const override;
    StoreProblem Problem() const override { return problem_; }
    std::string KeepCopy(const std::string& tag) override;

    const std::string& Path() const { return path_; }
    // False when no file could be used and values live in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // True while the file is open for reading only.
    bool IsReadOnly() const { return readOnly_; }
    // Where an unreadable file found at open was moved ("" when none was).
    const std::string& SetAsidePath() const { return setAsidePath_; }

private:
    enum class OpenResult { Ok, Unreadable, Unavailable };
    OpenResult OpenFile(std::string& why);
    OpenResult OpenReadOnly(std::string& why);
    bool TryWritable();
    void CloseFile();
    bool MoveAside();
    bool LoadRows(std::string& why);
    bool Commit();

    std::string path_;
    std::string vfs_;
    std::string setAsidePath_;
    StoreProblem problem_ = StoreProblem::None;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;

    std::map<std::string, PreferenceValue> values_;                  // the live view
    std::map<std::string, std::optional<PreferenceValue>> pending_;  // nullopt: deleted
    bool pendingClear_ = false;
    bool warnedNoFile_ = false;
};

}  // namespace td
