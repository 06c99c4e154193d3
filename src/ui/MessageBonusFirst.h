#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace td {

// The first-play bonus (5000 coins and a board), shown once per profile.
class MessageBonusFirst : public Component {
    TD_COMPONENT(MessageBonusFirst)
public:
    void ButtonCloseBox();
};

}  // namespace td
