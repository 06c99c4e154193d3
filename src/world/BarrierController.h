// An obstacle on a track segment: whether it shows when its segment is
// placed (the placement roll), and, once shown, its behaviour on the track.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class BarrierController : public Component {
    TD_COMPONENT(BarrierController)
public:
    float lengthBarrier = 0;   // along z; the near end is z - 0.5 * lengthBarrier
    int percentShow = 100;     // chance in percent of showing when placed
    ObjectHandle objectOther;  // shown instead when the roll fails

    void VisitReferences(ReferenceVisitor& v) override { v(objectOther); }

    // The placement roll, then the obstacle's start when the roll keeps it.
    void CallStart();

private:
    // What a kept obstacle does first; its live behaviour hangs off this.
    void StartKept();
};

}  // namespace td
