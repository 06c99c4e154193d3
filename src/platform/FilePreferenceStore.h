// The preference store as one small file, for the browser (where the file
// lives on IndexedDB through emscripten's file system) and anywhere SQLite
// is not at hand.
//
// Save() writes the whole committed state to "<path>.tmp", flushes it and
// renames it over the file, so the file is always either the previous
// commit or the new one, never half of each. The file carries a checksum;
// one that cannot be read as our store is moved aside (kept for inspection)
// and a fresh store starts, as the SQLite store does. When the folder
// cannot be used at all the store runs in memory and Save() fails.
//
// A front door that must copy the file somewhere after each commit (the
// browser syncs its file system to IndexedDB) sets onCommitted.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/PreferenceStore.h"

namespace td {

class FilePreferenceStore final : public PreferenceStore {
public:
    explicit FilePreferenceStore(std::string path);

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
    // False when the folder could not be used and values live in memory only.
    bool IsPersistent() const { return persistent_; }
    // Where an unreadable file found at open was moved ("" when none was).
    const std::string& SetAsidePath() const { return setAsidePath_; }

    // Called after each Save() that wrote the file.
    std::function<void()> onCommitted;

    // The file's bytes for a set of values, and back (for tests and tools).
    // Decode fails (false, with a reason) on anything but a whole, intact file.
    static std::string Encode(const std::map<std::string, PreferenceValue>& values);
    static bool Decode(const std::string& bytes, std::map<std::string, PreferenceValue>& out, std::string& why);

private:
    bool MoveAside();

    std::string path_;
    std::string setAsidePath_;
    bool persistent_ = false;
    bool warnedNoFile_ = false;
    StoreProblem problem_ = StoreProblem::None;
    std::map<std::string, PreferenceValue> values_;     // the live view
    std::map<std::string, PreferenceValue> committed_;  // what the file holds
};

}  // namespace td
