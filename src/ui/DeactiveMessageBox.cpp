/*
 * Maps two animation event names to hiding the dialog's object and playing its sound; names are
 * matched exactly and an unknown one is ignored.
 */
#include "ui/DeactiveMessageBox.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"

namespace td {

void DeactiveMessageBox::DeactiveBox() { gameObject()->SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }

void DeactiveMessageBox::OnAnimationEvent(const AnimationEvent& e) {
    if (e.functionName == "DeactiveBox")
        DeactiveBox();
    else if (e.functionName == "PlayAudioShow")
        PlayAudioShow();
}

}  // namespace td
