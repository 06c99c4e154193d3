// The program's first two scenes, as the editor would have laid them out:
// the splash ("Splash", two seconds of the title) and the loading scene
// ("LoadData": the profile, the shared resources, the runner templates and
// the segment pool built behind a progress bar), which then opens
// "MainGame". What the main scene needs from the loading scene (the pool,
// the resource holder, the runner templates, the debug label) survives the
// change of scene.
#pragma once

#include <string>

namespace td {

class Engine;

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kLoadDataScene = "LoadData";

// Names of the loading scene's objects, for tools and tests.
namespace loading_parts {
inline constexpr const char* kResources = "ListResources";
inline constexpr const char* kCharacters = "ListCharacterUse";
inline constexpr const char* kPool = "PoolTerrains";
inline constexpr const char* kController = "LoadController";
inline constexpr const char* kBar = "ProgressFill";
inline constexpr const char* kDebug = "DebugCanvas";
}  // namespace loading_parts

// Registers "Splash", "LoadData" and "MainGame" with the engine.
void RegisterStartupScenes(Engine& engine);

// Registers the scenes and opens the splash now: how every front door
// starts the game. Call after Modules::ResetToDefaults() and with the
// session's preference store and device in place.
// Why the game cannot start on the data files in `assetsDir` ("" when it
// can): it needs a track (a normal and a bonus scenery set, each with a
// usable segment) and the runners, the chaser and their clips. The log
// names every file, entry and field found wrong on the way.
std::string StartDataProblem(const std::string& assetsDir);
// The same for the game's own data folder.
std::string StartDataProblem();

void StartGame(Engine& engine);

}  // namespace td
