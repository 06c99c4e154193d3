// The advertising service: three ad formats (a banner, a full-screen
// interstitial and a rewarded video), each held as one ad object per unit
// that is loaded, shown and replaced.
//
// Load asks for an ad of a unit and answers through the listener: loaded
// (an ad is ready: a fill) or failedToLoad (no fill, an error, offline).
// Show puts a loaded ad on screen; it then reports opened, for a rewarded
// video earnedReward once it has been watched to its end, and closed when
// the player closes it. Every event arrives on the main thread, from Poll
// or from the service's own per-frame work, never from inside a call.
//
// Until a front door provides one, the offline stand-in answers every load
// with failedToLoad("offline"): no ad at all while there is no network.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace td {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };
inline constexpr int kAdFormats = 3;
// "banner", "interstitial", "rewarded": the words of the ad requests.
const char* AdFormatName(AdFormat format);

struct AdListener {
    std::function<void()> loaded;
    std::function<void(const std::string& why)> failedToLoad;
    std::function<void()> opened;
    std::function<void(const std::string& why)> failedToShow;
    std::function<void(int amount)> earnedReward;
    std::function<void()> closed;
};

// How the game sets the service up before it starts.
struct AdServiceSettings {
    bool pauseWhileShown = true;   // stop the game clock while an ad covers the screen
    bool mediationConsent = true;  // the mediation partner's user-consent flag
    bool childDirected = false;    // left unspecified by the game: false
};

class AdService {
public:
    virtual ~AdService() = default;
    // Starts the service; `done` runs on a later main-thread step.
    virtual void Initialize(const AdServiceSettings& settings, std::function<void()> done) = 0;
    // Replaces the ad of that format by a new one for the unit and loads it.
    virtual void Load(AdFormat format, const std::string& unitId, AdListener listener) = 0;
    virtual bool IsLoaded(AdFormat format) const = 0;
    // Shows the loaded ad of that format (the banner: makes it visible);
    // an ad that is not loaded reports failedToShow.
    virtual void Show(AdFormat format) = 0;
    // The banner only: out of sight, still loaded.
    virtual void Hide(AdFormat format) = 0;
    // The ad of that format goes away without any further event.
    virtual void Destroy(AdFormat format) = 0;
    // True while an interstitial or a rewarded video covers the screen.
    virtual bool IsShowing() const = 0;
    // Delivers pending events (main thread, once a frame).
    virtual void Poll() = 0;
    // Loads sent and not yet answered (a headless run waits for them).
    virtual int LoadsInFlight() const { return 0; }
};

// No network: every load fails with "offline" on the next Poll.
class OfflineAdService final : public AdService {
public:
    void Initialize(const AdServiceSettings&, std::function<void()> done) override;
    void Load(AdFormat format, const std::string& unitId, AdListener listener) override;
    bool IsLoaded(AdFormat) const override { return false; }
    void Show(AdFormat format) override;
    void Hide(AdFormat) override {}
    void Destroy(AdFormat) override {}
    bool IsShowing() const override { return false; }
    void Poll() override;

private:
    std::vector<std::function<void()>> pending_;
};

}  // namespace td
