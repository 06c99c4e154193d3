// Where game code finds the platform services.
//
// Each slot always holds a working service: until a front door provides a
// real one, an in-memory or fake stand-in answers, so headless runs and
// tests need no setup. Providing nullptr puts the stand-in back.
// Main thread only, like everything that uses it.
#pragma once

#include <memory>

#include "platform/AdService.h"
#include "platform/Analytics.h"
#include "platform/Browser.h"
#include "platform/DeviceInfo.h"
#include "platform/HttpClient.h"
#include "platform/LocalNotifications.h"
#include "platform/PreferenceStore.h"
#include "platform/Push.h"
#include "platform/RemoteConfig.h"
#include "platform/ScreenRecorder.h"

namespace td {

class Services {
public:
    static PreferenceStore& Preferences();
    static void ProvidePreferences(std::unique_ptr<PreferenceStore> store);

    static DeviceInfo& Device();
    static void ProvideDevice(std::unique_ptr<DeviceInfo> device);

    static HttpClient& Http();
    static void ProvideHttp(std::unique_ptr<HttpClient> client);
    // The client in place, handed over (the stand-in takes its slot), so a
    // front door can put one around it.
    static std::unique_ptr<HttpClient> TakeHttp();

    // Opens web addresses; the stand-in logs them (LogBrowser).
    static Browser& WebBrowser();
    static void ProvideWebBrowser(std::unique_ptr<Browser> browser);

    // The advertising service; the stand-in is offline (no ad ever fills).
    static AdService& Ads();
    static void ProvideAds(std::unique_ptr<AdService> ads);
    // The remote configuration; the stand-in has no service (NoRemoteConfig).
    static RemoteConfig& Remote();
    static void ProvideRemote(std::unique_ptr<RemoteConfig> remote);

    // Push messages; the stand-in never registers (NoPush).
    static PushMessaging& Push();
    static void ProvidePush(std::unique_ptr<PushMessaging> push);

    // Analytics; the stand-in only remembers names (MemoryAnalytics).
    static Analytics& Events();
    static void ProvideEvents(std::unique_ptr<Analytics> events);

    // Local notifications; the stand-in keeps its schedule in the current
    // preference store and shows what is due in the log.
    static LocalNotifications& Notifications();
    static void ProvideNotifications(std::unique_ptr<LocalNotifications> notifications);

    // The screen recorder; the stand-in is not available (nothing draws).
    static ScreenRecorder& Recorder();
    static void ProvideRecorder(std::unique_ptr<ScreenRecorder> recorder);

    // Every slot back to a fresh stand-in (between tests).
    static void Reset();
};

}  // namespace td
