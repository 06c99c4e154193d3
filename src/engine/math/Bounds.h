// An axis-aligned box by centre and half size: what a collider covers, what
// a mesh spans, what the renderer culls.
#pragma once

#include "engine/math/Math.h"

namespace td {

struct Bounds {
    Vec3 center{};
    Vec3 extents{};  // half the size

    constexpr Bounds() = default;
    constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
    static constexpr Bounds MinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }

    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    constexpr Vec3 size() const { return extents * 2.0f; }

    // Points on the surface count as inside.
    constexpr bool Contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        Vec3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    constexpr void Encapsulate(Vec3 p) { *this = MinMax(Min(min(), p), Max(max(), p)); }
    constexpr void Expand(float amount) { extents += Vec3{amount, amount, amount} * 0.5f; }
    constexpr void Encapsulate(const Bounds& b) { *this = MinMax(Min(min(), b.min()), Max(max(), b.max())); }
    constexpr bool operator==(const Bounds&) const = default;

    // The box that holds this one after the transform.
    Bounds Transformed(const Mat4& m) const;
};

}  // namespace td
