/*
 * Keeps one process-wide set of platform services and hands out references to them. Accessors
 * dereference a slot in the shared Slots object without a null check, which holds because the
 * setters swap a null argument for a default object. A setter destroys the service it replaces, so
 * a reference fetched earlier dangles afterwards; fetch it again after a Provide call or Reset.
 */
#include "platform/Services.h"

namespace td {

namespace {

// Shared by the slot's initial value and ProvideNotifications(nullptr), so both build the same
// pair. The scheduler takes ownership of the display.
std::unique_ptr<LocalNotifications> NewNotifications() {
    return std::make_unique<ScheduledNotifications>(std::make_unique<LogNotificationDisplay>());
}

// The initialisers fill every slot before any accessor can run. Members are destroyed in reverse
// order, so the recorder goes first and preferences last.
struct Slots {
    std::unique_ptr<PreferenceStore> preferences = std::make_unique<MemoryPreferenceStore>();
    std::unique_ptr<DeviceInfo> device = std::make_unique<FakeDevice>();
    std::unique_ptr<HttpClient> http = std::make_unique<OfflineHttpClient>();
    std::unique_ptr<Browser> browser = std::make_unique<LogBrowser>();
    std::unique_ptr<AdService> ads = std::make_unique<OfflineAdService>();
    std::unique_ptr<RemoteConfig> remote = std::make_unique<NoRemoteConfig>();
    std::unique_ptr<PushMessaging> push = std::make_unique<NoPush>();
    std::unique_ptr<Analytics> events = std::make_unique<MemoryAnalytics>();
    std::unique_ptr<LocalNotifications> notifications = NewNotifications();
    std::unique_ptr<ScreenRecorder> recorder = std::make_unique<ScreenRecorder>(false);
};

// Built on the first call rather than at program start, so a static initialiser in another source
// file can already use a service.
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

std::unique_ptr<HttpClient> Services::TakeHttp() {
    std::unique_ptr<HttpClient> taken = std::move(Get().http);
    // The move left the slot null; refilling it here keeps Http() valid while the caller holds the
    // old client.
    Get().http = std::make_unique<OfflineHttpClient>();
    return taken;
}

void Services::ProvideHttp(std::unique_ptr<HttpClient> client) {
    // The new client is in the slot before the old one is destroyed, so for a moment both exist.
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

RemoteConfig& Services::Remote() { return *Get().remote; }

void Services::ProvideRemote(std::unique_ptr<RemoteConfig> remote) {
    Get().remote = remote ? std::move(remote) : std::make_unique<NoRemoteConfig>();
}

PushMessaging& Services::Push() { return *Get().push; }

void Services::ProvidePush(std::unique_ptr<PushMessaging> push) {
    Get().push = push ? std::move(push) : std::make_unique<NoPush>();
}

Analytics& Services::Events() { return *Get().events; }

void Services::ProvideEvents(std::unique_ptr<Analytics> events) {
    Get().events = events ? std::move(events) : std::make_unique<MemoryAnalytics>();
}

LocalNotifications& Services::Notifications() { return *Get().notifications; }

void Services::ProvideNotifications(std::unique_ptr<LocalNotifications> notifications) {
    Get().notifications = notifications ? std::move(notifications) : NewNotifications();
}

ScreenRecorder& Services::Recorder() { return *Get().recorder; }

void Services::ProvideRecorder(std::unique_ptr<ScreenRecorder> recorder) {
    Get().recorder = recorder ? std::move(recorder) : std::make_unique<ScreenRecorder>(false);
}

// Remote, push, events and notifications are replaced while the old preferences, device and HTTP
// client are still in place.
void Services::Reset() {
    ProvideRemote(nullptr);
    ProvidePush(nullptr);
    ProvideEvents(nullptr);
    ProvideNotifications(nullptr);
    ProvidePreferences(nullptr);
    ProvideDevice(nullptr);
    ProvideHttp(nullptr);
    ProvideWebBrowser(nullptr);
    ProvideAds(nullptr);
    ProvideRecorder(nullptr);
}

}  // namespace td
