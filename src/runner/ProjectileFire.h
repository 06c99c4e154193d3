// A shot of the boss's gun, on the shot template: a glowing round whose rigid
// body flies 30 units a second along its own forward axis (and 3 up), so the
// template's rotation aims it; it lives 0.8 s (about 24 units). Touching the
// runner's collision child (tagged "Player") bursts it and ends the run at
// once, with no second-chance offer.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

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

}  // namespace td
