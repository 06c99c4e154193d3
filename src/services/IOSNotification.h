#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/scene/Component.h"

namespace td {

// The other platform's reminder calls: none of them has an effect here.
class IOSNotification : public Component {
    TD_COMPONENT(IOSNotification)
public:
    void RegisterForNotif() {}
    void ScheduleNotification(int longDelay, int repeat, const std::string& title, const std::string& message) {
        (void)longDelay, (void)repeat, (void)title, (void)message;
    }
    void CancelNotifications() {}
};

}  // namespace td
