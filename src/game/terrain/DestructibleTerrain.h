#pragma once
// The level's destructible ground: a grid of square blocks built when the terrain is
// created. Clip shapes are subtracted from the blocks they reach, and what they remove can
// be charged to the drawing budget. Snapshots of the blocks can be loaded back.
#include <memory>
#include <span>
#include <vector>

#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleBlock.h"
#include "game/terrain/DestructibleBlockData.h"
#include "game/terrain/IClip.h"
#include "game/terrain/RendererMaterial.h"
#include "game/terrain/TerrainBounds.h"
#include "game/terrain/TerrainGrid.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class DestructibleTerrain : public Component {
    ROLLWAY_COMPONENT(DestructibleTerrain)
    template <class V> void Reflect(V& v) {
        v("_clipCostHandler", _clipCostHandler);
        v("_terrainParent", _terrainParent);
        v("_material", _material);
        v("_blockSize", _blockSize);
        v("_simplifyEpsilonPercent", _simplifyEpsilonPercent);
        v("_depth", _depth);
        v("_resolutionX", _resolutionX);
        v("_resolutionZ", _resolutionZ);
    }

    // Builds the full grid, so every other component can read Blocks and Bounds from its
    // own start on.
    void Awake() override;

    // Subtracts the clip from every block it may touch; with useClippingCost the removed
    // ground is charged to the budget (also when nothing was removed).
    void ExecuteClip(const IClip& clip, bool useClippingCost);
    // The terrain's world position: clip shapes subtract it from world points.
    Vector3 GetPositionOffset() const { return GetTransform().Position(); }
    // One record per block, in the order of Blocks.
    void LoadBlocksData(std::span<const DestructibleBlockData> blocksData);
    // A new, empty block under parent (also used for the restoration copy of the ground).
    DestructibleBlock* CreateBlock(Transform* parent);

    // Block (x, z) is element z · resolutionX + x.
    const std::vector<Ref<DestructibleBlock>>& Blocks() const { return _blocks; }
    TerrainBounds Bounds() const;
    void SetBounds(const TerrainBounds& bounds);
    float Width() const { return _blockSize * static_cast<float>(_resolutionX); }
    float Height() const { return _blockSize * static_cast<float>(_resolutionZ); }
    int ResolutionX() const { return _resolutionX; }
    int ResolutionZ() const { return _resolutionZ; }
    float BlockSize() const { return _blockSize; }
    // Indices of the blocks the last clip rebuilt.
    std::span<const int> LastRebuiltBlocks() const;

    Ref<ClipCostHandler> _clipCostHandler;
    Ref<SceneObject> _terrainParent;
    RendererMaterial _material;
    float _blockSize = 1.0f;
    float _simplifyEpsilonPercent = 3.02f;
    float _depth = 1.0f;
    int _resolutionX = 9;
    int _resolutionZ = 16;

private:
    TerrainSettings Settings() const;

    // Shared with the blocks, whose meshes live in it.
    std::shared_ptr<TerrainGrid> _grid;
    std::vector<Ref<DestructibleBlock>> _blocks;
    TerrainBounds _bounds;
    bool _boundsInitialized = false;
};

}  // namespace rollway
