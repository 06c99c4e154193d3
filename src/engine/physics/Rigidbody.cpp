/*
 * Gathers what code asks of a body between steps: forces and move targets are only stored here as
 * pending values, for PhysicsWorld, a friend, to reach. The body joins the current world when
 * enabled, unless it already has one, and leaves it in the destructor.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace td {

// physics_ and slot_ keep their defaults, so the copy is no member until its own OnEnable().
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      interpolation(o.interpolation),
      constraints(o.constraints),
      sleepThreshold(o.sleepThreshold) {}

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Remove(this);
}

void Rigidbody::OnEnable() {
    if (!physics_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

void Rigidbody::SetVelocity(Vec3 v) {
    velocity_ = v;
    // Setting zero leaves a sleeping body asleep.
    if (!(v == Vec3{})) WakeUp();
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (!(w == Vec3{})) WakeUp();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    assert(mass > 0);
    // Where assert is compiled out, this floor keeps the divisions below from dividing by zero.
    float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::Force:
            // A force of 10 on mass 2 adds 5 here; an impulse of 10 adds 5 to deltaV_.
            accel_ += force / m;
            break;
        case ForceMode::Acceleration:
            accel_ += force;
            break;
        case ForceMode::Impulse:
            deltaV_ += force / m;
            break;
        case ForceMode::VelocityChange:
            deltaV_ += force;
            break;
    }
    WakeUp();
}

Vec3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::SetPosition(Vec3 p) { transform().SetPosition(p); }

void Rigidbody::MovePosition(Vec3 p) {
    moveTarget_ = p;
    hasMoveTarget_ = true;
    WakeUp();
}

void Rigidbody::MoveRotation(Quat q) {
    rotateTarget_ = q;
    hasRotateTarget_ = true;
    WakeUp();
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    stillSteps_ = 0;
    // Pending pushes are dropped too, so they cannot act after a later wake; move targets stay.
    velocity_ = angularVelocity_ = accel_ = deltaV_ = Vec3{};
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    stillSteps_ = 0;
}

}  // namespace td
