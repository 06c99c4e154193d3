// What a contact callback is told about the other side.
#pragma once

#include <array>

#include "engine/math/Math.h"

namespace td {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{};          // world position
    Vec3 normal{0, 1, 0};  // unit, from the other collider towards this one
    float separation = 0;  // negative: how deep the volumes overlapped
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter and OnCollisionExit. An exit carries the
// contact points and velocities last seen while the two still touched.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other side's body, if any
    Collider* thisCollider = nullptr;  // ours (a child's, when the body is on a parent)
    Vec3 relativeVelocity{};           // other's velocity minus ours
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    Transform* transform() const;
};

// Queries that look at triggers: as the world's default, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, if any
    Transform* transform() const;
    GameObject* gameObject() const;
};

}  // namespace td
