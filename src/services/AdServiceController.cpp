/*
 * Runs the game's advertising through one controller component, which starts the service, polls it
 * each frame and requests ads in three formats. Asking for an interstitial or a video only sets a
 * flag; the next Update clears it and either shows the ad or drops the request because a run is
 * under way. The service answers through the callbacks built in Listener, which set the state
 * fields, pay rewards and load the next ad. CheckShowAds decides whether an interstitial is due,
 * and ConnectAds hooks everything up to the rest of the game.
 */
#include "services/AdServiceController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/scene/GameObject.h"
#include "platform/Services.h"
#include "services/AdOverlay.h"
#include "services/PageAchievement.h"
#include "services/PanelRewardVideoControl.h"
#include "ui/DailyRewards.h"

namespace td {

// Empty until the first Awake. Once the object behind it is gone it reads as null, so the next
// controller to wake can take its place.
ObjectHandle AdServiceController::instanceObject;

AdServiceController* AdServiceController::Instance() {
    GameObject* o = instanceObject.Get();
    return o ? o->GetComponent<AdServiceController>() : nullptr;
}
// Static, so the totals carry on when one controller is destroyed and another takes over.
AdServiceController::Counts AdServiceController::counts;

namespace ad_keys {
constexpr const char* kTimeShowAds = "TimeShowAds";
constexpr const char* kCountShowAds = "CountShowAds_WinLose";
constexpr const char* kDateCheckAds = "DateCheckAds_WinLose";
// In seconds, since CheckShowAds compares it with a difference of TotalSeconds. It applies while
// no interval is stored under kTimeShowAds.
constexpr int kDefaultInterval = 30;
}  // namespace ad_keys

// Update asks this when an ad is about to go up, not when it was asked for, so a run that starts
// in between still blocks it. A status not listed counts as no run, so a new in-run status has to
// be added here.
bool RunUnderWay() {
    switch (Modules::statusGame) {
        case StatusGame::start:
        case StatusGame::play:
        case StatusGame::pause:
        case StatusGame::flyScene:
        case StatusGame::bonusEffect:
            return true;
        default:
            return false;
    }
}

void AdServiceController::Awake() {
    // One controller for the program: a second one (a scene built again)
    // leaves the first in charge.
    if (Instance() && Instance() != this) return;
    instanceObject = gameObject();
}

void AdServiceController::Start() {
    // A spare controller still gets Start and Update, so both repeat the check; without it the
    // service would be initialized a second time.
    if (Instance() != this) return;
    AdServiceSettings settings;
    settings.mediationConsent = true;
    // The callback may come after this object is destroyed, so it carries the handle and looks the
    // component up again instead of capturing this.
    const ObjectHandle self = gameObject();
    Services::Ads().Initialize(settings, [self] {
        if (GameObject* o = self.Get())
            if (auto* c = o->GetComponent<AdServiceController>()) c->HandleInitCompleteAction();
    });
}

void AdServiceController::OnDestroy() {
    // Only the controller in charge clears the handle; a spare one going away must not put the
    // live one out of reach.
    if (Instance() == this) instanceObject = {};
}

void AdServiceController::Update() {
    if (Instance() != this) return;
    // Comes before the run check, so the service is polled during a run as well.
    Services::Ads().Poll();
    if (showInterstitialNextFrame_ || showRewardedNextFrame_) {
        // At most one ad goes out per frame: if both were asked for, the interstitial wins and the
        // video request is lost with its flag. Clearing the flags before the run check means that
        // a request that meets a run is dropped, not kept until the run ends.
        const bool interstitialAsked = showInterstitialNextFrame_;
        showInterstitialNextFrame_ = showRewardedNextFrame_ = false;
        if (RunUnderWay()) {
            TD_LOG_INFO("ads", "no ad during a run");
            return;
        }
        if (interstitialAsked) {
            ++counts.interstitialsShown;
            Services::Ads().Show(AdFormat::Interstitial);
        } else {
            ++counts.videosShown;
            Services::Ads().Show(AdFormat::Rewarded);
        }
    }
}

void AdServiceController::HandleInitCompleteAction() {
    // Handed to the main loop: the requests go out on the next frame.
    const ObjectHandle self = gameObject();
    Invoke("AdsAfterInit", 0, [self] {
        GameObject* o = self.Get();
        auto* c = o ? o->GetComponent<AdServiceController>() : nullptr;
        if (!c) return;
        c->initDone_ = true;
        // Hidden straight after the request; ShowBanner is the call that brings it up.
        c->RequestBanner();
        c->HideBanner();
        c->RequestInterstitial();
        c->CreateAndLoadRewardedAd();
    });
}

// Builds the callbacks that go with one Load call. The load results go straight into the format's
// state field, the other events to the controller's handlers.
AdListener AdServiceController::Listener(AdFormat format) {
    const ObjectHandle self = gameObject();
    // Wraps a handler so that each event first finds the controller through the handle and is
    // dropped if it is gone. The inner lambda accepts whatever arguments the event carries, so one
    // wrapper serves callbacks with none, a text or a number.
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (GameObject* o = self.Get())
                if (auto* c = o->GetComponent<AdServiceController>()) fn(*c, args...);
        };
    };
    // The pointer to member picks the field once, so the same two lambdas below serve each format:
    // for Interstitial, c.*state is c.interstitial.
    AdsState AdServiceController::*state = format == AdFormat::Banner         ? &AdServiceController::bannerView
                                           : format == AdFormat::Interstitial ? &AdServiceController::interstitial
                                                                              : &AdServiceController::rewardedAd;
    AdListener l;
    l.loaded = with([state](AdServiceController& c) { c.*state = AdsState::Loaded; });
    l.failedToLoad = with([state](AdServiceController& c, const std::string&) { c.*state = AdsState::Error; });
    switch (format) {
        case AdFormat::Banner:
            l.opened = with([](AdServiceController& c) { c.HandleAdOpened(); });
            l.closed = with([](AdServiceController& c) { c.HandleAdClosed(); });
            break;
        case AdFormat::Interstitial:
            l.opened = with([](AdServiceController& c) { c.HandleOnAdOpened(); });
            l.closed = with([](AdServiceController& c) { c.HandleOnAdClosed(); });
            break;
        case AdFormat::Rewarded:
            l.opened = with([](AdServiceController& c) { c.HandleRewardedAdOpening(); });
            l.failedToShow =
                with([](AdServiceController& c, const std::string& why) { c.HandleRewardedAdFailedToShow(why); });
            // The number that comes with the event is not used; the payment depends on
            // current_TYPE_REWARD_VIDEO.
            l.earnedReward = with([](AdServiceController& c, int) { c.HandleUserEarnedReward(); });
            l.closed = with([](AdServiceController& c) { c.HandleRewardedAdClosed(); });
            break;
    }
    return l;
}

