/*
 * Builds the view and projection matrices, chains them to turn world points into pixels, and picks
 * the main camera among the registered ones.
 */
#include "engine/render/Camera.h"

#include "engine/scene/GameObject.h"

namespace td {

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    return Mat4::TRS(t.position(), t.rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Written so that NaN also falls back to 1.
    if (!(aspect > 0)) aspect = 1;
    float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    // Keeps far beyond near, so the depth range is never empty.
    float f = farClipPlane > n ? farClipPlane : n + 1;
    return Mat4::Perspective(fieldOfView, aspect, n, f);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int width, int height) const {
    Vec3 v = ViewMatrix().MultiplyPoint(world);
    Vec4 c = ProjectionMatrix(height > 0 ? static_cast<float>(width) / height : 1) * Vec4{v.x, v.y, v.z, 1};
    // A point level with the camera has no projection to divide out.
    if (std::fabs(c.w) < 1e-9f) return {0, 0, v.z};
    return {(c.x / c.w * 0.5f + 0.5f) * width, (c.y / c.w * 0.5f + 0.5f) * height, v.z};
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : All()) {
        GameObject* o = c->gameObject();
        if (!o || o->IsDestroyed() || o->IsPrefab()) continue;
        if (o->CompareTag("MainCamera")) return c;
        // On equal depth the camera met earlier stays.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

}  // namespace td
