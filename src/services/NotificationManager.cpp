/*
 * Zeroes two stored advertising counters when the component wakes and saves the preferences,
 * logging a warning if that fails.
 */
#include "services/NotificationManager.h"

#include "engine/core/Log.h"
#include "platform/Services.h"
#include "ui/RunSupport.h"

namespace td {

void NotificationManager::Awake() {
    PreferenceStore& prefs = Services::Preferences();
    prefs.SetInt("CountShowAds_Win", 0);
    prefs.SetInt("CountShowAds_Shop", 0);
    if (!prefs.Save()) TD_LOG_WARN("prefs", "could not store the advertising counters");
}

}  // namespace td
