/*
 * Casts a ray each frame and moves one reused shadow object to the hit point. The shadow is built
 * by Update when first needed, kept in shadowShow, switched off when the ray misses or the bonus
 * effect runs, and destroyed with the component.
 */
#include "world/ShadowFixed.h"

#include "core/Modules.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

namespace {
// Hidden parents count too, so a page inside a closed one is not shown.
bool Shown(ObjectHandle h) {
    GameObject* o = h.Get();
    return o && o->activeInHierarchy();
}
}  // namespace

void ShadowFixed::Update() {
    // Only on the pages that show a character on the track; a scene without
    // either page (a viewer, a test) counts as showing it.
    const bool pages = Modules::containMainGame.Get() || Modules::containHighScore.Get();
    const bool highScore = Shown(Modules::containHighScore);
    // The shadow is left as it was; one created below sits under a page and disappears along with
    // it.
    if (pages && !highScore && !Shown(Modules::containMainGame)) return;
    if (Modules::statusGame == StatusGame::bonusEffect) {
        SetActiveShadow(false);
        return;
    }
    GameObject* probe = pointRaycast.Get();
    const Vec3 from = probe ? probe->transform().position() : transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(from, Vec3::Down(), hit, kReach, colliderAllow, QueryTriggerInteraction::Ignore)) {
        SetActiveShadow(false);
        return;
    }
    GameObject* shadow = shadowShow.Get();
    if (!shadow) {
        const GameObject* templ = fakeShadow.Get();
        if (!templ) return;
        GameObject* page = (highScore ? Modules::containHighScore : Modules::containMainGame).Get();
        shadow =
            gameObject()->world().Instantiate(templ, hit.point, Quat::Identity(), page ? &page->transform() : nullptr);
        shadow->MarkPrefab(false);
        shadowShow = shadow;
    }
    // An earlier miss or bonus effect may have switched it off.
    if (!shadow->activeSelf()) shadow->SetActive(true);
    shadow->transform().SetPosition(hit.point + Vec3{0, kLift, 0});
}

void ShadowFixed::RemoveShadow() {
    if (GameObject* s = shadowShow.Get()) s->world().Destroy(s);
    // With the handle cleared, a later Update that finds ground builds a new shadow.
    shadowShow = ObjectHandle{};
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (GameObject* s = shadowShow.Get()) s->SetActive(value);
}

}  // namespace td
