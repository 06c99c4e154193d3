// The rankings page's double-coins offer: a panel asking whether to watch
// a video for the run's coins a second time.
#pragma once

#include "engine/scene/Component.h"

namespace td {

class PanelRewardVideoControl : public Component {
    TD_COMPONENT(PanelRewardVideoControl)
public:
    // The live one, read through its object's handle: a scene torn down
    // whole leaves nothing dangling.
    static PanelRewardVideoControl* Instance();
    static ObjectHandle instanceObject;

    void Start() override;
    void OnDestroy() override;
    void PressRewardVideoDoubleCoin();
    void PressClose();
};

}  // namespace td
