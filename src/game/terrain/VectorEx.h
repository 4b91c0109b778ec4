#pragma once
// Conversions between terrain-local float coordinates and the integer outline grid.
#include "platform/IntGeometry.h"
#include "platform/Math.h"

namespace rollway {

struct VectorEx {
    // Integer units per world unit.
    static constexpr float float2int64 = 100000.0f;

    // (p.x, p.y) times 100000, each product in float, truncated toward zero (saturating).
    static Vector2i ToVector2i(Vector2 p);
    // (x, 0, y) in world units; the integer is converted to float before dividing.
    static Vector3 ToVector3f(Vector2i p);

    // A line a·x + b·y + c = 0 with (a, b) of unit length, through two outline points.
    struct Line {
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float angle = 0.0f;

        Line() = default;
        Line(Vector2i p1, Vector2i p2);

        // Distance of p from the line. When both points coincide there is no direction,
        // so the distance is measured to that point instead.
        float GetDistance(Vector2i p) const;

    private:
        Vector2i _origin;
        bool _isPoint = false;
    };
};

}  // namespace rollway
