// The browser's Notifications API. The page asks the player's leave once,
// on their next touch after a reminder was first scheduled (browsers only
// ask from a gesture); until it is given, Show says no and the reminder
// goes to the log. Reminders fall due while the page is open.
#pragma once

#include "platform/LocalNotifications.h"

namespace td {

class WebNotificationDisplay final : public NotificationDisplay {
public:
    bool Show(const ShownNotification& n) override;
    const char* Name() const override { return "browser"; }
    void Prepare() override;
};

}  // namespace td
