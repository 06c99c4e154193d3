// The two small rewards of the main menu that bring a player back: the
// daily gift (four coin gifts, each unlocked 24 hours after the previous
// claim) and the lucky wheel (limited spins, refilled by a countdown). Here:
// their keys, times and amounts; the components are DailyControl,
// FortuneWheelManager and the menu badges' CheckNotice.
//
// Their state lives as plain entries of the preference store; times are
// local and written "yyyy-MM-dd hh:mm:ss tt" (12-hour clock, AM/PM).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ModulesFields.h"
#include "platform/DeviceInfo.h"

namespace td {

namespace gift_keys {
inline constexpr const char* kIndexDayGift = "IndexDayGift";
inline constexpr const char* kCheckDaNhanGiftDay = "CheckDaNhanGiftDay";
inline constexpr const char* kDateDaily = "DateDaily";
inline constexpr const char* kNumberTurnSpin = "NumberTurnSpin";
inline constexpr const char* kTimeLucky = "TimeLucky";
inline constexpr const char* kIsHet2VongQuay = "isHet2VongQuay";
}  // namespace gift_keys

// "2027-01-05 09:30:00 PM".
std::string FormatRewardTime(const LocalDateTime& t);
// The stored pattern, or, failing that, "yyyy-MM-dd hh:mm:ss" (24-hour);
// nothing when neither fits.
std::optional<LocalDateTime> ParseRewardTime(std::string_view text);
// The device's local time now, to the whole second.
LocalDateTime RewardNow();

// The coins of gift day 1..4; 0 for any other day.
int GiftCoins(int day);
// The coins the wheel pays for a stop angle (degrees, 0 or negative).
int WheelCoins(float stopAngle);

// At start-up: a new player's two spins, and the next gift day once 24
// hours have passed since the last claim.
void LoadCheckGiftDaily();

}  // namespace td
