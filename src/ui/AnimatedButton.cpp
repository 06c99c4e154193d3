// AnimatedButton: the click follows the press by a tenth of a second.
#include "ui/AnimatedButton.h"

#include "engine/scene/GameObject.h"

namespace td {

void AnimatedButton::Start() {
    if (Animator* a = gameObject()->GetComponent<Animator>()) m_animator = a;
}

void AnimatedButton::OnPointerDown(PointerEventData&) {
    if (!interactable || !IsActiveAndEnabled()) return;
    Invoke("InvokeOnClickAction", kClickDelay, [this] { InvokeOnClickAction(); });
}

void AnimatedButton::InvokeOnClickAction() { m_OnClick.Invoke(); }

}  // namespace td
