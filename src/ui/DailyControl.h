// The daily gift's calendar: four coin gifts, each claimed 24 hours after the
// one before.
#pragma once

#include <array>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

namespace td {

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

}  // namespace td
