// The wandering bend of the curved world: while a run is on, each of the
// four bend values drifts by a randomly drawn step, faster as the game
// speeds up, until it hits one of its limits; there it waits for a new step,
// which may turn it back. With the curved-world setting off the controller
// hides its object, which switches the bend off altogether.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace td {

class CurvedController : public Component {
    TD_COMPONENT(CurvedController)
public:
    float maxXBend = 0, minXBend = 0, maxYBend = 0, minYBend = 0;
    float maxXBias = 0, minXBias = 0, maxYBias = 0, minYBias = 0;
    Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
    Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;
    ComponentRef<CurvedWorld> myCurved;

    void VisitReferences(ReferenceVisitor& v) override { v(myCurved.object); }
    void Start() override;
    void FixedUpdate() override;

    // The limits of a scenery set: its authored bend, give or take the
    // spreads; the values stop where they are and start over within them.
    void SetLimits(const WorldBend& centre, const WorldBend& spread);
};

}  // namespace td
