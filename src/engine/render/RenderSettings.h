// Scene-wide look: fog, ambient light, the sky gradient, the world bend and
// the ground the blob shadows fall on. One set per process, as the game has
// one visible scene at a time.
#pragma once

#include "engine/math/Math.h"

namespace td {

// The curved world: the road bends sideways (x) and up or down (y) with
// distance ahead of the camera. Each bend starts at its bias distance and
// grows with the square of the distance past it, so the near track stays
// straight and the far one sweeps away; the horizon never shows a cut.
// A vertex at depth z (camera space) moves by
//     x += xBend * kScale * max(0, z - xBias)^2
//     y += yBend * kScale * max(0, z - yBias)^2
// Negative yBend bends the far world down, as over a hill top.
struct WorldBend {
    static constexpr float kScale = 0.001f;
    float xBend = 0, yBend = 0;
    float xBias = 0, yBias = 0;

    bool IsFlat() const { return xBend == 0 && yBend == 0; }
    // Camera-space position to its bent place. The vertex shader does the same.
    Vec3 Apply(Vec3 viewPos) const {
        float dx = viewPos.z - xBias, dy = viewPos.z - yBias;
        dx = dx > 0 ? dx : 0;
        dy = dy > 0 ? dy : 0;
        return {viewPos.x + xBend * kScale * dx * dx, viewPos.y + yBend * kScale * dy * dy, viewPos.z};
    }
};

struct RenderSettings {
    // Linear fog by distance from the camera, in the sky's horizon colour so
    // the end of the streamed track melts into the sky.
    bool fog = true;
    Color fogColor = Color::Hex(0xffc89a);
    float fogStartDistance = 70;
    float fogEndDistance = 130;

    Color ambientLight = Color::Hex(0x8a7a9a);
    // The vertical sky gradient behind everything (cameras that clear to sky).
    Color skyTopColor = Color::Hex(0x4f7fd0);
    Color skyHorizonColor = Color::Hex(0xffc89a);

    WorldBend bend;

    // Blob shadows of renderers that cast one fall on this height and fade
    // out as the caster rises this far above it.
    float shadowPlaneY = 0;
    float shadowFadeHeight = 8;
    float shadowOpacity = 0.45f;

    // 0 at or before the start, 1 at or past the end.
    float FogFactor(float distance) const {
        if (!fog) return 0;
        float span = fogEndDistance - fogStartDistance;
        if (span <= 1e-6f) return distance >= fogEndDistance ? 1.0f : 0.0f;
        return Clamp01((distance - fogStartDistance) / span);
    }

    static RenderSettings& Current();
    // Back to the defaults above (tests, scene changes).
    static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace td
