// The outside services started with the game: the remote configuration
// (the interstitial interval, fetched from the game server at every start
// and copied into the preference store, where the advertising reads it),
// the push registration and the analytics, whose batches it keeps moving
// each frame.
#pragma once

#include "engine/scene/Component.h"
#include "platform/RemoteConfig.h"

namespace td {

// The remote value and the plain preference it is copied to; the
// advertising reads "TimeShowAds" with 30 seconds when it was never set.
inline constexpr const char* kRemoteTimeShowAds = "TimeShowGameOverAds";
inline constexpr const char* kTimeShowAdsKey = "TimeShowAds";

class RemoteServicesControl : public Component {
    TD_COMPONENT(RemoteServicesControl)
public:
    RemoteDependencyStatus dependencyStatus = RemoteDependencyStatus::UnavailableOther;
    bool isInitialized = false;
    // A push registration token arrived (it is kept nowhere).
    bool pushRegistered = false;

    void Start() override;
    void Update() override;

    void InitializeRemote();
    void FetchDataAsync();
    void FetchComplete(RemoteFetchEnd end);

    // The one standing, if any (state dumps, tests).
    static RemoteServicesControl* Instance();
    void Awake() override;
    void OnDestroy() override;
};

// The dump's "services" section: the remote configuration, the push
// registration, the analytics queue, the reminder schedule and the menu's
// badges.
void RegisterServicesDump();

}  // namespace td
