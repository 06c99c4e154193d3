/*
 * Brings up the remote configuration, the push subscription and the analytics, and polls the first
 * and the last each frame. Start asks for the dependency check; when that reports them available,
 * the defaults are set and a fetch begins, and a successful fetch ends with the advertising
 * interval copied into the preference store. The callbacks carry a handle to the control's object
 * beside the raw pointer and do nothing once that object is gone. A dump section reports the
 * resulting state.
 */
#include "services/RemoteServicesControl.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "platform/Services.h"
#include "ui/CheckNotice.h"
#include "ui/DailyRewards.h"

namespace td {

namespace {
ObjectHandle gControl;
}  // namespace

RemoteServicesControl* RemoteServicesControl::Instance() {
    GameObject* o = gControl.Get();
    return o ? o->GetComponent<RemoteServicesControl>() : nullptr;
}

void RemoteServicesControl::Awake() {
    // The first control keeps the place: a second one does not replace it while the first one's
    // object lives.
    if (!gControl.Get()) gControl = gameObject();
}

void RemoteServicesControl::OnDestroy() {
    if (gControl.Get() == gameObject()) gControl = ObjectHandle{};
}

void RemoteServicesControl::Start() {
    // The answers below may come after this object is destroyed. The handle then gives null, so it
    // has to be tested before anything reached through `this` is touched.
    ObjectHandle self = gameObject();
    Services::Remote().CheckAndFixDependencies([this, self](RemoteDependencyStatus status) {
        if (!self.Get()) return;
        dependencyStatus = status;
        if (status == RemoteDependencyStatus::Available) {
            InitializeRemote();
        } else {
            TD_LOG_WARN("remote", "could not resolve the remote configuration's dependencies: %s", ToText(status));
        }
    });
    // Logged whatever the dependency check says: neither this nor the push subscription waits for
    // it.
    Services::Events().LogEvent("login");
    Services::Push().Subscribe(
        [this, self](const std::string&) {
            if (!self.Get()) return;
            // Taken, and neither kept, shown nor logged.
            pushRegistered = true;
            TD_LOG_INFO("push", "registered for push messages");
        },
        [self](const std::string& sender) {
            // At most 120 bytes of the sender's text go into the log, since its length is set from
            // outside.
            if (self.Get()) TD_LOG_INFO("push", "message from %s", sender.substr(0, 120).c_str());
        });
}

void RemoteServicesControl::InitializeRemote() {
    // The defaults go in before the fetch starts. The interval's key is not among them;
    // FetchComplete relies on the value's source to tell a server setting from anything else.
    Services::Remote().SetDefaults({{"config_test_string", "default local string"},
                                    {"config_test_int", "1"},
                                    {"config_test_float", "1.0"},
                                    {"config_test_bool", "false"}});
    isInitialized = true;
    FetchDataAsync();
}

void RemoteServicesControl::FetchDataAsync() {
    ObjectHandle self = gameObject();
    Services::Remote().Fetch(0, [this, self](RemoteFetchEnd end) {
        if (self.Get()) FetchComplete(end);
    });
}

void RemoteServicesControl::FetchComplete(RemoteFetchEnd end) {
    RemoteConfig& remote = Services::Remote();
    // How the fetch ended is only logged here; what happens next is decided by the status the
    // service itself reports.
    TD_LOG_INFO("remote", "fetch %s",
                end == RemoteFetchEnd::Completed ? "completed"
                : end == RemoteFetchEnd::Failed  ? "failed"
                                                 : "cancelled");
    switch (remote.LastFetchStatus()) {
        case RemoteFetchStatus::Success: {
            // Activated before the value is read, so that the read sees what this fetch brought.
            remote.Activate();
            const RemoteValue v = remote.GetValue(kRemoteTimeShowAds);
            // Only a value the operator actually set: an emptied table or a
            // value that is not a number must not turn the interval into 0
            // (an interstitial after every run).
            const bool number =
                v.source == RemoteValue::Source::Remote && !v.text.empty() && (v.AsInt64() != 0 || v.text == "0");
            // A text of "45" passes because its number is not 0, and "0" passes by its exact text.
            // An empty text, or one that reads as 0 in any other spelling, leaves the stored
            // interval as it was.
            if (!number) {
                TD_LOG_WARN("remote", "%s is not set to a whole number on the server; the interval stays",
                            kRemoteTimeShowAds);
                break;
            }
            // The low 32 bits of the service's 64-bit value.
            const int seconds = static_cast<int32_t>(static_cast<uint32_t>(v.AsInt64()));
            // A value that fits an int arrives here unchanged; 4294967326, which is 2^32 + 30,
            // arrives as 30.
            PreferenceStore& prefs = Services::Preferences();
            prefs.SetInt(kTimeShowAdsKey, seconds);
            // A failed save is only logged. The next start fetches the value again, so nothing is
            // retried here.
            if (!prefs.Save()) TD_LOG_WARN("prefs", "could not store %s", kTimeShowAdsKey);
            TD_LOG_INFO("remote", "%s = %d", kTimeShowAdsKey, seconds);
            break;
        }
        case RemoteFetchStatus::Failure:
            // Other failure reasons add no line of their own; the message above has already told
            // how the fetch ended.
            if (remote.LastFailure() == RemoteFetchFailure::Throttled)
                TD_LOG_INFO("remote", "fetch throttled until %.0f s", remote.ThrottleEnd());
            else if (remote.LastFailure() == RemoteFetchFailure::Error)
                TD_LOG_INFO("remote", "fetch failed: no answer from the server");
            break;
        case RemoteFetchStatus::Pending:
            TD_LOG_INFO("remote", "fetch still pending");
            break;
        case RemoteFetchStatus::NoFetchYet:
            break;
    }
}

void RemoteServicesControl::Update() {
    // The back key is the game's own (it pauses and closes dialogs); the
    // settings dialog has the quit button.
    Services::Remote().Poll();
    // The unscaled clock, so that a time scale of 0 during a pause does not stop the time handed
    // to the analytics.
    Services::Events().Poll(static_cast<double>(Time::unscaledTime()));
}

void RegisterServicesDump() {
    // The control is looked up at every dump instead of being captured, so the section also works
    // without one: the dependency then reads "none" and the flags false.
    StateDump::AddSection("services", [] {
        nlohmann::json remote = nlohmann::json::object();
        RemoteServicesControl* control = RemoteServicesControl::Instance();
        remote["dependency"] = control ? ToText(control->dependencyStatus) : "none";
        remote["initialized"] = control && control->isInitialized;
        remote["lastFetch"] = ToText(Services::Remote().LastFetchStatus());
        PreferenceStore& prefs = Services::Preferences();
        // Null means the interval was never stored, which a dump can so tell from a stored 30. The
        // 30 here is only the fallback the call takes, as the key is known to exist.
        remote[kTimeShowAdsKey] =
            prefs.HasKey(kTimeShowAdsKey) ? nlohmann::json(prefs.GetInt(kTimeShowAdsKey, 30)) : nlohmann::json(nullptr);
        Analytics& events = Services::Events();
        nlohmann::json analytics = {
            {"pending", events.Pending()}, {"sent", events.Sent()}, {"dropped", events.Dropped()}};
        nlohmann::json badges = nlohmann::json::object();
        // On screen: the badge is on and the menu holding it shows.
        auto shown = [](ObjectHandle h) {
            GameObject* o = h.Get();
            return o && o->activeInHierarchy();
        };
        if (CheckNotice* n = CheckNotice::Instance()) {
            badges["dailyGift"] = shown(n->_imageNoticeDaily);
            badges["luckyWheel"] = shown(n->_imageNoticeLuckySpin);
        }
        return nlohmann::json{{"services",
                               {{"remoteConfig", remote},
                                {"push", {{"registered", control && control->pushRegistered}}},
                                {"analytics", analytics},
                                {"notifications", Services::Notifications().DumpJson()},
                                {"badges", badges}}}};
    });
}

}  // namespace td
