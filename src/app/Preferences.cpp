#include "app/Preferences.h"

#include "engine/core/Log.h"
#include "platform/SqlitePreferenceStore.h"

namespace td {

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path) {
    if (path.empty()) return std::make_unique<MemoryPreferenceStore>();
    auto store = std::make_unique<SqlitePreferenceStore>(path);
    // The store already logged why; the run goes on with what it has.
    if (!store->IsPersistent()) TD_LOG_WARN("prefs", "'%s' is not usable; preferences stay in memory", path.c_str());
    return store;
}

}  // namespace td
