// The browser keeps the preferences file on IndexedDB (emscripten's IDBFS):
// the folder is mounted and loaded once at start, and synced back after
// every commit of the store. Syncs never overlap: a commit while one is on
// its way asks for one more once it lands.
//
// Browser (emscripten) builds only.
#pragma once

#include <functional>

namespace td {

struct WebPreferencesSync {
    bool loaded = false;      // IndexedDB answered (or failed) at start
    bool persistent = false;  // the folder is backed by IndexedDB
    bool inFlight = false, again = false;
    int requested = 0, done = 0, failed = 0;
};

// Mounts `dir` on IndexedDB and loads it; `loaded(persistent)` runs once,
// with false when the browser has no IndexedDB (the files then stay in
// memory for this visit).
void MountWebPreferences(const char* dir, std::function<void(bool persistent)> loaded);
// Writes the folder back to IndexedDB (nothing when it is not backed).
void SyncWebPreferences();
const WebPreferencesSync& WebPreferencesState();

}  // namespace td
