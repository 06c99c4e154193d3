// 2D geometry for the interface: axis-aligned rects and affine maps.
//
// Interface space has y up like the touch positions; only the draw list
// flips to y down at the very end.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace td {

// An axis-aligned box held as two corners. Contains counts points on the edges as inside, while
// IsEmpty is true as soon as the width or height is zero or negative.
struct Rect2 {
    Vec2 min{}, max{};
    constexpr Rect2() = default;
    constexpr Rect2(Vec2 mn, Vec2 mx) : min(mn), max(mx) {}
    static constexpr Rect2 FromSize(float x, float y, float w, float h) { return {{x, y}, {x + w, y + h}}; }
    constexpr float width() const { return max.x - min.x; }
    constexpr float height() const { return max.y - min.y; }
    constexpr Vec2 size() const { return {max.x - min.x, max.y - min.y}; }
    constexpr Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    constexpr bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    // Rects that do not meet collapse to zero size instead of a negative one: x ranges 0..10 and
    // 20..30 first give min 20, max 10, then max is raised to 20, and IsEmpty is true for the
    // result.
    Rect2 Intersect(const Rect2& o) const {
        Rect2 r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
        if (r.max.x < r.min.x) r.max.x = r.min.x;
        if (r.max.y < r.min.y) r.max.y = r.min.y;
        return r;
    }
    constexpr bool operator==(const Rect2&) const = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counterclockwise with y up: 90 degrees takes (1, 0) to (0, 1).
    static Affine2 Rotate(float degrees) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right-hand map acts first: Translate({10, 0}) * Scale({2, 2}) takes (1, 0) to (2, 0) and
    // then to (12, 0).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    Affine2 Inverse() const {
        float det = Determinant();
        // A map that flattens the plane has no inverse. The all-zero map returned here has
        // determinant 0, which UISystem::HitTest looks for to skip the element.
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        // The offset goes through the inverted linear part and is negated, so a to d of r must be
        // filled in first.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // No rotation or shear: rects stay axis-aligned.
    bool IsAxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
    // Bounding box of a transformed rect.
    Rect2 Bounds(const Rect2& r) const {
        // Under a rotation any corner can be the extreme one: the unit square turned 45 degrees
        // spans x from about -0.71 to 0.71.
        Vec2 p[4] = {Apply(r.min), Apply({r.max.x, r.min.y}), Apply(r.max), Apply({r.min.x, r.max.y})};
        Rect2 out{p[0], p[0]};
        for (const Vec2& q : p) {
            out.min.x = std::min(out.min.x, q.x);
            out.min.y = std::min(out.min.y, q.y);
            out.max.x = std::max(out.max.x, q.x);
            out.max.y = std::max(out.max.y, q.y);
        }
        return out;
    }
};

}  // namespace td
