#include "world/CurvedController.h"

#include <algorithm>

#include "core/Modules.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {
// One value's move this step: a fresh step is drawn when it stands still
// (the value waits this step), else the step is added and the value stops
// on the limit it passes.
void Wander(float& value, bool& running, float& step, Vec2 speed, float lo, float hi) {
    if (!running) {
        step = Random::Range(speed.x, speed.y) * Modules::speedGame;
        running = true;
        return;
    }
    value += step;
    if (value > hi) {
        value = hi;
        running = false;
    } else if (value < lo) {
        value = lo;
        running = false;
    }
}
}  // namespace

void CurvedController::Start() {
    if (Modules::curvedWorld == 0) gameObject()->SetActive(false);
    if (!myCurved) myCurved = gameObject()->GetComponent<CurvedWorld>();
}

void CurvedController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    CurvedWorld* c = myCurved.Get();
    if (!c) return;
    Wander(c->xBend, mesRunXBend, valueXBend, speedXBend, minXBend, maxXBend);
    Wander(c->yBend, mesRunYBend, valueYBend, speedYBend, minYBend, maxYBend);
    Wander(c->xBias, mesRunXBias, valueXBias, speedXBias, minXBias, maxXBias);
    Wander(c->yBias, mesRunYBias, valueYBias, speedYBias, minYBias, maxYBias);
}

void CurvedController::SetLimits(const WorldBend& centre, const WorldBend& spread) {
    minXBend = centre.xBend - spread.xBend;
    maxXBend = centre.xBend + spread.xBend;
    minYBend = centre.yBend - spread.yBend;
    maxYBend = centre.yBend + spread.yBend;
    minXBias = centre.xBias - spread.xBias;
    maxXBias = centre.xBias + spread.xBias;
    minYBias = centre.yBias - spread.yBias;
    maxYBias = centre.yBias + spread.yBias;
    mesRunXBend = mesRunYBend = mesRunXBias = mesRunYBias = false;
}

}  // namespace td
