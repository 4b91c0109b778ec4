/*
 * Converts points to and from the integer grid and measures distances on it, taking differences in
 * integers before any rounding to float.
 */
#include "game/terrain/VectorEx.h"

#include <cmath>

namespace rollway {

namespace {

float LengthOf(int64_t dx, int64_t dy) {
    // The squares are summed as integers and rounded once, which holds as long as the sum fits in
    // 64 bits.
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

}  // namespace

Vector2i VectorEx::ToVector2i(Vector2 p) {
    const float x = p.x * float2int64;
    const float y = p.y * float2int64;
    return {TruncToInt64(x), TruncToInt64(y)};
}

Vector3 VectorEx::ToVector3f(Vector2i p) {
    return {static_cast<float>(p.x) / float2int64, 0.0f, static_cast<float>(p.y) / float2int64};
}

// From (0,0) to (300000,0), b is 1 and a and c are zero, so (5,200000) lies 200000 grid units
// away.
VectorEx::Line::Line(Vector2i p1, Vector2i p2) : _origin(p1) {
    const int64_t dx = p2.x - p1.x;
    const int64_t dy = p2.y - p1.y;
    const float len = LengthOf(dx, dy);
    if (len == 0.0f) {
        _isPoint = true;
        return;
    }
    a = -static_cast<float>(dy) / len;
    b = static_cast<float>(dx) / len;
    c = -(b * static_cast<float>(p1.y) + a * static_cast<float>(p1.x));
}

float VectorEx::Line::GetDistance(Vector2i p) const {
    if (_isPoint) return LengthOf(p.x - _origin.x, p.y - _origin.y);
    return std::fabs(c + b * static_cast<float>(p.y) + a * static_cast<float>(p.x));
}

}  // namespace rollway
