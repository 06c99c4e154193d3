/*
 * Hides the bonus dialog, then passes control to the game-over handling and plays the click sound.
 */
#include "ui/MessageBonusFirst.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"

namespace td {

void MessageBonusFirst::ButtonCloseBox() {
    run::SetActive(ObjectHandle(gameObject()), false);
    Modules::HandleGameOver();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace td
