#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIMath.h"

namespace td {

// Sizes an element to what it holds (scroll contents growing with their rows).
class ContentSizeFitter : public Component {
    TD_COMPONENT(ContentSizeFitter)
public:
    bool fitWidth = false;
    bool fitHeight = false;
    // Sets the size from the layout group (or label) on the same object.
    void Apply();
};

}  // namespace td