// ---------------------------------------------------------------- banner

void AdServiceController::RequestBanner() {
    DestroyBannerAd();
    // Set before Load: if the listener answered from inside that call, a later assignment would
    // overwrite its Loaded or Error.
    bannerView = AdsState::Loading;
    Services::Ads().Load(AdFormat::Banner, bannerUnitId, Listener(AdFormat::Banner));
}

void AdServiceController::ShowBanner() { Services::Ads().Show(AdFormat::Banner); }

void AdServiceController::HideBanner() { Services::Ads().Hide(AdFormat::Banner); }

void AdServiceController::DestroyBannerAd() {
    Services::Ads().Destroy(AdFormat::Banner);
    bannerView = AdsState::None;
}

// ---------------------------------------------------------------- interstitial

void AdServiceController::RequestInterstitial() {
    DestroyInterstitialAd();
    interstitial = AdsState::Loading;
    Services::Ads().Load(AdFormat::Interstitial, interstitialUnitId, Listener(AdFormat::Interstitial));
}

void AdServiceController::ShowInterstitial() {
    // Both must agree. The field keeps the listener's last report and stays Loaded after an ad has
    // been shown, until the next request, so it is not enough by itself.
    if (interstitial != AdsState::Loaded || !Services::Ads().IsLoaded(AdFormat::Interstitial)) {
        ++counts.notReady;
        TD_LOG_INFO("ads", "interstitial is not ready");
        return;
    }
    showInterstitialNextFrame_ = true;
}

void AdServiceController::DestroyInterstitialAd() {
    Services::Ads().Destroy(AdFormat::Interstitial);
    interstitial = AdsState::None;
}

void AdServiceController::HandleOnAdClosed() { RequestInterstitial(); }

// ---------------------------------------------------------------- rewarded video

void AdServiceController::CreateAndLoadRewardedAd() {
    // Called after initialization and again after each closed video, whether or not a reward was
    // earned, so that another one is on its way.
    rewardedAd = AdsState::Loading;
    Services::Ads().Load(AdFormat::Rewarded, rewardedUnitId, Listener(AdFormat::Rewarded));
}

void AdServiceController::ShowRewardedAd() {
    if (rewardedAd != AdsState::Loaded || !Services::Ads().IsLoaded(AdFormat::Rewarded)) {
        ++counts.notReady;
        TD_LOG_INFO("ads", "rewarded video is not ready");
        return;
    }
    showRewardedNextFrame_ = true;
}

void AdServiceController::HandleUserEarnedReward() {
    ++counts.videosWatched;
    // Read only when the reward event arrives, so the value must be set by then and stay unchanged
    // while the video plays.
    switch (current_TYPE_REWARD_VIDEO) {
        case TYPE_REWARD_VIDEO::DOUBLE_COIN:
            if (PageAchievement* page = PageAchievement::instance) page->RewardVideoDoubleCoin();
            if (PanelRewardVideoControl* panel = PanelRewardVideoControl::Instance())
                panel->gameObject()->SetActive(false);
            break;
        case TYPE_REWARD_VIDEO::KEY:
        case TYPE_REWARD_VIDEO::SKIS:
            // The kind handled here does not choose the item: RewardKeysSkis goes by
            // Modules::itemBonusViewAds.
            RewardKeysSkis();
            break;
        case TYPE_REWARD_VIDEO::NONE:
            break;
    }
}

