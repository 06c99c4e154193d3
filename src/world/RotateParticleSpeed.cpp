/*
 * Recomputes a yaw from the current screen size every frame, so a rotated screen takes effect at
 * once.
 */
#include "world/RotateParticleSpeed.h"

#include <algorithm>

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace td {

float RotateParticleSpeed::YawFor(float width, float height, float numChange) {
    // Whole-number division makes 1080x1920 give 0 and 1920x1080 give 1; with numChange 15 that is
    // -135 or -110.
    const int k = height > 0 ? static_cast<int>(width) / static_cast<int>(height) : 0;
    const float y = -120.0f - numChange + numChange * static_cast<float>(k) * 1.6666666f;
    return std::clamp(y, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    const Vec2 screen = Canvas::ScreenSize();
    transform().SetLocalEulerAngles({0, YawFor(screen.x, screen.y, numChange), 0});
}

}  // namespace td
