// The boss's gun and the shots it fires.
//
// GunShooterControl sits on a boss template. From the moment the boss comes
// in it fires a shot every MAX seconds, and after 2.5 s the boss flies off
// with it (its object destroys itself), so a boss is a short volley the
// runner has to weave through.
//
// ProjectileFire sits on the shot template: a glowing round whose rigid body
// flies 30 units a second along its own forward axis (and 3 up), so the
// template's rotation aims it; it lives 0.8 s (about 24 units). Touching the
// runner's collision child (tagged "Player") bursts it and ends the run at
// once, with no second-chance offer.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class GunShooterControl : public Component {
    TD_COMPONENT(GunShooterControl)
public:
    // The gun that started last (one per program).
    static ComponentRef<GunShooterControl> instanceGunShooterControl;

    ObjectHandle ProjectileGun;  // the shot template
    ObjectHandle PositionFire;   // the muzzle, where shots are made
    bool first = false;
    float timer = 0;   // seconds since the last shot
    float MAX = 0.7f;  // seconds between shots
    float angle = 0;

    // Shots fired since the scene was built (for the state dump).
    static inline int shotsFired = 0;

    // How long a boss stays once its gun starts.
    static constexpr float kLifeSeconds = 2.5f;

    void VisitReferences(ReferenceVisitor& v) override {
        v(ProjectileGun);
        v(PositionFire);
    }
    void Start() override;
    void Update() override;
    // One shot from the muzzle, turned as the template is.
    GameObject* Fire();
};

class ProjectileFire : public Component {
    TD_COMPONENT(ProjectileFire)
public:
    ObjectHandle EffectFire;  // the burst where a shot hits
    float angle = 0;
    Vec3 startPoint{};
    Vec3 directionFire{};
    float offset = 0;
    ObjectHandle fire;  // the burst made by the hit

    // Local velocity: 30 a second ahead along the shot's axis, 3 up.
    static constexpr Vec3 kLocalVelocity{0, 3, 30};
    static constexpr float kLifeSeconds = 0.8f;
    // Shots that reached the runner since the scene was built.
    static inline int hits = 0;

    void VisitReferences(ReferenceVisitor& v) override {
        v(EffectFire);
        v(fire);
    }
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
};

// Connects the pet and boss steps to the runner and adds the "flyers"
// section of the state dump: the pet, the boss (and whether its gun is
// live), the shots in flight and the counts of bosses, shots and hits.
void ConnectFlyers();

}  // namespace td
