/*
 * Puts an active, non-prefab copy of the referenced object under this one at start; an empty
 * handle adds nothing.
 */
#include "runner/AddChangeMesh.h"

#include "core/Modules.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void AddChangeMesh::Start() {
    GameObject* o = objectCheck.Get();
    if (!o) return;
    GameObject* clone = gameObject()->world().Instantiate(o, &transform());
    clone->MarkPrefab(false);
    clone->SetActive(true);
}

}  // namespace td
