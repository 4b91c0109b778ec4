/*
 * Joins the carving grid to the scene: TerrainGrid holds the geometry and carries out the
 * clipping, while one DestructibleBlock per cell shows its share. Awake has to create the grid
 * first, because clips and loads do nothing without it. ExecuteClip passes a shape to the grid,
 * logs the blocks that were rejected and, on request, hands the removed amount to the cost
 * handler.
 */
#include "game/terrain/DestructibleTerrain.h"

#include <string>

#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/TerrainLayout.h"
#include "game/terrain/TerrainPictures.h"
#include "platform/Log.h"
#include "platform/PolygonClipping.h"

namespace rollway {

TerrainSettings DestructibleTerrain::Settings() const {
    TerrainSettings s;
    s.blockSize = _blockSize;
    s.simplifyEpsilonPercent = _simplifyEpsilonPercent;
    s.depth = _depth;
    s.resolutionX = _resolutionX;
    s.resolutionZ = _resolutionZ;
    return s;
}

void DestructibleTerrain::Awake() {
    EnsureTerrainPictures();
    _grid = std::make_shared<TerrainGrid>();
    _blocks.clear();
    if (!_grid->Initialize(Settings())) {
        LogError("DestructibleTerrain '" + Object().Path() + "': block size " + std::to_string(_blockSize) +
                 " and resolution " + std::to_string(_resolutionX) + " x " + std::to_string(_resolutionZ) +
                 " give no blocks");
        return;
    }
    if (!_terrainParent)
        LogError("DestructibleTerrain '" + Object().Path() + "': no block parent set; the blocks go under the terrain");
    Transform* parent = _terrainParent ? &_terrainParent->GetTransform() : &GetTransform();
    std::span<BlockGeometry> geometry = _grid->Blocks();
    _blocks.resize(geometry.size());
    for (int x = 0; x < _resolutionX; ++x) {
        for (int z = 0; z < _resolutionZ; ++z) {
            // The loops run column by column but storage runs row by row, so the index is
            // computed, not counted: with 9 columns, cell (2, 3) is 3 · 9 + 2 = 29.
            const size_t i = static_cast<size_t>(BlockIndex(x, z, _resolutionX));
            DestructibleBlock* block = CreateBlock(parent);
            // This pointer aims at one block's geometry but shares ownership of the whole grid, so
            // the grid stays alive while any block still holds it.
            block->AttachGeometry(std::shared_ptr<BlockGeometry>(_grid, &geometry[i]));
            _blocks[i] = block;
        }
    }
    SetBounds(TerrainBounds(GetTransform().Position(), Height(), Width()));
}

DestructibleBlock* DestructibleTerrain::CreateBlock(Transform* parent) {
    // Local placement at the parent's origin: the blocks take the parent's mirror, so their
    // walls run down from the top face.
    SceneObject& object = CreateObject("DestructableBlock", parent);
    object.GetTransform().SetLocalPosition(Vector3{});
    DestructibleBlock& block = object.AddComponent<DestructibleBlock>();
    // The block remembers the material and applies it once it has a renderer, so this call works
    // before or after the block's Awake.
    block.SetMaterial(_material);
    return &block;
}

void DestructibleTerrain::ExecuteClip(const IClip& clip, bool useClippingCost) {
    if (!_grid) return;
    IPolygonClipping& clipping = SharedPolygonClipping();
    const TerrainGrid::ClipOutcome outcome = _grid->ExecuteClip(clip, clipping, GetPositionOffset().y);
    if (outcome.failedBlocks > 0)
        LogError("DestructibleTerrain: the clipping library rejected " + std::to_string(outcome.failedBlocks) +
                 " block(s), left unchanged: " + std::string(clipping.LastError()));
    // The charge goes ahead even if some blocks were rejected. The handler itself ignores amounts
    // of zero or less.
    if (useClippingCost && _clipCostHandler) _clipCostHandler->SubtractClippingPoints(outcome.removed);
}

void DestructibleTerrain::LoadBlocksData(std::span<const DestructibleBlockData> blocksData) {
    if (!_grid) return;
    if (!_grid->LoadBlocksData(blocksData))
        LogError("DestructibleTerrain: " + std::to_string(blocksData.size()) + " block records for " +
                 std::to_string(_blocks.size()) + " blocks; nothing loaded");
}

// Once SetBounds has run, the stored box is returned even if the terrain has moved since; before
// that, the box follows the current transform.
TerrainBounds DestructibleTerrain::Bounds() const {
    if (_boundsInitialized) return _bounds;
    return TerrainBounds(GetTransform().Position(), Height(), Width());
}

void DestructibleTerrain::SetBounds(const TerrainBounds& bounds) {
    _bounds = bounds;
    _boundsInitialized = true;
}

std::span<const int> DestructibleTerrain::LastRebuiltBlocks() const {
    return _grid ? _grid->LastRebuiltBlocks() : std::span<const int>{};
}

}  // namespace rollway
