// The lucky wheel: limited spins refilled by a countdown, twelve sectors.
#pragma once

#include <array>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

namespace td {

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
