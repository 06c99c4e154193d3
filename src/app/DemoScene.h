// A stand-in scene for the desktop window until the game's own scenes are
// in: a three-lane track of boxes running into the fog and the bend, a few
// obstacles, coins and a runner, under a warm evening sky.
#pragma once

#include "engine/ui/UIDrawList.h"

namespace td {

class Engine;

// Builds the scene into the engine's world and sets the render settings.
void BuildDemoScene(Engine& engine);
// A small interface over it (a coin counter panel and a pause button),
// laid out for a frame of width x height pixels.
void BuildDemoInterface(UIDrawList& list, int width, int height);

}  // namespace td
