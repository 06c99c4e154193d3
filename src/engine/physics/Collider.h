// The collider base: a volume on a scene object that touches other volumes.
//
// A collider takes part while it is enabled and its object is active in the
// hierarchy. Its volume follows the object's transform (position, rotation,
// scale, parents) and its own settings, read afresh at every step and query,
// so shrinking the runner's collision child for a roll counts at once.
// The body it belongs to is the nearest Rigidbody on its object or a parent;
// contact callbacks go to the collider's object and, when different, the
// body's object.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

namespace td {

class PhysicsWorld;

class Collider : public Component {
public:
    // A trigger reports entries and exits but never pushes anything.
    bool isTrigger = false;

    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}
    ~Collider() override;

    // World-space box around the volume, as it is now.
    Bounds bounds() const;
    Rigidbody* attachedRigidbody() const;
    int layer() const;
    // Takes part in contacts and queries right now.
    bool IsSimulated() const;
    // This collider alone; a ray starting inside misses.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) const;

    // The volume in world space, built afresh.
    virtual phys::WorldShape BuildShape() const = 0;
    // The same, kept from the last call while neither the transform nor the
    // collider's own settings changed since: steps and queries use this.
    const phys::WorldShape& Shape() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The settings a shape is built from, to tell when a kept one is stale.
    struct Settings {
        Vec3 center{};
        Vec3 size{};
        float radius = 0, height = 0;
        int direction = 0;
        bool operator==(const Settings&) const = default;
    };
    virtual Settings ShapeSettings() const = 0;

private:
    friend class PhysicsWorld;
    mutable phys::WorldShape shape_;
    mutable Settings shapeSettings_;
    mutable uint64_t shapeStamp_ = 0;
    mutable bool shapeKept_ = false;
    PhysicsWorld* physics_ = nullptr;  // registered with, until freed
    int proxy_ = -1;
};

}  // namespace td
