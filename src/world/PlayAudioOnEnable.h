// Plays the bonus text's sound each time it is shown.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace td {

class PlayAudioOnEnable : public Component {
    TD_COMPONENT(PlayAudioOnEnable)
public:
    void OnEnable() override;
};

}  // namespace td
