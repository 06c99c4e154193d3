#pragma once

#include <string>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// The list of rooms: each room button sends its join request here; the
// room dialog then shows the room and the player waiting in it.
class MessageNetwork : public Component {
    TD_COMPONENT(MessageNetwork)
public:
    LabelRef textTitle;
    ObjectHandle roomBox;  // the room dialog (MessageRoom)

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void StartShowMessage();
    void ButtonJoinSelect(const std::string& nameRoom);
    void ButtonCloseClick();

private:
    long long shownFrame_ = -1;
};

}  // namespace td
