// Layout: elements that tell a group their preferred size, groups that
// stack their children in a row or column, and fitters that size an element
// to what it holds (scroll contents growing with their rows).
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

enum class LayoutAxis { Horizontal, Vertical };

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

class ContentSizeFitter : public Component {
    TD_COMPONENT(ContentSizeFitter)
public:
    bool fitWidth = false;
    bool fitHeight = false;
    // Sets the size from the layout group (or label) on the same object.
    void Apply();
};

// A child's size as a group sees it.
Vec2 LayoutSizeOf(const UIRect& r);

}  // namespace td
