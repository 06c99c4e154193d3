/*
 * Tracks a press from pointer events and writes the resulting look to a graphic's tint or a
 * rectangle's scale. The pointer handlers change pressed_ and call ApplyLook, which LateUpdate
 * repeats so that changes to interactable or to a group above also show.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIRect.h"

namespace td {

bool InteractableInGroups(const Component* c) {
    if (!c || !c->gameObject()) return false;
    for (const Transform* t = &c->gameObject()->transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

bool Button::IsInteractable() const { return interactable && InteractableInGroups(this); }

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyLook();
}

// Has no interactable test, so a button disabled during a press still lets go.
void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) {
    // Tested again because the button may have been disabled between press and click.
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

void Button::LateUpdate() { ApplyLook(); }

void Button::ApplyLook() {
    if (!gameObject()) return;
    Graphic* g = targetGraphic.Get();
    if (!g) g = gameObject()->GetComponent<Graphic>();
    const bool on = IsInteractable();
    // Disabled takes precedence over pressed, in tint and scale alike.
    if (transition == ButtonTransition::ColorTint && g)
        g->tint = !on ? disabledColor : pressed_ ? pressedColor : normalColor;
    if (transition == ButtonTransition::Scale)
        if (UIRect* r = gameObject()->GetComponent<UIRect>()) {
            float s = pressed_ && on ? pressedScale : 1.0f;
            r->visualScale = {s, s};
        }
}

}  // namespace td
