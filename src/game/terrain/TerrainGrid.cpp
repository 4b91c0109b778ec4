/*
 * Keeps the terrain's blocks as plain geometry and applies clips to them. Initialize must succeed
 * first, since it fixes the settings, the scaled block size and the array that clipping and
 * snapshots index. A clip narrows the grid to a range of blocks, tests each for overlap and
 * subtracts the outline from those that pass, recording which were rebuilt. Simplification reads
 * shared static values, so these are set again before use.
 */
#include "game/terrain/TerrainGrid.h"

#include "game/terrain/BlockClipping.h"
#include "game/terrain/BlockSimplification.h"
#include "game/terrain/TerrainLayout.h"

namespace rollway {

bool TerrainGrid::Initialize(const TerrainSettings& settings) {
    _settings = settings;
    // Clearing comes before the validity check, so invalid settings leave an empty grid, on which
    // ExecuteClip does nothing.
    _blocks.clear();
    _rebuilt.clear();
    if (!settings.IsValid()) return false;

    BlockSimplification::epsilon = SimplifyEpsilonFor(settings.simplifyEpsilonPercent, settings.blockSize);
    _blockSizeScaled = ScaleBlockSize(settings.blockSize);
    _blocks.resize(static_cast<size_t>(settings.resolutionX) * static_cast<size_t>(settings.resolutionZ));
    _rebuilt.reserve(_blocks.size());

    PolygonSet square(1);
    for (int x = 0; x < settings.resolutionX; ++x) {
        for (int z = 0; z < settings.resolutionZ; ++z) {
            square[0] = FreshBlockOutline(x, z, _blockSizeScaled);
            // The edge rectangle is shared by all blocks, so it is set for this one just before
            // its geometry is built.
            UpdateBlockBounds(x, z, settings.resolutionX, settings.resolutionZ, _blockSizeScaled);
            _blocks[static_cast<size_t>(BlockIndex(x, z, settings.resolutionX))]
                .UpdateGeometryWithMoreVertices(square, Width(), Height(), settings.depth);
        }
    }
    return true;
}

TerrainGrid::ClipOutcome TerrainGrid::ExecuteClip(const IClip& clip, IPolygonClipping& clipping,
                                                  float terrainY) {
    // Cleared before the early returns, so a clip that reaches nothing does not leave the previous
    // clip's indices behind.
    _rebuilt.clear();
    ClipOutcome outcome;
    if (_blocks.empty()) return outcome;

    BlockSimplification::epsilon = SimplifyEpsilonFor(_settings.simplifyEpsilonPercent, _settings.blockSize);
    const Polygon& outline = clip.GetVertices();
    const std::optional<BlockRange> range =
        BlockRangeForBox(clip.GetBounds(), _settings.blockSize, _settings.resolutionX, _settings.resolutionZ);
    if (!range) return outcome;

    const float s = _settings.blockSize;
    for (int x = range->xMin; x <= range->xMax; ++x) {
        for (int z = range->zMin; z <= range->zMax; ++z) {
            // The box gives only a coarse range; this test drops blocks that lie in it but that
            // the shape does not touch.
            if (!clip.CheckBlockOverlapping(BlockCenter(x, z, s, terrainY), s)) continue;
            const int index = BlockIndex(x, z, _settings.resolutionX);
            const ClipBlockResult result = ClipBlock(_blocks[static_cast<size_t>(index)], x, z, outline,
                                                     _settings, _blockSizeScaled, clipping, _clipResult);
            if (!result.clipped) {
                ++outcome.failedBlocks;
                continue;
            }
            // With x in the outer loop the indices are not ascending: for columns 0 to 1 and rows
            // 0 to 1 of a grid 9 wide they come as 0, 9, 1, 10.
            _rebuilt.push_back(index);
            outcome.removed += result.removed;
        }
    }
    return outcome;
}

std::vector<DestructibleBlockData> TerrainGrid::GetBlocksData() const {
    std::vector<DestructibleBlockData> data;
    data.reserve(_blocks.size());
    for (const BlockGeometry& block : _blocks) data.push_back(block.GetBlockData());
    return data;
}

bool TerrainGrid::LoadBlocksData(std::span<const DestructibleBlockData> blocksData) {
    // The count is compared before the first record is loaded, so a mismatch leaves the grid as it
    // was.
    if (blocksData.size() != _blocks.size()) return false;
    for (int x = 0; x < _settings.resolutionX; ++x) {
        for (int z = 0; z < _settings.resolutionZ; ++z) {
            const size_t i = static_cast<size_t>(BlockIndex(x, z, _settings.resolutionX));
            _blocks[i].LoadBlockData(blocksData[i]);
        }
    }
    return true;
}

}  // namespace rollway
