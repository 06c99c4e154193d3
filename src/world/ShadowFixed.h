// The blob shadow that stays on the ground under a character: a ray straight
// down from a probe point finds the ground (or a roof, or an obstacle top)
// and the shadow lies just above it, so it stays put while the character
// jumps instead of rising with it. The shadow is made from a template the
// first time the ray finds something, under the page that shows the
// character, and hidden while nothing is below.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace td {

class ShadowFixed : public Component {
    TD_COMPONENT(ShadowFixed)
public:
    ObjectHandle fakeShadow;    // the shadow template
    ObjectHandle pointRaycast;  // probe point on the character; the character itself when unset
    LayerMask colliderAllow;    // what the shadow may lie on
    ObjectHandle shadowShow;    // the shadow made from fakeShadow, none at first

    void VisitReferences(ReferenceVisitor& v) override {
        v(fakeShadow);
        v(pointRaycast);
        v(shadowShow);
    }
    void Update() override;
    void OnDestroy() override { RemoveShadow(); }

    // Both do nothing while there is no shadow.
    void RemoveShadow();
    void SetActiveShadow(bool value);

    // How far down the ray looks, and how far above the hit the shadow lies.
    static constexpr float kReach = 50.0f;
    static constexpr float kLift = 0.1f;
};

}  // namespace td
