/*
 * Checks what a surface collects from the scene and when its mesh answers queries. BuildNavMesh
 * gathers the meshes on the surface's layers, builds from them and makes the surface the active
 * one, which the static NavMesh queries then read. Most checks look at the path through the
 * corridor: Complete means a block was left out of the build, Partial that it was taken in, and
 * Invalid that there is no mesh to ask. Scene changes have no effect on queries until the next
 * build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "NavSceneKit.h"
#include "platform/Log.h"

namespace rollway::navtest {
namespace {

// The corridor cell at z 8..9 filled again.
const Rect kCorridorBlock{3.9f, 8.0f, 5.1f, 9.0f};

using NavMeshSurfaceTest = NavSceneTest;

// Reports the status and leaves the call's bool result aside, so a failed query reads as
// PathInvalid. The path is a fresh one each time, so no status from an earlier query can show
// through; out receives it whatever the outcome.
NavMeshPathStatus PathStatus(const Vector3& from, const Vector3& to, NavMeshPath* out = nullptr) {
    NavMeshPath path;
    NavMesh::CalculatePath(from, to, path);
    if (out) *out = path;
    return path.status;
}

TEST_F(NavMeshSurfaceTest, CorridorPathIsCompleteUntilABlockIsAddedAndTheSurfaceRebuilt) {
    AddBoard(kStraightRoad);
    NavMeshSurface& surface = AddSurface();
    ASSERT_TRUE(surface.BuildNavMesh());
    EXPECT_EQ(NavMeshSurface::Active(), &surface);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(kEntrance, kDestination, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(Vector3::Distance(path.corners.front(), kEntrance), 0.05f);
    EXPECT_LT(Vector3::Distance(path.corners.back(), kDestination), 0.05f);

    AddBlock(kCorridorBlock);
    EXPECT_EQ(PathStatus(kEntrance, kDestination), NavMeshPathStatus::PathComplete) << "not rebuilt yet";
    ASSERT_TRUE(surface.BuildNavMesh());
    ASSERT_EQ(PathStatus(kEntrance, kDestination, &path), NavMeshPathStatus::PathPartial);
    // The path comes from higher z and must end before the block's face at z 9, with up to a unit
    // of slack for the margin the mesh keeps from walls.
    EXPECT_GT(path.corners.back().z, 9.0f);
    EXPECT_LT(path.corners.back().z, 10.0f);
}

TEST_F(NavMeshSurfaceTest, CollectsOnlyActiveObjectsOnItsLayersThatStay) {
    AddBoard(kStraightRoad);
    NavMeshSurface& surface = AddSurface();
    struct Case {
        const char* name;
        std::function<void(SceneObject& block)> change;
        NavMeshPathStatus expected;
    };
    // Each change is applied to a block that would close the corridor if left alone, which the
    // first case proves. Without it, the Complete results could come from a block that never
    // blocked anything.
    const Case cases[] = {
        {"plain block (blocks the corridor)", [](SceneObject&) {}, NavMeshPathStatus::PathPartial},
        {"on another layer", [](SceneObject& b) { b.SetLayer(kOtherLayer); }, NavMeshPathStatus::PathComplete},
        {"inactive", [](SceneObject& b) { b.SetActive(false); }, NavMeshPathStatus::PathComplete},
        {"under an inactive parent",
         [](SceneObject& b) {
             // The block itself stays active and on the right layer, so the build has to look at
             // its parents to leave it out.
             SceneObject& parent = CreateObject("Parent");
             b.GetTransform().SetParent(&parent.GetTransform());
             parent.SetActive(false);
         },
         NavMeshPathStatus::PathComplete},
        {"under a parent left out of navigation",
         [](SceneObject& b) {
             SceneObject& parent = CreateObject("Turning Model");
             parent.AddComponent<NavMeshModifier>();
             b.GetTransform().SetParent(&parent.GetTransform());
         },
         NavMeshPathStatus::PathComplete},
        {"with a switched-off modifier (blocks)",
         [](SceneObject& b) { b.AddComponent<NavMeshModifier>().SetEnabled(false); }, NavMeshPathStatus::PathPartial},
        {"destroyed this frame", [](SceneObject& b) { Destroy(b); }, NavMeshPathStatus::PathComplete},
        {"mesh filter destroyed this frame", [](SceneObject& b) { Destroy(*b.GetComponent<MeshFilter>()); },
         NavMeshPathStatus::PathComplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& block = AddBlock(kCorridorBlock);
        // No frame runs between the change and the build, so the destroyed cases are met while
        // their removal is still pending.
        c.change(block);
        ASSERT_TRUE(surface.BuildNavMesh());
        EXPECT_EQ(PathStatus(kEntrance, kDestination), c.expected);
        // Some cases hang the block under a parent, so the root is destroyed and takes the block
        // with it; a block without a parent is its own root. One left behind would close the
        // corridor for the next case.
        Destroy(block.GetTransform().Root().Object());
        world.Frame(kFrame);
    }
}

// Negating y moves the vertices but leaves the index order as it was, so two corners of each
// triangle are swapped to turn the winding too: (0, 1, 2) becomes (0, 2, 1). Writing the bound as
// t + 2 keeps an empty soup from wrapping below zero.
Soup MirroredInY(Soup soup) {
    for (Vector3& v : soup.vertices) v.y = -v.y;
    for (size_t t = 0; t + 2 < soup.indices.size(); t += 3) std::swap(soup.indices[t + 1], soup.indices[t + 2]);
    return soup;
}

TEST_F(NavMeshSurfaceTest, MirroredTerrainKeepsItsUpFacingFacesWalkable) {
    // Terrain made for a parent that flips y: the meshes are mirrored, and so is their winding.
    SceneObject& terrain = CreateObject("Terrain");
    // The scale undoes the mirrored heights, so a vertex at y -1 stored as 1 is back at -1, but
    // the index order stays reversed. The build has to turn the winding back for a mirrored
    // transform, or the floor would count as facing down.
    terrain.GetTransform().SetLocalScale({1.0f, -1.0f, 1.0f});
    SceneObject& board = CreateObject("Board", &terrain.GetTransform());
    board.SetLayer(kTerrainLayer);
    board.AddComponent<MeshFilter>().SetMesh(MeshOf(MirroredInY(CarvedBoard(kStraightRoad))));
    NavMeshSurface& surface = AddSurface();
    ASSERT_TRUE(surface.BuildNavMesh());

    EXPECT_EQ(PathStatus(kEntrance, kDestination), NavMeshPathStatus::PathComplete);
    Vector3 hit;
    ASSERT_TRUE(NavMesh::SamplePosition({4.5f, kFloorY, 10.0f}, hit, 0.2f));
    EXPECT_NEAR(hit.y, kFloorY, 0.03f);
    // The reach of 0.2 and the height check below tie the hit to the block top, so a mesh with
    // just the floor would not pass.
    ASSERT_TRUE(NavMesh::SamplePosition({1.5f, kTopY, 5.5f}, hit, 0.2f)) << "block tops face down";
    EXPECT_NEAR(hit.y, kTopY, 0.03f);

    // A cube block under the flipping parent still blocks.
    AddBlock(kCorridorBlock, kTerrainLayer, &terrain.GetTransform());
    ASSERT_TRUE(surface.BuildNavMesh());
    EXPECT_EQ(PathStatus(kEntrance, kDestination), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshSurfaceTest, NothingToBuildLogsAndQueriesFail) {
    Vector3 hit;
    EXPECT_EQ(PathStatus(kEntrance, kDestination), NavMeshPathStatus::PathInvalid) << "no surface";
    EXPECT_FALSE(NavMesh::SamplePosition(kEntrance, hit, 1.0f));

    SceneObject& board = AddBoard(kStraightRoad, kOtherLayer);
    NavMeshSurface& surface = AddSurface();
    {
        ScopedLogCapture log;
        EXPECT_FALSE(surface.BuildNavMesh());
        EXPECT_TRUE(log.Contains("nothing walkable")) << log.Joined();
    }
    // A failed build must not make its surface the active one.
    EXPECT_EQ(NavMeshSurface::Active(), nullptr);
    EXPECT_EQ(PathStatus(kEntrance, kDestination), NavMeshPathStatus::PathInvalid);

    board.SetLayer(kTerrainLayer);
    ASSERT_TRUE(surface.BuildNavMesh());
    ASSERT_TRUE(NavMesh::SamplePosition(kEntrance, hit, 0.5f));

    // Gone from the layers: the old mesh goes too.
    board.SetLayer(kOtherLayer);
    ScopedLogCapture log;
    EXPECT_FALSE(surface.BuildNavMesh());
    EXPECT_TRUE(log.Contains("nothing walkable")) << log.Joined();
    // The earlier mesh must not go on answering for ground that is no longer there.
    EXPECT_EQ(PathStatus(kEntrance, kDestination), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMesh::SamplePosition(kEntrance, hit, 1.0f));
}

TEST_F(NavMeshSurfaceTest, BuildsOnStartAndTheLastBuiltSurfaceIsActive) {
    AddBoard(kStraightRoad);
    NavMeshSurface& first = AddSurface(true);
    // Asking for a build on start does nothing at creation; Start runs within the next frame and
    // builds then.
    EXPECT_EQ(NavMeshSurface::Active(), nullptr);
    world.Frame(kFrame);
    EXPECT_EQ(NavMeshSurface::Active(), &first);

    NavMeshSurface& second = AddSurface();
    ASSERT_TRUE(second.BuildNavMesh());
    EXPECT_EQ(NavMeshSurface::Active(), &second);
    Destroy(second.Object());
    world.Frame(kFrame);
    // The first surface still exists, but it does not take over again; queries fail until some
    // surface is built.
    EXPECT_EQ(NavMeshSurface::Active(), nullptr);
    EXPECT_EQ(PathStatus(kEntrance, kDestination), NavMeshPathStatus::PathInvalid);
}

}  // namespace
}  // namespace rollway::navtest
