/*
 * Checks the arithmetic that places blocks: scaling to integer units, row-major indices, fresh
 * outlines, the rectangle used by simplification, and the range of blocks under a clip's box. Most
 * tests use the default grid of 9 columns by 16 rows with blocks of size 1. Expected values are
 * exact, since neighbouring blocks must agree on their shared coordinates.
 */
#include <gtest/gtest.h>

#include "game/terrain/TerrainBounds.h"
#include "game/terrain/TerrainLayout.h"
#include "game/terrain/TerrainSettings.h"
#include "TerrainTestHelpers.h"

namespace rollway {
namespace {

using test::kUnit;

TEST(TerrainLayoutTest, DefaultsGiveEpsilon3020AndBlocksOf100000Units) {
    const TerrainSettings s;
    EXPECT_EQ(SimplifyEpsilonFor(s.simplifyEpsilonPercent, s.blockSize), 3020);
    EXPECT_EQ(ScaleBlockSize(s.blockSize), 100000);
    EXPECT_EQ(s.Width(), 9.0f);
    EXPECT_EQ(s.Height(), 16.0f);
    // Epsilon is a percentage of the scaled block size: 3.02 percent of 200000 is 6040.
    EXPECT_EQ(SimplifyEpsilonFor(3.02f, 2.0f), 6040);
    EXPECT_EQ(ScaleBlockSize(0.6f), 60000);
}

TEST(TerrainLayoutTest, BlockIndexIsRowMajorAlongX) {
    EXPECT_EQ(BlockIndex(3, 5, 9), 48);
    EXPECT_EQ(BlockIndex(0, 0, 9), 0);
    // The last block: 15 * 9 + 8 = 143, one less than the 144 blocks of the grid.
    EXPECT_EQ(BlockIndex(8, 15, 9), 143);
}

TEST(TerrainLayoutTest, FreshOutlineStartsTopLeftAndRunsCounterClockwise) {
    // The starting vertex matters as well as the winding, because the comparison is element by
    // element.
    EXPECT_EQ(FreshBlockOutline(3, 5, kUnit),
              (Polygon{{300000, 600000}, {300000, 500000}, {400000, 500000}, {400000, 600000}}));
}

TEST(TerrainLayoutTest, EdgeRectangleIsPushedOutOnTheGridBorder) {
    struct Case {
        int x, z;
        Vector2i lower, upper;
    };
    // A side on the grid border moves out by one whole block while inner sides stay put. For block
    // (8, 15) the upper corner goes from (900000, 1600000) to (1000000, 1700000), so vertices on
    // the outer border no longer lie on the rectangle's edge.
    const Case cases[] = {
        {3, 5, {300000, 500000}, {400000, 600000}},
        {0, 0, {-100000, -100000}, {100000, 100000}},
        {8, 15, {800000, 1500000}, {1000000, 1700000}},
        {0, 15, {-100000, 1500000}, {100000, 1700000}},
    };
    for (const Case& c : cases) {
        const BlockEdgeRectangle r = BlockEdgeRectangleFor(c.x, c.z, 9, 16, kUnit);
        EXPECT_EQ(r.lower, c.lower) << c.x << ", " << c.z;
        EXPECT_EQ(r.upper, c.upper) << c.x << ", " << c.z;
    }
    // A single-block grid is pushed out on every side.
    const BlockEdgeRectangle single = BlockEdgeRectangleFor(0, 0, 1, 1, kUnit);
    EXPECT_EQ(single.lower, Vector2i(-kUnit, -kUnit));
    EXPECT_EQ(single.upper, Vector2i(2 * kUnit, 2 * kUnit));
}

TEST(TerrainLayoutTest, UpdateBlockBoundsSetsTheSimplificationRectangle) {
    // UpdateBlockBounds writes process-wide statics; this object puts the old values back when the
    // test ends.
    test::SimplificationState state{3020, {}, {}};
    UpdateBlockBounds(8, 0, 9, 16, kUnit);
    EXPECT_EQ(BlockSimplification::currentLowerPoint, Vector2i(800000, -100000));
    EXPECT_EQ(BlockSimplification::currentUpperPoint, Vector2i(1000000, 100000));
}

TEST(TerrainLayoutTest, BlockRangeTruncatesTowardZeroAndClampsToTheGrid) {
    struct Case {
        const char* name;
        float lowX, lowZ, upX, upZ;
        bool any;
        int xMin, xMax, zMin, zMax;
    };
    // Truncation makes anything between -1 and 0 count as column 0, so a box from -0.9 to -0.2
    // still yields that column although it lies outside. A box ending at -1.2 truncates to -1 and
    // yields nothing. On the far side, 16.0 is already past the last row, 15.
    const Case cases[] = {
        {"straddles the left border", -0.4f, 2.2f, 0.3f, 3.7f, true, 0, 0, 2, 3},
        {"inside one block", 3.2f, 5.2f, 3.8f, 5.8f, true, 3, 3, 5, 5},
        {"covers everything", -5, -5, 50, 50, true, 0, 8, 0, 15},
        {"ends just left of the grid", -0.9f, 1, -0.2f, 2, true, 0, 0, 1, 2},
        {"wholly left", -2.5f, 1, -1.2f, 2, false, 0, 0, 0, 0},
        {"wholly right", 9.1f, 1, 9.9f, 2, false, 0, 0, 0, 0},
        {"wholly above", 1, 16.0f, 2, 17, false, 0, 0, 0, 0},
        {"wholly below", 1, -3, 2, -1.5f, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = BlockRangeForBox({{c.lowX, 0, c.lowZ}, {c.upX, 0, c.upZ}}, 1.0f, 9, 16);
        ASSERT_EQ(r.has_value(), c.any) << c.name;
        // Where no range is expected, the zero limits in the table are only fillers.
        if (!r) continue;
        EXPECT_EQ(r->xMin, c.xMin) << c.name;
        EXPECT_EQ(r->xMax, c.xMax) << c.name;
        EXPECT_EQ(r->zMin, c.zMin) << c.name;
        EXPECT_EQ(r->zMax, c.zMax) << c.name;
    }
}

TEST(TerrainLayoutTest, BlockRangeRefusesAnInvalidGrid) {
    // A box that is fine on a valid grid, so each refusal is due to the block size or the column
    // count.
    const ClipBounds box{{1, 0, 1}, {2, 0, 2}};
    EXPECT_FALSE(BlockRangeForBox(box, 0.0f, 9, 16));
    EXPECT_FALSE(BlockRangeForBox(box, -1.0f, 9, 16));
    EXPECT_FALSE(BlockRangeForBox(box, 1.0f, 0, 16));
}

TEST(TerrainLayoutTest, BlockCentreAndTerrainBounds) {
    EXPECT_EQ(BlockCenter(3, 5, 1.0f, -0.5f), Vector3(3.5f, -0.5f, 5.5f));
    // The centre is the index plus one half, times the block size: 1.5 * 2 = 3 and 2.5 * 2 = 5.
    // The height passes through unscaled.
    EXPECT_EQ(BlockCenter(1, 2, 2.0f, 0.0f), Vector3(3.0f, 0.0f, 5.0f));
    // The height along z is passed before the width along x. From the origin (10, 1, -2) the
    // centre is 10 + 4.5 and -2 + 8.
    const TerrainBounds b({10, 1, -2}, 16.0f, 9.0f);
    EXPECT_EQ(b.Center, Vector3(14.5f, 1, 6));
    EXPECT_EQ(b.HeightRadius, 8.0f);
    EXPECT_EQ(b.WidthRadius, 4.5f);
}

}  // namespace
}  // namespace rollway
