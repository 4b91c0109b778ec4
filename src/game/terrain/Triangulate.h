#pragma once
// Ear clipping of one outline in the x-z plane, bounded to 3n + 1 attempts so that a bad
// outline costs a fixed amount of time instead of a search.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.h"

namespace rollway {

struct Triangulate {
    // Triangulates vertices[begin] .. vertices[end - 1] (clockwise seen with x right and z up)
    // and appends index triples to triangles. Returns the number of attempts used; when the
    // attempts run out the outline is left partly or not at all triangulated.
    static int Execute(std::span<const Vector3> vertices, int begin, int end,
                       std::vector<uint32_t>& triangles);

    // Maximum attempts for an outline of n points.
    static constexpr int MaxAttempts(int n) { return 3 * n + 1; }

    // Strictly inside: a point on an edge or corner is not contained.
    static bool TriangleContainsPoint(Vector3 A, Vector3 B, Vector3 C, Vector3 P);
    static bool TriangleIsClockwise(Vector3 A, Vector3 B, Vector3 C);
};

}  // namespace rollway
