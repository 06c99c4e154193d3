// A pick-up on a track segment: its kind, whether it shows when its segment
// is placed (the placement roll), and, once shown, its start.
#pragma once

#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class ItemInformation : public Component {
    TD_COMPONENT(ItemInformation)
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;     // chance in percent of showing when placed
    ObjectHandle objectOther;  // shown instead when the roll fails
    bool heightItem = false;   // a high pick-up, collectable only in flight

    void VisitReferences(ReferenceVisitor& v) override { v(objectOther); }

    // The placement roll, then the pick-up's start when the roll keeps it.
    void CallStart();

private:
    // What a kept pick-up does first (spin, reveal); hangs off this.
    void StartKept();
};

}  // namespace td
