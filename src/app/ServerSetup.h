// Which game server a session talks to, and the client it talks through.
//
// The desktop takes --server URL and remembers it in the preference store
// ("ServerAddress", plain) for later starts; --server off forgets it. A
// headless run uses only what its command line says, so scripted runs never
// depend on a stored address. Without an address the offline stand-in
// answers every request with a failure and the game plays on as it would
// without a network.
#pragma once

#include <string>

#include "app/Options.h"

namespace td {

inline constexpr const char* kServerAddressKey = "ServerAddress";

// The base address for this session ("" for none). `remember`: read and
// write the stored address.
std::string ChooseServerAddress(const Options& options, bool remember);

// Puts the libcurl client into Services and points the game's links at the
// address; with none, the offline stand-in and empty links.
void ProvideGameServer(const std::string& base);

// The file of analytics events beside a profile file.
inline constexpr const char* kEventFileName = "events.jsonl";
std::string EventFileBeside(const std::string& prefsPath);

// The remote configuration, push, analytics and reminders of a session, on
// the game server at `base` (none: the stand-ins, and the events kept in
// the file until a start with a server). eventFile: where the events wait
// ("" for memory only); desktop: reminders through the desktop's
// notification service, else the log. Call after the device is in place
// (the events name it by the hash of its id).
void ProvidePlatformServices(const std::string& base, const std::string& eventFile, bool desktop);
// The stand-ins back (the events still waiting are written first).
void ReleasePlatformServices();

}  // namespace td
