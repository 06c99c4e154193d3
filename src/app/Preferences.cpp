#include "app/Preferences.h"

#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/FilePreferenceStore.h"
#else
#include "platform/SqlitePreferenceStore.h"
#endif

namespace td {

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path) {
    if (path.empty()) return std::make_unique<MemoryPreferenceStore>();
#ifdef __EMSCRIPTEN__
    auto store = std::make_unique<FilePreferenceStore>(path);  // no SQLite in the browser build
#else
    auto store = std::make_unique<SqlitePreferenceStore>(path);
#endif
    // The store already logged why; the run goes on with what it has.
    if (!store->IsPersistent()) TD_LOG_WARN("prefs", "'%s' is not usable; preferences stay in memory", path.c_str());
    return store;
}

}  // namespace td
