// Where a front door keeps the player's files, and the services it runs on.
//
// The desktop keeps the profile in the platform's data directory
// ($XDG_DATA_HOME/tarvelo-dash, else ~/.local/share/tarvelo-dash) unless
// --prefs names a file; the device id lives in "device-id" in the same
// directory as the profile, so a profile copied elsewhere meets another id
// and reads as a new player's. Headless runs stay in memory with the fixed
// test device unless --prefs names a file; then the id comes from the file
// beside it, and the language stays fixed and the clock is the session's
// (see --clock) so runs repeat.
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/DeviceInfo.h"

namespace td {

inline constexpr const char* kDataFolderName = "tarvelo-dash";
inline constexpr const char* kProfileFileName = "profile.sqlite";
inline constexpr const char* kDeviceIdFileName = "device-id";

// The player's data directory from the two variables (either may be null);
// empty when neither gives one. A relative XDG_DATA_HOME is ignored, as the
// XDG convention says.
std::string PlayerDataDirectory(const char* xdgDataHome, const char* home);
// The same from this process's environment.
std::string PlayerDataDirectory();
// The device-id file beside a profile file.
std::string DeviceIdPathBeside(const std::string& prefsPath);
// The desktop's profile file: --prefs, else the data directory's (made when
// missing); empty when there is no directory to keep it in.
std::string DesktopPrefsPath(const Options& options);

// A device with its id in the file at idPath, that language, and a local
// clock the front door sets (SetHeadlessClock) as its frames run.
std::unique_ptr<DeviceInfo> MakeSessionDevice(const std::string& idPath, const std::string& language);

// Puts the session's preference store and device into Services.
void ProvideDesktopServices(const Options& options);
void ProvideHeadlessServices(const Options& options);
// Puts the stand-ins back (the end of a session).
// The local clock of the session's device (it reads as this until set
// again). The desktop's runs on the game's frames too, set from the
// machine's clock (see DesktopMain).
void SetHeadlessClock(const LocalDateTime& now);
void ReleaseSessionServices();

}  // namespace td
