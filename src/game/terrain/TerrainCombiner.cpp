/*
 * Replaces the terrain's separate blocks with one merged mesh when enemies start to spawn. Combine
 * gathers the block meshes in world coordinates, gives the result to the filter and the optional
 * collider, and only then destroys the terrain it read from.
 */
#include "game/terrain/TerrainCombiner.h"

#include <memory>

#include "game/core/GameStatesManager.h"
#include "game/terrain/DestructibleTerrain.h"
#include "platform/Log.h"

namespace rollway {

void TerrainCombiner::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get())
        _startSpawnEnemies = hub->StartSpawnEnemies.Subscribe([this] { Combine(); });
}

void TerrainCombiner::OnDestroy() { _startSpawnEnemies.Disconnect(); }

void TerrainCombiner::Combine() {
    DestructibleTerrain* terrain = _terrain.Get();
    MeshFilter* filter = _meshFilter.Get();
    // Checked before anything is changed, so a failed merge leaves the blocks in place.
    if (!terrain || !filter) {
        LogError("TerrainCombiner '" + Object().Path() + "': no terrain or no mesh filter set; the blocks stay");
        return;
    }
    auto merged = std::make_shared<MeshData>();
    size_t vertices = 0, indices = 0;
    // A first pass counts the sizes so the buffers are reserved once. Both passes skip empty block
    // references.
    for (const Ref<DestructibleBlock>& block : terrain->Blocks())
        if (const DestructibleBlock* b = block.Get()) {
            vertices += b->SharedMesh().vertices.size();
            indices += b->SharedMesh().triangles.size();
        }
    merged->vertices.reserve(vertices);
    merged->uvs.reserve(vertices);
    merged->normals.reserve(vertices);
    merged->triangles.reserve(indices);
    for (const Ref<DestructibleBlock>& block : terrain->Blocks())
        if (const DestructibleBlock* b = block.Get()) merged->Append(b->SharedMesh(), b->GetTransform().LocalToWorld());
    filter->SetMesh(merged);
    // Filter and collider are given the same mesh data.
    if (MeshCollider* collider = _meshCollider.Get()) collider->SetMesh(merged);
    filter->Object().SetActive(true);
    Destroy(terrain->Object());
}

}  // namespace rollway
