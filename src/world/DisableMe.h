// Hides its object; bound to the end of an animation.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace td {

class DisableMe : public Component, public AnimationEventReceiver {
    TD_COMPONENT(DisableMe)
public:
    void DisableObjects();
    // Clip events by operation name: "DisableObjects".
    void OnAnimationEvent(const AnimationEvent& e) override;
};

}  // namespace td
