/*
 * Starts a routine that waits out the splash time and then asks the current engine, if any, for
 * the next scene.
 */
#include "ui/SplashControl.h"

#include "engine/loop/Engine.h"
#include "engine/loop/Routine.h"

namespace td {

namespace {

Routine WaitThenLoad() {
    co_await WaitForSeconds{SplashControl::kSplashSeconds};
    if (Engine* e = Engine::Current()) e->LoadScene(SplashControl::kLoadScene);
}

}  // namespace

void SplashControl::Start() { StartRoutine(WaitThenLoad()); }

}  // namespace td
