/*
 * Tests the mesh itself on plain triangle soup, with no scene, surface or agents. The fixture
 * builds the straight corridor before each test, and a test may build again into the same mesh,
 * which replaces what it held. FindPath and SamplePosition are then checked against the known
 * shape of the board: a low floor in the corridor and high block tops beside it. A failed or
 * cleared mesh must answer queries as if nothing had been built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../../../bench/NavTestGeometry.h"
#include "engine/navigation/NavMesh.h"

namespace rollway::nav {
namespace {

using navtest::CarvedBoard;
using navtest::kFloorY;

using navtest::kDestination;
using navtest::kEntrance;

// Inside the grid and outside the straight corridor: uncarved ground.
bool UnderStraightRoadBlocks(float x, float z) { return z > 0 && z < 16 && (x < 3.9f || x > 5.1f); }

// Holds one mesh and one corner list for a whole test, so later calls meet what earlier ones left
// behind. The checks on clearing and replacing depend on that.
class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override { Build(navtest::kStraightRoad); }
    void Build(const std::vector<navtest::Rect>& road) {
        const navtest::Soup soup = CarvedBoard(road);
        // A failed ASSERT returns from this helper alone; when the call comes from SetUp, gtest
        // then skips the test body.
        ASSERT_TRUE(mesh.Build(soup.vertices, soup.indices)) << mesh.LastError();
    }
    NavMesh mesh;
    std::vector<Vector3> corners;
};

TEST_F(NavMeshTest, CompletePathRunsThroughTheCorridorOnTheFloor) {
    ASSERT_EQ(mesh.FindPath(kEntrance, kDestination, corners), PathStatus::Complete);
    ASSERT_GE(corners.size(), 2u);
    EXPECT_NEAR(Vector3::Distance(corners.front(), kEntrance), 0.0f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(corners.back(), kDestination), 0.0f, 0.05f);
    for (const Vector3& c : corners) {
        EXPECT_NEAR(c.y, kFloorY, 0.03f);
        // The corridor walls stand at x 3.9 and 5.1 between z 0 and 16, so a corner there must
        // keep at least 0.2 from either wall.
        if (c.z > 0 && c.z < 16) {
            EXPECT_TRUE(c.x > 4.1f && c.x < 4.9f) << c.x << " " << c.z;
        }
    }
}

TEST_F(NavMeshTest, RebuiltBlockedCorridorGivesPartialPathEndingBeforeTheBlock) {
    Build(navtest::kBlockedRoad);
    ASSERT_EQ(mesh.FindPath(kEntrance, kDestination, corners), PathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_GT(corners.back().z, 9.0f);
    // The start lies at higher z than the filled cell at z 8..9, so the path has to end a little
    // before z 9, still on the floor.
    EXPECT_LT(corners.back().z, 10.0f);
    EXPECT_NEAR(corners.back().y, kFloorY, 0.03f);

    Build(navtest::kStraightRoad);
    EXPECT_EQ(mesh.FindPath(kEntrance, kDestination, corners), PathStatus::Complete);
}

TEST_F(NavMeshTest, PathWithAnEndOffTheMeshIsInvalid) {
    struct Case { Vector3 start, end; };
    const Case cases[] = {
        {{4.5f, kFloorY, 40.0f}, kDestination},    // far beyond the entrance
        {{-5.0f, kFloorY, 18.0f}, kDestination},   // beside the board
        {{4.5f, 3.0f, 18.0f}, kDestination},       // high above the entrance
        {kEntrance, {4.5f, kFloorY, -10.0f}},      // past the destination side
    };
    for (const Case& c : cases) {
        // Puts a stale corner in the list, so it is empty afterwards only if FindPath clears it on
        // failure.
        corners.push_back({});
        EXPECT_EQ(mesh.FindPath(c.start, c.end, corners), PathStatus::Invalid) << c.start.z << " " << c.end.z;
        EXPECT_TRUE(corners.empty());
    }
    mesh.Clear();
    EXPECT_EQ(mesh.FindPath(kEntrance, kDestination, corners), PathStatus::Invalid);
}

TEST_F(NavMeshTest, BlockTopIsAnIslandNotReachableFromTheFloor) {
    const Vector3 top{1.5f, 0.0f, 8.5f};
    Vector3 onTop;
    ASSERT_TRUE(mesh.SamplePosition(top, 0.5f, onTop));
    EXPECT_NEAR(onTop.y, 0.0f, 0.06f);
    // The top is walkable and can be sampled, but no slope joins it to the floor. The path
    // therefore ends on the floor as a partial one, not as invalid.
    EXPECT_EQ(mesh.FindPath(kEntrance, top, corners), PathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners.back().y, kFloorY, 0.03f);
}

TEST_F(NavMeshTest, SamplesNeverLandOnTheFloorUnderUncarvedGround) {
    const Vector3 points[] = {
        {1.5f, kFloorY, 8.5f}, {7.5f, kFloorY, 3.5f}, {3.5f, kFloorY, 12.5f},
        {5.5f, kFloorY, 0.5f}, {8.9f, kFloorY, 15.9f}, {0.1f, -0.3f, 0.1f},
    };
    for (const Vector3& p : points) {
        Vector3 out;
        ASSERT_TRUE(mesh.SamplePosition(p, 100.0f, out)) << p.x << " " << p.z;
        // The height of -0.3 parts the floor from the block tops near 0. A hit at x 1.5, z 8.5
        // fails at floor height but passes at y 0, and one at x 4.5 passes at either height.
        const bool onFloor = out.y < -0.3f;
        EXPECT_FALSE(onFloor && UnderStraightRoadBlocks(out.x, out.z))
            << "(" << p.x << ", " << p.z << ") -> (" << out.x << ", " << out.y << ", " << out.z << ")";
    }
    std::vector<Vector3> triangles;
    mesh.GetDebugTriangles(triangles);
    ASSERT_FALSE(triangles.empty());
    ASSERT_EQ(triangles.size() % 3, 0u);
    for (size_t i = 0; i < triangles.size(); i += 3) {
        // The centre is tested because corners may lie right on a boundary, while the centre shows
        // which side the triangle is on.
        const Vector3 centre = (triangles[i] + triangles[i + 1] + triangles[i + 2]) / 3.0f;
        EXPECT_FALSE(centre.y < -0.3f && UnderStraightRoadBlocks(centre.x, centre.z)) << centre.x << " " << centre.z;
        // A positive y of the cross product means the triangle faces up; zero is let through for
        // triangles with no area seen from above.
        EXPECT_GE(Vector3::Cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]).y, 0.0f);
    }
}

TEST_F(NavMeshTest, SampleOnTheRoadReadsTheFloorHeight) {
    Vector3 out;
    // The point is directly above the road, so x and z must come back unchanged and only the
    // height may drop to the floor.
    ASSERT_TRUE(mesh.SamplePosition({4.5f, 0.2f, 8.0f}, 100.0f, out));
    EXPECT_NEAR(out.x, 4.5f, 1e-3f);
    EXPECT_NEAR(out.y, kFloorY, 0.02f);
    EXPECT_NEAR(out.z, 8.0f, 1e-3f);
    EXPECT_FALSE(mesh.SamplePosition({4.5f, kFloorY, 40.0f}, 5.0f, out));
}

TEST_F(NavMeshTest, BadSoupFailsWithAReasonAndLeavesNoMesh) {
    const navtest::Soup good = CarvedBoard(navtest::kStraightRoad);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { const char* name; std::vector<Vector3> vertices; std::vector<uint32_t> indices; NavSettings settings; };
    NavSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    // Each entry has one thing wrong. The index case uses vertices.size(), one past the last valid
    // index, and the wall has z 0 at all three corners, so it stands upright and offers nothing to
    // walk on.
    const Case cases[] = {
        {"empty", {}, {}, {}},
        {"index out of range", good.vertices, {0, 1, static_cast<uint32_t>(good.vertices.size())}, {}},
        {"partial triangle", good.vertices, {0, 1}, {}},
        {"NaN vertex", {{0, 0, 0}, {nan, 0, 1}, {1, 0, 0}}, {0, 1, 2}, {}},
        {"wall only", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}, {}},
        {"zero cell size", good.vertices, good.indices, zeroCell},
    };
    for (const Case& c : cases) {
        // Starts from a good mesh each time, so the checks prove that the failed build removed it
        // and not that there was none.
        Build(navtest::kStraightRoad);
        EXPECT_FALSE(mesh.Build(c.vertices, c.indices, c.settings)) << c.name;
        EXPECT_FALSE(mesh.LastError().empty()) << c.name;
        EXPECT_FALSE(mesh.HasMesh()) << c.name;
        EXPECT_EQ(mesh.FindPath(kEntrance, kDestination, corners), PathStatus::Invalid) << c.name;
    }
}

}  // namespace
}  // namespace rollway::nav
