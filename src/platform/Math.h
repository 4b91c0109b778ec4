#pragma once
// Vector, quaternion and matrix types of the game world.
// Frame: left-handed, x right, y up, z forward. Angles in degrees unless named *Rad.
// Euler angles apply Z first, then X, then Y (roll, pitch, yaw).
#include <cmath>
#include <cstdint>

#include "platform/PortableTrig.h"

namespace rollway {

// Degrees to radians as a float constant, multiplied in float, so that every caller
// rounds the same way.
inline constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
inline constexpr float kRad2Deg = 180.0f / 3.14159265358979f;
inline constexpr float kNormalizeEpsilon = 1e-5f;

// Trigonometry of a float angle in degrees: float conversion, double sin/cos, rounded to
// float (the same bits in every build).
inline float SinDeg(float degrees) { return PortableSin(degrees * kDeg2Rad); }
inline float CosDeg(float degrees) { return PortableCos(degrees * kDeg2Rad); }

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > kNormalizeEpsilon ? *this / m : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero rather than to noise.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > kNormalizeEpsilon ? *this / m : Vector3{};
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Angle in degrees between two directions; 0 when either is (nearly) zero.
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        return PortableAcos(Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
        float sq = normal.SqrMagnitude();
        if (sq < 1e-15f) return v;
        return v - normal * (Dot(v, normal) / sq);
    }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static Color Lerp(Color x, Color y, float t) {
        t = Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x,
                w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q×v) + 2q×(q×v)
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n <= 0.0f) return Identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quaternion Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-12f) return Identity();
        return {x / n, y / n, z / n, w / n};
    }
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.Normalized();
        float h = degrees * 0.5f;
        float s = SinDeg(h);
        return {n.x * s, n.y * s, n.z * s, CosDeg(h)};
    }
    // Rotation about Z, then X, then Y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in [0, 360) that rebuild this rotation with Euler().
    Vector3 EulerAngles() const;
    // Rotation that turns +z onto forward and keeps up as close to +y as it can.
    // A zero forward gives the identity (callers keep their rotation instead).
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Normalised linear blend with t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static float Angle(const Quaternion& a, const Quaternion& b);
};

// Column-major 4×4 matrix: m[column * 4 + row].
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4 Identity() { return {}; }
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += At(rr, k) * o.At(k, c);
                r.At(rr, c) = s;
            }
        return r;
    }
    Vector3 MultiplyPoint(Vector3 p) const {
        float px = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
        float py = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
        float pz = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
        float pw = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
        if (pw != 1.0f && pw != 0.0f) return {px / pw, py / pw, pz / pw};
        return {px, py, pz};
    }
    Vector3 MultiplyVector(Vector3 v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
                At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }
    static Matrix4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
    Matrix4 Inverse() const;
    float Determinant3x3() const {
        return At(0, 0) * (At(1, 1) * At(2, 2) - At(1, 2) * At(2, 1)) -
               At(0, 1) * (At(1, 0) * At(2, 2) - At(1, 2) * At(2, 0)) +
               At(0, 2) * (At(1, 0) * At(2, 1) - At(1, 1) * At(2, 0));
    }
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Float to integer conversions that never invoke undefined behaviour:
// NaN becomes 0 and out-of-range values saturate.
int32_t TruncToInt32(double v);
int64_t TruncToInt64(double v);
inline int32_t RoundToInt32(double v) { return TruncToInt32(std::nearbyint(v)); }
inline int32_t FloorToInt32(double v) { return TruncToInt32(std::floor(v)); }
inline int32_t CeilToInt32(double v) { return TruncToInt32(std::ceil(v)); }

// elapsed / duration for timed animations; 1 when the duration is zero or negative, so a
// zero-length animation ends on its first frame with its exact target value.
inline float Progress(float elapsed, float duration) { return duration <= 0.0f ? 1.0f : elapsed / duration; }
// numerator / divisor, or 0 when the divisor is zero or negative.
inline float SafeFraction(float numerator, float divisor) { return divisor <= 0.0f ? 0.0f : numerator / divisor; }

}  // namespace rollway
