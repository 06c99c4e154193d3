// Quads spinning about their own z axis (a pick-up's glow, a fan, a sign), by
// physics steps so the turn is the same at every frame rate.
#pragma once

#include "engine/scene/Component.h"

namespace td {

class RotateQuads : public Component {
    TD_COMPONENT(RotateQuads)
public:
    float speedRotate = 100;  // degrees per second
    void FixedUpdate() override;
};

// Turns a transform about its own z axis.
void TurnAboutOwnZ(Transform& t, float degrees);

}  // namespace td