void AdServiceController::HandleRewardedAdClosed() {
    ++counts.videosClosed;
    CreateAndLoadRewardedAd();
}

// ---------------------------------------------------------------- the interstitial check and the video rewards

void CheckShowAds() {
    AdServiceController* ads = AdServiceController::Instance();
    // Everything below also works without a controller: the flag and the time stamp are still
    // kept, and the offer becomes a log line.
    if (ads) ads->HideBanner();
    PreferenceStore& prefs = Services::Preferences();
    const int interval = prefs.GetInt(ad_keys::kTimeShowAds, ad_keys::kDefaultInterval);
    auto offer = [&] {
        if (ads)
            ads->ShowInterstitial();
        else
            TD_LOG_INFO("ads", "interstitial is not ready");
    };
    if (prefs.GetInt(ad_keys::kCountShowAds, 0) == 0) {
        // The first call offers at once and sends later calls to the interval check. The stamp is
        // written even if no interstitial was ready, so the interval runs from the offer, not from
        // an ad seen.
        offer();
        prefs.SetInt(ad_keys::kCountShowAds, 1);
        prefs.SetString(ad_keys::kDateCheckAds, FormatRewardTime(RewardNow()));
        prefs.Save();
        return;
    }
    const std::string last = prefs.GetString(ad_keys::kDateCheckAds);
    if (last.empty()) return;
    const std::optional<LocalDateTime> then = ParseRewardTime(last);
    // The present time takes the same trip through text as the stored stamp, so both are compared
    // at the same precision.
    const std::optional<LocalDateTime> now = ParseRewardTime(FormatRewardTime(RewardNow()));
    if (!then || !now) return;
    // With an interval of 30, a call 29 seconds after the stamp ends here and leaves the stamp
    // alone; at 30 seconds it offers and stamps again.
    if (now->TotalSeconds() - then->TotalSeconds() < interval) return;
    offer();
    prefs.SetString(ad_keys::kDateCheckAds, FormatRewardTime(*now));
    prefs.Save();
}

namespace {

// From the rounded minimum up to (not including) the rounded maximum; the
// minimum itself when the range is empty.
int RewardCount(Vec2 range) {
    // Halves round to the even number in the default rounding mode. A range of 0.6 to 3.4 becomes
    // 1 to 3 and gives 1 or 2; 2 to 2.4 becomes 2 to 2 and gives 2.
    const int lo = static_cast<int>(std::nearbyint(range.x));
    const int hi = static_cast<int>(std::nearbyint(range.y));
    return hi > lo ? Random::Range(lo, hi) : lo;
}

}  // namespace

void RewardKeysSkis() {
    // The names are matched exactly; with any other text nothing is paid or saved.
    if (Modules::itemBonusViewAds == "Skis") {
        const int n = RewardCount(Modules::numberSkisBonus);
        // The cap is on the total: with a cap of 10, 9 held and 3 drawn, the total becomes 10.
        // Keys have no such cap.
        Modules::totalSkis = std::min(Modules::maxHoverboard, Modules::totalSkis + n);
        Modules::SaveSkis();
        TD_LOG_INFO("ads", "reward: video: paid %d hoverboards", n);
    } else if (Modules::itemBonusViewAds == "Key") {
        const int n = RewardCount(Modules::numberKeyBonus);
        Modules::totalKey += n;
        Modules::SaveKey();
        TD_LOG_INFO("ads", "reward: video: paid %d keys", n);
    }
}

// ---------------------------------------------------------------- links and the dump

void ConnectAds() {
    // The links find the controller when they are called, so they can be registered before one
    // exists.
    Links::checkShowAds = [] { CheckShowAds(); };
    Links::requestBanner = [] {
        if (AdServiceController* c = AdServiceController::Instance()) c->RequestBanner();
    };
    PageAchievement::doubleCoinOffered = true;
    StateDump::AddSection("ads", [] {
        nlohmann::json ads = nullptr;
        if (AdServiceController* c = AdServiceController::Instance()) {
            const AdOverlay* overlay = AdOverlay::Instance();
            const bool showing = overlay && overlay->Showing();
            const auto& n = AdServiceController::counts;
            // Enums go out as their numbers, so reordering one changes what a reader of the dump
            // sees.
            ads = {{"banner", static_cast<int>(c->bannerView)},
                   {"interstitial", static_cast<int>(c->interstitial)},
                   {"rewarded", static_cast<int>(c->rewardedAd)},
                   {"reward", static_cast<int>(c->current_TYPE_REWARD_VIDEO)},
                   {"watched", showing ? overlay->Watched() : 0.0f},
                   {"closeShown", showing && overlay->CloseShown()},
                   {"interstitialsShown", n.interstitialsShown},
                   {"videosShown", n.videosShown},
                   {"videosWatched", n.videosWatched},
                   {"videosClosed", n.videosClosed},
                   {"notReady", n.notReady}};
            // The overlay is read only while it is showing; otherwise the entry is null.
            ads["showing"] = showing ? nlohmann::json(AdFormatName(overlay->ShowingFormat())) : nlohmann::json();
        }
        return nlohmann::json{{"ads", ads}};
    });
}

}  // namespace td
