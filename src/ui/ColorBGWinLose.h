// The backdrop of a duel's result (on Modules::parentResultOnline): its
// background and glow materials take the win or the lose colours.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace td {

class ColorBGWinLose : public Component {
    TD_COMPONENT(ColorBGWinLose)
public:
    MaterialPtr matBackground;
    MaterialPtr matGlow;
    Color winBackground{1, 1, 1, 1};
    Color loseBackground{1, 1, 1, 1};
    Color winGlow{1, 1, 1, 1};
    Color loseGlow{1, 1, 1, 1};

    // true: the player won.
    void SetColor(bool winStatus);
};

}  // namespace td
