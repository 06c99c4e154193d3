/*
 * Start shows red and books the first change; from then on each ChangeLight sets the next material
 * and books its own successor through ScheduleNext, so the cycle keeps itself running with the two
 * flags as its memory.
 */
#include "world/ChangeLightFence.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace td {

void ChangeLightFence::Start() {
    if (!myMesh) myMesh = gameObject()->GetComponent<MeshRenderer>();
    lightRedNow = true;
    lightYellowNow = false;
    Show(lightRed);
    ScheduleNext();
}

void ChangeLightFence::ChangeLight() {
    if (lightRedNow) {
        lightRedNow = false;
        lightYellowNow = false;
        Show(lightGreen);
    } else if (lightYellow && !lightYellowNow) {
        lightYellowNow = true;
        Show(lightYellow);
    } else {
        lightRedNow = true;
        Show(lightRed);
    }
    ScheduleNext();
}

void ChangeLightFence::Show(const MaterialPtr& m) {
    // A colour without a material leaves the old one showing.
    if (MeshRenderer* r = myMesh.Get(); r && m) r->material = m;
}

void ChangeLightFence::ScheduleNext() {
    Invoke("ChangeLight", Random::Range(timeChange.x, timeChange.y), [this] { ChangeLight(); });
}

}  // namespace td
