// The room dialog: the room joined and the player waiting in it.
#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class MessageRoom : public Component {
    TD_COMPONENT(MessageRoom)
public:
    ObjectHandle textTitleMessage, nameCompetitor, butKick, butStart;

    void VisitReferences(ReferenceVisitor& v) override;
    // Rooms are not played yet: the kick button sounds, the close button
    // closes the dialog.
    void CallStart() {}
    void ResetDefault() {}
    void UpdateStatus() {}
    void ButtonStart() {}
    void ButtonKick();
    void ButtonClose();
};

}  // namespace td
