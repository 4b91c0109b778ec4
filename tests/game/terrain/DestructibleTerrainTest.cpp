// The terrain as scene objects: its blocks, what a carve charges and snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TerrainKit.h"
#include "game/terrain/TerrainLayout.h"
#include "platform/Log.h"

namespace rollway::terraintest {
namespace {

class DestructibleTerrainTest : public ::testing::Test {
protected:
    TerrainKit kit;
};

TEST_F(DestructibleTerrainTest, BlocksAreMirroredChildrenShowingTheirOwnMeshOnTheBlocksLayer) {
    const auto& blocks = kit.terrain->Blocks();
    ASSERT_EQ(blocks.size(), 144u);
    std::set<const MeshData*> meshes;
    for (const auto& block : blocks) {
        const SceneObject& object = block->Object();
        EXPECT_EQ(object.Name(), "DestructableBlock");
        EXPECT_EQ(object.Layer(), 7);
        EXPECT_EQ(object.GetTransform().Parent(), &kit.blocksParent->GetTransform());
        // The block sits at the parent's origin, so its outline is in board coordinates, at 100000
        // per unit: block (3, 5) below spans 3 to 4 across and 5 to 6 along.
        EXPECT_EQ(object.GetTransform().LocalPosition(), Vector3{});
        ASSERT_NE(block->Filter(), nullptr);
        EXPECT_EQ(block->Filter()->Mesh().get(), &block->SharedMesh());
        EXPECT_TRUE(block->SharedMesh().changesOften);
        ASSERT_NE(block->Renderer(), nullptr);
        EXPECT_EQ(block->Renderer()->_color, kit.terrain->_material._color);
        meshes.insert(&block->SharedMesh());
    }
    EXPECT_EQ(meshes.size(), 144u);
    // Block (3, 5) is element 48 and starts as its full square with the full measure.
    const DestructibleBlock& b = *blocks[static_cast<size_t>(BlockIndex(3, 5, 9))];
    // Rows of 9 blocks lie one after another: 5 * 9 + 3 = 48.
    ASSERT_EQ(BlockIndex(3, 5, 9), 48);
    ASSERT_EQ(b.Polygons().size(), 1u);
    EXPECT_EQ(b.Polygons()[0], (Polygon{{300000, 600000}, {300000, 500000}, {400000, 500000}, {400000, 600000}}));
    EXPECT_EQ(b.CurrentSurfaceVolume(), 1.0f / 3.0f);
    EXPECT_EQ(b.PreviousSurfaceVolume(), 1.0f / 3.0f);
    const TerrainBounds bounds = kit.terrain->Bounds();
    EXPECT_EQ(bounds.Center, (Vector3{4.5f, 0.0f, 8.0f}));
    EXPECT_EQ(bounds.WidthRadius, 4.5f);
    EXPECT_EQ(bounds.HeightRadius, 8.0f);
}

TEST_F(DestructibleTerrainTest, WallsOfACarvedHoleRunDownFromTheTopFaceInTheWorld) {
    // Block (4, 8) covers 4 to 5 by 8 to 9, and this circle 4.2 to 4.8 by 8.2 to 8.8, so the hole
    // cuts no block edge and has walls all round.
    kit.Carve({4.5f, 0.0f, 8.5f}, false, 0.3f);  // a hole inside block (4, 8)
    const DestructibleBlock& block = *kit.terrain->Blocks()[static_cast<size_t>(BlockIndex(4, 8, 9))];
    const Matrix4& toWorld = block.GetTransform().LocalToWorld();
    // Each start value lies on the wrong side of the expected result, so a mesh without vertices
    // fails the checks below.
    float lowest = 1.0f, highest = -1.0f;
    for (const Vector3& v : block.SharedMesh().vertices) {
        const float y = toWorld.MultiplyPoint(v).y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_FLOAT_EQ(highest, 0.0f);
    EXPECT_FLOAT_EQ(lowest, -kit.terrain->_depth);
}

TEST_F(DestructibleTerrainTest, APayingCarveChargesWhatTheBlocksLostAndAFreeOneNothing) {
    const float before = kit.GroundLeft();
    // The second argument false makes the carve free: ground goes, but no points are charged and
    // the stage stays at the level's start.
    kit.Carve({4.5f, 0.0f, 8.0f}, false);
    EXPECT_LT(kit.GroundLeft(), before);
    EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::LevelStart);

    const float middle = kit.GroundLeft();
    kit.Carve({2.0f, 0.0f, 3.0f});
    const float removed = middle - kit.GroundLeft();
    ASSERT_GT(removed, 0.0f);
    EXPECT_NEAR(kit.budget->CurrentPoints(), 100.0f - 5.0f * removed, 1e-4f);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::DrawingPath);
    // A circle of radius 0.6 reaches the four blocks around (2, 3) and nothing else.
    std::vector<int> rebuilt(kit.terrain->LastRebuiltBlocks().begin(), kit.terrain->LastRebuiltBlocks().end());
    std::sort(rebuilt.begin(), rebuilt.end());
    // The circle spans 1.4 to 2.6 by 2.4 to 3.6, hence columns 1 and 2 and rows 2 and 3. The
    // expected list is in ascending order too: 19, 20, 28, 29.
    EXPECT_EQ(rebuilt, (std::vector<int>{BlockIndex(1, 2, 9), BlockIndex(2, 2, 9), BlockIndex(1, 3, 9),
                                         BlockIndex(2, 3, 9)}));

