/*
 * Handles a collider's membership in the physics world, its cached world-space shape and the
 * lookups that contacts and ray casts need. Enabling joins the current world once; later toggles
 * only switch that membership until the destructor removes it. Bounds and ray casts both go
 * through Shape(), which rebuilds only when the transform stamp or the settings differ.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace td {

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Collider::~Collider() {
    if (physics_) physics_->Remove(this);
}

void Collider::OnEnable() {
    // Joins once and stays until freed, so that disabling it ends its
    // contacts with exits at the next step.
    if (physics_) {
        physics_->SetEnabled(this, true);
        return;
    }
    // Without a world physics_ stays null, so the next OnEnable tries again.
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Add(this);
    else
        TD_LOG_WARN("physics", "collider on '%s' has no physics world to join", gameObject()->name().c_str());
}

void Collider::OnDisable() {
    // Still a member (its exits are due), but steps and queries pass it by.
    if (physics_) physics_->SetEnabled(this, false);
}

// ShapeSettings() must include every field BuildShape() reads, or a change to it leaves the old
// shape in use. The returned reference is to the member that the next rebuild overwrites.
const phys::WorldShape& Collider::Shape() const {
    const uint64_t stamp = gameObject() ? transform().worldStamp() : 0;
    const Settings now = ShapeSettings();
    if (!shapeKept_ || stamp != shapeStamp_ || !(now == shapeSettings_)) {
        shape_ = BuildShape();
        shapeStamp_ = stamp;
        shapeSettings_ = now;
        shapeKept_ = true;
    }
    return shape_;
}

Bounds Collider::bounds() const { return Shape().bounds; }

Rigidbody* Collider::attachedRigidbody() const {
    if (physics_) return physics_->FindBody(this);
    if (!gameObject()) return nullptr;
    // Nearest first, starting at the collider's own object; disabled bodies are passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* b = ComponentCast<Rigidbody>(c.get()); b && b->enabled()) return b;
    return nullptr;
}

int Collider::layer() const { return gameObject() ? gameObject()->layer() : 0; }

bool Collider::IsSimulated() const { return gameObject() && IsActiveAndEnabled() && !gameObject()->IsDestroyed(); }

bool Collider::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) const {
    float len = direction.Length();
    // Written as negated comparisons so that NaN is rejected as well.
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return false;
    // With a unit direction, t and maxDistance are world distances however long the caller's
    // vector was. hit is written only on success.
    Vec3 dir = direction / len;
    float t;
    Vec3 n;
    if (!phys::RayCast(Shape(), origin, dir, maxDistance, t, n)) return false;
    hit.point = origin + dir * t;
    hit.normal = n;
    hit.distance = t;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = attachedRigidbody();
    return true;
}

}  // namespace td
