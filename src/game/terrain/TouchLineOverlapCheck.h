#pragma once
// The line through a stroke's axis in the x-z plane, with a conservative reach factor for
// testing which blocks the stroke's capsule may touch.
#include "platform/Math.h"

namespace rollway {

struct TouchLineOverlapCheck {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float angle = 0.0f;     // stroke direction in degrees: 0 along +x, 90 along +z
    float dividend = 0.0f;  // |cos(t + 45°) · 5/7|, never 0

    TouchLineOverlapCheck() = default;
    // The length includes the height difference; ends that coincide in x and z give a = b = 0.
    TouchLineOverlapCheck(Vector3 begin, Vector3 end);

    float GetDistance(Vector3 p) const;
};

}  // namespace rollway
