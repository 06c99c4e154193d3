// A vertical two-colour gradient over a graphic's height (for labels: over
// the text's height), multiplied into its colours.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIMath.h"

namespace td {

class UIGradient : public Component {
    TD_COMPONENT(UIGradient)
public:
    Color startColor{1, 1, 1, 1};  // top
    Color endColor{1, 1, 1, 1};    // bottom

    // t = 0 at the top, 1 at the bottom.
    Color At(float t) const { return Lerp(startColor, endColor, t); }
};

}  // namespace td
