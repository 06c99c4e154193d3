/*
 * Turns a tap on a room into a join request, handing the receiver and nameRoom to the
 * Links::joinRoom hook, or just logging the request while no hook is set.
 */
#include "ui/ButtonRoom.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"
#include "ui/UpdateCountTime.h"

namespace td {

void ButtonRoom::ClickButton() {
    GameObject* receiver = networkManagerBox.Get();
    // With no receiver the tap ends here, before the sound.
    if (!receiver) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (Links::joinRoom)
        Links::joinRoom(*receiver, nameRoom);
    else
        TD_LOG_INFO("dialog", "join request for room '%s' (no receiver)", nameRoom.c_str());
}

}  // namespace td
