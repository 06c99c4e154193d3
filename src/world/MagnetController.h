// Sits on the model of a worn power-up and pulls coins: the magnet every
// coin within its radius, the sneakers and the hoverboard only coins the
// runner has just passed over in its own lane. Only one kind pulls at a
// time, the magnet first.
#pragma once

#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class MagnetController : public Component {
    TD_COMPONENT(MagnetController)
public:
    float radiusMagnet = 10;
    float speedMove = 0.1f;  // units per physics step given to pulled coins
    float radiusEnd = 0.1f;  // a pulled coin this close is collected
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = 0;  // game time of the last search

    void FixedUpdate() override;
    // Starts pulling coinSet toward objectFollow.
    void SetupCoins(GameObject& coinSet, ObjectHandle objectFollow);
};

}  // namespace td
