// The panel that covers a scene change: it opens (and goes away) when a
// scene starts, and closes over the screen before the next one.
#pragma once

#include "engine/scene/Component.h"

namespace td {

class RunEffectPanel : public Component {
    TD_COMPONENT(RunEffectPanel)
public:
    bool startOpen = true;
    float timeRun = 1.1f;  // an opening panel is gone after this many seconds

    void Start() override;
    // Fires "TriClose" on the panel's animator.
    void CallClose();
};

}  // namespace td
