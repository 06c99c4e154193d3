// The sky turning with the game clock, except at the low effect level.
#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace td {

class RotateSkyBox : public Component {
    TD_COMPONENT(RotateSkyBox)
public:
    MaterialPtr myMatSky;  // its "_Rotation" is the sky's turn, degrees
    float speed = 1;       // degrees per second of game time
    void Update() override;
};

}  // namespace td
