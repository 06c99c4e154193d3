// An effect that streams past the camera, leaning with the screen's shape so
// it crosses a portrait and a landscape screen alike.
#pragma once

#include "engine/scene/Component.h"

namespace td {

class RotateParticleSpeed : public Component {
    TD_COMPONENT(RotateParticleSpeed)
public:
    float numChange = 15;
    void Update() override;
    // The yaw for a screen of that size: -135 upright, -110 on its side.
    static float YawFor(float width, float height, float numChange);
};

}  // namespace td
