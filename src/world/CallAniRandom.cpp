/*
 * Fires nameTrigger at random intervals. Start books the first call and each PlayAnimation books
 * the next, so the chain keeps itself going.
 */
#include "world/CallAniRandom.h"

#include "core/Modules.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace td {

void CallAniRandom::Start() {
    if (!myAnimator) myAnimator = gameObject()->GetComponent<Animator>();
    ScheduleNext();
}

void CallAniRandom::PlayAnimation() {
    GameObject* self = gameObject();
    const Transform* parent = self->transform().parent();
    const GameObject* page = Modules::containMainGame.Get();
    // An object without a parent passes the parent test, but a missing main page counts as hidden.
    const bool shown = self->activeInHierarchy() && (!parent || parent->gameObject()->activeInHierarchy()) && page &&
                       page->activeInHierarchy();
    if (Animator* a = myAnimator.Get(); a && shown) a->SetTrigger(nameTrigger);
    // Outside the check, so a hidden turn is skipped without ending the chain.
    ScheduleNext();
}

void CallAniRandom::ScheduleNext() {
    Invoke("PlayAnimation", Random::Range(timeRandom.x, timeRandom.y), [this] { PlayAnimation(); });
}

}  // namespace td
