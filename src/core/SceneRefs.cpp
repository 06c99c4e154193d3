/*
 * Resolves a handle or label reference at the moment of each call and acts only if something is
 * still there, so callers need no null checks of their own.
 */
#include "core/SceneRefs.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace td::run {

void SetActive(ObjectHandle object, bool on) {
    if (GameObject* o = object.Get()) o->SetActive(on);
}

bool IsActive(ObjectHandle object) {
    GameObject* o = object.Get();
    return o && o->activeSelf();
}

// Null means either a missing object or one without an Animator; FireTrigger treats both alike.
Animator* AnimatorOf(ObjectHandle object) {
    GameObject* o = object.Get();
    return o ? o->GetComponent<Animator>() : nullptr;
}

void FireTrigger(ObjectHandle object, std::string_view trigger) {
    if (Animator* a = AnimatorOf(object)) a->SetTrigger(trigger);
}

void SetText(const LabelRef& label, std::string text) {
    if (Label* l = label.Get()) l->SetText(std::move(text));
}

}  // namespace td::run
