/*
 * Holds an on/off state and shows it through the alpha of a graphic, notifying listeners only when
 * SetIsOn really changes it.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace td {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ApplyLook();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!interactable || !InteractableInGroups(this)) return;
    SetIsOn(!isOn_);
}

// Reapplied each frame, so an alpha changed elsewhere does not last.
void Toggle::LateUpdate() { ApplyLook(); }

void Toggle::ApplyLook() {
    if (Graphic* g = graphic.Get()) g->tint.a = isOn_ ? 1.0f : 0.0f;
}

}  // namespace td
