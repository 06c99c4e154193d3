// ButtonPress: press swells to 1.2 times the resting scale, release eases back.
#include "ui/ButtonPress.h"

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

namespace td {

Transform* ButtonPress::Target() const {
    GameObject* o = buttonImage.Get();
    return o ? &o->transform() : &transform();
}

void ButtonPress::Start() {
    start = Target()->localScale();
    dest = start;
}

void ButtonPress::Update() {
    Transform* t = Target();
    t->SetLocalScale(Lerp(t->localScale(), dest, kEase * Time::deltaTime()));
}

void ButtonPress::OnPointerDown(PointerEventData&) { dest = start * kPressedScale; }

void ButtonPress::OnPointerUp(PointerEventData&) { dest = start; }

}  // namespace td
