/*
 * Schedules one come-back reminder at start and ticks the notification service each frame. Start
 * adds the minimum number of days to today's weekday, searches the weekly table from there for an
 * allowed day, and turns that entry's clock time into a delay in seconds.
 */
#include "services/CallNotifications.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "platform/Services.h"
#include "ui/RunSupport.h"

namespace td {

int ReminderClockSeconds(const std::string& text) {
    int h = 0, m = 0, s = 0;
    char ampm[3] = {};
    int used = 0;
    const char* t = text.c_str();
    // The third number is missing in "18:30", so the shorter pattern gets its turn. Each pattern
    // stores in used where the reading stopped, and what follows may only be an AM or PM mark.
    if (std::sscanf(t, "%2d:%2d:%2d%n", &h, &m, &s, &used) != 3) {
        s = 0;
        if (std::sscanf(t, "%2d:%2d%n", &h, &m, &used) != 2) return 0;
    }
    const std::string rest = text.substr(static_cast<size_t>(used));
    if (rest == " AM" || rest == " PM" || rest == "AM" || rest == "PM") {
        std::snprintf(ampm, sizeof ampm, "%s", rest.substr(rest.size() - 2).c_str());
        if (h < 1 || h > 12) return 0;
        // 12 wraps to 0 before the PM half is added: "12:05 AM" gives 300 seconds, "6:30 PM" gives
        // 66600.
        h = h % 12 + (ampm[0] == 'P' ? 12 : 0);
    } else if (!rest.empty()) {
        return 0;
    }
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return 0;
    return h * 3600 + m * 60 + s;
}

int CallNotifications::CountToDate(int m) const {
    const int n = static_cast<int>(dayOfWeek.size());
    if (m >= 8) m -= 7;
    // Weekday 1 is Monday, entry 0. Saturday (6) plus 4 days is 10, wrapped to 3, so the scan
    // starts at entry 2, Wednesday.
    const int from = m - 1 < 0 ? 0 : m - 1;
    // From the first possible day on, into the next week when this one has
    // no day left that allows a reminder.
    for (int k = 0; k < n; ++k)
        if (dayOfWeek[static_cast<size_t>((from + k) % n)].alowRemind) return k;
    // No day allows one: the scan ran to the end of the list.
    return n - from < 0 ? 0 : n - from;
}

int CallNotifications::EntryOfDay(int m, int extraDays) const {
    const int n = static_cast<int>(dayOfWeek.size());
    if (m >= 8) m -= 7;
    int index = (m - 1 < 0 ? 0 : m - 1) + extraDays;
    if (n > 0 && index >= n) index -= n;
    return index >= 0 && index < n ? index : -1;
}

int CallNotifications::SecondOnDate(int index) const {
    if (index < 0 || index >= static_cast<int>(dayOfWeek.size())) return 0;
    const int t = ReminderClockSeconds(dayOfWeek[static_cast<size_t>(index)].time);
    const LocalDateTime now = Services::Device().Now();
    return t - (now.hour * 3600 + now.minute * 60 + now.second);
}

void CallNotifications::Start() {
    LocalNotifications& service = Services::Notifications();
    // Done before the table is read, so a reminder left from an earlier start is gone even if no
    // new one follows.
    service.CancelNotification(kComeBackReminderId);
    const int d = Services::Device().Now().DayOfWeek();
    const int m = d + minDate;
    const int b = CountToDate(m);
    // The clock time of the weekday the reminder falls on.
    const int entry = EntryOfDay(m, b);
    // CountToDate also returns a number when no day allows a reminder, so the entry itself has to
    // be checked.
    if (entry < 0 || !dayOfWeek[static_cast<size_t>(entry)].alowRemind) {
        TD_LOG_INFO("notify", "no come-back reminder: the weekly table has no day for it");
        return;
    }
    // The clock difference may be negative: at 20:00 for 18:30 it is -5400, and with 4 days added
    // the delay is 340200 seconds.
    timeDelay = SecondOnDate(entry) + (minDate + b) * 86400;
    ReminderRequest r;
    r.id = kComeBackReminderId;
    r.delaySeconds = timeDelay;
    r.title = run::LanguageText("notifiTitle");
    r.message = run::LanguageText("notifiContent");
    r.color = {255, 68, 68, 255};
    r.sound = r.vibrate = r.lights = true;
    r.icon = "app_icon";
    r.repeat = loopRemind;
    r.intervalSeconds = timeDelay;
    service.ScheduleNotification(r);
}

void CallNotifications::Update() { Services::Notifications().Tick(); }

}  // namespace td
