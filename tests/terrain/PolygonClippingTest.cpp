#include <gtest/gtest.h>

#include <algorithm>

#include "engine/geometry/ClipperPolygonClipping.h"
#include "game/terrain/ClipOutlines.h"
#include "game/terrain/PolygonMath.h"
#include "TerrainTestHelpers.h"

namespace rollway {
namespace {

const Polygon kSquare{{0, 100000}, {0, 0}, {100000, 0}, {100000, 100000}};

Polygon Capsule(Vector3 begin, Vector3 end, float radius) {
    Polygon outline;
    TouchLineOverlapCheck line;
    BuildCapsuleOutline(begin, end, radius, 20, outline, line);
    return outline;
}

Polygon Reversed(Polygon p) {
    std::reverse(p.begin(), p.end());
    return p;
}

TEST(PolygonClippingTest, ClipInsideLeavesPositiveOuterAndNegativeHole) {
    ClipperPolygonClipping clipping;
    PolygonSet result;
    ASSERT_TRUE(clipping.Difference(PolygonSet{kSquare}, Capsule({0.3f, 0, 0.5f}, {0.7f, 0, 0.5f}, 0.2f), result));
    ASSERT_EQ(result.size(), 2u);
    const bool firstIsOuter = SignedArea(result[0]) > 0.0;
    const Polygon& outer = firstIsOuter ? result[0] : result[1];
    const Polygon& hole = firstIsOuter ? result[1] : result[0];
    EXPECT_DOUBLE_EQ(SignedArea(outer), 1e10);
    EXPECT_LT(SignedArea(hole), 0.0);
    EXPECT_NEAR(SignedArea(hole), -(0.4 * 0.4 + 3.14159 * 0.04) * 1e10, 0.01e10);
}

TEST(PolygonClippingTest, OutputOrientationDoesNotDependOnInputOrientation) {
    ClipperPolygonClipping clipping;
    const Polygon capsule = Capsule({0.3f, 0, 0.5f}, {0.7f, 0, 0.5f}, 0.2f);
    PolygonSet a, b, c;
    ASSERT_TRUE(clipping.Difference(PolygonSet{kSquare}, capsule, a));
    ASSERT_TRUE(clipping.Difference(PolygonSet{Reversed(kSquare)}, Reversed(capsule), b));
    ASSERT_TRUE(clipping.Difference(PolygonSet{kSquare}, Reversed(capsule), c));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
}

TEST(PolygonClippingTest, CapsuleAcrossCutsTheSquareInTwo) {
    ClipperPolygonClipping clipping;
    PolygonSet result;
    ASSERT_TRUE(clipping.Difference(PolygonSet{kSquare}, Capsule({-0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}, 0.15f), result));
    ASSERT_EQ(result.size(), 2u);
    for (const Polygon& p : result) EXPECT_NEAR(SignedArea(p), 0.35e10, 3e5);
}

TEST(PolygonClippingTest, EmptySubjectGivesEmptyResult) {
    ClipperPolygonClipping clipping;
    PolygonSet result{kSquare};
    ASSERT_TRUE(clipping.Difference(PolygonSet{}, Capsule({0, 0, 0}, {1, 0, 0}, 0.2f), result));
    EXPECT_TRUE(result.empty());
}

TEST(PolygonClippingTest, SameInputGivesSameOutputOnReuseAndOnAFreshInstance) {
    ClipperPolygonClipping reused, fresh;
    const Polygon capsule = Capsule({0.1f, 0, 0.2f}, {0.9f, 0, 0.7f}, 0.3f);
    PolygonSet first, second{kSquare, kSquare, kSquare}, third;
    ASSERT_TRUE(reused.Difference(PolygonSet{kSquare}, capsule, first));
    ASSERT_TRUE(reused.Difference(PolygonSet{kSquare}, Capsule({0.5f, 0, 0.5f}, {0.6f, 0, 0.5f}, 0.1f), third));
    ASSERT_TRUE(reused.Difference(PolygonSet{kSquare}, capsule, second));
    EXPECT_EQ(first, second);
    ASSERT_TRUE(fresh.Difference(PolygonSet{kSquare}, capsule, third));
    EXPECT_EQ(first, third);
}

TEST(PolygonClippingTest, CoordinatesBeyondTheLibraryRangeAreRefused) {
    ClipperPolygonClipping clipping;
    PolygonSet result{kSquare};
    const Polygon huge{{0, 0}, {5000000000000000000, 0}, {0, 5000000000000000000}};
    EXPECT_FALSE(clipping.Difference(PolygonSet{kSquare}, huge, result));
    EXPECT_TRUE(result.empty());
    EXPECT_FALSE(clipping.LastError().empty());
    // The instance stays usable.
    ASSERT_TRUE(clipping.Difference(PolygonSet{kSquare}, Capsule({0.5f, 0, 0.5f}, {0.6f, 0, 0.5f}, 0.1f), result));
    EXPECT_EQ(result.size(), 2u);
    EXPECT_TRUE(clipping.LastError().empty());
}

}  // namespace
}  // namespace rollway
