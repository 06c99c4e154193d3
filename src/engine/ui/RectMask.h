// Clips everything below it (and itself) to its rect on screen.
#pragma once

#include "engine/scene/Component.h"

namespace td {

class RectMask : public Component {
    TD_COMPONENT(RectMask)
};

}  // namespace td
