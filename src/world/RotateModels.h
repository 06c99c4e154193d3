// Props that turn on their own: quads and models spinning about their own z
// axis (a pick-up's glow, a fan, a sign), by physics steps so the turn is
// the same at every frame rate. RotateZModels only turns once started and
// goes back to its rest angles when stopped (a turntable for the item being
// looked at).
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace td {

class RotateQuads : public Component {
    TD_COMPONENT(RotateQuads)
public:
    float speedRotate = 100;  // degrees per second
    void FixedUpdate() override;
};

class RotateZModels : public Component {
    TD_COMPONENT(RotateZModels)
public:
    float speedRotate = 100;  // degrees per second
    bool startStatus = false;
    Vec3 originAngle{};  // rest angles (local Euler, degrees)

    void FixedUpdate() override;
    void StartRotate() { startStatus = true; }
    void StopRotate();
};

}  // namespace td
