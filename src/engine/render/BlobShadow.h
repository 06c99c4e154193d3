// A soft dark spot lying flat at its object's position: the cheap shadow
// under characters. Its size follows the object's x and z scale.
#pragma once

#include "engine/render/Registered.h"
#include "engine/scene/Component.h"

namespace td {

class BlobShadow : public Component, public Registered<BlobShadow> {
    TD_COMPONENT(BlobShadow)
public:
    float size = 1.6f;     // diameter before the object's scale
    float opacity = 0.5f;  // darkness at the centre, 0..1

    void OnEnable() override { Register(this); }
    void OnDisable() override { Unregister(); }
};

}  // namespace td
