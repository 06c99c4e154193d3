#pragma once

#include "core/GameEnums.h"
#include "engine/scene/Component.h"

namespace td {

// Resets the advertising counters at every start; nothing else.
class NotificationManager : public Component {
    TD_COMPONENT(NotificationManager)
public:
    bool _checknotification = false;
    void Awake() override;
};

}  // namespace td
