/*
 * Writes and reads the stored reward times, sets what the gift and the wheel pay, and moves the
 * gift day on at start-up. FormatRewardTime and ParseRewardTime mirror each other, so a change of
 * layout has to be made in both. LoadCheckGiftDaily reads the claim time back, compares it with
 * RewardNow and stores the next day number; it hands out no coins itself.
 */
#include "ui/DailyRewards.h"

#include <cstdio>

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "ui/DailyStore.h"
#include "ui/RunSupport.h"

namespace td {

using namespace daily_store;

std::string FormatRewardTime(const LocalDateTime& t) {
    // Hours 0 and 12 both show as 12 and are told apart by AM and PM: 0 gives 12 AM, 13 gives 01
    // PM.
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %s", t.year, t.month, t.day, h12, t.minute,
                  t.second, t.hour < 12 ? "AM" : "PM");
    return text;
}

std::optional<LocalDateTime> ParseRewardTime(std::string_view s) {
    LocalDateTime t;
    // The length test comes first because && stops there, so a short text is not indexed past its
    // end.
    const bool stem = s.size() >= 19 && ReadNumber(s, 0, 4, t.year) && s[4] == '-' && ReadNumber(s, 5, 2, t.month) &&
                      s[7] == '-' && ReadNumber(s, 8, 2, t.day) && s[10] == ' ' && ReadNumber(s, 11, 2, t.hour) &&
                      s[13] == ':' && ReadNumber(s, 14, 2, t.minute) && s[16] == ':' && ReadNumber(s, 17, 2, t.second);
    if (!stem) return std::nullopt;
    if (s.size() == 22 && s[19] == ' ' && (s.substr(20) == "AM" || s.substr(20) == "PM")) {
        // The 12-hour clock: 12 AM is midnight, 12 PM noon.
        if (t.hour < 1 || t.hour > 12) return std::nullopt;
        t.hour = t.hour % 12 + (s.substr(20) == "PM" ? 12 : 0);
    } else if (s.size() != 19) {
        return std::nullopt;
    }
    if (!t.IsValid()) return std::nullopt;
    return t;
}

LocalDateTime RewardNow() {
    // Stored times have no milliseconds; dropping them here keeps both sides of a comparison in
    // whole seconds.
    LocalDateTime now = Services::Device().Now();
    now.millisecond = 0;
    return now;
}

int GiftCoins(int day) {
    static constexpr int kCoins[] = {100, 300, 500, 800};
    return day >= 1 && day <= 4 ? kCoins[day - 1] : 0;
}

int WheelCoins(float stopAngle) {
    // -30.9 still counts as -30, but -29.9 becomes -29 and falls to the default of 30 coins.
    switch (static_cast<int>(stopAngle)) {  // whole degrees toward zero
        case 0:
            return 100;
        case -30:
            return 10;
        case -60:
            return 30;
        case -90:
            return 70;
        case -120:
            return 10;
        case -150:
            return 20;
        case -180:
            return 90;
        case -210:
            return 10;
        case -240:
            return 30;
        case -270:
            return 50;
        case -300:
            return 10;
        case -330:
            return 20;
        default:
            return 30;
    }
}

void LoadCheckGiftDaily() {
    using namespace gift_keys;
    PreferenceStore& store = Store();
    if (!store.HasKey(kNumberTurnSpin)) {
        store.SetInt(kNumberTurnSpin, 2);  // a new player's two spins
        SaveStore();
    }
    const std::string date = store.GetString(kDateDaily, "");
    const int c = store.GetInt(kIndexDayGift, 1);
    // The day moves on only when the two numbers agree: 2 and 2 with a day-old claim becomes 3,
    // while 3 and 2 waits.
    const int d = store.GetInt(kCheckDaNhanGiftDay, 0);
    if (c <= 0 || c > 7 || date.empty()) return;
    const std::optional<LocalDateTime> claimed = ParseRewardTime(date);
    if (!claimed) {
        TD_LOG_WARN("gift", "the stored claim time '%s' cannot be read; the gift stays as it is", date.c_str());
        return;
    }
    // A clock set back makes the gap negative: nothing unlocks early.
    if (c == d && SecondsBetween(*claimed, RewardNow()) >= 24 * 3600) {
        // One day per call, however long the gap: after three days away 2 becomes 3, not 5.
        store.SetInt(kIndexDayGift, c + 1);
        SaveStore();
    }
}

}  // namespace td
