// A one-shot effect: plays its sound when it starts (one drawn from a list
// when there is one) and removes itself once its particles are done, plus a
// little extra time. A negative extra time keeps it for good.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace td {

class DestroyParticle : public Component {
    TD_COMPONENT(DestroyParticle)
public:
    AudioClipRef sound;
    std::vector<AudioClipRef> listSound;
    float timeMore = 0;  // seconds after the particle system's duration; < 0: never removed

    void Start() override;
};

}  // namespace td
