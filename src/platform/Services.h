// Where game code finds the platform services.
//
// Each slot always holds a working service: until a front door provides a
// real one, an in-memory or fake stand-in answers, so headless runs and
// tests need no setup. Providing nullptr puts the stand-in back.
// Main thread only, like everything that uses it.
#pragma once

#include <memory>

#include "platform/AdService.h"
#include "platform/Browser.h"
#include "platform/DeviceInfo.h"
#include "platform/HttpClient.h"
#include "platform/PreferenceStore.h"

namespace td {

class Services {
public:
    static PreferenceStore& Preferences();
    static void ProvidePreferences(std::unique_ptr<PreferenceStore> store);

    static DeviceInfo& Device();
    static void ProvideDevice(std::unique_ptr<DeviceInfo> device);

    static HttpClient& Http();
    static void ProvideHttp(std::unique_ptr<HttpClient> client);

    // Opens web addresses; the stand-in logs them (LogBrowser).
    static Browser& WebBrowser();
    static void ProvideWebBrowser(std::unique_ptr<Browser> browser);

    // The advertising service; the stand-in is offline (no ad ever fills).
    static AdService& Ads();
    static void ProvideAds(std::unique_ptr<AdService> ads);

    // Every slot back to a fresh stand-in (between tests).
    static void Reset();
};

}  // namespace td
