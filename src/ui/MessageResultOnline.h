// The result of an online duel, and the way home from it.
#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"

namespace td {

class MessageResultOnline : public Component {
    TD_COMPONENT(MessageResultOnline)
public:
    LabelRef textButOkay;

    void VisitReferences(ReferenceVisitor& v) override { v(textButOkay.object); }
    void ShowMessageBox();
    // Banks the duel's run like the pause dialog's home button.
    void ButtonOkayClick();
};

}  // namespace td
