// Where the debug overlay puts collider shapes (pure maths, no GL).
#include <gtest/gtest.h>

#include "engine/render/ColliderShapes.h"

namespace rollway::render {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(ColliderShapes, BoxFollowsItsObjectsPoseScaleAndCentre) {
    Matrix4 object = Matrix4::TRS({2, 0, 5}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    DebugPiece pieces[kMaxDebugPieces];
    ASSERT_EQ(BoxPieces(object, {0, 0.5f, 0}, {1, 1, 3}, pieces), 1u);
    EXPECT_EQ(pieces[0].mesh, DebugMesh::Cube);
    // The unit cube's corner lands on the collider's corner in the world.
    ExpectNear(pieces[0].model.MultiplyPoint({0.5f, 0.5f, 0.5f}), object.MultiplyPoint({0.5f, 1.0f, 1.5f}));
}

TEST(ColliderShapes, SphereStaysRoundAtTheLargestScale) {
    DebugPiece pieces[kMaxDebugPieces];
    ASSERT_EQ(SpherePieces({1, 2, 3}, {}, {1, -3, 2}, 0.5f, pieces), 1u);
    ExpectNear(pieces[0].model.MultiplyPoint({0.5f, 0, 0}), {2.5f, 2, 3});   // radius 1.5
}

TEST(ColliderShapes, CapsuleIsTwoCapsAndATubeAlongItsAxis) {
    struct Case {
        int direction;
        Vector3 axis;
    };
    for (Case c : {Case{0, {1, 0, 0}}, Case{1, {0, 1, 0}}, Case{2, {0, 0, 1}}}) {
        SCOPED_TRACE(c.direction);
        DebugPiece pieces[kMaxDebugPieces];
        ASSERT_EQ(CapsulePieces({0, 1, 0}, {}, {1, 1, 1}, 0.5f, 3.0f, c.direction, pieces), 3u);
        Vector3 capA = pieces[0].model.MultiplyPoint({});
        Vector3 capB = pieces[1].model.MultiplyPoint({});
        EXPECT_NEAR(Vector3::Distance(capA, capB), 2.0f, 1e-4f) << "caps' centres one radius in from each end";
        EXPECT_NEAR(std::fabs(Vector3::Dot((capA - capB).Normalized(), c.axis)), 1.0f, 1e-4f);
        EXPECT_EQ(pieces[2].mesh, DebugMesh::Cylinder);
        // The built-in cylinder's top (y = 1) meets a cap's centre.
        Vector3 top = pieces[2].model.MultiplyPoint({0, 1, 0});
        EXPECT_NEAR(std::min(Vector3::Distance(top, capA), Vector3::Distance(top, capB)), 0.0f, 1e-4f);
    }
    DebugPiece pieces[kMaxDebugPieces];
    EXPECT_EQ(CapsulePieces({}, {}, {1, 1, 1}, 0.5f, 0.8f, 1, pieces), 1u) << "shorter than its width: a ball";
}

}  // namespace
}  // namespace rollway::render
