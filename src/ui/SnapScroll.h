#pragma once

#include "core/ModulesFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace td {

// On a horizontal scroll view: once the finger is off and the glide has
// slowed, the strip eases to the nearest whole step, so an item stands at
// the left edge instead of half out of view.
class SnapScroll : public Component {
    TD_COMPONENT(SnapScroll)
public:
    float step = 122;       // canvas units from one item to the next
    float slowSpeed = 120;  // canvas units per second under which it snaps
    float easeSeconds = 0.12f;
    void LateUpdate() override;
};

}  // namespace td
