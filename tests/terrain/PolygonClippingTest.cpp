/*
 * Checks polygon difference on a one-unit square scaled to 100000 integer units, mostly cut by
 * capsules. The tests pin down what callers rely on: positive area for outlines and negative for
 * holes, results that repeat exactly, an output set that is replaced and not appended to, and
 * refusal of coordinates outside the library's range. Expected areas are in squared integer units,
 * so the full square measures 1e10.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/geometry/ClipperPolygonClipping.h"
#include "game/terrain/ClipOutlines.h"
#include "game/terrain/PolygonMath.h"
#include "TerrainTestHelpers.h"

namespace rollway {
namespace {

// Runs counter-clockwise from the top-left corner, so its signed area is positive.
const Polygon kSquare{{0, 100000}, {0, 0}, {100000, 0}, {100000, 100000}};

// Takes world units and returns the scaled integer outline; the overlap-check line that the
// builder also fills is dropped here.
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
    // The order of the two polygons is not assumed; the sign of the area tells them apart.
    const bool firstIsOuter = SignedArea(result[0]) > 0.0;
    const Polygon& outer = firstIsOuter ? result[0] : result[1];
    const Polygon& hole = firstIsOuter ? result[1] : result[0];
    EXPECT_DOUBLE_EQ(SignedArea(outer), 1e10);
    EXPECT_LT(SignedArea(hole), 0.0);
    // A 0.4 by 0.4 middle plus two half discs of radius 0.2 gives about 0.2857e10. The tolerance
    // absorbs the arcs being made of straight segments.
    EXPECT_NEAR(SignedArea(hole), -(0.4 * 0.4 + 3.14159 * 0.04) * 1e10, 0.01e10);
}

TEST(PolygonClippingTest, OutputOrientationDoesNotDependOnInputOrientation) {
    ClipperPolygonClipping clipping;
    const Polygon capsule = Capsule({0.3f, 0, 0.5f}, {0.7f, 0, 0.5f}, 0.2f);
    PolygonSet a, b, c;
    ASSERT_TRUE(clipping.Difference(PolygonSet{kSquare}, capsule, a));
    ASSERT_TRUE(clipping.Difference(PolygonSet{Reversed(kSquare)}, Reversed(capsule), b));
    ASSERT_TRUE(clipping.Difference(PolygonSet{kSquare}, Reversed(capsule), c));
    // Exact equality also fixes the order of the polygons and the starting vertex of each one.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
}

TEST(PolygonClippingTest, CapsuleAcrossCutsTheSquareInTwo) {
    ClipperPolygonClipping clipping;
    PolygonSet result;
    ASSERT_TRUE(clipping.Difference(PolygonSet{kSquare}, Capsule({-0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}, 0.15f), result));
    ASSERT_EQ(result.size(), 2u);
    // The capsule covers heights 0.35 to 0.65 and its round ends lie outside the square, which
    // leaves two strips of 0.35. The slack of 3e5 is three units of height over a width of 100000.
    for (const Polygon& p : result) EXPECT_NEAR(SignedArea(p), 0.35e10, 3e5);
}

TEST(PolygonClippingTest, EmptySubjectGivesEmptyResult) {
    ClipperPolygonClipping clipping;
    // Filled beforehand, so an empty result proves that the old contents were discarded.
    PolygonSet result{kSquare};
    ASSERT_TRUE(clipping.Difference(PolygonSet{}, Capsule({0, 0, 0}, {1, 0, 0}, 0.2f), result));
    EXPECT_TRUE(result.empty());
}

TEST(PolygonClippingTest, SameInputGivesSameOutputOnReuseAndOnAFreshInstance) {
    ClipperPolygonClipping reused, fresh;
    const Polygon capsule = Capsule({0.1f, 0, 0.2f}, {0.9f, 0, 0.7f}, 0.3f);
    PolygonSet first, second{kSquare, kSquare, kSquare}, third;
    ASSERT_TRUE(reused.Difference(PolygonSet{kSquare}, capsule, first));
    // A different cut between the two equal ones would expose any state carried over inside the
    // reused instance.
    ASSERT_TRUE(reused.Difference(PolygonSet{kSquare}, Capsule({0.5f, 0, 0.5f}, {0.6f, 0, 0.5f}, 0.1f), third));
    ASSERT_TRUE(reused.Difference(PolygonSet{kSquare}, capsule, second));
    EXPECT_EQ(first, second);
    ASSERT_TRUE(fresh.Difference(PolygonSet{kSquare}, capsule, third));
    EXPECT_EQ(first, third);
}

// Refused before the library sees them (it would throw), on either side of the
// difference, with the instance left usable; the range's own edge is taken.
TEST(PolygonClippingTest, CoordinatesBeyondTheLibraryRangeAreRefused) {
    constexpr int64_t kEdge = ClipperLib::hiRange;
    const struct {
        const char* what;
        Vector2i corner;
        bool inSubject;
        bool taken;
    } cases[] = {
        {"far past the range", {5000000000000000000, 0}, false, false},
        {"x one past the range", {kEdge + 1, 0}, false, false},
        {"y one below the range", {0, -kEdge - 1}, false, false},
        {"the lowest 64-bit value", {std::numeric_limits<int64_t>::min(), 0}, true, false},
        {"x one past the range, in the subject", {kEdge + 1, 0}, true, false},
        {"the range's edge", {kEdge, -kEdge}, false, true},
    };
    for (const auto& c : cases) {
        ClipperPolygonClipping clipping;
        PolygonSet result{kSquare};
        // A triangle with only one corner under test. In the subject case it follows a valid
        // square, so checking the first polygon alone would not be enough.
        const Polygon odd{{0, 0}, c.corner, {0, 100000}};
        const bool done = c.inSubject ? clipping.Difference(PolygonSet{kSquare, odd}, kSquare, result)
                                      : clipping.Difference(PolygonSet{kSquare}, odd, result);
        EXPECT_EQ(done, c.taken) << c.what;
        EXPECT_EQ(clipping.LastError().empty(), c.taken) << c.what;
        if (!c.taken) {
            EXPECT_TRUE(result.empty()) << c.what;
            EXPECT_NE(clipping.LastError().find("range"), std::string_view::npos) << clipping.LastError();
        }
        ASSERT_TRUE(
            clipping.Difference(PolygonSet{kSquare}, Capsule({0.5f, 0, 0.5f}, {0.6f, 0, 0.5f}, 0.1f), result))
            << c.what;
        EXPECT_EQ(result.size(), 2u) << c.what;
        EXPECT_TRUE(clipping.LastError().empty()) << c.what;
    }
}

}  // namespace
}  // namespace rollway
