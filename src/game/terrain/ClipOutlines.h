#pragma once
// Outlines of the carving shapes, in terrain-local integer coordinates. Both clear the
// outline and refill it, so a caller can keep one outline and reuse its memory.
#include "game/terrain/TouchLineOverlapCheck.h"
#include "platform/IntGeometry.h"
#include "platform/Math.h"

namespace rollway {

// n points clockwise (x right, z up) starting straight towards -z:
// θ_i = -90 + (-360 / n) · i degrees. Empty when n < 1.
void BuildCircleOutline(Vector3 center, float radius, int segmentCount, Polygon& outline);

// n + 2 points: a half circle behind begin from the stroke's right side round to its left,
// then a half circle in front of end from the left side round to the right, with
// θ_i = angle + 270 + (-360 / n) · i and h = n / 2 (integer): i = 0..h around begin and
// i = h..n around end. Also returns the stroke's line. Empty when n < 1.
void BuildCapsuleOutline(Vector3 begin, Vector3 end, float radius, int segmentCount,
                         Polygon& outline, TouchLineOverlapCheck& touchLine);

}  // namespace rollway
