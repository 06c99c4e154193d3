// An on/off switch: a click flips it; its check graphic shows when on.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvents.h"

namespace td {

class Toggle : public Component, public IPointerClickHandler {
    TD_COMPONENT(Toggle)
public:
    bool interactable = true;
    ComponentRef<Graphic> graphic;  // the check mark
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void LateUpdate() override;
    void VisitReferences(ReferenceVisitor& v) override { v(graphic.object); }

private:
    void ApplyLook();
    bool isOn_ = true;
};

}  // namespace td
