/*
 * Checks the ear clipper that turns one outline, given as a range inside a shared vertex list,
 * into triangle indices. Outlines are expected clockwise with x right and z up; larger outlines
 * wound the other way give no triangles, and an attempt limit ends the search. The two geometric
 * predicates, containment and clockwise order, are tested on their own at their boundary cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/terrain/Triangulate.h"
#include "TerrainTestHelpers.h"

namespace rollway {
namespace {

using test::TriangleAreaXZ;

std::vector<Vector3> XZ(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Vector3> v;
    for (const auto& [x, z] : points) v.emplace_back(x, 0.0f, z);
    return v;
}

// Shoelace sum with the last point wrapping to the first. Its sign follows TriangleAreaXZ, so
// clockwise outlines come out negative and the two can be compared directly.
float OutlineAreaXZ(const std::vector<Vector3>& v) {
    float twice = 0.0f;
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector3& p = v[i];
        const Vector3& q = v[(i + 1) % v.size()];
        twice += p.x * q.z - q.x * p.z;
    }
    return 0.5f * twice;
}

TEST(TriangulateTest, TriangleIsEmittedInStoredOrderWhateverItsWinding) {
    // Two leading vertices that belong to another outline; the triangle is counter-clockwise.
    const std::vector<Vector3> v = XZ({{9, 9}, {8, 8}, {0, 0}, {1, 0}, {0, 1}});
    std::vector<uint32_t> tris{7, 7, 7};
    // The range is half-open, 2 up to but not including 5. Indices refer to the whole vertex list
    // and are appended after what the output already holds. A lone triangle skips the winding
    // requirement that larger outlines have.
    Triangulate::Execute(v, 2, 5, tris);
    EXPECT_EQ(tris, (std::vector<uint32_t>{7, 7, 7, 2, 3, 4}));
}

TEST(TriangulateTest, FewerThanThreePointsGiveNothing) {
    const std::vector<Vector3> v = XZ({{0, 0}, {1, 0}});
    std::vector<uint32_t> tris;
    Triangulate::Execute(v, 0, 2, tris);
    Triangulate::Execute(v, 0, 0, tris);
    EXPECT_TRUE(tris.empty());
}

TEST(TriangulateTest, ClockwiseOutlinesAreFullyTriangulated) {
    struct Case {
        const char* name;
        std::vector<Vector3> outline;  // clockwise with x right and z up
    };
    const Case cases[] = {
        {"square", XZ({{0, 1}, {1, 1}, {1, 0}, {0, 0}})},
        {"L shape", XZ({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}})},
        {"notched", XZ({{0, 0}, {0, 3}, {3, 3}, {3, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 0}})},
        {"collinear run", XZ({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 0}})},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> tris;
        Triangulate::Execute(c.outline, 0, static_cast<int>(c.outline.size()), tris);
        // A simple outline of n points splits into n - 2 triangles, so the notched shape with 8
        // points gives 6.
        ASSERT_EQ(tris.size(), 3 * (c.outline.size() - 2)) << c.name;
        float area = 0.0f;
        for (size_t t = 0; t < tris.size(); t += 3) {
            const float a = TriangleAreaXZ(c.outline[tris[t]], c.outline[tris[t + 1]], c.outline[tris[t + 2]]);
            // Zero is allowed because the collinear run can produce a flat triangle. With no
            // triangle turned the wrong way, a matching total area means that overlaps cannot hide
            // gaps.
            EXPECT_LE(a, 0.0f) << c.name << " triangle " << t / 3;
            area += a;
        }
        EXPECT_FLOAT_EQ(area, OutlineAreaXZ(c.outline)) << c.name;
    }
}

TEST(TriangulateTest, CounterClockwiseOutlineFindsNoEarAndStopsAfterThreeNPlusOneAttempts) {
    // The orientation of a hole as it reaches the ear clipper.
    const std::vector<Vector3> quad = XZ({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const std::vector<Vector3> penta = XZ({{0, 0}, {2, 0}, {3, 1}, {1, 2}, {-1, 1}});
    std::vector<uint32_t> tris;
    // The return value counts attempts. The limit is 3n + 1, so 13 for four points and 16 for
    // five; without it the search for an ear would not end here.
    EXPECT_EQ(Triangulate::Execute(quad, 0, 4, tris), 13);
    EXPECT_EQ(Triangulate::Execute(penta, 0, 5, tris), 16);
    EXPECT_TRUE(tris.empty());
    EXPECT_EQ(Triangulate::MaxAttempts(4), 13);
}

TEST(TriangulateTest, ContainsPointOnlyStrictlyInside) {
    // The triangle covers x + z < 2 with both coordinates positive, so (0.5, 0.5) is inside and
    // (1, 1) falls exactly on the slanted edge.
    const Vector3 A(0, 0, 0), B(0, 0, 2), C(2, 0, 0);  // clockwise
    struct Case {
        Vector3 p;
        bool inside;
    };
    const Case cases[] = {
        {{0.5f, 0, 0.5f}, true},
        {{1, 0, 1}, false},  // on the edge B-C
        {{0, 0, 1}, false},  // on the edge A-B
        {{2, 0, 0}, false},  // a corner
        {{2, 0, 2}, false},
        {{-0.1f, 0, 0.5f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Triangulate::TriangleContainsPoint(A, B, C, c.p), c.inside) << c.p.x << ", " << c.p.z;
        // Swapping two corners reverses the winding, which must not change the answer.
        EXPECT_EQ(Triangulate::TriangleContainsPoint(A, C, B, c.p), c.inside) << "reversed";
    }
}

TEST(TriangulateTest, ClockwiseTestCountsDegenerateCornersAsClockwise) {
    EXPECT_TRUE(Triangulate::TriangleIsClockwise({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
    EXPECT_FALSE(Triangulate::TriangleIsClockwise({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    // Three points in a line have zero area and still pass, which keeps straight runs in an
    // outline from blocking the ear search.
    EXPECT_TRUE(Triangulate::TriangleIsClockwise({0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
}

}  // namespace
}  // namespace rollway
