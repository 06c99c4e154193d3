// Props that turn on their own: quads and models spinning about their own z
// axis (a pick-up's glow, a fan, a sign), by physics steps so the turn is
// the same at every frame rate. RotateZModels only turns once started and
// goes back to its rest angles when stopped (a turntable for the item being
// looked at). The sky turns with the game clock, except at the low effect
// level; an effect that streams past the camera leans with the screen's
// shape so it crosses a portrait and a landscape screen alike.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"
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

class RotateSkyBox : public Component {
    TD_COMPONENT(RotateSkyBox)
public:
    MaterialPtr myMatSky;  // its "_Rotation" is the sky's turn, degrees
    float speed = 1;       // degrees per second of game time
    void Update() override;
};

class RotateParticleSpeed : public Component {
    TD_COMPONENT(RotateParticleSpeed)
public:
    float numChange = 15;
    void Update() override;
    // The yaw for a screen of that size: -135 upright, -110 on its side.
    static float YawFor(float width, float height, float numChange);
};

}  // namespace td
