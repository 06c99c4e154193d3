// The one object that talks to the advertising service: it sets the
// service up, keeps one banner, one interstitial and one rewarded video
// loaded, shows them when the game asks, and pays a video watched to its
// end. It lives for the whole program.
//
// An ad asked for is put on screen at the next frame, and only when no run
// is under way then: the end of a run, the menu and the pages between runs
// show ads, a run never does.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "platform/AdService.h"

namespace td {

class AdServiceController : public Component {
    TD_COMPONENT(AdServiceController)
public:
    // The live one, read through its object's handle: a scene torn down
    // whole leaves nothing dangling.
    static AdServiceController* Instance();
    static ObjectHandle instanceObject;

    // The ad units, as the service knows them.
    std::string bannerUnitId = "tarvelo-dash-banner-top";
    std::string interstitialUnitId = "tarvelo-dash-interstitial-run-end";
    std::string rewardedUnitId = "tarvelo-dash-rewarded";

    // The state of the service's three ad objects.
    AdsState bannerView = AdsState::None;
    AdsState interstitial = AdsState::None;
    AdsState rewardedAd = AdsState::None;
    // What the next completed video pays.
    TYPE_REWARD_VIDEO current_TYPE_REWARD_VIDEO = TYPE_REWARD_VIDEO::NONE;

    // Since the program started (the state dump's "ads" section).
    struct Counts {
        int interstitialsShown = 0;
        int videosShown = 0;
        int videosWatched = 0;  // earned-reward events
        int videosClosed = 0;
        int notReady = 0;  // asked for while nothing had loaded
    };
    static Counts counts;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBannerAd();
    void RequestInterstitial();
    void ShowInterstitial();
    void DestroyInterstitialAd();
    void CreateAndLoadRewardedAd();
    void ShowRewardedAd();
    // A default request: our service takes no targeting or extras.
    std::string createAdRequest() const { return {}; }

    // The service's events.
    void HandleInitCompleteAction();
    void HandleAdLoaded() {}
    void HandleAdFailedToLoad(const std::string&) {}
    void HandleAdOpened() {}
    void HandleAdClosed() {}
    void HandleOnAdLoaded() {}
    void HandleOnAdFailedToLoad(const std::string&) {}
    void HandleOnAdOpened() {}
    void HandleOnAdClosed();
    void HandleRewardedAdLoaded() {}
    void HandleRewardedAdOpening() {}
    void HandleRewardedAdFailedToShow(const std::string&) {}
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();

private:
    bool initDone_ = false;
    bool showInterstitialNextFrame_ = false;
    bool showRewardedNextFrame_ = false;
    AdListener Listener(AdFormat format);
};

// Registers the controller's links and its state-dump section ("ads").
void ConnectAds();

// The end-of-run interstitial, on its first-run flag and its interval
// (called at every end of a run).
void CheckShowAds();
// Pays a finished key or hoverboard video (Modules::itemBonusViewAds).
void RewardKeysSkis();

// True while a run is under way (intro, play, flights, bonus road, pause).
bool RunUnderWay();

}  // namespace td
