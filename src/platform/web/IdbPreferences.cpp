/*
 * Keeps a folder of the in-memory file system in step with IndexedDB. Mounting ends in
 * td_web_prefs_loaded, which settles whether the folder is persistent and tells the caller. Later
 * syncs run one at a time through the flags in g_sync, each ending in td_web_prefs_synced.
 */
#include "platform/web/IdbPreferences.h"

#include <emscripten.h>

#include <utility>

// clang-format off
EM_JS(void, td_web_mount_prefs, (const char* dir), {
    var path = UTF8ToString(dir);
    try {
        // mkdir throws when the folder already exists, which is no obstacle to mounting on it.
        FS.mkdir(path);
    } catch (e) {
    }
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn("prefs: no IndexedDB file system (" + e + "); preferences stay in memory");
        _td_web_prefs_loaded(0);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn("prefs: loading from IndexedDB failed: " + err);
        _td_web_prefs_loaded(err ? 0 : 1);
    });
});

EM_JS(void, td_web_sync_prefs, (), {
    FS.syncfs(false, function(err) {
        if (err) console.warn("prefs: saving to IndexedDB failed: " + err);
        _td_web_prefs_synced(err ? 0 : 1);
    });
});
// clang-format on

namespace td {

namespace {

WebPreferencesSync g_sync;
std::function<void(bool)> g_loaded;

}  // namespace

void MountWebPreferences(const char* dir, std::function<void(bool persistent)> loaded) {
    // Stored first, because a failed mount answers before td_web_mount_prefs returns.
    g_loaded = std::move(loaded);
    td_web_mount_prefs(dir);
}

void SyncWebPreferences() {
    // Also false until the load has answered, so earlier calls do nothing and are not counted.
    if (!g_sync.persistent) return;
    ++g_sync.requested;
    if (g_sync.inFlight) {
        g_sync.again = true;  // one more once this one lands: IDBFS syncs must not overlap
        return;
    }
    g_sync.inFlight = true;
    td_web_sync_prefs();
}

const WebPreferencesSync& WebPreferencesState() { return g_sync; }

}  // namespace td

extern "C" {

// IndexedDB answered the load at start (ok = 1) or is not there (0).
EMSCRIPTEN_KEEPALIVE void td_web_prefs_loaded(int ok) {
    td::WebPreferencesSync& s = td::g_sync;
    if (s.loaded) return;
    s.loaded = true;
    s.persistent = ok != 0;
    if (auto loaded = std::move(td::g_loaded)) loaded(s.persistent);
}

// A sync to IndexedDB finished.
EMSCRIPTEN_KEEPALIVE void td_web_prefs_synced(int ok) {
    td::WebPreferencesSync& s = td::g_sync;
    s.inFlight = false;
    ok ? ++s.done : ++s.failed;
    // However many requests came meanwhile, one more sync covers them: three during a running sync
    // give requested = 4 but only two syncs.
    if (s.again) {
        s.again = false;
        s.inFlight = true;
        td_web_sync_prefs();
    }
}

}  // extern "C"
