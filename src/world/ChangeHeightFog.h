// The balloon flight's fog, on the main camera: as the balloon rises the
// fog closes in and the far city backdrop fades out, so the jump to a new
// scenery set happens out of sight. Enabled when the flight starts; reset
// and disabled when the balloon lands and at every menu reset.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace td {

class ChangeHeightFog : public Component {
    TD_COMPONENT(ChangeHeightFog)
public:
    float maxHeight = 50;
    Vec2 fogOrigin{70, 130};  // the scenery's own fog start and end
    Vec2 fogMinValue{0, 30};  // the nearest they come
    MaterialPtr matBGFakeCity;
    Color colorOrigin{1, 1, 1, 1};

    void FixedUpdate() override;
    void ResetValue();
};

}  // namespace td
