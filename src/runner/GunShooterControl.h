// The boss's gun. It sits on a boss template. From the moment the boss comes
// in it fires a shot every MAX seconds, and after 2.5 s the boss flies off
// with it (its object destroys itself), so a boss is a short volley the
// runner has to weave through.
#pragma once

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

// Connects the pet and boss steps to the runner and adds the "flyers"
// section of the state dump: the pet, the boss (and whether its gun is
// live), the shots in flight and the counts of bosses, shots and hits.
void ConnectFlyers();

}  // namespace td
