#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace td {

// Not enough keys for the second chance: retry or give up.
class MessageBuyKeys : public Component {
    TD_COMPONENT(MessageBuyKeys)
public:
    void StartShowMessage();
    void ButtonApply();
    void ButtonCancel();
};

}  // namespace td
