/*
 * Drives the panel's animator, either opening at start with the panel's removal scheduled, or
 * closing on request.
 */
#include "ui/RunEffectPanel.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void RunEffectPanel::Start() {
    // With startOpen off the panel is not destroyed here, so it remains for CallClose.
    if (!startOpen) return;
    GameObject* self = gameObject();
    if (auto* animator = self->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
    self->world().Destroy(self, timeRun);
}

void RunEffectPanel::CallClose() {
    if (auto* animator = gameObject()->GetComponent<Animator>()) animator->SetTrigger("TriClose");
}

}  // namespace td
