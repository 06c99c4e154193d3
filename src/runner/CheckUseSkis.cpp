/*
 * Works out the wanted visibility on every physics step and calls SetActive only when it differs.
 * An unset boneControllSkis counts as carrying no board.
 */
#include "runner/CheckUseSkis.h"

#include "core/Modules.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void CheckUseSkis::FixedUpdate() {
    GameObject* bone = boneControllSkis.Get();
    GameObject* shown = meshShowSkis.Get();
    if (!shown) return;
    const bool want = (!bone || bone->transform().childCount() == 0) && Modules::totalSkis > 0;
    if (shown->activeSelf() != want) shown->SetActive(want);
}

}  // namespace td
