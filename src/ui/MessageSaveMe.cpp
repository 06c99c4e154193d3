#include "ui/MessageSaveMe.h"

#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "ui/MessageBuyKeys.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"

namespace td {

void MessageSaveMe::VisitReferences(ReferenceVisitor& v) {
    v(iconCooldown.object);
    v(textKey.object);
    v(totalTextKey.object);
    v(butShareVideo);
    v(textSaveMe.object);
    v(textButUpVideo.object);
}

void MessageSaveMe::StartShowMessage() {
    if (Links::setStatusButShareVideo) Links::setStatusButShareVideo(butShareVideo);
    run::SetLanguageText(textSaveMe, "playSaveMe");
    run::SetLanguageText(textButUpVideo, "menuUpVideo");
    run::SetText(totalTextKey, std::to_string(Modules::totalKey));
    run::SetText(textKey, std::to_string(Modules::SaveMePrice()));
    if (Image* icon = iconCooldown.Get()) icon->fillAmount = 1;
    totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    if (tunTime < totalTime) {
        ++tunTime;
        if (Image* icon = iconCooldown.Get())
            icon->fillAmount = 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime);
        return;
    }
    // The offer has run out.
    mesShow = false;
    DeclineSecondChance();
    run::SetActive(ObjectHandle(gameObject()), false);
}

void MessageSaveMe::ButtonSaveMeClick() {
    // Once the count-down is over the offer is gone, and once the offer was
    // answered (the dialog is closing) a second touch must not pay again.
    if (tunTime >= totalTime || !mesShow) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!Modules::HandleReborn()) {
        run::SetActive(Modules::mesNotEnoughKey, true);
        if (GameObject* box = Modules::mesNotEnoughKey.Get())
            if (auto* buy = box->GetComponent<MessageBuyKeys>()) buy->StartShowMessage();
    }
    run::FireTrigger(ObjectHandle(gameObject()), "TriClose");
    mesShow = false;
    tunTime = 0;
}

void MessageSaveMe::PanelOutsideClick() {
    // Only an open offer can be declined: after a paid second chance the run
    // goes on while the dialog plays its closing animation.
    if (!mesShow) return;
    mesShow = false;
    DeclineSecondChance();
    run::SetActive(ObjectHandle(gameObject()), false);
}

bool OpenSaveMeBox() {
    if (Modules::statusGame != StatusGame::over || Modules::startViewOnline) return false;
    GameObject* box = Modules::mesSaveMeBox.Get();
    if (!box) return false;
    box->SetActive(true);
    run::FireTrigger(box, "TriOpen");
    if (auto* dialog = box->GetComponent<MessageSaveMe>()) dialog->StartShowMessage();
    return true;
}

void DeclineSecondChance() {
    if (Modules::bonusFirst <= 0)
        Modules::ShowBonusFirst();
    else
        Modules::HandleGameOver();
}

}  // namespace td
