/*
 * A clip event named DisableObjects deactivates the object; events with other names are ignored.
 */
#include "world/DisableMe.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"

namespace td {

void DisableMe::DisableObjects() { gameObject()->SetActive(false); }

void DisableMe::OnAnimationEvent(const AnimationEvent& e) {
    if (e.functionName == "DisableObjects") DisableObjects();
}

}  // namespace td
