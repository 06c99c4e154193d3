// How the runner's contacts read an obstacle: whether a hit counts as a
// crash, a landing, a side wall or a slowdown, how the runner falls when it
// crashes into it, and what is hidden when it is cleared away. It sits on
// each collider of an obstacle; parentBarrier names the obstacle itself.
//
// Also the clearing of obstacles around the runner, shared by the
// hoverboard's crash protection and the second chance.
#pragma once

#include "core/GameEnums.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class Collider;

class BarrierInformation : public Component {
    TD_COMPONENT(BarrierInformation)
public:
    bool supportSkis = false;  // on the hoverboard a side hit rides along it
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;     // a frontal or underside hit counts as the runner's left side
    bool isWallRight = false;    // ... or its right side
    bool neverDestroy = false;   // never cleared away; ground for the runner's ground probe
    ObjectHandle parentBarrier;  // hidden (and its controller stopped) when cleared; itself when unset

    void VisitReferences(ReferenceVisitor& v) override { v(parentBarrier); }
    void Awake() override;
    void Start() override;
};

// Clears the obstacle this collider belongs to, unless it is never cleared:
// its controller is reset and its parentBarrier hidden. Answers whether the
// collider is part of an obstacle at all (it carries a description).
bool ClearBarrier(Collider& collider);

// Clears the way in a sphere around center: every obstacle that may be
// cleared (ClearBarrier), and every pick-up but gates and tunnel markers,
// each reset (Links::resetItem) and hidden. Hidden things are not found.
void ClearTheWay(Vec3 center, float radius);

// Points the second chance's clearing (Links::clearTheWay) at ClearTheWay.
// The first description to wake calls it; safe to call more than once.
void ConnectBarriers();

}  // namespace td
