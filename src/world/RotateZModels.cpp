/*
 * Turns through the shared RotateQuads helper while startStatus is set; stopping snaps back to
 * originAngle.
 */
#include "world/RotateZModels.h"

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "world/RotateQuads.h"

namespace td {

void RotateZModels::FixedUpdate() {
    if (startStatus) TurnAboutOwnZ(transform(), speedRotate * Time::fixedDeltaTime());
}

void RotateZModels::StopRotate() {
    startStatus = false;
    // Without this the model would keep the angle it was stopped at.
    transform().SetLocalEulerAngles(originAngle);
}

}  // namespace td
