/*
 * Keeps preferences in two maps: reads and writes use the live one, while the committed one
 * changes only when Save copies the live map over it. DiscardUncommitted copies the other way, and
 * KeepCopy stores tagged snapshots of the committed map, so pending changes are not in them.
 */
#include "platform/PreferenceStore.h"

namespace td {

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = live_.find(key);
    if (it == live_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

// Assignment replaces whatever the key held, its kind included: an int written over a text leaves
// no text.
void MemoryPreferenceStore::SetInt(const std::string& key, int value) { live_[key] = value; }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = live_.find(key);
    if (it == live_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { live_[key] = value; }

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return live_.count(key) != 0; }

void MemoryPreferenceStore::DeleteKey(const std::string& key) { live_.erase(key); }

void MemoryPreferenceStore::DeleteAll() { live_.clear(); }

bool MemoryPreferenceStore::Save() {
    // A refusal counts only while something is pending; with equal maps Save succeeds and raises
    // saveCount_ whatever refuse_ says.
    if (refuse_ != StoreProblem::None && live_ != committed_) return false;
    committed_ = live_;
    ++saveCount_;
    return true;
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(live_.size());
    for (const auto& [k, v] : live_) keys.push_back(k);
    return keys;
}

std::string MemoryPreferenceStore::KeepCopy(const std::string& tag) {
    copies_.emplace_back(tag, committed_);
    return "(memory) " + tag;
}

void MemoryPreferenceStore::DiscardUncommitted() { live_ = committed_; }

}  // namespace td
