/*
 * Runs the invite dialog: StartShowMessage writes its texts and notes the frame, Update passes
 * that frame to the shared back-key check, and the invite button opens the feed dialog before
 * closing this one.
 */
#include "services/MessageInviteFB.h"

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

void MessageInviteFB::VisitReferences(ReferenceVisitor& v) {
    v(textTitle.object);
    v(textNote.object);
    v(textButton.object);
}

void MessageInviteFB::StartShowMessage() {
    shownFrame_ = Time::frameCount();
    run::SetLanguageText(textTitle, "menuTitleInvite");
    run::SetLanguageText(textNote, "menuNoteInvite", true);
    run::SetLanguageText(textButton, "menuButtonInvite");
}

void MessageInviteFB::Update() { BackKeyCloses(*this, shownFrame_); }

void MessageInviteFB::ButtonInviteClick() {
    OpenFeedDialog(ComposeInvitePost());
    // Closing goes through the close button's handler, so inviting fires the same trigger and
    // click as closing by hand. The dialog does not wait to learn whether the invitation was
    // posted.
    ButtonCloseClick();
}

void MessageInviteFB::ButtonCloseClick() {
    run::FireTrigger(gameObject(), "TriClose");
    Click();
}

}  // namespace td
