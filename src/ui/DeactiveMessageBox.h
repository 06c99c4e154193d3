// Bound to a dialog's animation events: the end of its closing animation
// hides the dialog, its opening animation plays the dialog sound.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

namespace td {

class DeactiveMessageBox : public Component, public AnimationEventReceiver {
    TD_COMPONENT(DeactiveMessageBox)
public:
    void DeactiveBox();
    void PlayAudioShow();

    // Clip events by operation name: "DeactiveBox", "PlayAudioShow".
    void OnAnimationEvent(const AnimationEvent& e) override;
};

}  // namespace td
