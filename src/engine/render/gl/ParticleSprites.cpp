/*
 * Appends one quad for each particle with a size and alpha above zero, skipping templates and
 * layers the camera leaves out; the quads come in no depth order, as the renderer sorts them
 * afterwards.
 */
#include "engine/render/gl/ParticleSprites.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void ParticleSprites::CollectSprites(World& world, const Camera& camera, std::vector<SpriteQuad>& out) {
    world.ForEachLiveComponent([&](Component* c) {
        auto* ps = ComponentCast<ParticleSystem>(c);
        if (!ps || ps->particleCount() == 0) return;
        const GameObject* o = ps->gameObject();
        if (o->IsPrefab() || !camera.DrawsLayer(o->layer())) return;
        for (const Particle& p : ps->particles())
            if (p.size > 0 && p.color.a > 0) out.push_back({ps->WorldPosition(p), p.size, p.color});
    });
}

}  // namespace td
