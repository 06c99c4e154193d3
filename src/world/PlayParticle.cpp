/*
 * Starts an effect's sound and particles together and tells whether it is still busy.
 */
#include "world/PlayParticle.h"

#include "core/Modules.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace td {

// The first child speaks for all: without one, or without particles on it, the answer is false
// even while a later child plays.
bool PlayParticle::IsPlay() const {
    const Transform& t = gameObject()->transform();
    if (t.childCount() == 0) return false;
    const ParticleSystem* ps = t.GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
    return ps && ps->isPlaying();
}

void PlayParticle::Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    Transform& t = gameObject()->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* ps = t.GetChild(i)->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
}

}  // namespace td
