// The local notification service: reminders the game schedules on the
// device (the come-back reminder a few days ahead, the wheel's "reward is
// waiting" a minute ahead), shown when their time comes.
//
// ScheduledNotifications keeps the schedule in the player's profile (the
// preference store, entry "SaveNotifications": a versioned JSON text,
// checked when read, written through at once), so a reminder survives the
// game being closed and started again; what is due is shown through a
// NotificationDisplay: the desktop's notification service over D-Bus, the
// browser's Notifications API, or the log.
//
// The device's clock is Services::Device().Now(): a reminder falls due at a
// local date and time, and a clock set back only delays it.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/DeviceInfo.h"

namespace td {

class PreferenceStore;

struct NotificationColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A reminder by id: once after delaySeconds, or from then on every
// intervalSeconds.
struct ReminderRequest {
    int id = 0;
    long long delaySeconds = 0;
    std::string title, message;
    NotificationColor color;
    bool sound = true, vibrate = true, lights = true;
    std::string icon;
    bool repeat = false;
    long long intervalSeconds = 0;
};

enum class ChannelImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id, name, description;
    ChannelImportance importance = ChannelImportance::Default;
};

// A notification on a registered channel, shown at a local date and time.
struct ChannelNotification {
    std::string channel, title, text;
    LocalDateTime fireTime;
    std::string smallIcon, largeIcon;
};

// What a display is asked to show.
struct ShownNotification {
    std::string title, text, icon;
    int urgency = 1;  // 0 low, 1 normal, 2 critical (the freedesktop levels)
};

class NotificationDisplay {
public:
    virtual ~NotificationDisplay() = default;
    // False when it could not be shown (no service, no permission); the
    // caller logs it instead.
    virtual bool Show(const ShownNotification& n) = 0;
    virtual const char* Name() const = 0;
    // Something was scheduled: a display that needs the player's leave
    // (the browser's) asks for it now, so it has it when the time comes.
    virtual void Prepare() {}
};

// Headless and the fallback: a log line each, and a list for tests.
class LogNotificationDisplay final : public NotificationDisplay {
public:
    bool Show(const ShownNotification& n) override;
    const char* Name() const override { return "log"; }
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void CancelNotification(int id) = 0;
    virtual void ScheduleNotification(const ReminderRequest& r) = 0;
    virtual void RegisterChannel(const NotificationChannel& c) = 0;
    virtual void SendNotification(const ChannelNotification& n) = 0;
    // Shows what has fallen due (once a frame).
    virtual void Tick() = 0;
    // The schedule and what was shown in this session (state dumps).
    virtual nlohmann::json DumpJson() const = 0;
};

inline constexpr const char* kNotificationScheduleKey = "SaveNotifications";
// Where a schedule that cannot be read (a newer version's, a damaged one)
// is kept before a new one starts.
inline constexpr const char* kNotificationUnreadKey = "SaveNotificationsUnread";
inline constexpr int kNotificationScheduleVersion = 1;

// "2027-01-05T09:30:00".
std::string NotificationTimeText(const LocalDateTime& t);

class ScheduledNotifications final : public LocalNotifications {
public:
    explicit ScheduledNotifications(std::unique_ptr<NotificationDisplay> display);
    ~ScheduledNotifications() override;

    void CancelNotification(int id) override;
    void ScheduleNotification(const ReminderRequest& r) override;
    void RegisterChannel(const NotificationChannel& c) override;
    void SendNotification(const ChannelNotification& n) override;
    void Tick() override;
    nlohmann::json DumpJson() const override;

    struct Entry {
        bool reminder = true;  // a reminder by id, else a channel's notification
        int id = 0;
        std::string channel;
        LocalDateTime fireAt;
        long long repeatSeconds = 0;  // 0: once
        std::string title, text, icon;
        NotificationColor color;
        bool sound = true, vibrate = true, lights = true;
    };
    const std::vector<Entry>& entries() const;

private:
    void EnsureLoaded() const;
    void Store();

    std::unique_ptr<NotificationDisplay> display_;
    mutable const PreferenceStore* loadedFrom_ = nullptr;
    mutable std::vector<Entry> entries_;
    mutable std::vector<NotificationChannel> channels_;
    struct Shown {
        std::string title, text, at, via;
    };
    std::vector<Shown> shown_;
};

}  // namespace td
