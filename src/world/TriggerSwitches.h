// Small triggers and switches of the world and its panels:
//   CallAniRandom      fires an animation trigger every few random seconds
//                      (a waving flag, a gull taking off) while shown with
//                      its parent and the main game page;
//   AutoDisableMe      a waiting spinner that hides itself as soon as the
//                      picture it waits for (a downloading avatar) is there;
//   DisableMe          hides its object; bound to the end of an animation;
//   PlayAudioOnEnable  plays the bonus text's sound each time it is shown.
#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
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

class AutoDisableMe : public Component {
    TD_COMPONENT(AutoDisableMe)
public:
    ComponentRef<Image> imageCheck;

    void VisitReferences(ReferenceVisitor& v) override { v(imageCheck.object); }
    void FixedUpdate() override;
};

class DisableMe : public Component, public AnimationEventReceiver {
    TD_COMPONENT(DisableMe)
public:
    void DisableObjects();
    // Clip events by operation name: "DisableObjects".
    void OnAnimationEvent(const AnimationEvent& e) override;
};

class PlayAudioOnEnable : public Component {
    TD_COMPONENT(PlayAudioOnEnable)
public:
    void OnEnable() override;
};

}  // namespace td
