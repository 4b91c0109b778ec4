#pragma once
// Shared helpers for the terrain tests.
#include <cstdint>
#include <ostream>

#include "game/terrain/BlockSimplification.h"
#include "platform/IntGeometry.h"
#include "platform/Math.h"

namespace rollway {

inline void PrintTo(const Vector2i& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

}  // namespace rollway

namespace rollway::test {

constexpr int64_t kUnit = 100000;  // integer units per world unit

// Sets the simplification state for the duration of a test and restores it afterwards, so
// tests do not leak the process-wide statics into each other.
class SimplificationState {
public:
    SimplificationState(int64_t epsilon, Vector2i lower, Vector2i upper)
        : _epsilon(BlockSimplification::epsilon),
          _lower(BlockSimplification::currentLowerPoint),
          _upper(BlockSimplification::currentUpperPoint) {
        BlockSimplification::epsilon = epsilon;
        BlockSimplification::currentLowerPoint = lower;
        BlockSimplification::currentUpperPoint = upper;
    }
    ~SimplificationState() {
        BlockSimplification::epsilon = _epsilon;
        BlockSimplification::currentLowerPoint = _lower;
        BlockSimplification::currentUpperPoint = _upper;
    }
    SimplificationState(const SimplificationState&) = delete;
    SimplificationState& operator=(const SimplificationState&) = delete;

private:
    int64_t _epsilon;
    Vector2i _lower;
    Vector2i _upper;
};

// Signed area of a triangle in the x-z plane (positive counter-clockwise with x right, z up).
inline float TriangleAreaXZ(Vector3 a, Vector3 b, Vector3 c) {
    return 0.5f * ((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
}

}  // namespace rollway::test
