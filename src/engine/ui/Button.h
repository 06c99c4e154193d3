// A button: a click is a press and a release on it with no drag taking the
// touch away. Shows pressed and disabled states by tinting its graphic or
// by scaling.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvents.h"

namespace td {

enum class ButtonTransition { None, ColorTint, Scale };

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    TD_COMPONENT(Button)
public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    // The graphic tinted; empty: the first graphic on this object.
    ComponentRef<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.92f;
    UIEvent<> onClick;

    // Own flag and every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;
    void LateUpdate() override;
    void VisitReferences(ReferenceVisitor& v) override { v(targetGraphic.object); }

private:
    void ApplyLook();
    bool pressed_ = false;
};

// Interactable only when it and every canvas group above it are.
bool InteractableInGroups(const Component* c);

}  // namespace td
