#pragma once
// 2D outlines in signed 64-bit integer coordinates, shared by the terrain logic and the
// polygon-clipping backend. One world unit is 100000 integer units; x is the terrain-local
// x and y carries the terrain-local z.
#include <cstdint>
#include <vector>

namespace rollway {

struct Vector2i {
    int64_t x = 0;
    int64_t y = 0;
    constexpr Vector2i() = default;
    constexpr Vector2i(int64_t x_, int64_t y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2i& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2i& o) const { return !(*this == o); }
    constexpr Vector2i operator+(Vector2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2i operator-(Vector2i o) const { return {x - o.x, y - o.y}; }
};

// Implicitly closed: the last point joins the first, which is not repeated. Outer outlines
// have positive signed area (counter-clockwise with x right and y up), holes negative.
using Polygon = std::vector<Vector2i>;

// Ground = union of the outer outlines minus the holes; a flat list, no nesting.
using PolygonSet = std::vector<Polygon>;

}  // namespace rollway
