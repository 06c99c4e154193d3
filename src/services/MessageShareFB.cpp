/*
 * Runs the share dialog: StartShowMessage writes its texts and notes the frame, Update passes that
 * frame to the shared back-key check, and the share button starts sharing and then closes the
 * dialog.
 */
#include "services/MessageShareFB.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "services/Recorder.h"
#include "services/ShareDialogParts.h"
#include "services/ShareFacebook.h"
#include "ui/ButtonStatus.h"
#include "ui/MessagePauseGame.h"
#include "ui/MessageRoom.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"

namespace td {

using namespace share_dialogs;

void MessageShareFB::VisitReferences(ReferenceVisitor& v) {
    v(textTitle.object);
    v(textNote.object);
    v(textButton.object);
}

void MessageShareFB::StartShowMessage() {
    shownFrame_ = Time::frameCount();
    run::SetLanguageText(textTitle, "menuShare");
    run::SetLanguageText(textNote, "menuNoteShare", true);
    run::SetLanguageText(textButton, "menuButtonShare");
}

void MessageShareFB::Update() { BackKeyCloses(*this, shownFrame_); }

void MessageShareFB::ButtonShareClick() {
    ClickShareFB();
    // The dialog closes whatever becomes of the share, since no result is awaited here. Using the
    // close handler keeps the trigger and click the same for both buttons.
    ButtonCloseClick();
}

void MessageShareFB::ButtonCloseClick() {
    run::FireTrigger(gameObject(), "TriClose");
    Click();
}

}  // namespace td
