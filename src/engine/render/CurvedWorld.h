// The curved-world controller: while its object is shown, its four values
// bend the rendered world; hiding the object switches the bend off. Game
// code animates xBend, yBend, xBias and yBias; they reach the renderer at
// the end of each frame.
#pragma once

#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace td {

class CurvedWorld : public Component {
    TD_COMPONENT(CurvedWorld)
public:
    float xBend = 0, yBend = 0;
    float xBias = 0, yBias = 0;

    WorldBend bend() const { return {xBend, yBend, xBias, yBias}; }
    void Apply() const { RenderSettings::Current().bend = bend(); }

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void OnDisable() override { RenderSettings::Current().bend = {}; }
};

}  // namespace td
