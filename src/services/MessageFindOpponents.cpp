/*
 * Shows the player's online name and opens the room list over itself. The frame at which the
 * dialog was filled doubles as its state: a negative value means it still has to be filled, which
 * Update does on its next call. That frame is also handed to the back-key check.
 */
#include "services/MessageFindOpponents.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "services/MessageNetwork.h"
#include "services/Recorder.h"
#include "services/ShareDialogParts.h"
#include "ui/ButtonStatus.h"
#include "ui/MessagePauseGame.h"
#include "ui/MessageRoom.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"

namespace td {

using namespace share_dialogs;

void MessageFindOpponents::VisitReferences(ReferenceVisitor& v) {
    v(textTitle.object);
    v(textName.object);
    v(textButton.object);
    v(networkBox);
}

void MessageFindOpponents::StartShowMessage() {
    shownFrame_ = Time::frameCount();
    run::SetLanguageText(textTitle, "menuFindOpponents");
    run::SetText(textName, Modules::namePlayOnline);
    run::SetLanguageText(textButton, "menuOnline");
}

void MessageFindOpponents::Update() {
    // The page opens this dialog without preparing it: it fills itself on
    // the first frame it shows.
    if (shownFrame_ < 0) StartShowMessage();
    if (run::IsActive(networkBox)) return;  // the rooms over it take the back key
    BackKeyCloses(*this, shownFrame_);
}

void MessageFindOpponents::ButtonRoomsClick() {
    Click();
    GameObject* box = networkBox.Get();
    if (!box) return;
    // The box is activated before it is prepared and before its opening trigger fires. Without a
    // box the click only makes its sound.
    box->SetActive(true);
    if (auto* n = box->GetComponent<MessageNetwork>()) n->StartShowMessage();
    run::FireTrigger(networkBox, "TriOpen");
}

void MessageFindOpponents::ButtonCloseClick() {
    // Marks the dialog as unfilled, so the next Update writes the texts again, including a name
    // changed meanwhile.
    shownFrame_ = -1;
    run::FireTrigger(gameObject(), "TriClose");
    Click();
}

}  // namespace td
