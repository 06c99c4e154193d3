/*
 * Implements the heavier half of the vector maths: easing, quaternions, 4x4 matrices and box
 * transforms. Rotations start as degrees, become unit quaternions through AngleAxis, and enter
 * matrices through TRS, which the translate and scale builders also use. Products of quaternions
 * or matrices apply the right-hand operand first. Apart from the velocity that SmoothDamp updates
 * for its caller, the functions keep no state and return new values. Degenerate input often has a
 * defined result, such as identity for a matrix that cannot be inverted.
 */
#include "engine/math/Math.h"

#include <algorithm>

#include "engine/math/Bounds.h"

namespace td {

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    // Returning target itself ends the move exactly, without rounding drift. The second test keeps
    // the division below away from a zero length, which a negative maxDelta would otherwise let
    // through.
    if (len <= maxDelta || len < 1e-12f) return target;
    return current + d / len * maxDelta;
}

// Game Programming Gems 4, "Critically Damped Ease-In/Ease-Out Smoothing".
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // The floor keeps omega finite when smoothTime is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x with a cubic: x = 1 gives 1 / 2.715 = 0.3683, against the true 0.3679.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Caps the speed by limiting how far away the target may seem: maxSpeed 10 with smoothTime 0.3
    // allows a gap of 3 units. The default of infinity leaves the gap alone.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // The comparison uses originalTo because target may have been pulled closer by the speed
        // cap.
        output = originalTo;
        // output equals originalTo by now, so velocity becomes 0 and the next call starts from
        // rest. The deltaTime test keeps 0 / 0 out of the caller's state.
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

// Each axis is eased alone, so maxSpeed limits each component and not the length of the combined
// movement.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

// The axis may have any length except zero. Quaternions store the half angle: 90 degrees about y
// gives (0, 0.7071, 0, 0.7071).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
    // q = qy * qx * qz: z applied first, then x, then y.
    Quat qx = AngleAxis(d.x, {1, 0, 0});
    Quat qy = AngleAxis(d.y, {0, 1, 0});
    Quat qz = AngleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

static float WrapDegrees(float a) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which must read as 0.
    if (a >= 360.0f) a -= 360.0f;
    // Snap tiny drift so that 359.99998 reads as 0 and lanes line up in dumps.
    if (std::fabs(a) < 1e-4f || std::fabs(a - 360.0f) < 1e-4f) a = 0;
    return a;
}

// Pitch comes from asin and so lies within 90 degrees of level before wrapping. Steeper input
// returns as an equivalent triple: Euler(100, 0, 0) reads back as about (80, 180, 180).
Vec3 Quat::EulerAngles() const {
    // Rotation matrix of q, then solve for the z-x-y angles.
    Quat q = Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Row 1, column 2 element of R = Ry Rx Rz is -sin(x).
    float m12 = 2 * (yz - wx);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // Yaw and roll each come from two elements that share the factor cos(x), which cancels in
    // atan2. Within about 0.26 degrees of straight up or down that factor is nearly 0 and the
    // ratios are mostly rounding noise.
    if (std::fabs(sx) < 0.99999f) {
        float m02 = 2 * (xz + wy);
        float m22 = 1 - 2 * (xx + yy);
        float m10 = 2 * (xy + wz);
        float m11 = 1 - 2 * (xx + zz);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: fold all of the yaw-roll into y (z = 0, so m00 = cos y, m20 = -sin y).
        ay = std::atan2(-2 * (xz - wy), 1 - 2 * (yy + zz));
        az = 0;
    }
    return {WrapDegrees(ax * kRad2Deg), WrapDegrees(ay * kRad2Deg), WrapDegrees(az * kRad2Deg)};
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of zero length has no direction to keep, so it becomes the identity rotation.
    if (l < 1e-12f) return {};
    return {x / l, y / l, z / l, w / l};
}

// a * b rotates by b first, then by a. The result is not normalized, so long chains of products
// drift from unit length.
Quat Quat::operator*(const Quat& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
}

// Equals q * v * inverse(q) for a unit q, with fewer multiplications. For 90 degrees about y and v
// = (0, 0, 1), t is (1.4142, 0, 0) and the sum is (1, 0, 0).
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

// Scales first, then rotates, then translates. The first three columns are the rotated axes, each
// times its own scale. q must be of unit length, as it is not normalized here.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::Translate(Vec3 t) { return TRS(t, Quat{}, Vec3::One()); }
Mat4 Mat4::ScaleM(Vec3 s) { return TRS(Vec3{}, Quat{}, s); }

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // View space looks along +z; clip space is GL's (-1..1 depth).
    Mat4 r;
    float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    // A new Mat4 is the identity, and the 1 left in m[15] would spoil w.
    for (float& v : r.m) v = 0;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (zFar + zNear) / (zFar - zNear);
    // Copies view z into w, so the later divide by w shrinks distant things. With zNear 1 and zFar
    // 3, z = 1 gives depth -1 and z = 3 gives 1.
    r.m[11] = 1;
    r.m[14] = -2 * zFar * zNear / (zFar - zNear);
    return r;
}

// Depth runs along -z here, unlike Perspective: z = -n maps to -1 and z = -f to 1. The identity's
// m[15] = 1 is kept, so w stays 1.
Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (rt - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 v = *this * Vec4{p.x, p.y, p.z, 1};
    // Affine matrices leave w at 1 and skip the divide. A w near 0 also skips it, returning the
    // undivided x, y and z.
    if (std::fabs(v.w - 1.0f) > 1e-7f && std::fabs(v.w) > 1e-12f) return {v.x / v.w, v.y / v.w, v.z / v.w};
    return {v.x, v.y, v.z};
}

// For directions and offsets: translation is left out, but scale still changes the length.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Mat4 Mat4::Inverse() const {
    // Cofactor expansion (MESA's gluInvertMatrix).
    const float* a = m;
    Mat4 r;
    float* inv = r.m;
    // The sixteen entries form the adjugate, the transposed cofactors, which becomes the inverse
    // once divided by the determinant.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Reuses four finished cofactors to expand the determinant along one column.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so very small scales count as singular too: 1e-7 on three axes gives
    // 1e-21 and returns identity.
    if (std::fabs(det) < 1e-20f) return Identity();
    det = 1.0f / det;
    for (float& v : r.m) v *= det;
    return r;
}

// Expects an affine matrix. The result encloses the turned box but may be looser than its
// contents: half sizes of 1 turned 45 degrees about y become 1.4142 in x and z.
Bounds Bounds::Transformed(const Mat4& m) const {
    // Arvo's method: the new half size is |M| times the old one.
    Vec3 c = m.MultiplyPoint(center);
    Vec3 e{};
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m.at(row, 0)) * extents.x + std::fabs(m.at(row, 1)) * extents.y +
                 std::fabs(m.at(row, 2)) * extents.z;
    Bounds b;
    // Set field by field because the two-argument constructor takes the full size and would halve
    // the extents again.
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace td
