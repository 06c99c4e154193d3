/*
 * Draws the fog in and fades matBGFakeCity as the runner climbs during flyScene. The values stay
 * as last set when that state ends, until ResetValue restores them.
 */
#include "world/ChangeHeightFog.h"

#include <algorithm>

#include "core/Modules.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

namespace td {

void ChangeHeightFog::FixedUpdate() {
    GameObject* runner = Modules::mainCharacter.Get();
    if (!runner || Modules::statusGame != StatusGame::flyScene) return;
    const float ratio = maxHeight > 0 ? runner->transform().position().y / maxHeight : 0.0f;
    RenderSettings& rs = RenderSettings::Current();
    // At half of maxHeight a start distance of 100 becomes 50, unless fogMinValue.x is larger.
    rs.fogStartDistance = std::max(fogOrigin.x - fogOrigin.x * ratio, fogMinValue.x);
    rs.fogEndDistance = std::max(fogOrigin.y - fogOrigin.y * ratio, fogMinValue.y);
    if (matBGFakeCity) matBGFakeCity->color = {colorOrigin.r, colorOrigin.g, colorOrigin.b, std::max(1 - ratio, 0.0f)};
}

void ChangeHeightFog::ResetValue() {
    RenderSettings& rs = RenderSettings::Current();
    rs.fogStartDistance = fogOrigin.x;
    rs.fogEndDistance = fogOrigin.y;
    if (matBGFakeCity) matBGFakeCity->color = colorOrigin;
}

}  // namespace td
