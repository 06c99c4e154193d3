#include "platform/Services.h"

namespace td {

namespace {

struct Slots {
    std::unique_ptr<PreferenceStore> preferences = std::make_unique<MemoryPreferenceStore>();
    std::unique_ptr<DeviceInfo> device = std::make_unique<FakeDevice>();
    std::unique_ptr<HttpClient> http = std::make_unique<OfflineHttpClient>();
    std::unique_ptr<Browser> browser = std::make_unique<LogBrowser>();
    std::unique_ptr<AdService> ads = std::make_unique<OfflineAdService>();
};

Slots& Get() {
    static Slots slots;
    return slots;
}

}  // namespace

PreferenceStore& Services::Preferences() { return *Get().preferences; }

void Services::ProvidePreferences(std::unique_ptr<PreferenceStore> store) {
    Get().preferences = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

DeviceInfo& Services::Device() { return *Get().device; }

void Services::ProvideDevice(std::unique_ptr<DeviceInfo> device) {
    Get().device = device ? std::move(device) : std::make_unique<FakeDevice>();
}

HttpClient& Services::Http() { return *Get().http; }

void Services::ProvideHttp(std::unique_ptr<HttpClient> client) {
    Get().http = client ? std::move(client) : std::make_unique<OfflineHttpClient>();
}

Browser& Services::WebBrowser() { return *Get().browser; }

void Services::ProvideWebBrowser(std::unique_ptr<Browser> browser) {
    Get().browser = browser ? std::move(browser) : std::make_unique<LogBrowser>();
}

AdService& Services::Ads() { return *Get().ads; }

void Services::ProvideAds(std::unique_ptr<AdService> ads) {
    Get().ads = ads ? std::move(ads) : std::make_unique<OfflineAdService>();
}

void Services::Reset() {
    ProvidePreferences(nullptr);
    ProvideDevice(nullptr);
    ProvideHttp(nullptr);
    ProvideWebBrowser(nullptr);
    ProvideAds(nullptr);
}

}  // namespace td
