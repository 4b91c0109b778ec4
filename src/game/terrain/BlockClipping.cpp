/*
 * Clips a block in two stages: the difference goes into scratch, and only a successful result is
 * built into the block.
 */
#include "game/terrain/BlockClipping.h"

#include "game/terrain/TerrainLayout.h"

namespace rollway {

ClipBlockResult ClipBlock(BlockGeometry& block, int x, int z, const Polygon& outline,
                          const TerrainSettings& settings, int64_t blockSizeScaled,
                          IPolygonClipping& clipping, PolygonSet& scratch) {
    if (!clipping.Difference(block.Polygons(), outline, scratch)) return {};
    // Must precede the rebuild, which reads the edge rectangle to choose border points and walls.
    UpdateBlockBounds(x, z, settings.resolutionX, settings.resolutionZ, blockSizeScaled);
    block.UpdateGeometryWithMoreVertices(scratch, settings.Width(), settings.Height(), settings.depth);
    return {true, block.SubstractedSurfaceVolume()};
}

}  // namespace rollway
