/*
 * Builds the box's world shape through its object's matrix, or identity without an object.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/GameObject.h"

namespace td {

phys::WorldShape BoxCollider::BuildShape() const {
    return phys::MakeBox(gameObject() ? transform().localToWorldMatrix() : Mat4::Identity(), center, size);
}

}  // namespace td
