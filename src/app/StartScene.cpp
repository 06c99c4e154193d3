/*
 * Builds the first scene and pauses it through the game when the world has one, otherwise by
 * zeroing the clock's time scale.
 */
#include "app/StartScene.h"

#include "app/DemoGame.h"
#include "app/DemoScene.h"
#include "engine/loop/Engine.h"

namespace td {

void BuildStartScene(Engine& engine) { BuildDemoScene(engine); }

void StartScenePause::operator()(Engine& engine, bool paused) {
    if (DemoGame* game = DemoGame::Find(engine.world())) {
        // The game's own pause; the player resumes it.
        if (paused) game->SetPaused(true);
        return;
    }
    // Without the flag, a repeated pause would save 0 as the scale to restore.
    if (paused && !clockStopped_) {
        clockStopped_ = true;
        savedScale_ = engine.clock().timeScale;
        engine.clock().timeScale = 0;
    } else if (!paused && clockStopped_) {
        clockStopped_ = false;
        engine.clock().timeScale = savedScale_;
    }
}

}  // namespace td
