/*
 * Checks in each physics step and switches its own object off once imageCheck has a sprite.
 */
#include "world/AutoDisableMe.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"

namespace td {

void AutoDisableMe::FixedUpdate() {
    const Image* image = imageCheck.Get();
    if (image && image->sprite) gameObject()->SetActive(false);
}

}  // namespace td
