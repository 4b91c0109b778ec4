/*
 * Checks the outlines of the circle and capsule brushes and the quick test of whether a brush may
 * touch a block. Outlines are compared as integer points, 100000 to one world unit, going
 * clockwise in x-z. A capsule also yields a touch line, whose angle turns the half circles and
 * whose distance and dividend decide how far from the stroke a block still passes. That test is
 * coarse on purpose of the cases below: it passes some blocks the shape does not reach.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/terrain/CapsuleClipShape.h"
#include "game/terrain/CircleClipShape.h"
#include "game/terrain/ClipOutlines.h"
#include "game/terrain/PolygonMath.h"
#include "game/terrain/VectorEx.h"
#include "TerrainTestHelpers.h"

namespace rollway {
namespace {

// The point is computed in floats and only then converted, so the exact comparisons depend on the
// same order of arithmetic as in the outline code.
Vector2i Expected(float cx, float cz, float r, float degrees) {
    return VectorEx::ToVector2i({cx + r * CosDeg(degrees), cz + r * SinDeg(degrees)});
}

TEST(ClipShapesTest, CircleStartsTowardsMinusZAndRunsClockwise) {
    Polygon outline;
    // With 20 segments the step is -18°, so every fifth point falls on an axis. The centre's
    // height of 7 plays no part.
    BuildCircleOutline({2, 7, 3}, 0.6f, 20, outline);
    ASSERT_EQ(outline.size(), 20u);
    EXPECT_EQ(outline[0], Vector2i(200000, 240000));
    EXPECT_EQ(outline[5], Vector2i(140000, 300000));   // -180°: towards -x
    EXPECT_EQ(outline[10], Vector2i(200000, 360000));  // -270°: towards +z
    EXPECT_LT(SignedArea(outline), 0.0);
}

TEST(ClipShapesTest, CircleStepIsAFloatDivision) {
    // 360 / 7 is not whole: the second point sits at -90 - 51.428574°, not -90 - 51°.
    Polygon outline;
    BuildCircleOutline({0, 0, 0}, 1.0f, 7, outline);
    ASSERT_EQ(outline.size(), 7u);
    const float step = -360.0f / 7.0f;
    EXPECT_EQ(outline[1], Expected(0, 0, 1.0f, -90.0f + step));
    EXPECT_EQ(outline[6], Expected(0, 0, 1.0f, -90.0f + step * 6.0f));
    // The 0.43° between the two angles moves the point by about 750 units at radius 1, far more
    // than rounding could.
    EXPECT_NE(outline[1], Expected(0, 0, 1.0f, -90.0f - 51.0f));
}

TEST(ClipShapesTest, NoSegmentsGiveNoOutline) {
    // Starts with a stale point, so that an outline merely left untouched would fail.
    Polygon outline{{1, 1}};
    TouchLineOverlapCheck line;
    BuildCircleOutline({0, 0, 0}, 1.0f, 0, outline);
    EXPECT_TRUE(outline.empty());
    outline = {{1, 1}};
    BuildCapsuleOutline({0, 0, 0}, {1, 0, 0}, 1.0f, 0, outline, line);
    EXPECT_TRUE(outline.empty());
}

TEST(ClipShapesTest, CapsuleHasTwoHalfCirclesOfNPlusTwoPoints) {
    Polygon outline;
    TouchLineOverlapCheck line;
    BuildCapsuleOutline({0, 0, 0}, {2, 0, 0}, 0.6f, 20, outline, line);
    // Each half circle has 20 / 2 + 1 = 11 points, both of its ends included: indices 0 to 10 lie
    // around begin, 11 to 21 around end.
    ASSERT_EQ(outline.size(), 22u);
    EXPECT_EQ(outline[0], Vector2i(0, -60000));        // right side of the stroke, at begin
    EXPECT_EQ(outline[10], Vector2i(0, 60000));        // round the back to the left side
    EXPECT_EQ(outline[11], Vector2i(200000, 60000));   // left side at end
    EXPECT_EQ(outline[21], Vector2i(200000, -60000));  // round the front to the right side
    EXPECT_LT(SignedArea(outline), 0.0);
}

TEST(ClipShapesTest, CapsuleOddSegmentCountUsesIntegerHalf) {
    Polygon outline;
    TouchLineOverlapCheck line;
    BuildCapsuleOutline({0, 0, 0}, {0, 0, 1}, 0.5f, 7, outline, line);
    ASSERT_EQ(outline.size(), 9u);
    const float step = -360.0f / 7.0f;
    const float start = line.angle + 270.0f;
    EXPECT_NEAR(line.angle, 90.0f, 1e-4f);
    // 7 / 2 gives 3, so begin takes steps 0 to 3 and end takes steps 3 to 7. Step 3 is used twice,
    // once at each centre, which makes the long side of the capsule; step 7 completes the full
    // turn.
    EXPECT_EQ(outline[3], Expected(0, 0, 0.5f, start + step * 3.0f));
    EXPECT_EQ(outline[4], Expected(0, 1, 0.5f, start + step * 3.0f));
    EXPECT_EQ(outline[8], Expected(0, 1, 0.5f, start + step * 7.0f));
}

TEST(ClipShapesTest, TouchLineAngleAndReach) {
    struct Case {
        Vector3 d;
        float angle;
        float dividend;
    };
    // The dividend is |cos(t + 45°) × 5/7|: about 0.505 for a stroke along an axis and 0.714 for a
    // diagonal one. A smaller dividend means a longer reach.
    const float cos45 = std::fabs(CosDeg(45.0f) * (5.0f / 7.0f));
    const float straight = std::fabs(CosDeg(0.0f) * (5.0f / 7.0f));
    const Case cases[] = {
        {{1, 0, 0}, 0.0f, cos45},
        {{0, 0, 1}, 90.0f, cos45},
        {{1, 0, 1}, 45.0f, straight},     // t = -45
        {{1, 0, -1}, -45.0f, straight},   // opposite signs: t = angle
        {{-1, 0, 1}, 135.0f, std::fabs(CosDeg(180.0f) * (5.0f / 7.0f))},
    };
    for (const Case& c : cases) {
        // Lines such as z = 1 miss the origin, so the distance check below covers the line's
        // offset as well as its normal. The point at three times d lies past the end, where the
        // line still goes on.
        const TouchLineOverlapCheck line({1, 0, 1}, Vector3(1, 0, 1) + c.d);
        EXPECT_NEAR(line.angle, c.angle, 1e-4f) << c.d.x << ", " << c.d.z;
        EXPECT_FLOAT_EQ(line.dividend, c.dividend) << c.d.x << ", " << c.d.z;
        EXPECT_FLOAT_EQ(line.a * line.a + line.b * line.b, 1.0f);
        EXPECT_NEAR(line.GetDistance(Vector3(1, 0, 1) + c.d * 3.0f), 0.0f, 1e-5f);
    }
    // Height difference shortens the x-z direction of the normal.
    const TouchLineOverlapCheck tilted({0, 0, 0}, {3, 4, 0});
    // The length is taken in 3D: b = 3 / 5. The point one unit away in x-z therefore measures only
    // 0.6.
    EXPECT_FLOAT_EQ(tilted.b, 0.6f);
    EXPECT_FLOAT_EQ(tilted.GetDistance({0, 0, 1}), 0.6f);
}

TEST(ClipShapesTest, CoincidentCapsuleEndsDegenerateToACircleThatReachesEveryBlock) {
    // The second end is above the first: the ends differ, yet the stroke has no direction in x-z,
    // and the result must be the same.
    for (const Vector3 end : {Vector3(2, 0, 3), Vector3(2, 1.5f, 3)}) {
        CapsuleClipShape capsule(0.6f, 20);
        capsule.SetEnds({2, 0, 3}, end);
        EXPECT_EQ(capsule.TouchLine().a, 0.0f);
        EXPECT_EQ(capsule.TouchLine().b, 0.0f);
        // The block test divides by this value, so it must stay clear of zero even without a
        // direction.
        EXPECT_GT(capsule.TouchLine().dividend, 0.5f);
        const Polygon& outline = capsule.GetVertices();
        ASSERT_EQ(outline.size(), 22u);
        for (const Vector2i& p : outline) {
            const double dx = static_cast<double>(p.x - 200000), dz = static_cast<double>(p.y - 300000);
            EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 60000.0, 2.0);
        }
        // With a zero normal the line cannot reject a block, however far away; only the box can
        // narrow the choice.
        EXPECT_TRUE(capsule.CheckBlockOverlapping({40.5f, 0, 40.5f}, 1.0f));
    }
}

TEST(ClipShapesTest, CircleShapeBoxAndOverlap) {
    CircleClipShape circle(0.6f, 10);
    circle.SetCenter({3.5f, 2.0f, 5.5f});
    EXPECT_EQ(circle.GetVertices().size(), 10u);
    const ClipBounds box = circle.GetBounds();
    // The box is flat at y = 0 although the centre is at height 2.
    EXPECT_EQ(box.lowerPoint, Vector3(3.5f - 0.6f, 0, 5.5f - 0.6f));
    EXPECT_EQ(box.upperPoint, Vector3(3.5f + 0.6f, 0, 5.5f + 0.6f));
    struct Case {
        Vector3 block;
        bool overlaps;
    };
    // Blocks are given by their centres, and each axis is tested alone. The corner neighbour
    // passes with 1 - 0.6 - 0.5 on both axes, though its nearest corner is about 0.71 from the
    // centre, outside the radius of 0.6.
    const Case cases[] = {
        {{3.5f, 0, 5.5f}, true},
        {{4.5f, 0, 5.5f}, true},    // 1 - 0.6 - 0.5 < 0
        {{5.5f, 0, 5.5f}, false},   // 2 - 0.6 - 0.5 > 0
        {{4.5f, 0, 6.5f}, true},    // the box test also passes the corner neighbour
        {{3.5f, 0, 7.5f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(circle.CheckBlockOverlapping(c.block, 1.0f), c.overlaps) << c.block.x << ", " << c.block.z;
}

TEST(ClipShapesTest, CapsuleShapeBoxAndOverlap) {
    CapsuleClipShape capsule(0.6f, 20);
    // The ends run down in x and up in z, so the box has to take its minimum and maximum on each
    // axis separately.
    capsule.SetEnds({4, 0, 3}, {1, 0, 5});
    const ClipBounds box = capsule.GetBounds();
    EXPECT_EQ(box.lowerPoint, Vector3(1 - 0.6f, 0, 3 - 0.6f));
    EXPECT_EQ(box.upperPoint, Vector3(4 + 0.6f, 0, 5 + 0.6f));

    CapsuleClipShape alongX(0.6f, 20);
    alongX.SetEnds({0, 0, 0.5f}, {5, 0, 0.5f});
    // Reach = distance - 0.6 - 1 / 0.505: rows up to about 2.5 away still pass.
    EXPECT_TRUE(alongX.CheckBlockOverlapping({2.5f, 0, 0.5f}, 1.0f));
    // Two units from the line: 2 - 0.6 - 1.98 is below 0, so it passes. The next row gives 3 - 0.6
    // - 1.98 = 0.42 and is rejected.
    EXPECT_TRUE(alongX.CheckBlockOverlapping({2.5f, 0, 2.5f}, 1.0f));
    EXPECT_FALSE(alongX.CheckBlockOverlapping({2.5f, 0, 3.5f}, 1.0f));
    // Beyond the ends only the box limits it: the infinite line still passes.
    EXPECT_TRUE(alongX.CheckBlockOverlapping({40.5f, 0, 0.5f}, 1.0f));
}

}  // namespace
}  // namespace rollway
