/*
 * Shows the room list and opens the room dialog over it. While the room is active, Update sends
 * the back key there and leaves the list alone, so one press closes one dialog. Both cases compare
 * against the same noted frame, which is renewed whenever either dialog opens.
 */
#include "services/MessageNetwork.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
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

void MessageNetwork::VisitReferences(ReferenceVisitor& v) {
    v(textTitle.object);
    v(roomBox);
}

void MessageNetwork::StartShowMessage() {
    shownFrame_ = Time::frameCount();
    run::SetLanguageText(textTitle, "menuOnline");
}

void MessageNetwork::Update() {
    if (run::IsActive(roomBox)) {
        // The room over the list takes the back key: it closes first.
        if (BackKeyPressed() && Time::frameCount() != shownFrame_)
            if (GameObject* o = roomBox.Get())
                if (auto* room = o->GetComponent<MessageRoom>()) room->ButtonClose();
        return;
    }
    BackKeyCloses(*this, shownFrame_);
}

void MessageNetwork::ButtonJoinSelect(const std::string& nameRoom) {
    // Noted again for the room: without this, a back key pressed in the frame the room opens would
    // close it at once.
    shownFrame_ = Time::frameCount();
    GameObject* box = roomBox.Get();
    if (!box) return;
    box->SetActive(true);
    run::FireTrigger(roomBox, "TriOpen");
    if (auto* room = box->GetComponent<MessageRoom>()) {
        // The room dialog is filled from here through its own labels, so a room box without a
        // MessageRoom opens with its texts unchanged.
        SetLabel(room->textTitleMessage, nameRoom);
        // The player waits alone: there is no opponent to start against yet.
        SetLabel(room->nameCompetitor, Modules::namePlayOnline);
        if (GameObject* start = room->butStart.Get()) {
            // Both parts are switched off where present: the status component and the button's own
            // response to clicks.
            if (auto* status = start->GetComponent<ButtonStatus>()) status->Disable();
            if (auto* button = start->GetComponent<Button>()) button->interactable = false;
        }
    }
}

void MessageNetwork::ButtonCloseClick() {
    run::FireTrigger(gameObject(), "TriClose");
    Click();
}

}  // namespace td
