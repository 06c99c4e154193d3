// The sun: a directional light shining along its object's forward. The
// renderer uses the first enabled one; ambient light is in RenderSettings.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Registered.h"
#include "engine/scene/Component.h"

namespace td {

class Light : public Component, public Registered<Light> {
    TD_COMPONENT(Light)
public:
    Color color = Color::Hex(0xfff1dc);
    float intensity = 1;

    // Direction the light travels, in world space.
    Vec3 direction() const;

    void OnEnable() override { Register(this); }
    void OnDisable() override { Unregister(); }
};

}  // namespace td
