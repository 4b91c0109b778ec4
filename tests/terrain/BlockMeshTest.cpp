/*
 * Checks the mesh built for one terrain block from its outlines: the face, the walls along its
 * open sides, and the measure taken from the result. The fixture first sets the block's place in
 * the grid, then builds, and the tests read the simplified polygons and the mesh it fills.
 * Outlines are in integer units, 100000 to one world unit, with their y as world z. Exact vertex
 * and index orders are pinned, so a change of layout shows up here.
 */
#include <gtest/gtest.h>

#include "game/terrain/BlockGeometry.h"
#include "game/terrain/BlockMeshBuilder.h"
#include "game/terrain/TerrainLayout.h"
#include "TerrainTestHelpers.h"

namespace rollway {
namespace {

using test::kUnit;

// Blocks of the default 9 × 16 grid of side 1 (terrain 9 wide, 16 high).
class BlockMeshTest : public ::testing::Test {
protected:
    static constexpr float width = 9.0f;
    static constexpr float height = 16.0f;
    static constexpr float depth = 1.0f;
    // The tolerance is in outline units: 3020 is about 0.03 of a block side.
    test::SimplificationState state{3020, {}, {}};

    // The bounds must be set before the build: BuildBlockMesh is not told which block it works on,
    // yet the walls depend on which sides lie on the grid's border.
    void Build(int x, int z, const PolygonSet& in) {
        UpdateBlockBounds(x, z, 9, 16, kUnit);
        BuildBlockMesh(in, width, height, depth, polygons, mesh);
    }
    // Kept between builds in one test, so each build has to replace the earlier contents, not add
    // to them.
    PolygonSet polygons;
    MeshData mesh;
};

TEST_F(BlockMeshTest, FreshInnerBlockIsTwoTrianglesWithoutWalls) {
    const Polygon square = FreshBlockOutline(3, 5, kUnit);
    Build(3, 5, {square});
    EXPECT_EQ(polygons, PolygonSet{square});
    // Face vertices are the outline in reverse order.
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0], Vector3(4, 0, 6));
    EXPECT_EQ(mesh.vertices[1], Vector3(4, 0, 5));
    EXPECT_EQ(mesh.vertices[2], Vector3(3, 0, 5));
    EXPECT_EQ(mesh.vertices[3], Vector3(3, 0, 6));
    ASSERT_EQ(mesh.uvs.size(), 4u);
    // The uv spans the whole terrain, not the block: x = 4 of width 9 and z = 6 of height 16.
    EXPECT_EQ(mesh.uvs[0], Vector2(4.0f / 9.0f, 6.0f / 16.0f));
    EXPECT_EQ(mesh.uvs[2], Vector2(3.0f / 9.0f, 5.0f / 16.0f));
    EXPECT_EQ(mesh.triangles.size(), 6u);
    EXPECT_EQ(mesh.normals.size(), 4u);
    EXPECT_TRUE(mesh.changesOften);
    // One third of the face area: a full block of side 1 gives 1/3.
    EXPECT_EQ(GetVolumeOfMeshSurface(mesh), 0.33333334f);
}

TEST_F(BlockMeshTest, CornerBlockGetsTwoWallsWithPinnedLayout) {
    Build(0, 0, {FreshBlockOutline(0, 0, kUnit)});
    // 4 face vertices, then 4 per wall: left side (z 1 → 0), then bottom side (x 0 → 1).
    ASSERT_EQ(mesh.vertices.size(), 12u);
    ASSERT_EQ(mesh.triangles.size(), 6u + 12u);
    // Each wall segment alternates a vertex at y = 0 with one at y = depth. The corner (0, 0, 0)
    // appears in both walls because segments do not share vertices.
    const Vector3 expected[] = {{0, 0, 1}, {0, 1, 1}, {0, 0, 0}, {0, 1, 0},
                                {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(mesh.vertices[4 + i], expected[i]) << i;
        EXPECT_EQ(mesh.uvs[4 + i], Vector2(0, 0)) << i;
    }
    const std::vector<uint32_t> wallIndices(mesh.triangles.begin() + 6, mesh.triangles.end());
    // For a segment starting at vertex b the triangles are b, b+2, b+1 and b+2, b+3, b+1, here
    // with b = 4 and b = 8.
    EXPECT_EQ(wallIndices, (std::vector<uint32_t>{4, 6, 5, 6, 7, 5, 8, 10, 9, 10, 11, 9}));
    EXPECT_EQ(GetVolumeOfMeshSurface(mesh), 0.33333334f);
}

TEST_F(BlockMeshTest, WallCountFollowsTheGridBorder) {
    struct Case {
        int x, z;
        size_t walls;
    };
    const Case cases[] = {{3, 5, 0}, {0, 0, 2}, {8, 15, 2}, {0, 7, 1}, {4, 15, 1}, {8, 0, 2}};
    for (const Case& c : cases) {
        Build(c.x, c.z, {FreshBlockOutline(c.x, c.z, kUnit)});
        EXPECT_EQ(mesh.vertices.size(), 4 + 4 * c.walls) << c.x << ", " << c.z;
        EXPECT_EQ(mesh.triangles.size(), 6 + 6 * c.walls) << c.x << ", " << c.z;
    }
}

TEST_F(BlockMeshTest, HalfBlockMeasuresOneSixthAndWallsItsCut) {
    // The cut at x = 3.5 is the only side off the block's edges, so it alone gets a wall: 4 face
    // vertices + 4. The area 0.5 measures 0.5 / 3 = 1/6.
    const Polygon leftHalf{{300000, 600000}, {300000, 500000}, {350000, 500000}, {350000, 600000}};
    Build(3, 5, {leftHalf});
    EXPECT_NEAR(GetVolumeOfMeshSurface(mesh), 1.0f / 6.0f, 1e-6f);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.vertices[4], Vector3(3.5f, 0, 5));
    EXPECT_EQ(mesh.vertices[7], Vector3(3.5f, 1, 6));
}

