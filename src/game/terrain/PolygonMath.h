#pragma once
// Small integer-vector helpers for outlines.
#include "platform/IntGeometry.h"

namespace rollway {

constexpr int64_t Dot(Vector2i a, Vector2i b) { return a.x * b.x + a.y * b.y; }
constexpr int64_t Cross(Vector2i a, Vector2i b) { return a.x * b.y - a.y * b.x; }
constexpr int64_t SqrMagnitude(Vector2i v) { return Dot(v, v); }

// Signed area in integer units squared: positive for outer outlines (counter-clockwise with
// y up), negative for holes. Summed in double, exact while coordinates stay below ~6e7.
inline double SignedArea(const Polygon& polygon) {
    double twice = 0.0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2i& p = polygon[i];
        const Vector2i& q = polygon[(i + 1) % n];
        twice += static_cast<double>(p.x) * static_cast<double>(q.y) -
                 static_cast<double>(q.x) * static_cast<double>(p.y);
    }
    return twice * 0.5;
}

}  // namespace rollway