    // Over ground already carved nothing is removed and nothing is charged.
    const float points = kit.budget->CurrentPoints();
    kit.Carve({2.0f, 0.0f, 3.0f});
    EXPECT_EQ(kit.budget->CurrentPoints(), points);
}

TEST_F(DestructibleTerrainTest, ACarveOutsideTheGridTouchesNothing) {
    const auto before = kit.Snapshot();
    // With radius 0.6 the circles end at x = -2.4 and begin at z = 19.4, clear of the 9 by 16
    // board. Both are paying carves, so full points show that nothing was charged.
    kit.Carve({-3.0f, 0.0f, 8.0f});
    kit.Carve({4.0f, 0.0f, 20.0f});
    EXPECT_EQ(kit.FirstDifference(before), -1);
    EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f);
}

TEST_F(DestructibleTerrainTest, ASnapshotLoadedBackRestoresMeshesOutlinesAndBothMeasuresExactly) {
    kit.Carve({1.0f, 0.0f, 1.0f});
    kit.Carve({4.3f, 0.0f, 7.7f});
    const auto saved = kit.Snapshot();
    // A trench down the middle changes blocks after the snapshot; without the check that follows,
    // a load that does nothing could pass.
    for (float z = 0.5f; z < 16.0f; z += 0.7f) kit.Carve({4.5f, 0.0f, z});
    ASSERT_NE(kit.FirstDifference(saved), -1);
    // Block 0 was cut by the carve at (1, 1) but lies outside the trench at x 3.9 to 5.1. Its
    // version is read after all the carving, so only the load can change it.
    const uint32_t version = kit.terrain->Blocks()[0]->SharedMesh().version;

    kit.terrain->LoadBlocksData(saved);
    EXPECT_EQ(kit.FirstDifference(saved), -1);
    for (const auto& block : kit.terrain->Blocks()) {
        EXPECT_EQ(block->SharedMesh().normals.size(), block->SharedMesh().vertices.size());
        EXPECT_EQ(block->Filter()->Mesh().get(), &block->SharedMesh());
    }
    EXPECT_NE(kit.terrain->Blocks()[0]->SharedMesh().version, version);  // shown again

    // The loaded state carves on exactly like the saved one.
    kit.Carve({4.5f, 0.0f, 8.0f});
    // The same load and carve are repeated and must end in the same blocks, so nothing of the
    // carving in between may linger.
    const auto afterLoad = kit.Snapshot();
    kit.terrain->LoadBlocksData(saved);
    kit.Carve({4.5f, 0.0f, 8.0f});
    EXPECT_EQ(kit.FirstDifference(afterLoad), -1);
}

TEST_F(DestructibleTerrainTest, AWrongNumberOfRecordsIsRefusedWithALogLine) {
    kit.Carve({4.5f, 0.0f, 8.0f});
    const auto state = kit.Snapshot();
    // Ten records for 144 blocks: the load must name both numbers in the log and leave the carved
    // terrain equal to the snapshot.
    std::vector<DestructibleBlockData> tooFew(state.begin(), state.begin() + 10);
    ScopedLogCapture log;
    kit.terrain->LoadBlocksData(tooFew);
    EXPECT_TRUE(log.Contains("10 block records for 144 blocks"));
    EXPECT_EQ(kit.FirstDifference(state), -1);
}

}  // namespace
}  // namespace rollway::terraintest
