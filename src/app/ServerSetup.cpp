/*
 * Decides which server address a session uses and fills the slots in Services to match it. An
 * empty address means no server throughout: the functions then pass null for the services that
 * need one. The device must be in Services before ProvidePlatformServices runs, because its id is
 * read there.
 */
#include "app/ServerSetup.h"

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "platform/Services.h"
#include "platform/Sha256.h"
#include "services/HouseAdService.h"
#include "services/ServerRequests.h"
#ifndef __EMSCRIPTEN__
#include "platform/CurlHttpClient.h"
#include "platform/DbusNotificationDisplay.h"
#else
#include "platform/web/WebNotificationDisplay.h"
#endif

namespace td {

// "off" wins, then an address given in the options, then the stored one. With `remember` false the
// store is neither read for an address nor changed.
std::string ChooseServerAddress(const Options& options, bool remember) {
    PreferenceStore& prefs = Services::Preferences();
    if (options.server == "off") {
        // Checked first so that nothing is saved when no address was stored.
        if (remember && prefs.HasKey(kServerAddressKey)) {
            prefs.DeleteKey(kServerAddressKey);
            prefs.Save();
        }
        return {};
    }
    if (!options.server.empty()) {
        if (remember) {
            prefs.SetString(kServerAddressKey, options.server);
            prefs.Save();
        }
        return options.server;
    }
    if (!remember) return {};
    const std::string stored = prefs.GetString(kServerAddressKey);
    // Only what --server would have taken.
    if (stored.rfind("http://", 0) == 0 || stored.rfind("https://", 0) == 0) return stored;
    return {};
}

void ProvideGameServer(const std::string& base) {
#ifndef __EMSCRIPTEN__
    if (!base.empty()) {
        // Avatar pictures on loopback or a private network are refused; a
        // local picture server for tests and screenshots is let through
        // only when this is set in the environment.
        CurlHttpClient::Settings settings;
        const char* allow = std::getenv("TD_ALLOW_PRIVATE_PICTURES");
        // Only the exact value "1" turns this on. The null test must come first, as getenv returns
        // null for an unset variable and a std::string cannot be built from that.
        settings.allowPrivatePeers = allow && std::string(allow) == "1";
        Services::ProvideHttp(std::make_unique<CurlHttpClient>(settings));
        SetServerLinks(base);
        Services::ProvideAds(std::make_unique<HouseAdService>());
        TD_LOG_INFO("server", "game server: %s", base.c_str());
        return;
    }
#endif
    Services::ProvideHttp(nullptr);
    SetServerLinks("");
    Services::ProvideAds(nullptr);
}

// "saves/a.dat" gives "saves/events.jsonl", and a bare "a.dat" gives "events.jsonl". An empty path
// stays empty, which ProvidePlatformServices takes as no file.
std::string EventFileBeside(const std::string& prefsPath) {
    if (prefsPath.empty()) return {};
    const size_t slash = prefsPath.rfind('/');
    return (slash == std::string::npos ? std::string() : prefsPath.substr(0, slash + 1)) + kEventFileName;
}

// Each slot is set on every path, to null where nothing applies, so a repeated call leaves no
// service bound to an earlier address.
void ProvidePlatformServices(const std::string& base, const std::string& eventFile, bool desktop) {
    const std::string deviceKey = Sha256Hex(Services::Device().DeviceId());
    if (!base.empty()) {
        Services::ProvideRemote(std::make_unique<ServerRemoteConfig>(base + protocol::kConfigPath));
        Services::ProvidePush(std::make_unique<ServerPush>(base + protocol::kPushPath, deviceKey));
    } else {
        Services::ProvideRemote(nullptr);
        Services::ProvidePush(nullptr);
    }
    // Either a server or a file is enough for an event log. With a file alone the url stays empty;
    // with a server alone the path does.
    if (!base.empty() || !eventFile.empty()) {
        EventLog::Settings settings;
        settings.path = eventFile;
        settings.url = base.empty() ? "" : base + protocol::kEventsPath;
        settings.deviceKey = deviceKey;
        Services::ProvideEvents(std::make_unique<EventLog>(settings));
    } else {
        Services::ProvideEvents(nullptr);
    }
    std::unique_ptr<NotificationDisplay> display;
#ifndef __EMSCRIPTEN__
    if (desktop) display = std::make_unique<DbusNotificationDisplay>();
#else
    if (desktop) display = std::make_unique<WebNotificationDisplay>();
#endif
    // Reached with no display when `desktop` is false, so ScheduledNotifications is always given
    // one.
    if (!display) display = std::make_unique<LogNotificationDisplay>();
    Services::ProvideNotifications(std::make_unique<ScheduledNotifications>(std::move(display)));
}

// Leaves alone the HTTP client and the ads, which ProvideGameServer sets.
void ReleasePlatformServices() {
    Services::ProvideEvents(nullptr);
    Services::ProvidePush(nullptr);
    Services::ProvideRemote(nullptr);
    Services::ProvideNotifications(nullptr);
}

}  // namespace td
