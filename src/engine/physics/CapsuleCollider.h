// A capsule volume: a cylinder with round ends along one local axis.
// height is end to end; below twice the radius it is a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace td {

class CapsuleCollider : public Collider {
    TD_COMPONENT(CapsuleCollider)
public:
    Vec3 center{};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 x, 1 y, 2 z

    phys::WorldShape BuildShape() const override;

protected:
    Settings ShapeSettings() const override { return {center, {}, radius, height, direction}; }
};

}  // namespace td
