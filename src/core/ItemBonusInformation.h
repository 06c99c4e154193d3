#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace td {

// Sits on a mystery-box reward model: which item it grants, which line of
// the information text goes with it, and the range the amount is drawn from.
class ItemBonusInformation : public Component {
    TD_COMPONENT(ItemBonusInformation)
public:
    int codeItem = 0;
    int indexInfo = 0;
    Vec2 valueItem{};
};

}  // namespace td
