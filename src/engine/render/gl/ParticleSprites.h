// Particle effects as the renderer's sprites: every particle of every live
// particle system whose layer the camera draws, at its world position.
#pragma once

#include "engine/render/gl/Renderer.h"

namespace td {

class ParticleSprites : public SpriteSource {
public:
    void CollectSprites(World& world, const Camera& camera, std::vector<SpriteQuad>& out) override;
};

}  // namespace td
