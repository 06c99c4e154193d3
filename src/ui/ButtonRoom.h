// One room of the list of rooms: tapping it asks to join.
#pragma once

#include <string>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class ButtonRoom : public Component {
    TD_COMPONENT(ButtonRoom)
public:
    std::string nameRoom = "Room1";
    ObjectHandle networkManagerBox;  // receiver of the join request

    void VisitReferences(ReferenceVisitor& v) override { v(networkManagerBox); }
    // Sends the join request for nameRoom to networkManagerBox (the list
    // of rooms, through Links::joinRoom), which opens the room.
    void ClickButton();
};

}  // namespace td
