// Added to a coin while a magnet pulls it: the coin leaves the track, flies
// to its target and counts as collected on arrival. Removed when the pull
// ends, whichever way.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class MoveToMagnet : public Component {
    TD_COMPONENT(MoveToMagnet)
public:
    ObjectHandle myMagnet;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    ObjectHandle oldParent;

    void VisitReferences(ReferenceVisitor& v) override {
        v(myMagnet);
        v(oldParent);
    }
    void Start() override;
    void FixedUpdate() override;
    // The coin back under its segment, hidden and reset; the pull removed.
    void DestroyMe();

private:
    bool ended_ = false;
};

}  // namespace td
