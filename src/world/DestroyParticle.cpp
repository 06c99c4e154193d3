#include "world/DestroyParticle.h"

#include "core/Modules.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void DestroyParticle::Start() {
    if (!listSound.empty())
        sound = listSound[static_cast<size_t>(Random::Range(0, static_cast<int>(listSound.size())))];
    // The coin's clip keeps the climbing pitch of a coin streak.
    Modules::PlayAudioClipFree(sound, sound && sound->name == "EatCoin");
    if (timeMore < 0) return;
    const ParticleSystem* ps = gameObject()->GetComponent<ParticleSystem>();
    gameObject()->world().Destroy(gameObject(), timeMore + (ps ? ps->duration : 0.0f));
}

}  // namespace td
