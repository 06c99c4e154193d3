// A stand-in scene for the desktop window until the game's own scenes are
// in: a three-lane track of boxes running into the fog and the bend, a few
// obstacles, coins and a runner, under a warm evening sky, with the HUD of
// DemoGame.h over it and a music bed under it.
#pragma once

namespace td {

class Engine;

// Builds the scene into the engine's world, sets the render settings and
// fills the shared record's sound fields (effect pool, click clip). Call
// after Modules::ResetToDefaults(); the interface and the sound need the
// engine's UISystem and AudioSystem to come alive.
void BuildDemoScene(Engine& engine);

}  // namespace td
