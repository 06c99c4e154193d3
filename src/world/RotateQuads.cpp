/*
 * Adds a small turn to the local rotation on each physics step, through a helper RotateZModels
 * shares.
 */
#include "world/RotateQuads.h"

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace td {

void TurnAboutOwnZ(Transform& t, float degrees) {
    // Multiplying on the right turns about the local axis, whatever the tilt.
    t.SetLocalRotation(t.localRotation() * Quat::AngleAxis(degrees, Vec3{0, 0, 1}));
}

void RotateQuads::FixedUpdate() { TurnAboutOwnZ(transform(), speedRotate * Time::fixedDeltaTime()); }

}  // namespace td
