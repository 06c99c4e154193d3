// A model that turns about its own z axis once started and goes back to its
// rest angles when stopped (a turntable for the item being looked at).
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace td {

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
