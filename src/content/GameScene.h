// The main scene, "MainGame": what the editor would have laid out. The
// segment pool (built at once, one segment per physics step of its own
// build path), the main camera carrying the main page, the track, the
// follow camera and the menu camera's animator; the sun, the bend and the
// scenery set's sky and fog; the interface with the menu (tap to play), the
// run's HUD and the run dialogs; the sounds; and every scene reference the
// shared record holds.
//
// The menu stands when the builder returns: the page has had its first
// start, so a tap on the very first frame already starts a run.
#pragma once

namespace td {

class Engine;

inline constexpr const char* kMainGameScene = "MainGame";

// Builds the main scene into the engine's world. Call after
// Modules::ResetToDefaults() (and the profile load, once there is one).
void BuildGameScene(Engine& engine);

// Registers "MainGame" with the engine; LoadScene(kMainGameScene) builds it.
void RegisterGameScene(Engine& engine);

}  // namespace td
