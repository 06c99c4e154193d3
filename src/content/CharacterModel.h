// Internal to CharacterContent: the body built from parts, each part one
// merged, flat-shaded mesh on its own joint so the clips can drive it.
#pragma once

#include <vector>

#include "content/CharacterContent.h"
#include "engine/scene/GameObject.h"

namespace td::charbuild {

struct RigParts {
    GameObject* model = nullptr;
    GameObject* hips = nullptr;
    GameObject* torso = nullptr;
    GameObject* head = nullptr;
    GameObject* armL = nullptr;
    GameObject* armR = nullptr;
    GameObject* legL = nullptr;
    GameObject* legR = nullptr;
    std::vector<ObjectHandle> menuProps;
};

// Builds "Model" and its joints under root, every object on layer.
RigParts BuildBody(World& w, Transform* root, const BodyLook& look, int layer);

}  // namespace td::charbuild
