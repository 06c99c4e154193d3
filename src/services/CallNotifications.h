// Reminders on the device: the come-back reminder, scheduled afresh at
// every start a few days ahead on a weekday and at a clock time of the
// weekly table.
#pragma once

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/scene/Component.h"

namespace td {

inline constexpr int kComeBackReminderId = 1;

class CallNotifications : public Component {
    TD_COMPONENT(CallNotifications)
public:
    // The week from Monday to Sunday: entry 0 is Monday, entry 6 Sunday.
    std::vector<DayOfWeek> dayOfWeek;
    int minDate = 4;     // days at least before the reminder
    int timeDelay = 10;  // seconds until it (worked out at start)
    bool loopRemind = true;

    void Start() override;
    // Shows the reminders that have fallen due.
    void Update() override;

    // m: today's weekday (0 Sunday) + minDate. The days past the minimum
    // until a weekday of the table that allows a reminder.
    int CountToDate(int m) const;
    // Seconds from now's clock time to the entry's (negative when the
    // entry's time of day is earlier than now's).
    int SecondOnDate(int index) const;
    // The table entry of the day `m` and `extraDays` land on; -1 when the
    // table has none.
    int EntryOfDay(int m, int extraDays) const;
};

// A clock time of the table ("18:30", "18:30:00", "6:30 PM"): seconds since
// midnight, or midnight (0) when it does not read as one.
int ReminderClockSeconds(const std::string& text);

}  // namespace td
