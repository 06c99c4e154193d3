/*
 * Spins props by adding a small turn to their local rotation each physics step.
 */
#include "world/RotateModels.h"

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {
void TurnAboutOwnZ(Transform& t, float degrees) {
    // Multiplying on the right turns about the object's own z axis, whatever its tilt; 100 degrees
    // per second adds 2 in a 0.02 s step.
    t.SetLocalRotation(t.localRotation() * Quat::AngleAxis(degrees, Vec3{0, 0, 1}));
}
}  // namespace

void RotateQuads::FixedUpdate() { TurnAboutOwnZ(transform(), speedRotate * Time::fixedDeltaTime()); }

void RotateZModels::FixedUpdate() {
    if (startStatus) TurnAboutOwnZ(transform(), speedRotate * Time::fixedDeltaTime());
}

void RotateZModels::StopRotate() {
    startStatus = false;
    transform().SetLocalEulerAngles(originAngle);
}

}  // namespace td
