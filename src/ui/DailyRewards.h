// The two small rewards of the main menu that bring a player back: the
// daily gift (four coin gifts, each unlocked 24 hours after the previous
// claim) and the lucky wheel (limited spins, refilled by a countdown), with
// the menu badges that say either is ready.
//
// Their state lives as plain entries of the preference store; times are
// local and written "yyyy-MM-dd hh:mm:ss tt" (12-hour clock, AM/PM).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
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

// The menu's red dots on the daily-gift and lucky-wheel buttons.
class CheckNotice : public Component {
    TD_COMPONENT(CheckNotice)
public:
    ObjectHandle _imageNoticeLuckySpin, _imageNoticeDaily;

    // The first one created, while it stands.
    static CheckNotice* Instance();
    void VisitReferences(ReferenceVisitor& v) override;
    void Awake() override;
    void Start() override { CheckNoticeSetting(); }
    void OnDestroy() override;
    void CheckNoticeSetting();
};

class DailyControl : public Component {
    TD_COMPONENT(DailyControl)
public:
    std::array<ObjectHandle, 4> Daily_Disable_Image_Day;
    std::array<ComponentRef<Button>, 4> ReceiveBtn;
    ObjectHandle Days;

    void VisitReferences(ReferenceVisitor& v) override;
    // Each time the panel shows: the day that may be claimed, if any.
    void OnEnable() override;
    void ShowGiftByDay(int indexDay);
    void PressGetGiftByDay(int indexDay);
    void RewardCoins(int awardCoins);
};

class FortuneWheelManager : public Component {
    TD_COMPONENT(FortuneWheelManager)
public:
    ComponentRef<Button> TurnButton;
    ObjectHandle Circle;  // turned about z
    LabelRef _NumberTurnSpinText;
    int NumberTurnSpin = 0;
    LabelRef timer;
    float TimeSecondsTotal = 0;
    ObjectHandle PanelLucky, PanelPopupMap;
    int TIME_lUCKKY_COUNTDOWN = 1;  // minutes until a new spin
    double diffInMinute = 0;
    LabelRef quantity;
    bool _isStarted = false;
    static constexpr std::array<float, 12> _sectorsAngles = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};
    float _finalAngle = 0, _startAngle = 0, _currentLerpRotationTime = 0;
    bool _checknotification = false;
    static constexpr float kSpinSeconds = 6.5f;

    void VisitReferences(ReferenceVisitor& v) override;
    void Start() override;
    void Update() override;
    void TurnWheel();
    void GiveAwardByAngle();
    void RewardCoins(int awardCoins);
    void PressClamLucky();
    // The "reward is waiting" notification, a minute from now.
    void ScheduleWheelReminder();

private:
    void ShowSpins();
};

}  // namespace td