TEST_F(BlockMeshTest, EmptyAndDegenerateOutlinesGiveAnEmptyMesh) {
    // Fills both outputs first, so the checks below fail if a build without usable outlines leaves
    // old data behind.
    Build(3, 5, {FreshBlockOutline(3, 5, kUnit)});
    Build(3, 5, {Polygon{}, Polygon{{350000, 550000}}});
    EXPECT_TRUE(polygons.empty());
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.triangles.empty());
    EXPECT_EQ(GetVolumeOfMeshSurface(mesh), 0.0f);
}

TEST_F(BlockMeshTest, HoleGetsWallsButIsNotCutOutOfTheFace) {
    const Polygon hole{{330000, 530000}, {330000, 570000}, {370000, 570000}, {370000, 530000}};
    Build(3, 5, {FreshBlockOutline(3, 5, kUnit), hole});
    ASSERT_EQ(polygons.size(), 2u);
    // 4 + 4 face vertices, 4 wall segments around the hole.
    EXPECT_EQ(mesh.vertices.size(), 8u + 16u);
    EXPECT_EQ(mesh.triangles.size(), 6u + 24u);
    // Cutting out the hole's 0.4 × 0.4 would leave 0.84 / 3 = 0.28. The hole's four face vertices
    // are in the mesh, but no face triangle is made for them.
    EXPECT_EQ(GetVolumeOfMeshSurface(mesh), 0.33333334f);
}

TEST_F(BlockMeshTest, TrianglesBelowTheFacePlaneAreNotMeasured) {
    Build(0, 0, {FreshBlockOutline(0, 0, kUnit)});
    MeshData skewed = mesh;
    // Lean a wall so that it would add area; its lower vertices stay at y = 0, upper above.
    for (size_t i = 4; i < skewed.vertices.size(); ++i) skewed.vertices[i].x += 0.5f * skewed.vertices[i].y;
    EXPECT_NE(GetVolumeOfMeshSurface(skewed), GetVolumeOfMeshSurface(mesh));
    // Moves the wall vertices to y = -2 and -1, wholly under the face, where even the leaning wall
    // adds nothing.
    for (size_t i = 4; i < skewed.vertices.size(); ++i) skewed.vertices[i].y -= 2.0f;
    EXPECT_EQ(GetVolumeOfMeshSurface(skewed), GetVolumeOfMeshSurface(mesh));
}

TEST(BlockMeshMeasureTest, SignedVolumeIsMinusOneThirdOfTheSignedArea) {
    // Counter-clockwise unit right triangle in x-z: area +0.5, measure -1/6.
    EXPECT_FLOAT_EQ(SignedVolumeOfTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), -1.0f / 6.0f);
    EXPECT_FLOAT_EQ(SignedVolumeOfTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}), 1.0f / 6.0f);
    // A triangle standing upright covers no area in x-z, which is why straight walls leave a
    // block's measure unchanged.
    EXPECT_EQ(SignedVolumeOfTriangle({0, 0, 0}, {0, 5, 0}, {0, 0, 1}), 0.0f);
}

TEST_F(BlockMeshTest, InputAndOutputMayBeTheSameSet) {
    // A run of collinear points well inside block (0, 0) that simplification thins.
    const Polygon run{{10000, 90000}, {10000, 50000}, {30000, 50000}, {50000, 50000},
                      {70000, 50000}, {90000, 50000}, {90000, 90000}};
    // The one-point outline in the middle is dropped, so the run moves from index 2 to 1 while the
    // same set is still being read. Its three inner points on y = 50000 go, and 7 points become 4.
    polygons = {FreshBlockOutline(0, 0, kUnit), Polygon{{1, 1}}, run};
    UpdateBlockBounds(0, 0, 9, 16, kUnit);
    BuildBlockMesh(polygons, width, height, depth, polygons, mesh);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0], FreshBlockOutline(0, 0, kUnit));
    EXPECT_EQ(polygons[1].size(), 4u);
}

}  // namespace
}  // namespace rollway
