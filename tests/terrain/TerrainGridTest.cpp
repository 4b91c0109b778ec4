/*
 * Drives a whole terrain grid through clips and checks what each block ends up with: polygons,
 * mesh and surface measure. A clip goes through its bounding box to a range of blocks, each of
 * which is cut, simplified and rebuilt, and the grid then reports the rebuilt indices, the
 * failures and the amount removed. Simplification settings live in process-wide statics, so the
 * fixture saves and restores them around each test. World positions are in blocks of size 1, while
 * polygons use 100000 units per block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/geometry/ClipperPolygonClipping.h"
#include "game/terrain/BlockSimplification.h"
#include "game/terrain/CapsuleClipShape.h"
#include "game/terrain/CircleClipShape.h"
#include "game/terrain/PolygonMath.h"
#include "game/terrain/TerrainGrid.h"
#include "game/terrain/TerrainLayout.h"
#include "TerrainTestHelpers.h"

namespace rollway {
namespace {

using test::kUnit;

// An outline the clipping library cannot take, inside a box over block (0, 0).
class OutOfRangeClip final : public IClip {
public:
    ClipBounds GetBounds() const override { return {{0.2f, 0, 0.2f}, {0.8f, 0, 0.8f}}; }
    const Polygon& GetVertices() const override { return _outline; }
    // Accepts every block, so the refusal has to come from the clipping step and not from an
    // earlier overlap test.
    bool CheckBlockOverlapping(Vector3, float) const override { return true; }

private:
    Polygon _outline{{0, 0}, {5000000000000000000, 0}, {0, 5000000000000000000}};
};

// Normals are not compared; the snapshot test checks their count separately.
bool SameMesh(const MeshData& a, const MeshData& b) {
    return a.vertices == b.vertices && a.uvs == b.uvs && a.triangles == b.triangles;
}

class TerrainGridTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(grid.Initialize(TerrainSettings{})); }

    // The row width of 9 is fixed to the default settings, so this lookup does not fit a grid
    // initialized with another width.
    const BlockGeometry& Block(int x, int z) const {
        return grid.Blocks()[static_cast<size_t>(BlockIndex(x, z, 9))];
    }

    // Declared before the grid, so it is built first and destroyed last. Starting epsilon at 0
    // means that a later value of 3020 must come from Initialize.
    test::SimplificationState state{0, {}, {}};
    ClipperPolygonClipping clipping;
    TerrainGrid grid;
};

TEST_F(TerrainGridTest, FreshGridHasFullSquareBlocks) {
    EXPECT_EQ(BlockSimplification::epsilon, 3020);
    EXPECT_EQ(grid.BlockSizeScaled(), kUnit);
    ASSERT_EQ(grid.Blocks().size(), 144u);
    EXPECT_EQ(Block(3, 5).Polygons(), PolygonSet{FreshBlockOutline(3, 5, kUnit)});
    for (const BlockGeometry& block : grid.Blocks()) {
        // A full block measures one third. The previous measure stays 0 until the block is rebuilt
        // or its measures are reset.
        EXPECT_EQ(block.CurrentSurfaceVolume(), 0.33333334f);
        EXPECT_EQ(block.PreviousSurfaceVolume(), 0.0f);
    }
    // An inner block has just its four face corners. Each side on the grid border adds four wall
    // vertices, so a corner block has 4 + 2 * 4 = 12 and a block on one border has 8.
    EXPECT_EQ(Block(3, 5).SharedMesh().vertices.size(), 4u);
    EXPECT_EQ(Block(0, 0).SharedMesh().vertices.size(), 12u);
    EXPECT_EQ(Block(4, 0).SharedMesh().vertices.size(), 8u);
}

TEST_F(TerrainGridTest, InvalidSettingsBuildNothing) {
    TerrainSettings bad;
    bad.resolutionX = 0;
    // SetUp has already built a valid grid, so this also shows that a failed Initialize drops the
    // old blocks.
    EXPECT_FALSE(grid.Initialize(bad));
    EXPECT_TRUE(grid.Blocks().empty());
    CircleClipShape circle(0.6f, 10);
    circle.SetCenter({0.5f, 0, 0.5f});
    EXPECT_EQ(grid.ExecuteClip(circle, clipping, 0.0f).removed, 0.0f);
}

TEST_F(TerrainGridTest, CircleInsideABlockLeavesAnOuterOutlineAndAHole) {
    CircleClipShape circle(0.3f, 20);
    circle.SetCenter({3.5f, 0, 5.5f});
    const TerrainGrid::ClipOutcome outcome = grid.ExecuteClip(circle, clipping, 0.0f);
    EXPECT_EQ(outcome.failedBlocks, 0);
    ASSERT_EQ(grid.LastRebuiltBlocks().size(), 1u);
    // Row 5, column 3 in rows of 9 gives 5 * 9 + 3 = 48. The circle spans 3.2 to 3.8 and 5.2 to
    // 5.8, so no neighbour is reached.
    EXPECT_EQ(grid.LastRebuiltBlocks()[0], 48);

    const PolygonSet& polygons = Block(3, 5).Polygons();
    ASSERT_EQ(polygons.size(), 2u);
    int outers = 0, holes = 0;
    for (const Polygon& p : polygons) {
        if (SignedArea(p) > 0) {
            ++outers;
            EXPECT_DOUBLE_EQ(SignedArea(p), 1e10);
        } else {
            ++holes;
            // A hole winds the other way, hence the negative area of about 0.283e10. The tolerance
            // allows for the polygonal circle and for simplification.
            EXPECT_NEAR(SignedArea(p), -3.14159 * 0.09 * 1e10, 0.03e10);
        }
    }
    EXPECT_EQ(outers, 1);
    EXPECT_EQ(holes, 1);
    // The hole's face is not cut out, so the measure stays that of the full block.
    EXPECT_EQ(outcome.removed, 0.0f);
}

TEST_F(TerrainGridTest, CapsuleAcrossABlockCutsItInTwo) {
    CapsuleClipShape capsule(0.2f, 20);
    capsule.SetEnds({2.5f, 0, 5.5f}, {4.5f, 0, 5.5f});
    const TerrainGrid::ClipOutcome outcome = grid.ExecuteClip(capsule, clipping, 0.0f);
    // With its round ends the capsule spans x from 2.3 to 4.7, which is columns 2 to 4 of row 5.
    EXPECT_EQ(std::vector<int>(grid.LastRebuiltBlocks().begin(), grid.LastRebuiltBlocks().end()),
              (std::vector<int>{47, 48, 49}));

    const PolygonSet& polygons = Block(3, 5).Polygons();
    ASSERT_EQ(polygons.size(), 2u);
    // A band 0.4 high is taken from the middle of the block, leaving 0.3 above and 0.3 below.
    for (const Polygon& p : polygons) EXPECT_NEAR(SignedArea(p), 0.3e10, 1e6);
    // Both cut sides get a wall.
    EXPECT_EQ(Block(3, 5).SharedMesh().triangles.size(), 6u + 6u + 12u);
    // The measure is proportional to area: 0.4 of a block that measures one third.
    EXPECT_NEAR(Block(3, 5).SubstractedSurfaceVolume(), 0.4f / 3.0f, 1e-4f);
    EXPECT_NEAR(outcome.removed, Block(2, 5).SubstractedSurfaceVolume() + Block(3, 5).SubstractedSurfaceVolume() +
                                     Block(4, 5).SubstractedSurfaceVolume(), 1e-6f);
    EXPECT_GT(Block(2, 5).SubstractedSurfaceVolume(), 0.0f);
}

TEST_F(TerrainGridTest, ClipThatHalvesASingleBlockRemovesOneSixth) {
    TerrainSettings one;
    one.resolutionX = one.resolutionZ = 1;
    ASSERT_TRUE(grid.Initialize(one));
    CapsuleClipShape capsule(0.25f, 20);
    // The capsule covers x from 0.5 to 1.0 and its ends lie far outside the block, so the cut is a
    // straight line at x = 0.5. Half of one third is then lost.
    capsule.SetEnds({0.75f, 0, -1}, {0.75f, 0, 2});
    const TerrainGrid::ClipOutcome outcome = grid.ExecuteClip(capsule, clipping, 0.0f);
    EXPECT_EQ(grid.Blocks()[0].Polygons(),
              (PolygonSet{{{50000, 100000}, {0, 100000}, {0, 0}, {50000, 0}}}));
    EXPECT_NEAR(outcome.removed, 1.0f / 6.0f, 1e-6f);
}

TEST_F(TerrainGridTest, BlocksReachedButNotTouchedAreRebuiltAndLoseNothing) {
    CapsuleClipShape capsule(0.2f, 20);
    capsule.SetEnds({2.5f, 0, 2.5f}, {4.5f, 0, 4.5f});
    grid.ExecuteClip(capsule, clipping, 0.0f);
    const auto rebuilt = grid.LastRebuiltBlocks();
    // The reach along the diagonal is generous: the off-diagonal corners pass too.
    EXPECT_EQ(rebuilt.size(), 9u);
    // Block (2, 4) comes closest to the diagonal at its corner (3, 4), about 0.71 away, well
    // beyond the radius of 0.2. It is rebuilt because the capsule's box covers it, yet its square
    // must survive unchanged.
    ASSERT_EQ(Block(2, 4).Polygons().size(), 1u);
    EXPECT_EQ(Block(2, 4).Polygons()[0].size(), 4u);
    EXPECT_DOUBLE_EQ(SignedArea(Block(2, 4).Polygons()[0]), 1e10);
    EXPECT_EQ(Block(2, 4).SubstractedSurfaceVolume(), 0.0f);
    // The rebuild moved the full measure into the previous value, which is 0 on a fresh grid.
    // Without that step the loss could not come out as zero.
    EXPECT_EQ(Block(2, 4).PreviousSurfaceVolume(), 0.33333334f);
    EXPECT_GT(Block(3, 3).SubstractedSurfaceVolume(), 0.0f);
}

TEST_F(TerrainGridTest, ClipOutsideTheGridTouchesNothing) {
    CircleClipShape circle(0.6f, 20);
    // The circle ends at x = -2.4, more than one block left of the grid, so truncation toward zero
    // cannot bring it into column 0.
    circle.SetCenter({-3.0f, 0, 5.0f});
    const TerrainGrid::ClipOutcome outcome = grid.ExecuteClip(circle, clipping, 0.0f);
    EXPECT_EQ(outcome.removed, 0.0f);
    EXPECT_TRUE(grid.LastRebuiltBlocks().empty());
}

TEST_F(TerrainGridTest, SameStrokeGivesTheSameTerrain) {
    TerrainGrid other;
    ASSERT_TRUE(other.Initialize(TerrainSettings{}));
    ClipperPolygonClipping otherClipping;
    CircleClipShape circle(0.6f, 20);
    CapsuleClipShape capsule(0.6f, 20);
    const Vector3 stroke[] = {{1.2f, 0, 1.3f}, {2.0f, 0, 2.9f}, {3.3f, 0, 3.1f}, {3.9f, 0, 4.8f}, {3.1f, 0, 6.2f}};
    // Each grid takes the whole stroke with its own clipping instance: a circle at the first
    // point, then a capsule for each segment. Comparison is exact, floats included, so a run may
    // depend on nothing but its input.
    for (TerrainGrid* g : {&grid, &other}) {
        ClipperPolygonClipping& c = g == &grid ? clipping : otherClipping;
        circle.SetCenter(stroke[0]);
        g->ExecuteClip(circle, c, 0.0f);
        for (size_t i = 1; i < std::size(stroke); ++i) {
            capsule.SetEnds(stroke[i - 1], stroke[i]);
            g->ExecuteClip(capsule, c, 0.0f);
        }
    }
    for (size_t i = 0; i < grid.Blocks().size(); ++i) {
        EXPECT_EQ(grid.Blocks()[i].Polygons(), other.Blocks()[i].Polygons()) << i;
        EXPECT_TRUE(SameMesh(grid.Blocks()[i].SharedMesh(), other.Blocks()[i].SharedMesh())) << i;
        EXPECT_EQ(grid.Blocks()[i].CurrentSurfaceVolume(), other.Blocks()[i].CurrentSurfaceVolume()) << i;
    }
}

// Collects the z values, held in the y component, of the vertices lying exactly on a vertical
// line. Sorting makes the lists of two neighbours comparable whatever their winding or starting
// vertex; duplicates are kept.
std::vector<int64_t> ZsOnLineX(const PolygonSet& set, int64_t x) {
    std::vector<int64_t> zs;
    for (const Polygon& p : set)
        for (const Vector2i& v : p)
            if (v.x == x) zs.push_back(v.y);
    std::sort(zs.begin(), zs.end());
    return zs;
}

TEST_F(TerrainGridTest, LongStrokeKeepsBlocksInsideTheirSquaresAndBordersMatching) {
    CircleClipShape circle(0.6f, 20);
    CapsuleClipShape capsule(0.6f, 20);
    Vector3 previous{0.7f, 0, 0.4f};
    circle.SetCenter(previous);
    grid.ExecuteClip(circle, clipping, 0.0f);
    for (int i = 1; i <= 60; ++i) {
        const float t = static_cast<float>(i) * 0.25f;
        // The centre swings between x = 0.7 and 8.3, so with a radius of 0.6 the stroke stays
        // inside the nine columns while it cuts many shared edges.
        const Vector3 next{4.5f + 3.8f * SinDeg(t * 40.0f), 0, t};
        capsule.SetEnds(previous, next);
        grid.ExecuteClip(capsule, clipping, 0.0f);
        previous = next;
    }
    int cutEdges = 0;
    for (int x = 0; x < 9; ++x) {
        for (int z = 0; z < 16; ++z) {
            const BlockGeometry& block = Block(x, z);
            EXPECT_GE(block.CurrentSurfaceVolume(), 0.0f);
            EXPECT_LE(block.CurrentSurfaceVolume(), 0.33333334f);
            for (const Polygon& p : block.Polygons()) {
                for (const Vector2i& v : p) {
                    // Neither cutting nor simplification may move a vertex out of the block's own
                    // square; the limits are inclusive because the outline runs along them.
                    EXPECT_GE(v.x, x * kUnit);
                    EXPECT_LE(v.x, (x + 1) * kUnit);
                    EXPECT_GE(v.y, z * kUnit);
                    EXPECT_LE(v.y, (z + 1) * kUnit);
                }
            }
            // Points on the edge shared with the right-hand neighbour are the same on both sides.
            if (x + 1 < 9) {
                const std::vector<int64_t> left = ZsOnLineX(block.Polygons(), (x + 1) * kUnit);
                // If simplification treated a shared edge differently on its two sides,
                // neighbouring blocks would no longer meet there.
                EXPECT_EQ(left, ZsOnLineX(Block(x + 1, z).Polygons(), (x + 1) * kUnit)) << x << ", " << z;
                for (int64_t v : left)
                    if (v != z * kUnit && v != (z + 1) * kUnit) ++cutEdges;  // where the stroke crosses
            }
        }
    }
    // Square corners match trivially and are not counted, so this guards against the border
    // comparison passing with no real cuts to compare.
    EXPECT_GT(cutEdges, 5);
}

TEST_F(TerrainGridTest, SnapshotLoadsBackExactly) {
    CapsuleClipShape capsule(0.6f, 20);
    capsule.SetEnds({1.0f, 0, 1.0f}, {3.0f, 0, 2.0f});
    grid.ExecuteClip(capsule, clipping, 0.0f);
    const std::vector<DestructibleBlockData> snapshot = grid.GetBlocksData();
    ASSERT_EQ(snapshot.size(), 144u);
    // Keeps the expected state, because the second cut changes the live grid and gives the load
    // something to undo.
    std::vector<BlockGeometry> before(grid.Blocks().begin(), grid.Blocks().end());

    capsule.SetEnds({3.0f, 0, 2.0f}, {5.0f, 0, 8.0f});
    grid.ExecuteClip(capsule, clipping, 0.0f);
    ASSERT_TRUE(grid.LoadBlocksData(snapshot));
    for (size_t i = 0; i < before.size(); ++i) {
        const BlockGeometry& now = grid.Blocks()[i];
        EXPECT_EQ(now.Polygons(), before[i].Polygons()) << i;
        EXPECT_TRUE(SameMesh(now.SharedMesh(), before[i].SharedMesh())) << i;
        EXPECT_EQ(now.SharedMesh().normals.size(), now.SharedMesh().vertices.size()) << i;
        EXPECT_EQ(now.CurrentSurfaceVolume(), before[i].CurrentSurfaceVolume()) << i;
        EXPECT_EQ(now.PreviousSurfaceVolume(), before[i].PreviousSurfaceVolume()) << i;
    }
    // Ten entries cannot fill 144 blocks, so the load is refused.
    EXPECT_FALSE(grid.LoadBlocksData(std::span<const DestructibleBlockData>(snapshot.data(), 10)));
}

TEST_F(TerrainGridTest, RefusedClipLeavesTheBlockAsItWas) {
    const MeshData meshBefore = Block(0, 0).SharedMesh();
    const TerrainGrid::ClipOutcome outcome = grid.ExecuteClip(OutOfRangeClip{}, clipping, 0.0f);
    EXPECT_EQ(outcome.failedBlocks, 1);
    EXPECT_EQ(outcome.removed, 0.0f);
    // A block whose clip failed counts in failedBlocks and is not listed as rebuilt; its polygons
    // and mesh stay as they were.
    EXPECT_TRUE(grid.LastRebuiltBlocks().empty());
    EXPECT_EQ(Block(0, 0).Polygons(), PolygonSet{FreshBlockOutline(0, 0, kUnit)});
    EXPECT_TRUE(SameMesh(Block(0, 0).SharedMesh(), meshBefore));
}

TEST_F(TerrainGridTest, StartResetsBothMeasuresToTheMesh) {
    BlockGeometry& block = grid.Blocks()[0];
    // Raises the previous measure from 0 to the full value, so the difference between the two
    // starts at zero.
    block.ResetSurfaceVolumes();
    EXPECT_EQ(block.CurrentSurfaceVolume(), 0.33333334f);
    EXPECT_EQ(block.PreviousSurfaceVolume(), 0.33333334f);
    EXPECT_EQ(block.SubstractedSurfaceVolume(), 0.0f);
}

}  // namespace
}  // namespace rollway
