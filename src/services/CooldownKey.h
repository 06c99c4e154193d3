#pragma once

#include "core/GameEnums.h"
#include "services/CooldownVideo.h"

namespace td {

// The free-key dialog: its video, once watched, pays a key.
class CooldownKey : public CooldownVideo {
    TD_COMPONENT(CooldownKey)
protected:
    Kind Which() const override { return {"GetKey", "menuGetKeys", "menuNoteKeys", "Key", TYPE_REWARD_VIDEO::KEY}; }
};

}  // namespace td
