#include <gtest/gtest.h>

#include <algorithm>

#include "game/terrain/BlockSimplification.h"
#include "game/terrain/PolygonMath.h"
#include "TerrainTestHelpers.h"

namespace rollway {
namespace {

using test::kUnit;

// An inner block of side 1 at (1, 1) with the default tolerance.
class BlockSimplificationTest : public ::testing::Test {
protected:
    static constexpr int64_t lo = 1 * kUnit;
    static constexpr int64_t hi = 2 * kUnit;
    test::SimplificationState state{3020, {lo, lo}, {hi, hi}};
    WallChains edges;
    Polygon result;
};

TEST_F(BlockSimplificationTest, EdgeMaskBits) {
    const int64_t mid = 150000;
    struct Case {
        Vector2i p;
        int mask;
    };
    const Case cases[] = {
        {{lo, mid}, 1}, {{hi, mid}, 2}, {{mid, lo}, 4}, {{mid, hi}, 8},
        {{lo, lo}, 5},  {{hi, hi}, 10}, {{lo, hi}, 9},  {{hi, lo}, 6},
        {{mid, mid}, 0}, {{lo + 1, mid}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockSimplification::GetMask(c.p), c.mask) << c.p.x << ", " << c.p.y;
}

TEST_F(BlockSimplificationTest, PointsWithinEpsilonOfAnEdgeCountAsOnIt) {
    const int64_t mid = 150000;
    EXPECT_TRUE(BlockSimplification::PointNotLieOnEdges({mid, mid}));
    EXPECT_FALSE(BlockSimplification::PointNotLieOnEdges({lo + 3020, mid}));
    EXPECT_TRUE(BlockSimplification::PointNotLieOnEdges({lo + 3021, mid}));
    EXPECT_FALSE(BlockSimplification::PointNotLieOnEdges({mid, hi - 3020}));
    EXPECT_TRUE(BlockSimplification::PointNotLieOnEdges({mid, hi - 3021}));
    EXPECT_FALSE(BlockSimplification::PointNotLieOnEdges({lo - 50000, mid}));
}

TEST_F(BlockSimplificationTest, FreshSquareKeepsAllPointsAndHasNoWalls) {
    const Polygon square{{lo, hi}, {lo, lo}, {hi, lo}, {hi, hi}};
    ASSERT_TRUE(BlockSimplification::Execute(square, edges, result));
    EXPECT_EQ(result, square);
    EXPECT_EQ(edges.Count(), 0u);
}

// A straight run at height y inside the block, with three collinear points on it.
Polygon RunWithCollinearPoints(int64_t y) {
    return {{100000, 200000}, {100000, y}, {125000, y}, {150000, y},
            {175000, y},      {200000, y}, {200000, 200000}};
}

TEST_F(BlockSimplificationTest, CollinearPointsGoInsideButStayNearAnEdge) {
    struct Case {
        int64_t y;
        size_t kept;
    };
    const Case cases[] = {
        {110000, 4},  // 10000 above the bottom edge: the run is thinned to its ends
        {102000, 7},  // within epsilon of the bottom edge: every point stays
        {103020, 7},  // exactly epsilon: still on the edge
        {103021, 4},
    };
    for (const Case& c : cases) {
        edges.Clear();
        ASSERT_TRUE(BlockSimplification::Execute(RunWithCollinearPoints(c.y), edges, result));
        EXPECT_EQ(result.size(), c.kept) << "y = " << c.y;
        EXPECT_EQ(result.front(), Vector2i(100000, 200000));
        EXPECT_EQ(result.back(), Vector2i(200000, 200000));
    }
}

TEST_F(BlockSimplificationTest, ZeroEpsilonRemovesNothing) {
    BlockSimplification::epsilon = 0;
    const Polygon run = RunWithCollinearPoints(110000);
    ASSERT_TRUE(BlockSimplification::Execute(run, edges, result));
    EXPECT_EQ(result, run);
}

TEST_F(BlockSimplificationTest, OutlineClosingOnItsFirstPointKeepsItsFarPoints) {
    // First and last points coincide, so the first line has no length.
    const Polygon loop{{120000, 120000}, {180000, 120000}, {180000, 180000},
                       {120000, 180000}, {120000, 120000}};
    ASSERT_TRUE(BlockSimplification::Execute(loop, edges, result));
    EXPECT_EQ(result, loop);
}

TEST_F(BlockSimplificationTest, OutlinesOfFewerThanTwoPointsAreDropped) {
    EXPECT_FALSE(BlockSimplification::Execute(Polygon{}, edges, result));
    EXPECT_FALSE(BlockSimplification::Execute(Polygon{{150000, 150000}}, edges, result));
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(edges.Count(), 0u);
}

TEST_F(BlockSimplificationTest, OutlineAwayFromEdgesIsOneChainBackToItsFirstPoint) {
    // A hole well inside the block (clockwise with y up).
    const Polygon hole{{130000, 130000}, {130000, 170000}, {170000, 170000}, {170000, 130000}};
    ASSERT_TRUE(BlockSimplification::Execute(hole, edges, result));
    ASSERT_EQ(edges.Count(), 1u);
    const auto chain = edges.Chain(0);
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(chain.front(), Vector3(1.3f, 0.0f, 1.3f));
    EXPECT_EQ(chain[1], Vector3(1.3f, 0.0f, 1.7f));
    EXPECT_EQ(chain.back(), chain.front());
    EXPECT_EQ(edges.SegmentCount(), 4u);
}

TEST_F(BlockSimplificationTest, WallsRunOnlyWhereTheOutlineLeavesTheEdges) {
    // The left half of the block: the cut at x = 1.5 is the only stretch off the edges.
    const Polygon half{{100000, 200000}, {100000, 100000}, {150000, 100000}, {150000, 200000}};
    ASSERT_TRUE(BlockSimplification::Execute(half, edges, result));
    ASSERT_EQ(edges.Count(), 1u);
    const auto chain = edges.Chain(0);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0], Vector3(1.5f, 0.0f, 1.0f));
    EXPECT_EQ(chain[1], Vector3(1.5f, 0.0f, 2.0f));
}

TEST_F(BlockSimplificationTest, BorderBlockGetsWallsOnItsOuterSides) {
    // Corner block (0, 0) of a larger grid: its rectangle is pushed out on the left and bottom.
    BlockSimplification::currentLowerPoint = {-kUnit, -kUnit};
    BlockSimplification::currentUpperPoint = {kUnit, kUnit};
    const Polygon square{{0, kUnit}, {0, 0}, {kUnit, 0}, {kUnit, kUnit}};
    ASSERT_TRUE(BlockSimplification::Execute(square, edges, result));
    ASSERT_EQ(edges.Count(), 1u);
    const auto chain = edges.Chain(0);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0], Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(chain[1], Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(chain[2], Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(BlockSimplificationTest, ChainsFromSeveralOutlinesAccumulate) {
    const Polygon hole{{130000, 130000}, {130000, 170000}, {170000, 170000}, {170000, 130000}};
    const Polygon half{{100000, 200000}, {100000, 100000}, {150000, 100000}, {150000, 200000}};
    ASSERT_TRUE(BlockSimplification::Execute(hole, edges, result));
    ASSERT_TRUE(BlockSimplification::Execute(half, edges, result));
    EXPECT_EQ(edges.Count(), 2u);
    EXPECT_EQ(edges.SegmentCount(), 5u);
    EXPECT_EQ(edges.Chain(1).size(), 2u);
}

TEST_F(BlockSimplificationTest, SimplifiedCircleKeepsItsShape) {
    // A 40-point circle of radius 0.3 inside the block: thinned, still a closed ring of
    // about the same area and the same orientation.
    Polygon circle;
    for (int i = 0; i < 40; ++i) {
        const float t = static_cast<float>(i) * 9.0f;
        circle.push_back({150000 + static_cast<int64_t>(30000.0f * CosDeg(t)),
                          150000 + static_cast<int64_t>(30000.0f * SinDeg(t))});
    }
    ASSERT_TRUE(BlockSimplification::Execute(circle, edges, result));
    EXPECT_LT(result.size(), circle.size());
    EXPECT_GE(result.size(), 8u);
    EXPECT_NEAR(SignedArea(result) / SignedArea(circle), 1.0, 0.15);
    for (const Vector2i& p : result)
        EXPECT_NE(std::find(circle.begin(), circle.end(), p), circle.end()) << "a kept point is an input point";
}

}  // namespace
}  // namespace rollway
