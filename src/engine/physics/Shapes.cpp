/*
 * Turns collider settings and a matrix into world shapes, then tests those shapes against each
 * other and against rays. The Make functions take world scale out of the matrix columns and finish
 * with the bounds, so the tests need no transform. Collide() picks one of three routines by kind:
 * separating axes for two boxes, closest points for two round shapes, and a mix of clipping and
 * minimising for a round shape against a box. Box work mostly happens in the box's own frame,
 * where it is axis-aligned around the origin; results are turned back to world space.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace td::phys {

namespace {

Vec3 Column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The axes are unit length and perpendicular, so dot products undo the rotation. Scale is already
// in half, so local lengths equal world lengths.
Vec3 ToLocal(const WorldShape& b, Vec3 w) {
    Vec3 d = w - b.center;
    return {Dot(d, b.axis[0]), Dot(d, b.axis[1]), Dot(d, b.axis[2])};
}
Vec3 DirToLocal(const WorldShape& b, Vec3 d) { return {Dot(d, b.axis[0]), Dot(d, b.axis[1]), Dot(d, b.axis[2])}; }
Vec3 DirToWorld(const WorldShape& b, Vec3 l) { return b.axis[0] * l.x + b.axis[1] * l.y + b.axis[2] * l.z; }
Vec3 ToWorld(const WorldShape& b, Vec3 l) { return b.center + DirToWorld(b, l); }

Vec3 ClampToHalf(Vec3 p, Vec3 h) { return {Clamp(p.x, -h.x, h.x), Clamp(p.y, -h.y, h.y), Clamp(p.z, -h.z, h.z)}; }

Vec3 ClosestPointOnBox(const WorldShape& b, Vec3 p) { return ToWorld(b, ClampToHalf(ToLocal(b, p), b.half)); }

// Half the box's extent along a unit axis.
float ProjectBox(const WorldShape& b, Vec3 axis) {
    // Each half extent counts by how far its axis leans along the given one. A square of half 1
    // seen along its diagonal gives 0.707 + 0.707 = 1.414.
    return b.half.x * std::fabs(Dot(b.axis[0], axis)) + b.half.y * std::fabs(Dot(b.axis[1], axis)) +
           b.half.z * std::fabs(Dot(b.axis[2], axis));
}

void FinishBoxBounds(WorldShape& s) {
    Vec3 e{};
    // Absolute values add up the reach of all three axes, whichever way they point, giving the
    // tightest world box around the rotated one.
    for (int i = 0; i < 3; ++i) e += Abs(s.axis[i]) * s.half[i];
    s.bounds.center = s.center;
    s.bounds.extents = e;
}

void FinishRoundBounds(WorldShape& s) {
    Vec3 r{s.radius, s.radius, s.radius};
    // Round shapes are defined by p0 and p1; center is derived from them here, so set both ends
    // and radius before calling.
    s.center = (s.p0 + s.p1) * 0.5f;
    s.bounds = Bounds::MinMax(Min(s.p0, s.p1) - r, Max(s.p0, s.p1) + r);
}

// Unit columns of m and their lengths (the world scale along each axis).
void Axes(const Mat4& m, Vec3 axis[3], Vec3& scale) {
    static const Vec3 kUnit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        Vec3 c = Column(m, i);
        float l = c.Length();
        scale[i] = l;
        // An axis scaled to zero has no direction left; the unit fallback avoids dividing by zero
        // and the shape is simply flat along it.
        axis[i] = l > 1e-12f ? c / l : kUnit[i];
    }
}

// Minimises the distance over both parameters s and t, each kept in 0..1. Either segment may have
// no length, which is how spheres and single points pass through the same code.
void ClosestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    const float eps = 1e-12f;
    float s = 0, t = 0;
    if (a <= eps && e <= eps) {
        s = t = 0;
    } else if (a <= eps) {
        t = Clamp01(f / e);
    } else {
        float c = Dot(d1, r);
        if (e <= eps) {
            s = Clamp01(-c / a);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have many closest pairs, and denom is then near zero; s = 0 picks
            // one and t follows from it.
            s = denom > eps ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // t was computed for the unclamped line. Once it is forced to an end, the old s no
            // longer fits, so s is solved again for that end point.
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Lined up with the world axes (in any order or sense): its bounds are the box.
bool Aligned(const WorldShape& b) {
    for (int i = 0; i < 3; ++i) {
        const Vec3& v = b.axis[i];
        // The comparison with zero is exact: an axis with even a tiny tilt counts as not aligned
        // and takes the general path.
        int zeros = (v.x == 0) + (v.y == 0) + (v.z == 0);
        if (zeros != 2) return false;
    }
    return true;
}

bool CollideBoxBox(const WorldShape& a, const WorldShape& b, float maxSep, ShapeContact& out) {
    Vec3 t = b.center - a.center;
    const bool bothAligned = Aligned(a) && Aligned(b);
    float best = -INFINITY;
    Vec3 bestAxis{0, 1, 0};
    // Separating axes; an edge axis must beat the face axes clearly to be the
    // contact normal, so flat face contacts keep their face normal.
    auto test = [&](Vec3 axis, float bias) {
        float d = Dot(t, axis);
        float gap = std::fabs(d) - (ProjectBox(a, axis) + ProjectBox(b, axis));
        if (gap > maxSep) return false;
        if (gap > best + bias) {
            best = gap;
            // Flipped where needed so that the normal points from a to b.
            bestAxis = d < 0 ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axis[i], 0)) return false;
    for (int i = 0; i < 3; ++i)
        if (!test(b.axis[i], 0)) return false;
    for (int i = 0; i < 3 && !bothAligned; ++i)  // aligned boxes have only parallel edges
        for (int j = 0; j < 3; ++j) {
            Vec3 c = Cross(a.axis[i], b.axis[j]);
            float l = c.Length();
            // The cross product of nearly parallel edges is too short to be normalised reliably.
            if (l < 1e-3f) continue;  // parallel edges: covered by the face axes
            if (!test(c / l, 1e-4f)) return false;
        }
    out.separation = best;
    out.normal = bestAxis;
    // The middle of the overlap of the world boxes; exact for boxes that are
    // aligned with the world axes, pulled into both boxes otherwise.
    Vec3 lo = Max(a.bounds.min(), b.bounds.min()), hi = Min(a.bounds.max(), b.bounds.max());
    // For boxes slightly apart lo exceeds hi on the gap axis, and the average is then the middle
    // of the gap.
    Vec3 p = (lo + hi) * 0.5f;
    if (!Aligned(a) || !Aligned(b))
        for (int k = 0; k < 2; ++k) p = ClosestPointOnBox(b, ClosestPointOnBox(a, p));
    out.point = p;
    return true;
}

// Normal from the round shape r towards the box b.
bool CollideRoundBox(const WorldShape& r, const WorldShape& b, float maxSep, ShapeContact& out) {
    // The core segment is tested as a line l0 + d * t in the box's frame, t from 0 to 1, with the
    // radius added afterwards.
    Vec3 l0 = ToLocal(b, r.p0), l1 = ToLocal(b, r.p1);
    Vec3 d = l1 - l0;
    const Vec3& h = b.half;

    // Does the core segment itself reach into the box?
    float t0 = 0, t1 = 1;
    bool inside = true;
    for (int k = 0; k < 3 && inside; ++k) {
        if (std::fabs(d[k]) < 1e-9f) {
            if (l0[k] < -h[k] || l0[k] > h[k]) inside = false;
        } else {
            // Clips the segment to the slab between two opposite faces. With h = 1 and x running
            // from -3 to 1, ta = 0.5 and tb = 1, so only the second half remains. An empty range
            // means the core misses the box.
            float ta = (-h[k] - l0[k]) / d[k], tb = (h[k] - l0[k]) / d[k];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) inside = false;
        }
    }
    if (inside) {
        // Deep: push out along the box face that needs the least travel.
        Vec3 m = l0 + d * ((t0 + t1) * 0.5f);
        int bestK = 0;
        float bestOverlap = INFINITY, sign = 1;
        for (int k = 0; k < 3; ++k) {
            float segMin = std::min(l0[k], l1[k]) - r.radius, segMax = std::max(l0[k], l1[k]) + r.radius;
            // Travel needed to clear the box towards +k or -k, with the whole capsule counted. A
            // sphere of radius 0.5 at x = 0.8 in a box of half 1 needs 0.7 up or 2.3 down, so it
            // leaves through +x.
            float up = h[k] - segMin, down = segMax + h[k];
            float o = std::min(up, down);
            if (o < bestOverlap) {
                bestOverlap = o;
                bestK = k;
                sign = up <= down ? 1.0f : -1.0f;
            }
        }
        out.separation = -bestOverlap;
        // The round shape moves along sign, but the normal points towards the box, hence the
        // minus.
        out.normal = b.axis[bestK] * -sign;
        out.point = ToWorld(b, m);
        return true;
    }

    // Outside: along the segment the squared distance to the box is a
    // quadratic between the points where a coordinate crosses a face plane;
    // minimise each piece exactly and keep the best.
    auto dist2 = [&](float t) {
        Vec3 p = l0 + d * t;
        return (p - ClampToHalf(p, h)).SqrLength();
    };
    float t = 0;
    if (d.SqrLength() > 1e-12f) {
        // Room for both ends and at most two face crossings on each of three axes: 2 + 6 = 8.
        float cuts[8] = {0, 1};
        int n = 2;
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(d[k]) < 1e-12f) continue;
            for (float face : {-h[k], h[k]}) {
                float c = (face - l0[k]) / d[k];
                if (c > 0 && c < 1) cuts[n++] = c;
            }
        }
        std::sort(cuts, cuts + n);
        float best = dist2(0);
        for (int i = 0; i + 1 < n; ++i) {
            float ta = cuts[i], tb = cuts[i + 1];
            // Crossings that coincide, as at a box edge, leave pieces without length.
            if (!(tb > ta)) continue;
            // No face plane is crossed within a piece, so its midpoint tells which face bounds
            // each coordinate all along it.
            float tm = (ta + tb) * 0.5f;
            float qa = 0, qb = 0;  // f(t) = qa t^2 + qb t + const on this piece
            for (int k = 0; k < 3; ++k) {
                float x = l0[k] + d[k] * tm;
                float bound = x > h[k] ? h[k] : (x < -h[k] ? -h[k] : x);
                if (bound == x) continue;  // inside the slab: adds nothing
                qa += d[k] * d[k];
                qb += 2 * d[k] * (l0[k] - bound);
            }
            // The parabola's lowest point, kept within the piece. With qa = 0 the distance is
            // constant there, and the start will do.
            float cand = qa > 0 ? Clamp(-qb / (2 * qa), ta, tb) : ta;
            float f = dist2(cand);
            if (f < best) {
                best = f;
                t = cand;
            }
        }
        if (dist2(1) < best) t = 1;
    }
    Vec3 p = l0 + d * t, q = ClampToHalf(p, h);
    Vec3 diff = q - p;
    float dist = diff.Length();
    float sep = dist - r.radius;
    if (sep > maxSep) return false;
    // With the core on the surface there is no gap to take a direction from, so the normal points
    // at the box centre instead.
    Vec3 n = dist > 1e-9f ? diff / dist : (-p).Normalized();
    out.separation = sep;
    out.normal = DirToWorld(b, n);
    // Midway between the round surface along n and the nearest box point.
    out.point = ToWorld(b, (p + n * r.radius + q) * 0.5f);
    return true;
}

bool CollideRoundRound(const WorldShape& a, const WorldShape& b, float maxSep, ShapeContact& out) {
    Vec3 c1, c2;
    ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, c1, c2);
    Vec3 diff = c2 - c1;
    float dist = diff.Length();
    float sep = dist - a.radius - b.radius;
    if (sep > maxSep) return false;
    // Cores that touch or cross give no direction; up is an arbitrary but repeatable choice.
    Vec3 n = dist > 1e-9f ? diff / dist : Vec3::Up();
    out.separation = sep;
    out.normal = n;
    // Midway between the two facing surface points. Spheres of radius 0.5 with centres 0.8 apart
    // have them at 0.5 and 0.3, giving 0.4 and a separation of -0.2.
    out.point = (c1 + n * a.radius + c2 - n * b.radius) * 0.5f;
    return true;
}

// Entry distance of a ray into a sphere, from outside.
bool RaySphere(Vec3 o, Vec3 dir, Vec3 c, float r, float& t, Vec3& n) {
    // Solves the quadratic with its leading term taken as 1, so dir must be unit length. From 5
    // away straight at radius 1: b = -5, cc = 24, disc = 1, t = 4.
    Vec3 m = o - c;
    float b = Dot(m, dir);
    float cc = Dot(m, m) - r * r;
    // Starting outside and heading away.
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    n = (o + dir * t - c).Normalized();
    return true;
}

}  // namespace

// Moves a shape without rebuilding it: axes, half, radius and the size of the bounds do not change
// under a shift. Both kinds' fields move, so kind need not be checked.
void WorldShape::Translate(Vec3 d) {
    center += d;
    p0 += d;
    p1 += d;
    bounds.center += d;
}

WorldShape MakeBox(const Mat4& m, Vec3 center, Vec3 size) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    Vec3 scale;
    Axes(m, s.axis, scale);
    s.center = m.MultiplyPoint(center);
    // Negative sizes count by magnitude, and scale holds lengths, so half never turns negative.
    s.half = Scale(Abs(size), scale) * 0.5f;
    FinishBoxBounds(s);
    return s;
}

WorldShape MakeSphere(const Mat4& m, Vec3 center, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Round;
    Vec3 axis[3], scale;
    Axes(m, axis, scale);
    s.p0 = s.p1 = m.MultiplyPoint(center);
    s.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
    FinishRoundBounds(s);
    return s;
}

WorldShape MakeSphereWorld(Vec3 center, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Round;
    s.p0 = s.p1 = center;
    s.radius = std::fabs(radius);
    FinishRoundBounds(s);
    return s;
}

WorldShape MakeCapsule(const Mat4& m, Vec3 center, float radius, float height, int direction) {
    WorldShape s;
    s.kind = WorldShape::Kind::Round;
    Vec3 axis[3], scale;
    Axes(m, axis, scale);
    int d = std::clamp(direction, 0, 2);
    float across = 0;
    // Only the two axes across the capsule widen it; the larger wins, keeping the section a
    // circle.
    for (int i = 0; i < 3; ++i)
        if (i != d) across = std::max(across, scale[i]);
    s.radius = std::fabs(radius) * across;
    // The height includes the round ends. Height 2 and radius 0.5 at scale 1 leave a half core of
    // 0.5; a height below twice the radius leaves 0, a sphere.
    float halfCore = std::max(0.0f, std::fabs(height) * 0.5f * scale[d] - s.radius);
    Vec3 c = m.MultiplyPoint(center);
    s.p0 = c - axis[d] * halfCore;
    s.p1 = c + axis[d] * halfCore;
    FinishRoundBounds(s);
    return s;
}

bool Collide(const WorldShape& a, const WorldShape& b, float maxSeparation, ShapeContact& out) {
    using K = WorldShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return CollideBoxBox(a, b, maxSeparation, out);
    if (a.kind == K::Round && b.kind == K::Round) return CollideRoundRound(a, b, maxSeparation, out);
    if (a.kind == K::Round) return CollideRoundBox(a, b, maxSeparation, out);
    // The routine expects the round shape first, so the arguments swap and the normal is turned
    // back. When a test fails, out keeps its old contents.
    if (!CollideRoundBox(b, a, maxSeparation, out)) return false;
    out.normal = -out.normal;
    return true;
}

bool RayCast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec3& normal) {
    if (s.kind == WorldShape::Kind::Box) {
        Vec3 o = ToLocal(s, origin), d = DirToLocal(s, dir);
        const Vec3& h = s.half;
        // Strictly inside only: a ray starting on a face and heading in hits at distance 0.
        if (std::fabs(o.x) < h.x && std::fabs(o.y) < h.y && std::fabs(o.z) < h.z) return false;
        float tEnter = -INFINITY, tExit = INFINITY;
        int axis = -1;
        float sign = 0;
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(d[k]) < 1e-12f) {
                if (o[k] < -h[k] || o[k] > h[k]) return false;
                continue;
            }
            float inv = 1.0f / d[k];
            // The ray is in the box once it has entered all three slabs, so the latest entry
            // counts, and it names the face for the normal. From x = -5 along +x at half 1: ta =
            // 4, tb = 6.
            float ta = (-h[k] - o[k]) * inv, tb = (h[k] - o[k]) * inv;
            float faceSign = -1;  // entering through the -k face
            if (ta > tb) {
                std::swap(ta, tb);
                faceSign = 1;
            }
            if (ta > tEnter) {
                tEnter = ta;
                axis = k;
                sign = faceSign;
            }
            tExit = std::min(tExit, tb);
        }
        if (axis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return false;
        float tmin = tEnter;
        distance = tmin;
        normal = s.axis[axis] * sign;
        return true;
    }
    // Round: a ray from inside misses; from outside the first hit of the two
    // end spheres and the side of the core cylinder is the entry.
    Vec3 c1, c2;
    // The origin goes in as a segment without length, giving the core point nearest to it.
    ClosestSegmentSegment(origin, origin, s.p0, s.p1, c1, c2);
    if ((c2 - origin).SqrLength() < s.radius * s.radius) return false;
    float best = INFINITY;
    Vec3 bestN{};
    float t;
    Vec3 n;
    if (RaySphere(origin, dir, s.p0, s.radius, t, n) && t < best) best = t, bestN = n;
    if (!(s.p1 == s.p0) && RaySphere(origin, dir, s.p1, s.radius, t, n) && t < best) best = t, bestN = n;
    Vec3 axis = s.p1 - s.p0;
    float len = axis.Length();
    if (len > 1e-9f) {
        Vec3 u = axis / len;
        Vec3 m = origin - s.p0;
        // Removing the part along the core turns the cylinder into a circle and leaves a flat
        // quadratic to solve.
        Vec3 dp = dir - u * Dot(dir, u), mp = m - u * Dot(m, u);
        float a = Dot(dp, dp), b = 2 * Dot(mp, dp), c = Dot(mp, mp) - s.radius * s.radius;
        float disc = b * b - 4 * a * c;
        // A ray parallel to the core cannot enter through the side; the end spheres cover it.
        if (a > 1e-12f && disc >= 0) {
            float tc = (-b - std::sqrt(disc)) / (2 * a);
            float along = Dot(m + dir * tc, u);
            // Beyond the core's ends the infinite cylinder is not part of the capsule.
            if (tc >= 0 && along >= 0 && along <= len && tc < best) {
                best = tc;
                bestN = ((m + dir * tc) - u * along) / s.radius;
            }
        }
    }
    if (!(best <= maxDistance)) return false;
    distance = best;
    normal = bestN;
    return true;
}

}  // namespace td::phys
