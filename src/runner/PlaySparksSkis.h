#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// On a board model: the sparks of either side.
class PlaySparksSkis : public Component {
    TD_COMPONENT(PlaySparksSkis)
public:
    ObjectHandle parLeft;
    ObjectHandle parRight;
    void VisitReferences(ReferenceVisitor& v) override {
        v(parLeft);
        v(parRight);
    }
    // Stops and restarts the left (leftSide) or right effect.
    void PlayParticle(bool leftSide);
};

}  // namespace td
