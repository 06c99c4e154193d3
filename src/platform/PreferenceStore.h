// The device's key/value preference store: ints and texts under text keys.
//
// Writes are visible to reads at once but only reach storage with Save(),
// which commits everything pending as one unit. A store that closes (or a
// process that dies) before Save() keeps what the last Save() committed and
// nothing else; nothing is written at exit.
//
// Reading a key with the other kind (GetInt of a text) gives the default, as
// a missing key does. Texts are byte strings (UTF-8 by convention) and come
// back exactly as written, embedded NUL bytes included.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace td {

// Why changes cannot reach storage, when they cannot.
enum class StoreProblem {
    None,
    ReadOnly,     // the file (or its folder, or the medium) refuses writes
    Full,         // the disk has no room for the commit
    Unavailable,  // no file at all: values live in memory only
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Commits every change since the last Save(). False when storage refused
    // the commit; the changes stay pending and the next Save() tries again.
    virtual bool Save() = 0;

    // Every key, sorted by byte order (for dumps and checks).
    virtual std::vector<std::string> Keys() const = 0;

    // Why the last Save() could not commit (None once one has).
    virtual StoreProblem Problem() const { return StoreProblem::None; }
    // Keeps a copy of the committed values beside the store, named after
    // `tag`, before something is written over them. Where the copy went, ""
    // when none could be made.
    virtual std::string KeepCopy(const std::string& tag) = 0;
};

// One stored value: an int or a text.
using PreferenceValue = std::variant<int, std::string>;

// Kept in memory only. The default store of headless runs and tests; it
// keeps the committed state apart from the live one, so a test can check
// that game code committed what it wrote (DiscardUncommitted() acts like a
// crash and a restart).
class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    std::vector<std::string> Keys() const override;
    StoreProblem Problem() const override { return refuse_; }
    std::string KeepCopy(const std::string& tag) override;

    // Back to the state of the last Save().
    void DiscardUncommitted();
    bool HasUncommitted() const { return live_ != committed_; }
    int SaveCount() const { return saveCount_; }
    const std::map<std::string, PreferenceValue>& Committed() const { return committed_; }
    // Copies made by KeepCopy, in order, with their tags.
    const std::vector<std::pair<std::string, std::map<std::string, PreferenceValue>>>& Copies() const {
        return copies_;
    }
    // Makes every Save() fail as storage with that problem would, until set
    // back to None (a full disk or a read-only medium, for tests).
    void RefuseCommits(StoreProblem problem) { refuse_ = problem; }

private:
    std::map<std::string, PreferenceValue> live_;
    std::map<std::string, PreferenceValue> committed_;
    std::vector<std::pair<std::string, std::map<std::string, PreferenceValue>>> copies_;
    StoreProblem refuse_ = StoreProblem::None;
    int saveCount_ = 0;
};

}  // namespace td
