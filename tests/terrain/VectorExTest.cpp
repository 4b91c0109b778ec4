/*
 * Checks the conversions between world floats and integer units, at 100000 units per world unit,
 * and the distance from a point to a line. Conversion truncates toward zero and clamps values that
 * do not fit, and the line must cope with two equal end points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/terrain/VectorEx.h"
#include "TerrainTestHelpers.h"

namespace rollway {
namespace {

TEST(VectorExTest, ToVector2iMultipliesInFloatAndTruncatesTowardZero) {
    EXPECT_EQ(VectorEx::float2int64, 100000.0f);
    struct Case {
        Vector2 in;
        Vector2i out;
    };
    // Truncation drops the sign along with the fraction: both 0.4 and -0.4 units become 0.
    const Case cases[] = {
        {{0.6f, -0.6f}, {60000, -60000}},  // 0.6f · 1e5 = 60000.004 in float
        {{1.0f, 16.0f}, {100000, 1600000}},
        {{0.000004f, -0.000004f}, {0, 0}},
        {{2.5f, -9.25f}, {250000, -925000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VectorEx::ToVector2i(c.in), c.out) << c.in.x << ", " << c.in.y;
    }
}

TEST(VectorExTest, ToVector2iSaturatesInsteadOfOverflowing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Converting NaN or an infinity to an integer is undefined in C++, so these inputs need
    // explicit results: 0 for NaN and the nearest limit for an infinity.
    EXPECT_EQ(VectorEx::ToVector2i({nan, inf}),
              Vector2i(0, std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(VectorEx::ToVector2i({-inf, 0.0f}).x, std::numeric_limits<int64_t>::min());
}

TEST(VectorExTest, ToVector3fPutsYOnZ) {
    const Vector3 p = VectorEx::ToVector3f({150000, -25000});
    EXPECT_EQ(p, Vector3(1.5f, 0.0f, -0.25f));
}

TEST(VectorExTest, LineHasUnitNormalAndMeasuresDistance) {
    const VectorEx::Line line({0, 0}, {300000, 400000});
    EXPECT_FLOAT_EQ(line.a * line.a + line.b * line.b, 1.0f);
    EXPECT_EQ(line.angle, 0.0f);
    // (400000, -300000) lies 500000 off the line through the origin along (3, 4).
    EXPECT_FLOAT_EQ(line.GetDistance({400000, -300000}), 500000.0f);
    // This point lies beyond the second end point and still measures about zero, so the line is
    // treated as infinite and not as a segment.
    EXPECT_NEAR(line.GetDistance({600000, 800000}), 0.0f, 0.1f);
}

TEST(VectorExTest, LineThroughOnePointMeasuresDistanceToThatPoint) {
    // Equal points give no direction, and normalizing a zero length would yield NaN. The distance
    // to the point is used instead: offsets of 30000 and 40000 give 50000.
    const VectorEx::Line line({100000, 100000}, {100000, 100000});
    const float d = line.GetDistance({130000, 140000});
    EXPECT_FALSE(std::isnan(d));
    EXPECT_FLOAT_EQ(d, 50000.0f);
}

}  // namespace
}  // namespace rollway
