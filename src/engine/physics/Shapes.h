// World-space collision shapes and the exact tests between them.
//
// Two kinds cover every collider: oriented boxes, and "round" shapes (a
// segment with a radius: a capsule, or a sphere when the segment has no
// length). Colliders build these from their transforms; the physics world
// and the queries work only on them.
#pragma once

#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace td::phys {

struct WorldShape {
    enum class Kind : uint8_t { Box, Round };
    Kind kind = Kind::Box;
    Vec3 center{};                                     // box centre
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box axes, unit length
    Vec3 half{};                                       // box half extents
    Vec3 p0{}, p1{};                                   // round: the core segment
    float radius = 0;                                  // round
    Bounds bounds;                                     // world AABB

    void Translate(Vec3 d);
};

struct ShapeContact {
    float separation = 0;  // negative: penetration depth
    Vec3 normal{0, 1, 0};  // unit, from the first shape towards the second
    Vec3 point{};          // world; the middle of the overlap
};

// A box of `size` around local `center`, under the transform matrix m.
WorldShape MakeBox(const Mat4& m, Vec3 center, Vec3 size);
WorldShape MakeSphere(const Mat4& m, Vec3 center, float radius);
// direction: 0 x, 1 y, 2 z (the capsule's long axis in local space).
WorldShape MakeCapsule(const Mat4& m, Vec3 center, float radius, float height, int direction);
WorldShape MakeSphereWorld(Vec3 center, float radius);

// True when a and b overlap or lie at most maxSeparation apart; out then
// tells how they touch.
bool Collide(const WorldShape& a, const WorldShape& b, float maxSeparation, ShapeContact& out);

// First surface along a unit direction within maxDistance. A ray that
// starts inside the shape does not hit it (the ground probe inside the
// runner's own volume must not find the runner).
bool RayCast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec3& normal);

}  // namespace td::phys
