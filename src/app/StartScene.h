// The first scene of every windowed front door (desktop and browser), and
// how it pauses when the window goes to the background. One place, so the
// game's own scene replaces the demo in every front door at once.
#pragma once

namespace td {

class Engine;

// Builds the first scene into the engine's world. For now: the demo scene.
// The game itself starts with StartGame (content/StartupScenes.h): the
// splash, the loading scene with the profile and the pool, then "MainGame".
void BuildStartScene(Engine& engine);

// The window lost (paused = true) or regained the player's attention: the
// scene's own pause where it has one (it stays paused until the player
// resumes), otherwise the game clock stops and starts again. One per
// session: it remembers the clock it stopped.
class StartScenePause {
public:
    void operator()(Engine& engine, bool paused);

private:
    float savedScale_ = 1;
    bool clockStopped_ = false;
};

}  // namespace td
