// The merged terrain the wave is played on.
#include <gtest/gtest.h>

#include "TerrainKit.h"
#include "game/terrain/TerrainCombiner.h"
#include "game/terrain/TerrainLayout.h"
#include "platform/Physics.h"

namespace rollway::terraintest {
namespace {

TEST(TerrainCombinerTest, TheMergedMeshHoldsEveryBlockInWorldCoordinatesAndTheBlocksGo) {
    TerrainKit kit;
    SceneObject& terrainObject = kit.terrain->Object();
    // Moved off the origin so that local and world positions differ. Otherwise a merge that forgot
    // the terrain's place would pass.
    terrainObject.GetTransform().SetPosition({1.0f, 0.0f, -2.0f});
    SceneObject& mergedObject = CreateObject("Merged Terrain");
    // Starts inactive, so that finding it active later proves the combiner turned it on.
    mergedObject.SetActive(false);
    auto& filter = mergedObject.AddComponent<MeshFilter>();
    auto& collider = mergedObject.AddComponent<MeshCollider>();
    auto& combiner = CreateObject("Combiner").AddComponent<TerrainCombiner>();
    combiner._meshFilter = &filter;
    combiner._meshCollider = &collider;
    combiner._terrain = kit.terrain;
    kit.Frame();

    for (float z = 0.3f; z < 16.0f; z += 0.5f) kit.Carve({4.5f, 0.0f, z}, false);
    // Counted before the wave starts, as the blocks are gone a frame later.
    size_t vertices = 0, triangles = 0;
    for (const auto& block : kit.terrain->Blocks()) {
        vertices += block->SharedMesh().vertices.size();
        triangles += block->SharedMesh().triangles.size();
    }
    // A block beside the road, so it still has ground.
    const size_t probeIndex = static_cast<size_t>(BlockIndex(1, 4, 9));
    const DestructibleBlock& probe = *kit.terrain->Blocks()[probeIndex];
    ASSERT_FALSE(probe.SharedMesh().vertices.empty());
    // Goes through the block's transform, which includes the terrain's offset and the mirrored
    // parent.
    const Vector3 probeWorld = probe.GetTransform().TransformPoint(probe.SharedMesh().vertices[0]);

    kit.hub->CallStartSpawnEnemies();
    const std::shared_ptr<MeshData>& merged = filter.Mesh();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->vertices.size(), vertices);
    EXPECT_EQ(merged->triangles.size(), triangles);
    // The same object, not an equal copy: collider and filter share one mesh.
    EXPECT_EQ(collider._mesh.get(), merged.get());
    EXPECT_TRUE(mergedObject.ActiveSelf());
    // The probe's vertices follow those of the blocks before it, where the block showed them.
    size_t offset = 0;
    // Holds only while the merge follows the order of Blocks(). The blocks can still be read here
    // because no frame has run since the event.
    for (size_t i = 0; i < probeIndex; ++i) offset += kit.terrain->Blocks()[i]->SharedMesh().vertices.size();
    EXPECT_EQ(merged->vertices[offset], probeWorld);

    Ref<SceneObject> terrainLeft = &terrainObject;
    Ref<DestructibleBlock> blockLeft = kit.terrain->Blocks()[0].Get();
    // The terrain and its blocks go during this frame, so kit.terrain must not be used after it.
    kit.Frame();
    EXPECT_FALSE(terrainLeft);
    EXPECT_FALSE(blockLeft);
    EXPECT_EQ(merged->vertices.size(), vertices);  // the merged mesh outlives the blocks
}

}  // namespace
}  // namespace rollway::terraintest
