// One pick-up effect of the pools: a sound and the particle systems on its
// direct children.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace td {

class PlayParticle : public Component {
    TD_COMPONENT(PlayParticle)
public:
    AudioClipRef audioPlay;

    // The first child's particle system is playing.
    bool IsPlay() const;
    // The sound (with the climbing coin pitch when isCoins), then every
    // child's particles.
    void Play(bool isCoins);
};

}  // namespace td
