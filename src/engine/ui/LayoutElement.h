// What an element tells the layout group above it: the size it would like,
// or that it stays out of the layout.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIMath.h"

namespace td {

class UIRect;

class LayoutElement : public Component {
    TD_COMPONENT(LayoutElement)
public:
    // Negative: not set (the element's own size is used).
    float preferredWidth = -1;
    float preferredHeight = -1;
    float minWidth = -1;
    float minHeight = -1;
    bool ignoreLayout = false;
};

// A child's size as a group sees it.
Vec2 LayoutSizeOf(const UIRect& r);

}  // namespace td
