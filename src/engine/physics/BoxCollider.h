// A box volume: center and size in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace td {

class BoxCollider : public Collider {
    TD_COMPONENT(BoxCollider)
public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

    phys::WorldShape BuildShape() const override;

protected:
    Settings ShapeSettings() const override { return {center, size, 0, 0, 0}; }
};

}  // namespace td
