/*
 * Converts between block coordinates, integer outline units and terrain-local positions. The
 * functions keep no state of their own, but UpdateBlockBounds writes the static rectangle that
 * simplification uses, which holds until the next write.
 */
#include "game/terrain/TerrainLayout.h"

#include <algorithm>

#include "game/terrain/BlockSimplification.h"
#include "game/terrain/VectorEx.h"

namespace rollway {

int64_t SimplifyEpsilonFor(float simplifyEpsilonPercent, float blockSize) {
    const float epsilon = simplifyEpsilonPercent / 100.0f * blockSize * VectorEx::float2int64;
    return TruncToInt64(epsilon);
}

int64_t ScaleBlockSize(float blockSize) {
    const float scaled = blockSize * VectorEx::float2int64;
    return TruncToInt64(scaled);
}

Polygon FreshBlockOutline(int x, int z, int64_t blockSizeScaled) {
    const int64_t b = blockSizeScaled;
    const int64_t x0 = x * b, x1 = (x + 1) * b, z0 = z * b, z1 = (z + 1) * b;
    // Counter-clockwise with z up, so the signed area is positive, as for an outer outline.
    return Polygon{{x0, z1}, {x0, z0}, {x1, z0}, {x1, z1}};
}

BlockEdgeRectangle BlockEdgeRectangleFor(int x, int z, int resolutionX, int resolutionZ,
                                         int64_t blockSizeScaled) {
    const int64_t b = blockSizeScaled;
    // In a grid 9 wide, column 0 spans -1 to 1, column 4 spans 4 to 5 and column 8 spans 8 to 10,
    // each times the block size.
    const int64_t lowerX = x == 0 ? -1 : x;
    const int64_t lowerZ = z == 0 ? -1 : z;
    const int64_t upperX = x + 1 == resolutionX ? int64_t{resolutionX} + 1 : int64_t{x} + 1;
    const int64_t upperZ = z + 1 == resolutionZ ? int64_t{resolutionZ} + 1 : int64_t{z} + 1;
    return {{lowerX * b, lowerZ * b}, {upperX * b, upperZ * b}};
}

void UpdateBlockBounds(int x, int z, int resolutionX, int resolutionZ, int64_t blockSizeScaled) {
    const BlockEdgeRectangle r = BlockEdgeRectangleFor(x, z, resolutionX, resolutionZ, blockSizeScaled);
    BlockSimplification::currentLowerPoint = r.lower;
    BlockSimplification::currentUpperPoint = r.upper;
}

std::optional<BlockRange> BlockRangeForBox(const ClipBounds& box, float blockSize, int resolutionX,
                                           int resolutionZ) {
    // Written as a negated comparison so that a NaN block size is rejected too.
    if (!(blockSize > 0.0f) || resolutionX < 1 || resolutionZ < 1) return std::nullopt;
    BlockRange r;
    // With blocks of size 1, a box from -2.5 to 0.6 gives -2, raised to 0, and an upper column of
    // 0. A box ending at -1.3 gives -1 and reaches nothing.
    r.xMin = std::max(0, TruncToInt32(box.lowerPoint.x / blockSize));
    if (r.xMin > resolutionX - 1) return std::nullopt;
    r.zMin = std::max(0, TruncToInt32(box.lowerPoint.z / blockSize));
    if (r.zMin > resolutionZ - 1) return std::nullopt;
    r.xMax = std::min(resolutionX - 1, TruncToInt32(box.upperPoint.x / blockSize));
    if (r.xMax < 0) return std::nullopt;
    r.zMax = std::min(resolutionZ - 1, TruncToInt32(box.upperPoint.z / blockSize));
    if (r.zMax < 0) return std::nullopt;
    return r;
}

Vector3 BlockCenter(int x, int z, float blockSize, float y) {
    // The half moves from the block's corner to its middle: column 2 at size 0.5 has its centre at
    // 1.25.
    return {(static_cast<float>(x) + 0.5f) * blockSize, y, (static_cast<float>(z) + 0.5f) * blockSize};
}

}  // namespace rollway
