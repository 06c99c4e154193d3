/*
 * Passes the object's world matrix to MakeSphere(), or the identity without an object.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/GameObject.h"

namespace td {

phys::WorldShape SphereCollider::BuildShape() const {
    return phys::MakeSphere(gameObject() ? transform().localToWorldMatrix() : Mat4::Identity(), center, radius);
}

}  // namespace td
