#pragma once
// Thins a block outline with Ramer-Douglas-Peucker while keeping every point that lies on
// or near the block's edge rectangle (so neighbouring blocks keep matching borders), and
// collects the stretches of outline that need walls.
#include <cstdint>
#include <span>
#include <vector>

#include "game/terrain/WallChains.h"
#include "platform/IntGeometry.h"

namespace rollway {

class BlockSimplification {
public:
    // Tolerance in integer units; set by the terrain before each rebuild.
    static inline int64_t epsilon = 0;
    // The current block's edge rectangle (pushed one block outwards on the grid's border).
    static inline Vector2i currentLowerPoint{};
    static inline Vector2i currentUpperPoint{};

    enum EdgeBits : int { Left = 1, Right = 2, Bottom = 4, Top = 8 };

    // Simplifies one outline into result and appends its wall chains to outEdges.
    // Returns false (result empty) for outlines of fewer than two points, which are dropped.
    static bool Execute(const Polygon& inPolygon, WallChains& outEdges, Polygon& result);

    // Marks mask[i] = 1 for the removable points strictly between a and b and counts them.
    static void RamerDouglasPeucker(const Polygon& inPolygon, std::span<int> mask, int a, int b,
                                    int& removeCount);

    static int GetMask(Vector2i p);
    // True only when p lies more than epsilon inside all four sides of the edge rectangle.
    static bool PointNotLieOnEdges(Vector2i p);
};

}  // namespace rollway
