// The second chance after a crash, bought with keys, with its count-down.
// One instance, registered in Modules as mesSaveMeBox.
#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace td {

// The second-chance offer. The count-down runs in physics steps, so it
// lasts timeCooldown seconds of game time at any frame rate.
class MessageSaveMe : public Component {
    TD_COMPONENT(MessageSaveMe)
public:
    ComponentRef<Image> iconCooldown;  // radial count-down, fill 1 -> 0
    LabelRef textKey;                  // the price of this second chance
    LabelRef totalTextKey;             // keys owned
    int timeCooldown = 3;              // seconds the offer stays open
    bool mesShow = false;              // the count-down is running
    int totalTime = 0;                 // its length in physics steps
    int tunTime = 0;                   // physics steps elapsed
    ObjectHandle butShareVideo;
    LabelRef textSaveMe;
    LabelRef textButUpVideo;

    void VisitReferences(ReferenceVisitor& v) override;

    void StartShowMessage();
    void FixedUpdate() override;
    // The buy button.
    void ButtonSaveMeClick();
    // A touch outside the dialog: the offer is declined.
    void PanelOutsideClick();
};

// The runner's crash opens the offer this way, after its crash delay: only
// while the run is still over and no duel is shown. True when it opened.
bool OpenSaveMeBox();

// A declined second chance goes on to the first-play bonus the first time,
// and straight to the end of the run afterwards.
void DeclineSecondChance();

}  // namespace td
