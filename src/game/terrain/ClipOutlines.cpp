/*
 * Turns a centre or a stroke into integer outline points by stepping an angle around a circle.
 */
#include "game/terrain/ClipOutlines.h"

#include "game/terrain/VectorEx.h"

namespace rollway {

namespace {

Vector2i PointOnCircle(Vector3 center, float radius, float degrees) {
    return VectorEx::ToVector2i({center.x + radius * CosDeg(degrees), center.z + radius * SinDeg(degrees)});
}

}  // namespace

void BuildCircleOutline(Vector3 center, float radius, int segmentCount, Polygon& outline) {
    outline.clear();
    if (segmentCount < 1) return;
    const float step = -360.0f / static_cast<float>(segmentCount);
    for (int i = 0; i < segmentCount; ++i) {
        // Each angle is computed from i instead of adding up steps, so rounding errors do not
        // accumulate. Four segments give -90, -180, -270 and -360 degrees: towards -z, -x, +z and
        // +x.
        const float theta = -90.0f + step * static_cast<float>(i);
        outline.push_back(PointOnCircle(center, radius, theta));
    }
}

void BuildCapsuleOutline(Vector3 begin, Vector3 end, float radius, int segmentCount,
                         Polygon& outline, TouchLineOverlapCheck& touchLine) {
    outline.clear();
    // The line is set before the segment check, so the caller gets it even when the outline stays
    // empty.
    touchLine = TouchLineOverlapCheck(begin, end);
    if (segmentCount < 1) return;
    const int h = segmentCount / 2;
    const float step = -360.0f / static_cast<float>(segmentCount);
    for (int i = 0; i <= h; ++i) {
        const float theta = touchLine.angle + 270.0f + step * static_cast<float>(i);
        outline.push_back(PointOnCircle(begin, radius, theta));
    }
    // Index h is used again, now around end, so the left side runs straight between the two half
    // circles. Ten segments give h = 5 and 6 + 6 = 12 points.
    for (int i = h; i <= segmentCount; ++i) {
        const float theta = touchLine.angle + 270.0f + step * static_cast<float>(i);
        outline.push_back(PointOnCircle(end, radius, theta));
    }
}

}  // namespace rollway
