/*
 * Implements saturating float to integer conversion, quaternion construction and blending, and 4x4
 * matrix composition and inversion. RotateTowards measures the gap with Angle and steps with
 * Slerp, which hands nearly equal rotations to Lerp. Blends treat q and -q as the same rotation
 * and renormalise their result. Matrices are stored column by column, with the translation in
 * elements 12 to 14.
 */
#include "platform/Math.h"

#include <limits>

namespace rollway {

// Drops the fraction (-3.7 becomes -3) and saturates, so 1e10 becomes 2147483647. The checks must
// precede the cast, because casting NaN or an out-of-range double is undefined behaviour.
int32_t TruncToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int64_t TruncToInt64(double v) {
    if (std::isnan(v)) return 0;
    // As a double this literal rounds up to 2^63, the first value that does not fit, so >= catches
    // exactly the values that overflow.
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

namespace {
// Result lies in [0, 360) for finite input. fmod keeps the sign, so -30 stays -30 and then becomes
// 330.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 after the addition and must become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz. Read the matrix and solve for pitch first.
    Quaternion q = Normalized();
    Vector3 f = q * Vector3::Forward();
    Vector3 u = q * Vector3::Up();
    Vector3 r = q * Vector3::Right();
    // Rounding can push the component slightly past 1, outside the domain of arcsine.
    float sinPitch = Clamp(-f.y, -1.0f, 1.0f);
    float pitch = PortableAsin(sinPitch) * kRad2Deg;
    float yaw, roll;
    // Beyond about 89.2 degrees of pitch, the inputs of both arctangents shrink towards zero,
    // since each carries a factor cos(pitch), and the angles would come from rounding noise.
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = PortableAtan2(f.x, f.z) * kRad2Deg;
        roll = PortableAtan2(r.y, u.y) * kRad2Deg;
    } else {
        // Looking straight up or down: fold roll into yaw.
        yaw = PortableAtan2(-r.z, r.x) * kRad2Deg;
        roll = 0.0f;
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    // Zero when up is parallel to forward, or is itself zero; the fallback below handles both.
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // Forward parallel to up: pick any right-hand axis perpendicular to forward.
        r = Vector3::Cross(Vector3::Forward(), f).Normalized();
        // Forward lies along the z axis here, so x is certain to be perpendicular to it.
        if (r.SqrMagnitude() == 0.0f) r = Vector3::Right();
    }
    // Recomputed rather than taken from the argument: up need not be perpendicular to forward, but
    // the matrix columns must be.
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The trace equals 4w² - 1, so a positive one means w is above 0.5 and dividing by s = 4w is
    // well conditioned. The other branches solve for the largest of x, y and z instead, for the
    // same reason.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        // A half turn about y has diagonal (-1, 1, -1): s = 4, so y = 1 and the rest are 0.
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return Identity();
    // Opposite directions leave the cross product and 1 + d near zero, so no axis can be derived.
    // Any axis perpendicular to a gives a valid half turn; the second choice covers a lying along
    // x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin θ and w is 1 + cos θ, which normalise to sin(θ/2) and
    // cos(θ/2). At 90 degrees both are 1 and become 0.707, so no trigonometry is needed.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // Flipping b when the dot product is negative blends along the shorter arc.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quaternion r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    return r.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    Quaternion bb = b;
    if (d < 0.0f) { d = -d; bb = {-b.x, -b.y, -b.z, -b.w}; }
    // Below about 1.8 degrees between the quaternions, sin(theta) is too small to divide by
    // reliably, and a straight blend is practically the same. This also keeps d within the range
    // of arccosine.
    if (d > 0.9995f) return Lerp(a, bb, t);
    float theta = PortableAcos(d);
    float s = PortableSin(theta);
    float wa = PortableSin((1.0f - t) * theta) / s, wb = PortableSin(t * theta) / s;
    return Quaternion{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}.Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the rotation angle, so 0.7071 means 45 and the result
    // is 90 degrees. The absolute value keeps the result within 0 to 180.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    if (d > 0.999999f) return 0.0f;
    return 2.0f * PortableAcos(Clamp(d, 0.0f, 1.0f)) * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle reports 0 below roughly 0.16 degrees, so repeated steps finish exactly on the target,
    // and the division below never sees zero.
    if (angle == 0.0f) return to;
    // With 40 degrees to go and a limit of 10, t is 0.25. Clamping prevents overshoot, and a
    // negative limit does not turn away from the target.
    return Slerp(from, to, Clamp01(maxDegrees / angle));
}

// Applies scale first, then rotation, then translation: each of the first three columns is a
// scaled axis after rotation.
Matrix4 Matrix4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
    Matrix4 r;
    Vector3 cx = q * Vector3{s.x, 0, 0};
    Vector3 cy = q * Vector3{0, s.y, 0};
    Vector3 cz = q * Vector3{0, 0, s.z};
    r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
    r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
    r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
    return r;
}

Matrix4 Matrix4::Inverse() const {
    // General 4×4 inverse by cofactors.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along elements 0 to 3, reusing the cofactors already computed above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4 r;
    // A singular matrix, such as a TRS with a zero scale, yields a default-constructed Matrix4;
    // callers get no other signal.
    if (det == 0.0f) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

}  // namespace rollway
