// A waiting spinner that hides itself as soon as the picture it waits for (a
// downloading avatar) is there.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace td {

class AutoDisableMe : public Component {
    TD_COMPONENT(AutoDisableMe)
public:
    ComponentRef<Image> imageCheck;

    void VisitReferences(ReferenceVisitor& v) override { v(imageCheck.object); }
    void FixedUpdate() override;
};

}  // namespace td
