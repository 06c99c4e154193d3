#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"

namespace td {

// The invite dialog: a title, the note (with the coins per friend) and the
// invite button, which opens the feed dialog with the invitation.
class MessageInviteFB : public Component {
    TD_COMPONENT(MessageInviteFB)
public:
    LabelRef textTitle, textNote, textButton;

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void StartShowMessage();
    void ButtonInviteClick();
    void ButtonCloseClick();

private:
    long long shownFrame_ = -1;
};

}  // namespace td
