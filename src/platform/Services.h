// Where game code finds the platform services.
//
// Each slot always holds a working service: until a front door provides a
// real one, an in-memory or fake stand-in answers, so headless runs and
// tests need no setup. Providing nullptr puts the stand-in back.
// Main thread only, like everything that uses it.
#pragma once

#include <memory>

#include "platform/Browser.h"
#include "platform/DeviceInfo.h"
#include "platform/HttpClient.h"
#include "platform/PreferenceStore.h"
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

    // Opens web addresses; the stand-in logs them (LogBrowser).
    static Browser& WebBrowser();
    static void ProvideWebBrowser(std::unique_ptr<Browser> browser);

    // The screen recorder; the stand-in is not available (nothing draws).
    static ScreenRecorder& Recorder();
    static void ProvideRecorder(std::unique_ptr<ScreenRecorder> recorder);

    // Every slot back to a fresh stand-in (between tests).
    static void Reset();
};

}  // namespace td
