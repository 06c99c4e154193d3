/*
 * Builds the capsule's world shape through its object's matrix; without an object, local space
 * counts as world space.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/GameObject.h"

namespace td {

phys::WorldShape CapsuleCollider::BuildShape() const {
    return phys::MakeCapsule(gameObject() ? transform().localToWorldMatrix() : Mat4::Identity(), center, radius, height,
                             direction);
}

}  // namespace td
