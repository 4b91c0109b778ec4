// The Camera component headless: which camera is the main one, and its screen
// conversions at the screen size the game sees.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/scene/World.h"
#include "platform/CameraMath.h"
#include "platform/Rendering.h"

namespace rollway {
namespace {

// These tests check how the main camera is chosen and how a camera component converts between
// world and screen. AddCamera names no world, so each test declares its World before calling it.
// The conversions take the screen size from the current input state, a global pointer, and fall
// back to 1080 x 1920 when it is null. A test that sets the pointer therefore has to clear it
// again.
Camera& AddCamera(const char* name, Vector3 position, Quaternion rotation) {
    SceneObject& o = CreateObject(name);
    o.GetTransform().SetPositionAndRotation(position, rotation);
    return o.AddComponent<Camera>();
}

TEST(CameraComponent, MainIsTheFirstEnabledCameraInHierarchyOrder) {
    World world;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = AddCamera("First", {}, {});
    Camera& second = AddCamera("Second", {}, {});
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second) << "in the same frame, once the first one is off";
    world.Frame(0.02f);
    first.SetEnabled(true);
    // The component is enabled again but its object is inactive, and that alone is enough to pass
    // the camera over.
    first.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.Object().SetActive(true);
    world.Frame(0.02f);
    EXPECT_EQ(Camera::Main(), &first);
    // The reference first must not be used after this; the check below looks only at the second
    // camera.
    Destroy(first.Object());
    world.Frame(0.02f);
    EXPECT_EQ(Camera::Main(), &second);
}

TEST(CameraComponent, ScreenPointsAndRaysRoundTripAtTheGameScreenSize) {
    World world;
    Camera& camera = AddCamera("Camera", {4.5f, 14.0f, -6.0f}, Quaternion::Euler(55.0f, 0.0f, 0.0f));
    input::InputState input;   // headless: 1080 x 1920
    input::InputState::Current() = &input;
    // The two sizes differ in shape as well as scale, 9:16 against 6:13, so an aspect ratio kept
    // from the first pass would show in the second.
    for (Vector2 screen : {Vector2{1080, 1920}, Vector2{540, 1170}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        input.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        // The board's centre line lands in the middle column of the screen.
        Vector3 centre = camera.WorldToScreenPoint({4.5f, 0, 8});
        EXPECT_NEAR(centre.x, screen.x * 0.5f, 0.01f);
        EXPECT_GT(centre.y, 0.0f);
        EXPECT_LT(centre.y, screen.y);
        EXPECT_GT(centre.z, 0.0f);
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{9, -0.65f, 16}, Vector3{4.5f, 0, 8}}) {
            Vector3 s = camera.WorldToScreenPoint(p);
            Ray ray = camera.ScreenPointToRay({s.x, s.y});
            // The projection onto the ray gives the nearest point on it, provided the direction
            // has unit length.
            float along = Vector3::Dot(p - ray.origin, ray.direction);
            Vector3 closest = ray.GetPoint(along);
            EXPECT_NEAR(Vector3::Distance(closest, p), 0.0f, 1e-3f);
        }
    }
    // input is a local, so the pointer would dangle after the test, and the next test relies on
    // there being no current input.
    input::InputState::Current() = nullptr;
}

TEST(CameraComponent, UsesItsOwnLensAndThePortraitReferenceWithoutInput) {
    World world;
    Camera& camera = AddCamera("Camera", {1, 8, -3}, Quaternion::Euler(60.0f, -10.0f, 0.0f));
    camera._fieldOfView = 40.0f;
    camera._nearClip = 0.5f;
    PerspectiveCamera lens;
    lens.position = {1, 8, -3};
    lens.rotation = Quaternion::Euler(60.0f, -10.0f, 0.0f);
    lens.fieldOfView = 40.0f;
    lens.nearClip = 0.5f;
    // The far clip is left at the component's own value and copied, so both lenses agree on it.
    lens.farClip = camera._farClip;
    const Vector2 reference{1080, 1920};
    Vector3 p{3, 0, 6};
    Vector3 expected = WorldToScreenPoint(lens, reference, p);
    Vector3 got = camera.WorldToScreenPoint(p);
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
    Ray ray = camera.ScreenPointToRay({200, 300});
    Ray want = ScreenPointToRay(lens, reference, {200, 300});
    EXPECT_NEAR(Vector3::Distance(ray.origin, want.origin), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(ray.direction, want.direction), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace rollway
