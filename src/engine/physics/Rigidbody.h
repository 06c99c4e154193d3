// A rigid body: makes its object (and the colliders under it) move under
// gravity and pushes, or follow code as a kinematic body.
//
// Dynamic bodies integrate velocity each fixed step and are pushed out of
// solid colliders. Kinematic bodies ignore forces and gravity; they move
// where code puts them (MovePosition or the transform) and push dynamic
// bodies without being pushed. A body left still for a while sleeps: it
// stops integrating, still reports contacts, and wakes on a push, a new
// velocity, WakeUp(), or when one of its contacts ends.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace td {

class PhysicsWorld;

enum class ForceMode {
    Force,          // mass * distance / time^2, over the step
    Acceleration,   // distance / time^2, over the step, whatever the mass
    Impulse,        // mass * distance / time, at once
    VelocityChange  // distance / time, at once, whatever the mass
};

// Kept for the presentation; the simulation itself does not interpolate.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(f)) != 0;
}

class Rigidbody : public Component {
    TD_COMPONENT(Rigidbody)
public:
    float mass = 1;
    float drag = 0;  // fraction of velocity lost per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Below this kinetic energy per unit mass the body starts to doze off.
    float sleepThreshold = 0.005f;

    Rigidbody() = default;
    // A copy takes the settings, not the motion.
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    Vec3 velocity() const { return velocity_; }
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void SetAngularVelocity(Vec3 w);
    // Applied at the next step; ignored by kinematic bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    Vec3 position() const;
    void SetPosition(Vec3 p);  // teleports now
    // Moves there during the next step (a kinematic body gets the velocity
    // that covers the move, for its contacts).
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sleeping_; }

    void OnEnable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
    Vec3 accel_{};   // pending, per second
    Vec3 deltaV_{};  // pending, at once
    Vec3 kinematicVelocity_{};
    Vec3 moveTarget_{};
    Quat rotateTarget_{};
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    bool sleeping_ = false;
    int stillSteps_ = 0;
};

}  // namespace td
