/*
 * Sets the sky's angle from total game time instead of adding to it, so skipped frames lose
 * nothing.
 */
#include "world/RotateSkyBox.h"

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace td {

void RotateSkyBox::Update() {
    if (Modules::reducedEffect > 1 || !myMatSky) return;
    myMatSky->SetFloat("_Rotation", Time::time() * speed);
}

}  // namespace td
