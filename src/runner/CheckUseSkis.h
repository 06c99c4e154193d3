#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// On a character: shows meshShowSkis while no board hangs under
// boneControllSkis and a board is owned.
class CheckUseSkis : public Component {
    TD_COMPONENT(CheckUseSkis)
public:
    ObjectHandle boneControllSkis;
    ObjectHandle meshShowSkis;
    void VisitReferences(ReferenceVisitor& v) override {
        v(boneControllSkis);
        v(meshShowSkis);
    }
    void FixedUpdate() override;
};

}  // namespace td
