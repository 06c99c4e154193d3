#pragma once

#include "core/GameEnums.h"
#include "services/CooldownVideo.h"

namespace td {

// The free-hoverboard dialog: its video, once watched, pays a hoverboard.
class CooldownSkis : public CooldownVideo {
    TD_COMPONENT(CooldownSkis)
protected:
    Kind Which() const override {
        return {"GetSkis", "menuGetHoverboard", "menuNoteHoverboard", "Skis", TYPE_REWARD_VIDEO::SKIS};
    }
};

}  // namespace td
