/*
 * Picks the session's server address, then installs the HTTP client and the links to match. The
 * preference store must already be in Services when an address is chosen.
 */
#include "app/ServerSetup.h"

#include <memory>

#include "engine/core/Log.h"
#include "platform/Services.h"
#include "services/ServerRequests.h"
#ifndef __EMSCRIPTEN__
#include "platform/CurlHttpClient.h"
#endif

namespace td {

std::string ChooseServerAddress(const Options& options, bool remember) {
    PreferenceStore& prefs = Services::Preferences();
    if (options.server == "off") {
        // Saves only when there was an address to forget.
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
    // With remember false the stored address is neither read nor changed.
    if (!remember) return {};
    const std::string stored = prefs.GetString(kServerAddressKey);
    // Only what --server would have taken.
    if (stored.rfind("http://", 0) == 0 || stored.rfind("https://", 0) == 0) return stored;
    return {};
}

// The browser build compiles out the client branch, so there even a given address ends with empty
// links.
void ProvideGameServer(const std::string& base) {
#ifndef __EMSCRIPTEN__
    if (!base.empty()) {
        Services::ProvideHttp(std::make_unique<CurlHttpClient>());
        SetServerLinks(base);
        TD_LOG_INFO("server", "game server: %s", base.c_str());
        return;
    }
#endif
    Services::ProvideHttp(nullptr);
    SetServerLinks("");
}

}  // namespace td
