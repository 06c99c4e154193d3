#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// Finding opponents: the player's name online and the way to the rooms.
class MessageFindOpponents : public Component {
    TD_COMPONENT(MessageFindOpponents)
public:
    LabelRef textTitle, textName, textButton;
    ObjectHandle networkBox;  // the list of rooms

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void StartShowMessage();
    // Opens the list of rooms over this dialog.
    void ButtonRoomsClick();
    void ButtonCloseClick();

private:
    long long shownFrame_ = -1;
};

}  // namespace td
