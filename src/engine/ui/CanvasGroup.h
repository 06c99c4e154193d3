// Fades, locks or lets touches through a whole subtree (dialogs fading in).
#pragma once

#include "engine/scene/Component.h"

namespace td {

class CanvasGroup : public Component {
    TD_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace td
