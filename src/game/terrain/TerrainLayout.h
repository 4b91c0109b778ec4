#pragma once
// Grid arithmetic of the destructible terrain: block indices, fresh outlines, the edge
// rectangle used by the simplification, and which blocks a clip box reaches.
#include <cstdint>
#include <optional>

#include "game/terrain/ClipBounds.h"
#include "platform/IntGeometry.h"
#include "platform/Math.h"

namespace rollway {

// simplifyEpsilonPercent % of the block size in integer units, in float, truncated
// (3020 for 3.02 % of 1).
int64_t SimplifyEpsilonFor(float simplifyEpsilonPercent, float blockSize);

// blockSize in integer units, truncated.
int64_t ScaleBlockSize(float blockSize);

// Block (x, z) is element z · resolutionX + x of the block array.
constexpr int BlockIndex(int x, int z, int resolutionX) { return z * resolutionX + x; }

// The untouched square of block (x, z): (x, z+1), (x, z), (x+1, z), (x+1, z+1) in blocks.
Polygon FreshBlockOutline(int x, int z, int64_t blockSizeScaled);

// Edge rectangle of block (x, z): its square, pushed one block outwards on the sides that lie
// on the grid's outer border, so that border points do not count as block edges.
struct BlockEdgeRectangle {
    Vector2i lower;
    Vector2i upper;
};
BlockEdgeRectangle BlockEdgeRectangleFor(int x, int z, int resolutionX, int resolutionZ,
                                         int64_t blockSizeScaled);

// Sets BlockSimplification's edge rectangle for block (x, z).
void UpdateBlockBounds(int x, int z, int resolutionX, int resolutionZ, int64_t blockSizeScaled);

// Inclusive block range a clip box reaches. Divisions truncate toward zero, so a box ending
// just left of the grid (upper x in (-s, 0)) still reaches column 0.
struct BlockRange {
    int xMin = 0;
    int xMax = -1;
    int zMin = 0;
    int zMax = -1;
};
// Nothing when the box is wholly outside the grid along either axis, or the grid is invalid.
std::optional<BlockRange> BlockRangeForBox(const ClipBounds& box, float blockSize, int resolutionX,
                                           int resolutionZ);

// Centre of block (x, z), terrain-local, at height y.
Vector3 BlockCenter(int x, int z, float blockSize, float y);

}  // namespace rollway
