/*
 * Works out where a session's profile and device id live on disk, and installs the matching store,
 * device, server and platform services in Services. The desktop and headless set-ups differ in the
 * path, language and last flag they pass on. In both, the preference store goes in before the
 * server address is chosen, because without --server that address may come from the profile. An
 * empty profile path means a session in memory, with no id file.
 */
#include "app/PlayerData.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/Preferences.h"
#include "app/ServerSetup.h"
#include "engine/core/Log.h"
#include "platform/DeviceInfo.h"
#include "platform/Services.h"
#include "services/ServerRequests.h"

namespace td {

namespace fs = std::filesystem;

namespace {

// A device with a real id file: the id (and its recovery) from the file
// beside the profile, the local clock the session's (it moves with the
// game's frames, so a recorded session reads the same times again).
// Headless it speaks English, so runs repeat; the desktop speaks the
// machine's language and starts its clock at the machine's time.
class SessionFileDevice final : public DeviceInfo {
public:
    SessionFileDevice(std::string idPath, std::string language)
        : real_(std::move(idPath)), language_(std::move(language)) {}
    std::string DeviceId() override { return real_.DeviceId(); }
    DeviceIdOrigin IdOrigin() override { return real_.IdOrigin(); }
    bool RestoreDeviceId(const std::string& id) override { return real_.RestoreDeviceId(id); }
    std::string SystemLanguage() override { return language_; }
    LocalDateTime Now() override { return now_; }
    // Now() returns the last value set here, so the clock stands still until the front door sets
    // it again.
    void SetNow(LocalDateTime now) { now_ = now; }

private:
    SystemDevice real_;
    std::string language_;
    LocalDateTime now_;
};

}  // namespace

// With XDG_DATA_HOME=/data the result is /data/tarvelo-dash. With it unset, empty or relative and
// HOME=/home/p, it is /home/p/.local/share/tarvelo-dash.
std::string PlayerDataDirectory(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return (fs::path(xdgDataHome) / kDataFolderName).string();
    if (home && *home) return (fs::path(home) / ".local" / "share" / kDataFolderName).string();
    return {};
}

std::string PlayerDataDirectory() { return PlayerDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

// "runs/a.sqlite" gives "runs/device-id", and a bare "a.sqlite" gives "./device-id". Two profiles
// in one directory therefore share one id.
std::string DeviceIdPathBeside(const std::string& prefsPath) {
    fs::path dir = fs::path(prefsPath).parent_path();
    if (dir.empty()) dir = ".";
    return (dir / kDeviceIdFileName).string();
}

std::string DesktopPrefsPath(const Options& options) {
    // A path from --prefs returns here, so its folder is neither created nor given new
    // permissions.
    if (!options.prefsPath.empty()) return options.prefsPath;
    const std::string dir = PlayerDataDirectory();
    if (dir.empty()) {
        TD_LOG_WARN("prefs", "neither XDG_DATA_HOME nor HOME is set; the profile stays in memory");
        return {};
    }
    // With an error code the call reports failure instead of throwing, and a directory that
    // already exists is no error. The session can then go on in memory.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        TD_LOG_WARN("prefs", "cannot make %s (%s); the profile stays in memory", dir.c_str(), ec.message().c_str());
        return {};
    }
    // Only the player reads their profile.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return (fs::path(dir) / kProfileFileName).string();
}

std::unique_ptr<DeviceInfo> MakeSessionDevice(const std::string& idPath, const std::string& language) {
    return std::make_unique<SessionFileDevice>(idPath, language);
}

void ProvideDesktopServices(const Options& options) {
    const std::string path = DesktopPrefsPath(options);
    Services::ProvidePreferences(OpenPreferenceStore(path));
    if (path.empty())
        Services::ProvideDevice(nullptr);
    else
        Services::ProvideDevice(
            std::make_unique<SessionFileDevice>(DeviceIdPathBeside(path), LanguageFromEnvironment()));
    TD_LOG_INFO("prefs", "profile: %s", path.empty() ? "(in memory)" : path.c_str());
    ProvideGameServer(ChooseServerAddress(options, true));
    ProvidePlatformServices(ServerBase(), EventFileBeside(path), true);
}

void ProvideHeadlessServices(const Options& options) {
    Services::ProvidePreferences(OpenPreferenceStore(options.prefsPath));
    ProvideGameServer(ChooseServerAddress(options, false));
    if (options.prefsPath.empty())
        Services::ProvideDevice(nullptr);
    else
        Services::ProvideDevice(std::make_unique<SessionFileDevice>(DeviceIdPathBeside(options.prefsPath), "English"));
    ProvidePlatformServices(ServerBase(), EventFileBeside(options.prefsPath), false);
}

// SetNow is no part of DeviceInfo, so the device's real type decides. A device of another type
// keeps its own clock.
void SetHeadlessClock(const LocalDateTime& now) {
    DeviceInfo& device = Services::Device();
    if (auto* fake = dynamic_cast<FakeDevice*>(&device))
        fake->SetNow(now);
    else if (auto* file = dynamic_cast<SessionFileDevice*>(&device))
        file->SetNow(now);
}

// The platform services and the server go before the store and the device, which were installed
// ahead of them. The recorder is cleared too, although neither set-up function above installs one.
void ReleaseSessionServices() {
    ReleasePlatformServices();
    ProvideGameServer("");
    Services::ProvidePreferences(nullptr);
    Services::ProvideDevice(nullptr);
    Services::ProvideRecorder(nullptr);
}

}  // namespace td
