// A sphere volume; the radius grows with the largest axis of the scale.
#pragma once

#include "engine/physics/Collider.h"

namespace td {

class SphereCollider : public Collider {
    TD_COMPONENT(SphereCollider)
public:
    Vec3 center{};
    float radius = 0.5f;

    phys::WorldShape BuildShape() const override;

protected:
    Settings ShapeSettings() const override { return {center, {}, radius, 0, 0}; }
};

}  // namespace td
