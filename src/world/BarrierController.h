// An obstacle on a track segment: whether it shows when its segment is
// placed (the placement roll), and, once shown, its behaviour on the track.
// A moving one drives toward the runner once it is near; any one may sound
// its horn and light up once as it passes z = distancePlay with the runner
// in its lane; and it hides itself once it lies far enough behind.
//
// The obstacle moves in physics steps by a fixed distance per step (scaled
// by the world speed), on top of its segment's own movement.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class BarrierController : public Component {
    TD_COMPONENT(BarrierController)
public:
    float lengthBarrier = 0;   // along z; the near end is z - 0.5 * lengthBarrier
    int percentShow = 100;     // chance in percent of showing when placed
    float speedMove = 0;       // z per physics step per unit of speedGame; < 0 drives toward the runner
    ObjectHandle objectOther;  // shown instead when the roll fails
    float farMoreHide = 0;     // extra distance behind the runner before it hides
    ObjectHandle listLights;   // switched on with the horn
    AudioClipRef audioHorn;
    int percentPlay = 100;    // chance in percent that horn and lights start
    float distancePlay = 70;  // centre z at or below which the horn check is made, once
    bool statusPlay = false;  // the horn check has been made this placement
    bool startNow = false;    // kept by its roll and live

    void VisitReferences(ReferenceVisitor& v) override {
        v(objectOther);
        v(listLights);
    }
    void FixedUpdate() override;

    // The placement roll, then the obstacle's start when the roll keeps it.
    void CallStart();
    // Cleared away around the runner (second chance, hoverboard save): it
    // stops, right before whoever clears it hides it.
    void ResetBarrier();

private:
    void StartKept();
    void CheckHorn();
};

}  // namespace td
