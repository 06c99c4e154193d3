// The desktop's notification service: org.freedesktop.Notifications on the
// session bus (libdbus). Without a bus, or with nobody owning that name,
// Show says so and the caller writes a log line instead.
#pragma once

#include <string>

#include "platform/LocalNotifications.h"

struct DBusConnection;

namespace td {

class DbusNotificationDisplay final : public NotificationDisplay {
public:
    // address: a bus address to use instead of the session bus ("" for the
    // session bus of DBUS_SESSION_BUS_ADDRESS).
    explicit DbusNotificationDisplay(std::string address = "");
    ~DbusNotificationDisplay() override;
    bool Show(const ShownNotification& n) override;
    const char* Name() const override { return "dbus"; }

private:
    bool Connect();
    std::string address_;
    DBusConnection* bus_ = nullptr;
    bool warned_ = false;
};

}  // namespace td
