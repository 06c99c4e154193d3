/*
 * Restarts the spark effect on one side of a board, doing nothing when that side has no object or
 * particle system.
 */
#include "runner/PlaySparksSkis.h"

#include "core/Modules.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void PlaySparksSkis::PlayParticle(bool leftSide) {
    GameObject* o = (leftSide ? parLeft : parRight).Get();
    ParticleSystem* ps = o ? o->GetComponent<ParticleSystem>() : nullptr;
    if (!ps) return;
    ps->Stop();
    ps->Play();
}

}  // namespace td
