#include "ui/MessageRoom.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"
#include "ui/UpdateCountTime.h"

namespace td {

void MessageRoom::VisitReferences(ReferenceVisitor& v) {
    v(textTitleMessage);
    v(nameCompetitor);
    v(butKick);
    v(butStart);
}

void MessageRoom::ButtonKick() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

void MessageRoom::ButtonClose() {
    // A close that left the dialog standing would trap the player in it.
    run::FireTrigger(gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace td
