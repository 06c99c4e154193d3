#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"

namespace td {

// The share dialog: a title, the note and the share button.
class MessageShareFB : public Component {
    TD_COMPONENT(MessageShareFB)
public:
    LabelRef textTitle, textNote, textButton;

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void StartShowMessage();
    void ButtonShareClick();
    void ButtonCloseClick();

private:
    long long shownFrame_ = -1;
};

}  // namespace td
