// Collider outlines of the debug overlay (pure maths, no GL).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ColliderShapes.h"

namespace rollway::render {
namespace {

// Distance from p to the segment a..b.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 d = b - a;
    // A segment of zero length has no direction to project on, so t stays 0 and the distance is
    // taken to its one point. The clamp keeps the nearest point between the ends.
    float t = d.SqrMagnitude() > 0 ? Clamp01(Vector3::Dot(p - a, d) / d.SqrMagnitude()) : 0.0f;
    return Vector3::Distance(p, a + d * t);
}

TEST(ColliderShapes, BoxOutlineIsTheTwelveEdgesOfTheScaledTurnedBox) {
    Matrix4 object = Matrix4::TRS({2, 0, 5}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    std::vector<Segment> out;
    AppendBoxOutline(object, {0, 0.5f, 0}, {1, 1, 3}, out);
    ASSERT_EQ(out.size(), 12u);
    int lengths[3] = {0, 0, 0};   // world lengths 2 (x scaled), 1, 3
    for (const Segment& s : out) {
        float length = Vector3::Distance(s.a, s.b);
        lengths[0] += std::fabs(length - 2.0f) < 1e-4f;
        lengths[1] += std::fabs(length - 1.0f) < 1e-4f;
        lengths[2] += std::fabs(length - 3.0f) < 1e-4f;
    }
    // A box has four parallel edges along each axis, so the three counts add up to the twelve
    // segments and leave none with another length.
    EXPECT_EQ(lengths[0], 4);
    EXPECT_EQ(lengths[1], 4);
    EXPECT_EQ(lengths[2], 4);
    // The top face sits at the centre's height plus half the size.
    float top = -1e9f;
    for (const Segment& s : out) top = std::max({top, s.a.y, s.b.y});
    EXPECT_NEAR(top, 1.0f, 1e-4f);
}

TEST(ColliderShapes, SphereOutlineStaysRoundAtTheLargestScale) {
    std::vector<Segment> out;
    AppendSphereOutline({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, -3, 2}, 0.5f, out);
    ASSERT_FALSE(out.empty());
    // The radius grows by the largest scale without its sign: 0.5 * 3 = 1.5. Taking the plain
    // maximum of 1, -3 and 2 would give 1.0.
    for (const Segment& s : out) EXPECT_NEAR(Vector3::Distance(s.a, {1, 2, 3}), 1.5f, 1e-4f);
}

TEST(ColliderShapes, CapsuleOutlineHugsItsAxisAtItsRadius) {
    struct Case {
        int direction;
        Vector3 axis;
    };
    for (Case c : {Case{0, {1, 0, 0}}, Case{1, {0, 1, 0}}, Case{2, {0, 0, 1}}}) {
        SCOPED_TRACE(c.direction);
        std::vector<Segment> out;
        Vector3 centre{0, 1, 0};
        AppendCapsuleOutline(centre, {}, {1, 1, 1}, 0.5f, 3.0f, c.direction, out);
        ASSERT_FALSE(out.empty());
        // Caps' centres lie one radius in from each end of the 3-unit capsule.
        Vector3 top = centre + c.axis, bottom = centre - c.axis;
        float reach = 0.0f;
        for (const Segment& s : out) {
            EXPECT_NEAR(DistanceToSegment(s.a, bottom, top), 0.5f, 1e-4f);
            reach = std::max(reach, std::fabs(Vector3::Dot(s.a - centre, c.axis)));
        }
        // The distance check alone would also accept an outline without its rounded ends; this one
        // makes sure it reaches the full half height.
        EXPECT_NEAR(reach, 1.5f, 1e-4f) << "the tips of the caps";
    }
}

TEST(ColliderShapes, MeshOutlineStopsAtTheCap) {
    MeshData quad;
    quad.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    quad.triangles = {0, 1, 2, 0, 2, 3};
    std::vector<Segment> out;
    AppendMeshOutline(Matrix4::Identity(), quad, 100, out);
    // Two triangles give three segments each, and the shared diagonal is counted twice.
    EXPECT_EQ(out.size(), 6u);
    out.clear();
    // The first triangle uses 3 of the 4 allowed segments. The second would bring the total to 6,
    // so it is left out whole.
    AppendMeshOutline(Matrix4::Identity(), quad, 4, out);
    EXPECT_EQ(out.size(), 3u) << "whole triangles only, within the cap";
}

TEST(ColliderShapes, SegmentBoxRunsFromEndToEnd) {
    // The directions are straight up, slanted with length 5, and straight back along -z, so the
    // turn has to cope with a segment parallel to the up axis and with one facing backwards.
    for (Segment s : {Segment{{0, 0, 0}, {0, 2, 0}}, Segment{{1, 1, 1}, {4, 5, 1}}, Segment{{0, 0, 0}, {0, 0, -3}}}) {
        Matrix4 m = SegmentModel(s, 0.1f);
        Vector3 a = m.MultiplyPoint({0, 0, -0.5f}), b = m.MultiplyPoint({0, 0, 0.5f});
        // The box is one unit long in z, and its two end faces must land on a and b in that order.
        EXPECT_NEAR(Vector3::Distance(a, s.a) + Vector3::Distance(b, s.b), 0.0f, 1e-4f);
        // Half a unit sideways becomes half the thickness of 0.1, measured from the segment's
        // middle.
        EXPECT_NEAR(Vector3::Distance(m.MultiplyPoint({0.5f, 0, 0}), (s.a + s.b) * 0.5f), 0.05f, 1e-4f);
    }
}

}  // namespace
}  // namespace rollway::render
