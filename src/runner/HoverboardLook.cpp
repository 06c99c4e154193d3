/*
 * Keeps the carried board's visibility in step with the bone and the stock on each fixed update,
 * dresses or extends board models as they are enabled or started, and restarts sparks on request;
 * each does nothing if the object it would change is absent.
 */
#include "runner/HoverboardLook.h"

#include "core/Modules.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void CheckUseSkis::FixedUpdate() {
    GameObject* bone = boneControllSkis.Get();
    GameObject* shown = meshShowSkis.Get();
    if (!shown) return;
    // A missing bone counts as an empty one.
    const bool want = (!bone || bone->transform().childCount() == 0) && Modules::totalSkis > 0;
    if (shown->activeSelf() != want) shown->SetActive(want);
}

void ChangeMeshHoverboard::OnEnable() {
    Transform* parent = transform().parent();
    MeshRenderer* r = parent ? parent->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (!r) return;
    // The first matching id wins; without a match the renderer keeps what it had.
    for (const SetupMeshHoverboard& s : listHoverboard)
        if (s.id == Modules::codeSkisUse) {
            r->mesh = s.mesh;
            r->material = s.material;
            return;
        }
}

void AddChangeMesh::Start() {
    GameObject* o = objectCheck.Get();
    if (!o) return;
    GameObject* clone = gameObject()->world().Instantiate(o, &transform());
    clone->MarkPrefab(false);
    clone->SetActive(true);
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
    GameObject* o = (leftSide ? parLeft : parRight).Get();
    ParticleSystem* ps = o ? o->GetComponent<ParticleSystem>() : nullptr;
    if (!ps) return;
    ps->Stop();
    ps->Play();
}

}  // namespace td
