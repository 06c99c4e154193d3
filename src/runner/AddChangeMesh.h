#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// Clones objectCheck under its own object when first started.
class AddChangeMesh : public Component {
    TD_COMPONENT(AddChangeMesh)
public:
    ObjectHandle objectCheck;
    void VisitReferences(ReferenceVisitor& v) override { v(objectCheck); }
    void Start() override;
};

}  // namespace td
