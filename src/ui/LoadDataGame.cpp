#include "ui/LoadDataGame.h"

#include <algorithm>
#include <string>

#include "core/Modules.h"
#include "core/Profile.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "platform/Services.h"
#include "ui/DailyRewards.h"
#include "ui/ProfileLoad.h"

namespace td {

void LoadDataGame::StartUp() {
    // Phones also get their screen-sleep timeout back to the system's here;
    // no front door of ours has one to set.
    Time::SetTimeScale(1);

    // Before anything is written: a profile from another device is copied
    // aside first, a lost id is put back.
    SettleDeviceId();

    PreferenceStore& store = Services::Preferences();
    const std::string key(ProfileKeys::SaveTotalUseGame);
    Modules::totalUseGame = store.GetInt(key, 0);
    if (Modules::totalUseGame == 0) {
        // The free hoverboard and the free key count down from now.
        Modules::SaveNewDateTime(ProfileKeys::GetSkis);
        Modules::SaveNewDateTime(ProfileKeys::GetKey);
    }
    Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxTotalUseGame);
    store.SetInt(key, Modules::totalUseGame);
    if (!store.Save()) TD_LOG_WARN("profile", "could not store the start counter");

    LoadDataSave();
    // The daily gift's next day and a new player's wheel spins.
    LoadCheckGiftDaily();
}

void LoadDataGame::Awake() {
    StartUp();
    Modules::listResources = listResources;
}

}  // namespace td
