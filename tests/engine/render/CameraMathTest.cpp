// World/screen conversions of the perspective camera (pure maths, no GL).
#include <gtest/gtest.h>

#include "platform/CameraMath.h"

namespace rollway {
namespace {

// These tests check the free camera functions against each other and against positions worked out
// by hand, all on a 540 x 960 screen. Screen points have their origin at the top left with y
// growing downwards, and their z is the depth in front of the camera. The default camera gives
// cases simple enough to calculate, while the tilted one is used for round trips and for
// comparison with the projection matrix.
const Vector2 kScreen{540, 960};

PerspectiveCamera TiltedCamera() {
    PerspectiveCamera c;
    c.position = {4.5f, 14.0f, -6.0f};
    // Pitch and yaw together keep the view direction off the world's axes, so a mistake in the
    // order of the turns would show.
    c.rotation = Quaternion::Euler(55.0f, 10.0f, 0.0f);
    c.fieldOfView = 60.0f;
    c.nearClip = 0.3f;
    c.farClip = 200.0f;
    return c;
}

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraMath, ScreenAxesFollowTheCamera) {
    PerspectiveCamera c;   // at the origin, looking down +z
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    };
    // Half of a 60 degree vertical view at depth 10 is 10 * tan 30, about 5.77. The half width
    // follows from the screen's shape: 5.77 * 540 / 960, about 3.25.
    float halfHeightAt10 = 10.0f * std::tan(30.0f * kDeg2Rad);
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {270, 480, 10}},
        {"top edge", {0, halfHeightAt10, 10}, {270, 0, 10}},
        {"right edge", {halfHeightAt10 * 540.0f / 960.0f, 0, 10}, {540, 480, 10}},
        {"bottom-left corner", {-halfHeightAt10 * 540.0f / 960.0f, -halfHeightAt10, 10}, {0, 960, 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ExpectNear(WorldToScreenPoint(c, kScreen, k.world), k.screen, 0.05f);
    }
    EXPECT_LT(WorldToScreenPoint(c, kScreen, {0, 0, -3}).z, 0.0f) << "behind the camera";
}

TEST(CameraMath, ScreenPointsAndRaysInvertWorldToScreen) {
    PerspectiveCamera c = TiltedCamera();
    const Vector3 points[] = {{0, 0, 0}, {9, 0, 16}, {4.5f, -0.65f, 8}, {1, 3, 2}};
    for (Vector3 p : points) {
        Vector3 s = WorldToScreenPoint(c, kScreen, p);
        // s still carries its depth in z, and that is what makes the way back to a single world
        // point possible.
        ExpectNear(ScreenToWorldPoint(c, kScreen, s), p, 1e-3f);
        Ray ray = ScreenPointToRay(c, kScreen, {s.x, s.y});
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        // The ray starts on the near plane and passes through the point.
        Vector3 forward = c.rotation * Vector3::Forward();
        EXPECT_NEAR(Vector3::Dot(ray.origin - c.position, forward), c.nearClip, 1e-4f);
        float along = Vector3::Dot(p - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), p, 1e-3f);
    }
}

TEST(CameraMath, ProjectionMatrixAgreesWithWorldToScreen) {
    PerspectiveCamera c = TiltedCamera();
    Matrix4 vp = CameraViewProjectionMatrix(c, kScreen);
    Vector3 forward = c.rotation * Vector3::Forward();
    const Vector3 points[] = {{0, 0, 0}, {9, 0, 16}, {2, 5, 3}};
    for (Vector3 p : points) {
        Vector3 ndc = vp.MultiplyPoint(p);
        Vector3 s = WorldToScreenPoint(c, kScreen, p);
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * kScreen.x, s.x, 0.01f);
        // Normalised y points up while screen y points down, hence the flip: +1 gives 0, the top
        // edge, and -1 gives 960.
        EXPECT_NEAR((1.0f - ndc.y) * 0.5f * kScreen.y, s.y, 0.01f);
    }
    // Depth: the near plane maps to -1 and the far plane to +1.
    EXPECT_NEAR(vp.MultiplyPoint(c.position + forward * c.nearClip).z, -1.0f, 1e-4f);
    EXPECT_NEAR(vp.MultiplyPoint(c.position + forward * c.farClip).z, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace rollway
