#pragma once
// The destructible terrain's grid of blocks without its scene objects: builds the fresh
// grid, carves clips into the blocks they reach and takes and loads snapshots.
#include <span>
#include <vector>

#include "game/terrain/BlockGeometry.h"
#include "game/terrain/DestructibleBlockData.h"
#include "game/terrain/IClip.h"
#include "game/terrain/TerrainSettings.h"
#include "platform/PolygonClipping.h"

namespace rollway {

class TerrainGrid {
public:
    // Builds resolutionX · resolutionZ full square blocks. Blocks keep previous measure 0
    // until ResetSurfaceVolumes (the block's start). False, and no blocks, when the settings
    // are invalid (block size not positive or an empty grid).
    bool Initialize(const TerrainSettings& settings);

    struct ClipOutcome {
        float removed = 0.0f;  // sum of what the rebuilt blocks lost
        int failedBlocks = 0;  // blocks the clipping library rejected (left unchanged)
    };
    // Subtracts the clip from every block its box reaches and that passes its overlap test;
    // such blocks are rebuilt even when the clip leaves them unchanged. terrainY is the
    // height given to the block centres for the overlap test.
    ClipOutcome ExecuteClip(const IClip& clip, IPolygonClipping& clipping, float terrainY);

    // Indices of the blocks the last ExecuteClip rebuilt, in visiting order.
    std::span<const int> LastRebuiltBlocks() const { return _rebuilt; }

    std::vector<DestructibleBlockData> GetBlocksData() const;
    // One record per block in grid order; false (nothing loaded) when the count differs.
    bool LoadBlocksData(std::span<const DestructibleBlockData> blocksData);

    std::span<BlockGeometry> Blocks() { return _blocks; }
    std::span<const BlockGeometry> Blocks() const { return _blocks; }
    const TerrainSettings& Settings() const { return _settings; }
    int64_t BlockSizeScaled() const { return _blockSizeScaled; }
    float Width() const { return _settings.Width(); }
    float Height() const { return _settings.Height(); }

private:
    TerrainSettings _settings;
    int64_t _blockSizeScaled = 0;
    std::vector<BlockGeometry> _blocks;
    std::vector<int> _rebuilt;
    PolygonSet _clipResult;
};

}  // namespace rollway
