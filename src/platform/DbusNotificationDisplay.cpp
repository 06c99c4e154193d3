/*
 * Sends one Notify call over D-Bus for each notification and reports whether the service answered
 * it. Show first goes through Connect, which keeps one private connection in bus_ and opens a new
 * one when the old one has dropped. Show then builds the message, blocks for the reply and returns
 * false on any failure. A failed Show leaves bus_ alone, so the next call decides whether it is
 * still usable.
 */
#include "platform/DbusNotificationDisplay.h"

#include <dbus/dbus.h>

#include "engine/core/Log.h"

namespace td {

namespace {
// Show passes this text twice, as the bus name and as the interface, because the two are spelled
// the same.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// A notification service that does not answer within this is taken as none.
constexpr int kReplyMs = 2000;
}  // namespace

DbusNotificationDisplay::DbusNotificationDisplay(std::string address) : address_(std::move(address)) {}

DbusNotificationDisplay::~DbusNotificationDisplay() {
    // Both kinds of connection are private ones: closed before let go.
    if (!bus_) return;
    dbus_connection_close(bus_);
    dbus_connection_unref(bus_);
}

// True means bus_ is connected and registered; false means it is null. A dropped connection is
// closed and released before a new one is tried, so each call makes at most one attempt.
bool DbusNotificationDisplay::Connect() {
    if (bus_ && dbus_connection_get_is_connected(bus_)) return true;
    if (bus_) {
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
        bus_ = nullptr;
    }
    DBusError error;
    dbus_error_init(&error);
    if (address_.empty()) {
        bus_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        // libdbus ends the whole process when a connection from dbus_bus_get_private drops, unless
        // this is switched off.
        if (bus_) dbus_connection_set_exit_on_disconnect(bus_, FALSE);
    } else {
        bus_ = dbus_connection_open_private(address_.c_str(), &error);
        // A connection opened by address has not said hello to the bus yet; dbus_bus_get_private
        // does that itself. Without it the bus would not route the call.
        if (bus_ && !dbus_bus_register(bus_, &error)) {
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
            bus_ = nullptr;
        }
        if (bus_) dbus_connection_set_exit_on_disconnect(bus_, FALSE);
    }
    if (!bus_) {
        // Logged once per object, since each Show without a bus comes back here.
        if (!warned_) TD_LOG_INFO("notify", "no desktop session bus (%s)", error.message ? error.message : "?");
        warned_ = true;
        dbus_error_free(&error);
        return false;
    }
    dbus_error_free(&error);
    return true;
}

bool DbusNotificationDisplay::Show(const ShownNotification& n) {
    if (!Connect()) return false;
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!call) return false;
    const char* app = "Tarvelo Dash";
    // Zero asks for a new notification instead of replacing an earlier one.
    dbus_uint32_t replaces = 0;
    const char* icon = n.icon.c_str();
    const char* summary = n.title.c_str();
    const char* body = n.text.c_str();
    // -1 leaves the display time to the service.
    dbus_int32_t timeout = -1;
    DBusMessageIter args, actions, hints, entry, variant;
    dbus_message_iter_init_append(call, &args);
    // The order and types must follow Notify's signature, susssasa{sv}i. Each append takes the
    // address of the value, hence the local pointers, and the && chain stops at the first one that
    // fails.
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&args, &actions);
    const char* urgencyKey = "urgency";
    // The hint is a byte from 0 to 2, so -3 is sent as 0 and 7 as 2.
    unsigned char urgency = static_cast<unsigned char>(n.urgency < 0 ? 0 : n.urgency > 2 ? 2 : n.urgency);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
         dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &urgencyKey) &&
         dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &variant) &&
         dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &urgency) &&
         dbus_message_iter_close_container(&entry, &variant) && dbus_message_iter_close_container(&hints, &entry) &&
         dbus_message_iter_close_container(&args, &hints);
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    if (!ok) {
        dbus_message_unref(call);
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    // Holds the calling thread for up to kReplyMs. An error answer also comes back as null with
    // `error` filled in, so a non-null reply means the call was accepted.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus_, call, kReplyMs, &error);
    dbus_message_unref(call);
    if (!reply) {
        TD_LOG_INFO("notify", "the desktop's notification service did not take it (%s)",
                    error.message ? error.message : "?");
        dbus_error_free(&error);
        return false;
    }
    dbus_message_unref(reply);
    return true;
}

}  // namespace td
