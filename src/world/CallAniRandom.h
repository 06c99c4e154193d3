// Fires an animation trigger every few random seconds (a waving flag, a gull
// taking off) while shown with its parent and the main game page.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace td {

class CallAniRandom : public Component {
    TD_COMPONENT(CallAniRandom)
public:
    ComponentRef<Animator> myAnimator;
    std::string nameTrigger = "TriPlay";
    Vec2 timeRandom{1, 5};  // seconds between plays

    void VisitReferences(ReferenceVisitor& v) override { v(myAnimator.object); }
    void Start() override;
    void PlayAnimation();

private:
    void ScheduleNext();
};

}  // namespace td
