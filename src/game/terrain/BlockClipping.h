#pragma once
// Carving one block: subtract the clip outline from its ground and rebuild it.
#include <cstdint>

#include "game/terrain/BlockGeometry.h"
#include "game/terrain/TerrainSettings.h"
#include "platform/PolygonClipping.h"

namespace rollway {

struct ClipBlockResult {
    bool clipped = false;  // false: the clipping library rejected the input; block unchanged
    float removed = 0.0f;  // surface measure the clip took away (0 when unchanged)
};

// Subtracts outline from block (x, z) and rebuilds the block with its own edge rectangle.
// BlockSimplification.epsilon must already be set. scratch receives the raw difference.
ClipBlockResult ClipBlock(BlockGeometry& block, int x, int z, const Polygon& outline,
                          const TerrainSettings& settings, int64_t blockSizeScaled,
                          IPolygonClipping& clipping, PolygonSet& scratch);

}  // namespace rollway
