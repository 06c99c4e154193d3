// The program's first two scenes, as the editor would have laid them out:
// the splash ("Splash", two seconds of the title) and the loading scene
// ("LoadData": the profile, the shared resources, the runner templates and
// the segment pool built behind a progress bar), which then opens
// "MainGame". What the main scene needs from the loading scene (the pool,
// the resource holder, the runner templates, the debug label) survives the
// change of scene.
#pragma once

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
void StartGame(Engine& engine);

}  // namespace td
