#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIMath.h"

namespace td {

enum class LayoutAxis { Horizontal, Vertical };

// A group that stacks its active children in a row or a column.
class LayoutGroup : public Component {
    TD_COMPONENT(LayoutGroup)
public:
    LayoutAxis axis = LayoutAxis::Vertical;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    // Across the stacking axis: 0 start (left / top), 0.5 centre, 1 end.
    float crossAlign = 0;
    // Children take the group's full size across the axis.
    bool stretchCross = false;

    // Padding plus children along the axis; padding plus the widest across.
    Vec2 PreferredSize() const;
    // Places the active children (top-left anchored) one after another.
    void Apply();
};

}  // namespace td
