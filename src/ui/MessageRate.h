// The prompt asking the player to rate the game.
#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace td {

class MessageRate : public Component {
    TD_COMPONENT(MessageRate)
public:
    LabelRef textTitle, textNote, textButton;

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;

    void StartShowMessage();
    // Opens the store page and remembers for good that the player rated.
    void ButtonRateClick();
    void ButtonCloseClick();

private:
    long long shownFrame_ = -1;
};

}  // namespace td
