/*
 * On each enable, the first listHoverboard entry whose id equals Modules::codeSkisUse is written
 * to the parent's renderer. Without a parent, a renderer or a match, the old look stays.
 */
#include "runner/ChangeMeshHoverboard.h"

#include "core/Modules.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void ChangeMeshHoverboard::OnEnable() {
    Transform* parent = transform().parent();
    MeshRenderer* r = parent ? parent->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (!r) return;
    for (const SetupMeshHoverboard& s : listHoverboard)
        if (s.id == Modules::codeSkisUse) {
            r->mesh = s.mesh;
            r->material = s.material;
            return;
        }
}

}  // namespace td
