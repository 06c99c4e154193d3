// A button that clicks a moment after the press, so the press animation
// on its animator shows before the page or dialog changes under it.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvents.h"

namespace td {

class AnimatedButton : public Component, public IPointerDownHandler {
    TD_COMPONENT(AnimatedButton)
public:
    static constexpr float kClickDelay = 0.1f;  // seconds of game time from press to click

    bool interactable = true;
    UIEvent<> m_OnClick;
    ComponentRef<Animator> m_animator;  // taken at first start

    UIEvent<>& onClick() { return m_OnClick; }

    void VisitReferences(ReferenceVisitor& v) override { v(m_animator.object); }
    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    // Fires the click event.
    void InvokeOnClickAction();
};

}  // namespace td
